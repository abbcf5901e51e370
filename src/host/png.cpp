// PNG files through libpng. Shots are 4-bit palette pictures with the palette of the moment,
// libpng's default filter and level (fast), no time stamp or other varying chunk, so the same
// picture always gives the same bytes.
#include "host/png.h"
#include "host/safe_save.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// libpng writes into memory; the file is then written whole by the safe save.
void append_bytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void flush_nothing(png_structp) {}

} // namespace

bool host_png_write(const std::string& path, const uint8_t* indexes, int width, int height,
                    const uint8_t rgb[16][3]) {
    if (width <= 0 || height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(64 * 1024);
    // Two pixels a byte, the left one in the high half, as a 4-bit palette PNG stores them.
    std::vector<uint8_t> row((static_cast<size_t>(width) + 1) / 2);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {rgb[i][0], rgb[i][1], rgb[i][2]};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = indexes + static_cast<size_t>(y) * width;
        // A pair a byte, without a test a pixel; an odd width leaves the last low half 0.
        const size_t pairs = static_cast<size_t>(width) / 2;
        for (size_t i = 0; i < pairs; ++i)
            row[i] = static_cast<uint8_t>((line[2 * i] & 15) << 4 | (line[2 * i + 1] & 15));
        if (width % 2) row[pairs] = static_cast<uint8_t>((line[width - 1] & 15) << 4);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A picture can be made again: whole or not at all, but not worth a sync to the disk.
    return safe_save(path, bytes, nullptr, SafeSaveMode::Replace, SafeSaveSync::Unsynced);
}

bool host_png_read_rgb(const std::string& path, std::vector<uint8_t>* rgb, int* width,
                       int* height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    // The macro counts the channels of image.format, so the format has to be set first. A 640x480
    // picture gives 640 * 480 * 3 = 921600 bytes.
    const size_t bytes = PNG_IMAGE_SIZE(image);
    std::vector<uint8_t> pixels(bytes);
    // The pixels go to a local buffer first, which leaves the caller's three outputs untouched
    // when decoding fails. A row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    *rgb = std::move(pixels);
    return true;
}

namespace {

// The picture's palette when it is stored as one, else empty.
std::vector<uint8_t> png_palette(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_PLTE(png, info, &colours, &count) != 0)
            for (int i = 0; i < count; ++i)
                out.insert(out.end(), {colours[i].red, colours[i].green, colours[i].blue});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

} // namespace

bool host_png_same_picture(const std::string& a, const std::string& b, std::string* why) {
    std::vector<uint8_t> pa, pb;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    const auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (!host_png_read_rgb(a, &pa, &wa, &ha)) return fail("cannot read the PNG " + a);
    if (!host_png_read_rgb(b, &pb, &wb, &hb)) return fail("cannot read the PNG " + b);
    if (wa != wb || ha != hb) return fail("the pictures differ in size");
    for (size_t i = 0; i < pa.size(); i += 3)
        if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) {
            const size_t n = i / 3;
            return fail("the pictures differ first at pixel (" + std::to_string(n % wa) + ", " +
                        std::to_string(n / wa) + ")");
        }
    const std::vector<uint8_t> la = png_palette(a), lb = png_palette(b);
    if (!la.empty() && !lb.empty() && la != lb) return fail("the pictures' palettes differ");
    return true;
}
