// PNG files of palette pictures, for the headless shots, the tools and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- PNG files (shots, tools and tests) --------------------------------------------------------

// Writes a width x height picture of palette indexes with the 16 given RGB colours as a 4-bit
// palette PNG; the same input always gives the same bytes.
bool host_png_write(const std::string& path, const uint8_t* indexes, int width, int height,
                    const uint8_t rgb[16][3]);
// Reads any PNG as 8-bit RGB (width*height*3 bytes).
bool host_png_read_rgb(const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height);
// True when the two PNGs show the same picture: the same size and colour at every pixel and,
// when both store a palette, the same palette. The encoding (bit depth, filter, level) does not
// matter. *why (when given) says how they differ.
bool host_png_same_picture(const std::string& a, const std::string& b, std::string* why = nullptr);
