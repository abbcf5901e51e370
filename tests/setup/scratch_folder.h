// A scratch folder for one test of this process. The process id is in its name: several
// builds on one machine run the same tests at once, and a shared name let one run's TearDown
// delete or overwrite the files of another.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

inline std::filesystem::path scratch_folder(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}
