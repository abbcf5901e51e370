// Fuzz target for run-length pictures: any file must be shown without a crash, without a
// byte written outside the visible screen, and with its buffer given back.
#include "display/display.h"
#include "host/host.h"
#include "host/run.h"
#include "host/vga.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Writes the input to a temporary .rlx file, shows it on a headless host opened for this run
// alone, and aborts if far heap space is missing afterwards or a plane holds a nonzero byte past
// the visible screen. The base name is made once per process with a random suffix, so fuzzers
// running side by side are unlikely to overwrite each other's file.
const std::string& base_name() {
    static const std::string base = [] {
        std::random_device rd;
        const auto dir = std::filesystem::temp_directory_path();
        return (dir / ("belvu-rlx-fuzz-" + std::to_string(rd()))).string();
    }();
    return base;
}

void check_nothing_below_the_screen() {
    constexpr uint32_t VISIBLE = 80u * 480u;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        host_vga_gc_write(VGA_GC_READ_MAP_SELECT, plane);
        // Checks offsets 38,400 to 65,535. The counter is 32 bits wide because a 16-bit one would
        // wrap and never pass 0xFFFF.
        for (uint32_t offset = VISIBLE; offset <= 0xFFFF; ++offset)
            if (host_vga_read(static_cast<uint16_t>(offset)) != 0) {
                std::fprintf(stderr, "plane %u written at offset %u, off the screen\n", plane,
                             offset);
                std::abort();
            }
    }
    host_vga_gc_write(VGA_GC_READ_MAP_SELECT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host_open_headless(HostConfig{});
    display_enter_graphics();
    const std::string path = base_name() + ".rlx";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f); // an empty input comes with no bytes
        std::fclose(f);
    }
    const uint32_t free_before = host_farheap_free_bytes();
    picture_show(base_name().c_str(), size > 11 && (data[11] & 0x10));
    if (host_farheap_free_bytes() != free_before) {
        std::fprintf(stderr, "picture buffer not given back\n");
        std::abort();
    }
    check_nothing_below_the_screen();
    std::remove(path.c_str());
    host_close();
    return 0;
}
