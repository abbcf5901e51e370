// png-same A.png B.png: exit 0 when both show the same picture, 1 with one line saying how they
// differ, 2 on bad usage.
#include "host/png.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png-same A.png B.png\n");
        return 2;
    }
    std::string why;
    if (host_png_same_picture(argv[1], argv[2], &why)) return 0;
    std::fprintf(stderr, "png-same: %s and %s: %s\n", argv[1], argv[2], why.c_str());
    return 1;
}
