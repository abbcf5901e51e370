#include "frame_setup.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "camera/camera.h"
#include "host/png.h"
#include "host/vga.h"
#include "mapdata/mapdata.h"
#include "render/render.h"
#include "timekeeping/timekeeping.h"

namespace {

Angle angle_of(double deg) {
    // A full circle is 65536 units. The mask wraps whole turns away, so -90 (-16384) and 270 both
    // become 49152.
    const long v = std::lround(deg * 65536.0 / 360.0);
    return static_cast<Angle>(static_cast<uint16_t>(v & 0xFFFF));
}

} // namespace

std::string frame_prepare(const FrameRequest& r) {
    int32_t minutes;
    if (!utc_text_to_minutes(r.utc.c_str(), &minutes))
        return "bad --utc (YYYY-MM-DDTHH:MM): " + r.utc;
    if (r.alt_km < 250 || r.alt_km > 15000) return "altitude out of 250..15000 km";
    if (r.lens_mm < 1 || r.lens_mm > 1000) return "lens out of 1..1000 mm";
    Camera& c = g_camera;
    c = camera_defaults();
    c.lat = angle_of(r.lat_deg < -90 ? -90 : r.lat_deg > 90 ? 90 : r.lat_deg);
    camera_set_lon(c, angle_of(r.lon_deg));
    c.distance = static_cast<int16_t>(c.radius + r.alt_km);
    c.elevation = angle_of(r.elev_deg);
    c.azimuth = angle_of(r.azim_deg);
    c.tilt = angle_of(r.tilt_deg);
    c.focal = static_cast<int16_t>(18 * r.lens_mm);
    c.dirty = 1;

    SimClock clock{};
    clock.sim_minutes = minutes;
    sun_position_update(clock);
    camera_update(c, clock.sun_declination, clock.sun_hour_angle);
    bands_init();

    RenderSettings& s = g_render_settings;
    s = RenderSettings{};
    s.map_style = static_cast<int16_t>(r.style);
    s.season_index = static_cast<int16_t>(solar_day_of_year(clock) / 3);
    s.political_rotation = static_cast<int16_t>(r.rotation);
    s.split_country = static_cast<int16_t>(r.split);
    s.shown_unit = static_cast<int16_t>(r.shown_unit);
    s.grid_increment = static_cast<int16_t>(r.grid < 0 ? 4 : r.grid);
    g_overlay_colours = OverlayColours{};
    if (r.grid < 0) g_overlay_colours.grid_colour = 0;
    if (!r.tropics) g_overlay_colours.tropics_colour = 0;
    return "";
}

std::string frame_load_map(const FrameRequest& r) {
    if (r.map_dir.empty()) return "";
    std::error_code ec;
    const auto here = std::filesystem::current_path();
    // The registry and region are opened by bare name, so the working directory moves to map_dir.
    // Past this point errors are collected in err rather than returned, so that the old directory
    // is restored below.
    std::filesystem::current_path(r.map_dir, ec);
    if (ec) return "cannot enter " + r.map_dir;
    std::string err;
    std::string name = r.region;
    if (name.empty()) {
        if (!registry_load()) {
            err = "cannot read geofiles.reg in " + r.map_dir;
        } else {
            const int16_t i =
                region_select(camera_altitude(g_camera), g_camera.lat, camera_geo_lon(g_camera));
            if (i < 0)
                err = "no region holds this eye position";
            else
                name = registry_name(g_registry, static_cast<uint16_t>(i));
        }
    }
    if (err.empty() && !region_load(name.c_str())) err = "cannot read region " + name;
    std::filesystem::current_path(here, ec);
    return err;
}

void frame_unload_map() {
    region_free();
    registry_free();
}

void frame_draw() {
    render_frame(nullptr);
}

std::string frame_write_png(const std::string& path) {
    std::vector<uint8_t> pixels(640 * 480);
    host_vga_snapshot(pixels.data());
    // The palette call gets room for 17 registers; only the first 16 are pixel colours and go into
    // the PNG.
    uint8_t regs[17];
    host_vga_palette(regs);
    uint8_t rgb[16][3];
    for (int i = 0; i < 16; ++i) host_vga_rgb(regs[i], &rgb[i][0], &rgb[i][1], &rgb[i][2]);
    if (!host_png_write(path, pixels.data(), 640, 480, rgb)) return "cannot write " + path;
    return "";
}
