// belvu end to end: start-up, the first pass, the loop's keys and time-outs, and shut-down.
#include <gtest/gtest.h>

#include <string>

#include "belvu_run.h"

namespace {

bool any_contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

TEST(AppStart, FirstPassShowsTitleThenGlobe) {
    const std::string dir = run_folder("first-pass");
    const BelvuRun run = run_belvu(dir, {"shot start0.png", "wait 21", "shot globe.png"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(any_contains(feature_lines(run), "version")) << run.err;
    const std::vector<std::string> status = status_lines(run);
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().find("Altitude 10000 Km"), std::string::npos) << status.back();
}

} // namespace
