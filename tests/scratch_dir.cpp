// Linked into every test program: its scratch files go to a folder inside the build that ran
// it, never to the machine's shared /tmp, so that two clones testing at once cannot remove
// each other's files, whether the tests run from test.sh or from a bare ctest.
#include <cstdlib>
#include <filesystem>

namespace {

struct ScratchDir {
    ScratchDir() {
        const std::filesystem::path dir = std::filesystem::path(BELVU_BINARY_DIR) / "tests" / "tmp";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!ec) setenv("TMPDIR", dir.c_str(), 1);
    }
};

const ScratchDir g_scratch_dir;

} // namespace
