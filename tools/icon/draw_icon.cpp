// Draws Belvu's icon: the globe as the program shows it, the day side in colour and the night
// side dark, on a black tile with the program's blue frame, in its 16 colours.
//
//   belvu-icon SIZE OUT.png      (SIZE 16 to 1024 pixels, square)
#include "host/png.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

// The 16 colours of the program's screen.
constexpr uint8_t PALETTE[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
enum : uint8_t {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHT_GREY = 7,
    DARK_GREY = 8,
    LIGHT_BLUE = 9,
    YELLOW = 14
};

struct Vec {
    double x, y, z;
};

Vec from_lat_lon(double lat_deg, double lon_deg) {
    const double la = lat_deg * PI / 180, lo = lon_deg * PI / 180;
    return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}

double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Rough land masses of our own making, as patches with wavy coasts (centre and radius in
// degrees): enough to read as Africa, Europe and a corner of South America at icon sizes.
struct Patch {
    double lat, lon, radius;
};
constexpr Patch LAND[] = {
    {6, 20, 20},  {17, 2, 14},   {-16, 27, 13}, {27, 20, 12}, {24, 45, 9},
    {50, 15, 11}, {43, 0, 7},    {58, 32, 12},  {64, 14, 6},  {-8, -55, 16},
    {6, -66, 9},  {-28, -62, 9}, {-31, 26, 7},  {-20, 47, 4}, {55, -3, 3},
};

// Countries: each land point takes the colour of the nearest of a fixed scatter of seats,
// so the land falls into a patchwork like the political map.
struct Seat {
    Vec at;
    uint8_t colour;
};

std::vector<Seat> seats() {
    static const uint8_t COLOURS[] = {GREEN, RED, MAGENTA, BROWN};
    std::vector<Seat> out;
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 60; ++i) {
        const double lat = -45 + 115 * next(), lon = -85 + 150 * next();
        out.push_back({from_lat_lon(lat, lon), COLOURS[i % 4]});
    }
    return out;
}

// The colour of the land under a point, or 0 for sea.
uint8_t land_at(const Vec& p, double lat, double lon) {
    const double wave = 1 + 0.18 * std::sin(lat * 0.21 + 1.3) * std::sin(lon * 0.17 + 0.4) +
                        0.08 * std::sin(lat * 0.5 - lon * 0.43);
    bool land = false;
    for (const Patch& patch : LAND)
        land = land || dot(p, from_lat_lon(patch.lat, patch.lon)) >
                           std::cos(patch.radius * wave * PI / 180);
    if (!land) return 0;
    static const std::vector<Seat> all = seats();
    const Seat* best = &all[0];
    for (const Seat& s : all)
        if (dot(p, s.at) > dot(p, best->at)) best = &s;
    return best->colour;
}

// What the eye sees at one pixel of the disc (x right, y up, both -1..1 of the radius):
// the point of the Earth, its land colour and whether the Sun shines on it.
struct Seen {
    bool on_globe;
    double lat, lon;
    uint8_t land;
    bool lit;
};

Seen seen_at(double x, double y) {
    Seen s{};
    const double rr = x * x + y * y;
    if (rr >= 1) return s;
    s.on_globe = true;
    const double z = std::sqrt(1 - rr);
    // The eye over 20 N 10 E; east is right and north is up on the picture.
    const double lat0 = 20 * PI / 180, lon0 = 10 * PI / 180;
    const Vec centre = {std::cos(lat0) * std::cos(lon0), std::cos(lat0) * std::sin(lon0),
                        std::sin(lat0)};
    const Vec east = {-std::sin(lon0), std::cos(lon0), 0};
    const Vec north = {-std::sin(lat0) * std::cos(lon0), -std::sin(lat0) * std::sin(lon0),
                       std::cos(lat0)};
    const Vec p = {z * centre.x + x * east.x + y * north.x, z * centre.y + x * east.y + y * north.y,
                   z * centre.z + x * east.z + y * north.z};
    s.lat = std::asin(p.z) * 180 / PI;
    s.lon = std::atan2(p.y, p.x) * 180 / PI;
    s.land = land_at(p, s.lat, s.lon);
    // Late afternoon over Africa in northern summer: the night comes in from the east.
    s.lit = dot(p, from_lat_lon(20, -45)) > 0;
    return s;
}

// The 30-degree cell of the grid a point is in; a change between neighbours draws a line.
int grid_cell(const Seen& s) {
    return static_cast<int>(std::floor((s.lat + 90) / 30)) * 100 +
           static_cast<int>(std::floor((s.lon + 180) / 30));
}

std::vector<uint8_t> draw(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size), BLACK);
    const double half = size / 2.0;
    const double radius = size * 0.40;
    auto seen_of = [&](int col, int row) {
        return seen_at((col + 0.5 - half) / radius, (half - row - 0.5) / radius);
    };
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const Seen s = seen_of(col, row);
            uint8_t& out = px[static_cast<size_t>(row * size + col)];
            if (!s.on_globe) {
                // A one-pixel grey rim around the disc, as on the screen.
                const double d = std::hypot(col + 0.5 - half, half - row - 0.5);
                if (d < radius + 1) out = LIGHT_GREY;
                continue;
            }
            const Seen right = col + 1 < size ? seen_of(col + 1, row) : s;
            const Seen below = row + 1 < size ? seen_of(col, row + 1) : s;
            const bool grid = (right.on_globe && grid_cell(right) != grid_cell(s)) ||
                              (below.on_globe && grid_cell(below) != grid_cell(s));
            if (!s.lit)
                out = grid || s.land ? DARK_GREY : BLACK;
            else if (s.land)
                out = s.land;
            else
                out = grid ? LIGHT_GREY : BLUE;
        }
    }
    // The program's double frame in light blue; one line on the smallest sizes.
    const int width = size >= 64 ? size / 64 : 1;
    auto frame = [&](int inset) {
        for (int i = inset; i < size - inset; ++i) {
            for (int w = 0; w < width; ++w) {
                px[static_cast<size_t>((inset + w) * size + i)] = LIGHT_BLUE;
                px[static_cast<size_t>((size - 1 - inset - w) * size + i)] = LIGHT_BLUE;
                px[static_cast<size_t>(i * size + inset + w)] = LIGHT_BLUE;
                px[static_cast<size_t>(i * size + size - 1 - inset - w)] = LIGHT_BLUE;
            }
        }
    };
    frame(0);
    if (size >= 32) frame(3 * width);
    // A small yellow Sun in the upper left, on the side it shines from.
    const double sun_x = size * 0.14, sun_y = size * 0.16, sun_r = size * 0.05 + 0.5;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (std::hypot(col + 0.5 - sun_x, row + 0.5 - sun_y) < sun_r)
                px[static_cast<size_t>(row * size + col)] = YELLOW;
    return px;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: belvu-icon SIZE OUT.png\n");
        return 64;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != 0 || size < 16 || size > 1024) {
        std::fprintf(stderr, "belvu-icon: the size is 16 to 1024 pixels, not \"%s\"\n", argv[1]);
        return 64;
    }
    const int n = static_cast<int>(size);
    const std::vector<uint8_t> px = draw(n);
    if (!host_png_write(argv[2], px.data(), n, n, PALETTE)) {
        std::fprintf(stderr, "belvu-icon: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
