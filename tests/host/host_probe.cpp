// A tiny program on the host layer, for the command-line tests and the idle-CPU figure: it
// draws a test card, then reads keys until Escape, printing each code. Key 's' makes it
// ignore Escape (to exercise the end-of-script give-up); 'd' draws a box; 'c' reports the
// mouse counts; 'w' prints the folder it runs in and the user's folder. With
// HOST_PROBE_DATA_FILE set it is a program with shipped data marked by that file.
#include "host/host.h"
#include "host/run.h"
#include "host/vga.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void fill_box(int x0, int y0, int x1, int y1, uint8_t colour) {
    host_vga_gc_write(VGA_GC_SET_RESET, colour);
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0x0F);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            host_vga_gc_write(VGA_GC_BIT_MASK, static_cast<uint8_t>(0x80 >> (x % 8)));
            const uint16_t offset = static_cast<uint16_t>(y * 80 + x / 8);
            host_vga_read(offset);
            host_vga_write(offset, 0xFF);
        }
    }
    host_vga_gc_write(VGA_GC_ENABLE_SET_RESET, 0);
    host_vga_gc_write(VGA_GC_BIT_MASK, 0xFF);
}

int probe_main() {
    uint8_t code = 0;
    if (!host_video_display_combination(&code)) {
        std::printf("no vga\n");
        return 1;
    }
    host_video_set_mode(0x12);
    for (int i = 0; i < 16; ++i) fill_box(i * 40, 0, i * 40 + 39, 59, static_cast<uint8_t>(i));
    host_text_log(8, 72, 15, "probe ready");
    std::printf("mouse %04X\n", host_mouse_reset());
    host_mouse_show();
    bool stubborn = false;
    int boxes = 0;
    for (;;) {
        uint16_t key = host_kbd_read();
        std::printf("key %04X\n", key);
        if (key == 0x011B && !stubborn) break;
        if ((key & 0xFF) == 's') stubborn = true;
        if ((key & 0xFF) == 'd') {
            fill_box(100 + boxes * 20, 200, 115 + boxes * 20, 215, 14);
            ++boxes;
        }
        if ((key & 0xFF) == 'w') {
            std::printf("in %s\nuser %s\n", std::filesystem::current_path().c_str(),
                        host_user_folder().c_str());
        }
        if ((key & 0xFF) == 'c') {
            int16_t x, y;
            const uint16_t presses = host_mouse_button_count(5, 0, &x, &y);
            const uint16_t releases = host_mouse_button_count(6, 0, &x, &y);
            std::printf("left %u %u at %d %d\n", presses, releases, x, y);
        }
    }
    host_mouse_hide();
    host_video_set_mode(0x03);
    std::printf("bye\n");
    return 7;
}

} // namespace

int main(int argc, char** argv) {
    const HostProgram program{"host-probe", "0.1", true, probe_main,
                              std::getenv("HOST_PROBE_DATA_FILE")};
    return host_run(argc, argv, program);
}
