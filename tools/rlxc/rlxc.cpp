// The picture converter: 640x480 PNGs drawn in the 16 palette colours to run-length
// pictures (.rlx) and back.
//
//   rlxc encode in.png out.rlx [--skip N] [--background N]
//   rlxc decode in.rlx out.png
#include "display/display.h"
#include "host/png.h"
#include "host/run.h"
#include "host/safe_save.h"
#include "host/vga.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lies outside the palette indexes 0..15, so no run of pixels can match it and all are drawn.
constexpr int NO_SKIP = 255;

// Returns the exit status for a bad command line, so callers can write return usage().
int usage() {
    std::fprintf(
        stderr, "usage: rlxc encode in.png out.rlx [--skip N] [--background N]\n"
                "       rlxc decode in.rlx out.png\n"
                "  --skip N        palette index whose runs are not drawn; 16..255 or none given:\n"
                "                  every run is drawn\n"
                "  --background N  palette index 0..15 the screen is cleared to (default 0)\n");
    return 2;
}

// The RGB of palette table 1, the colours a picture may use.
void palette_rgb(uint8_t rgb[16][3]) {
    // Each table has 16 entries, so table 1 starts at 16. encode matches against these colours and
    // decode writes them, which lets a decoded PNG be encoded again without a colour mismatch.
    for (int i = 0; i < 16; ++i)
        host_vga_rgb(PALETTE_TABLES[16 + i], &rgb[i][0], &rgb[i][1], &rgb[i][2]);
}

bool parse_number(const char* text, int highest, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Empty text needs the first test, since strtol then leaves end at the terminator and returns
    // 0. Numbers too large for a long come back as the largest long and fail the range test. On
    // failure *out keeps its old value.
    if (!*text || *end || v < 0 || v > highest) return false;
    *out = static_cast<int>(v);
    return true;
}

int encode(const std::string& in, const std::string& out, int skip, int background) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!host_png_read_rgb(in, &rgb, &width, &height)) {
        std::fprintf(stderr, "rlxc: cannot read the PNG %s\n", in.c_str());
        return 1;
    }
    if (width != SCREEN_WIDTH || height != SCREEN_HEIGHT) {
        std::fprintf(stderr, "rlxc: %s is %dx%d, a picture must be 640x480\n", in.c_str(), width,
                     height);
        return 1;
    }
    uint8_t palette[16][3];
    palette_rgb(palette);
    std::vector<uint8_t> indexes(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < indexes.size(); ++i) {
        const uint8_t* p = &rgb[i * 3];
        int found = -1;
        for (int c = 0; c < 16 && found < 0; ++c)
            if (std::memcmp(p, palette[c], 3) == 0) found = c;
        if (found < 0) {
            std::fprintf(stderr,
                         "rlxc: %s: pixel (%zu, %zu) has colour #%02X%02X%02X, which is not one "
                         "of the 16 palette colours\n",
                         in.c_str(), i % SCREEN_WIDTH, i / SCREEN_WIDTH, p[0], p[1], p[2]);
            return 1;
        }
        indexes[i] = static_cast<uint8_t>(found);
    }
    const std::vector<uint8_t> file =
        rlx_encode(indexes.data(), static_cast<uint8_t>(skip), static_cast<uint8_t>(background));
    // The old picture stays whole until the new one is written.
    if (std::string why; !safe_save(out, file, &why)) {
        std::fprintf(stderr, "rlxc: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

// Shows the picture on a headless screen with the program's palette and writes the screen.
int decode(const std::string& in, const std::string& out) {
    const std::string suffix = ".rlx";
    // The length test refuses a bare ".rlx", which would leave an empty base name, and keeps the
    // subtraction from wrapping. compare returns non-zero when the ending differs.
    if (in.size() <= suffix.size() ||
        in.compare(in.size() - suffix.size(), suffix.size(), suffix)) {
        std::fprintf(stderr, "rlxc: %s: a run-length picture's name ends in .rlx\n", in.c_str());
        return 1;
    }
    host_open_headless(HostConfig{});
    // From here failures are recorded instead of returned, so that each path reaches host_close.
    int result = 0;
    if (display_enter_graphics() != SCREEN_HEIGHT) {
        std::fprintf(stderr, "rlxc: no screen to draw on\n");
        result = 1;
    } else {
        palette_load(1);
        // picture_show gets the name without its suffix: "a/b.rlx" becomes "a/b".
        const std::string base = in.substr(0, in.size() - suffix.size());
        if (!picture_show(base.c_str(), true)) {
            std::fprintf(stderr, "rlxc: %s is missing or not a complete run-length picture\n",
                         in.c_str());
            result = 1;
        } else {
            std::vector<uint8_t> indexes(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
            // The pixels come from the screen, not the file, so areas the picture leaves undrawn
            // appear in the PNG as the screen holds them.
            host_vga_snapshot(indexes.data());
            uint8_t palette[16][3];
            palette_rgb(palette);
            if (!host_png_write(out, indexes.data(), SCREEN_WIDTH, SCREEN_HEIGHT, palette)) {
                std::fprintf(stderr, "rlxc: cannot write %s\n", out.c_str());
                result = 1;
            }
        }
    }
    host_close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    if (command == "decode") {
        if (argc != 4) return usage();
        return decode(argv[2], argv[3]);
    }
    if (command != "encode") return usage();
    int skip = NO_SKIP, background = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        const bool is_skip = option == "--skip";
        if (!is_skip && option != "--background") return usage();
        // Each option needs a value: --skip accepts 0..255, --background only a palette index
        // 0..15. These limits make the casts to uint8_t in encode lossless. A repeated option
        // overrides the earlier one.
        if (i + 1 >= argc ||
            !parse_number(argv[i + 1], is_skip ? 255 : 15, is_skip ? &skip : &background))
            return usage();
        ++i;
    }
    return encode(argv[2], argv[3], skip, background);
}
