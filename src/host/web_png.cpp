// The browser build keeps no PNG files: its screen is the canvas, and shots of scripted runs
// are the native headless program's job. Each call reports that nothing was done.
#include "host/png.h"

bool host_png_write(const std::string& /*path*/, const uint8_t* /*indexes*/, int /*width*/,
                    int /*height*/, const uint8_t /*rgb*/[16][3]) {
    return false;
}

bool host_png_read_rgb(const std::string& /*path*/, std::vector<uint8_t>* /*rgb*/, int* /*width*/,
                       int* /*height*/) {
    return false;
}

bool host_png_same_picture(const std::string& /*a*/, const std::string& /*b*/, std::string* why) {
    if (why) *why = "the browser build reads no PNG files";
    return false;
}
