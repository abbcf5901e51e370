// The screen read back as pixels and colours, for the snapshot file.
#include "display/display.h"
#include "host/vga.h"

void screen_read_pixels(uint8_t* indexes) {
    host_vga_snapshot(indexes);
}

void screen_read_palette(uint8_t rgb[16][3]) {
    uint8_t registers[17];
    host_vga_palette(registers);
    for (int i = 0; i < 16; ++i) host_vga_rgb(registers[i], &rgb[i][0], &rgb[i][1], &rgb[i][2]);
}
