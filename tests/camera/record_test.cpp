// The camera record's defaults and its 98-byte file form; the orbit record's 14 bytes.
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "camera_fixture.h"

namespace {

// The cast to int16_t restores the sign: bytes FE FF join as 0xFFFE and come back as -2.
int16_t le16(const uint8_t* b, size_t off) {
    return static_cast<int16_t>(b[off] | (b[off + 1] << 8));
}

TEST(CameraRecord, Defaults) {
    const Camera c = camera_defaults();
    EXPECT_EQ(c.focal, 504);
    EXPECT_EQ(c.radius, 6371);
    EXPECT_EQ(c.move_with, MOVE_WITH_EARTH);
    EXPECT_EQ(c.dirty, 1);
    EXPECT_EQ(c.distance, 16371);
    EXPECT_EQ(c.travel_by, TRAVEL_BY_LATLON);
    EXPECT_EQ(c.lat, 0);
    EXPECT_EQ(c.lon, 0);
    EXPECT_EQ(camera_altitude(c), 10000);
    EXPECT_EQ(camera_zoom_factor(c), 4);
    EXPECT_EQ(g_camera.distance, 16371); // the global is set before main
}

// focal holds 18 units per millimetre, so 28 mm is the default 504. Each expected zoom equals the
// millimetres divided by 7 with the fraction dropped, as in 50 / 7 = 7.
TEST(CameraRecord, ZoomFactorPerLens) {
    Camera c = camera_defaults();
    const struct { int16_t mm, zoom; } lenses[] = {{21, 3}, {28, 4}, {35, 5}, {50, 7}};
    for (const auto& l : lenses) {
        c.focal = static_cast<int16_t>(18 * l.mm);
        EXPECT_EQ(camera_zoom_factor(c), l.zoom) << l.mm;
    }
}

TEST(CameraRecord, FileFormHasEveryFieldAtItsOffset) {
    Camera c{};
    // A distinct value per field, so a misplaced field shows up at its offset.
    int16_t next = 100;
    // Braced lists are evaluated left to right, so eye takes 100, 101 and 102, and focal 103. No
    // field gets 0, which lets the read-back below expose a skipped one.
    auto v = [&] { return next++; };
    c.eye = {v(), v(), v()};
    c.focal = v();
    c.right = {v(), v(), v()};
    c.up = {v(), v(), v()};
    c.forward = {v(), v(), v()};
    c.t_right = v();
    c.t_up = v();
    c.t_forward = v();
    c.radius = v();
    c.sun_lat = v();
    c.sun_lon = v();
    c.move_with = v();
    c.earth_turn = v();
    c.elevation = v();
    c.azimuth = v();
    c.tilt = v();
    c.dirty = v();
    c.tangent_sq = -123456789;
    c.horizon_angle = v();
    c.sun_tan = v();
    c.sun = {v(), v(), v()};
    c.axis_dist = v();
    c.earth_turn2 = v();
    c.sun_back = v();
    c.tangent = v();
    c.distance = v();
    c.lat = v();
    c.lon = v();
    c.pending_lon = v();
    c.lon_pending = v();
    c.sun_height = v();
    c.pick_lat = v();
    c.pick_lon = v();
    c.pick_valid = v();
    c.pick_range = v();
    c.scale = v();
    c.travel_by = v();
    c.reserved = -2;
    uint8_t bytes[CAMERA_FILE_SIZE + 1];
    bytes[CAMERA_FILE_SIZE] = 0xAA; // nothing written past the record
    camera_write(c, bytes);
    EXPECT_EQ(bytes[CAMERA_FILE_SIZE], 0xAA);
    // A vector takes 6 bytes, so eye at 0 puts focal at 6. The 32-bit tangent_sq fills bytes 50 to
    // 53, which puts horizon_angle at 54.
    const struct {
        size_t offset;
        int16_t value;
    } fields[] = {
        {0, c.eye.x},        {4, c.eye.z},          {6, c.focal},        {8, c.right.x},
        {14, c.up.x},        {20, c.forward.x},     {26, c.t_right},     {30, c.t_forward},
        {32, c.radius},      {34, c.sun_lat},       {36, c.sun_lon},     {38, c.move_with},
        {40, c.earth_turn},  {42, c.elevation},     {44, c.azimuth},     {46, c.tilt},
        {48, c.dirty},       {54, c.horizon_angle}, {56, c.sun_tan},     {58, c.sun.x},
        {62, c.sun.z},       {64, c.axis_dist},     {66, c.earth_turn2}, {68, c.sun_back},
        {70, c.tangent},     {72, c.distance},      {74, c.lat},         {76, c.lon},
        {78, c.pending_lon}, {80, c.lon_pending},   {82, c.sun_height},  {84, c.pick_lat},
        {86, c.pick_lon},    {88, c.pick_valid},    {90, c.pick_range},  {92, c.scale},
        {94, c.travel_by},   {96, c.reserved}};
    for (const auto& f : fields) EXPECT_EQ(le16(bytes, f.offset), f.value) << "offset " << f.offset;
    // tangent_sq: 32 bits little-endian at 50.
    EXPECT_EQ(bytes[50], 0xEB);
    // -123456789 is 0xF8A432EB in two's complement, hence EB 32 A4 F8.
    EXPECT_EQ(bytes[51], 0x32);
    EXPECT_EQ(bytes[52], 0xA4);
    EXPECT_EQ(bytes[53], 0xF8);
    // A field that camera_read missed would stay 0 in the zeroed camera and differ when written
    // again. This also reaches the components the table leaves out, such as eye.y.
    Camera back{};
    camera_read(back, bytes);
    uint8_t again[CAMERA_FILE_SIZE];
    camera_write(back, again);
    EXPECT_EQ(0, memcmp(bytes, again, CAMERA_FILE_SIZE));
    EXPECT_EQ(back.tangent_sq, -123456789);
    EXPECT_EQ(back.travel_by, c.travel_by);
}

// Fields take 2, 2, 4, 2, 2 and 2 bytes. start_minutes, 1046661120 or 0x3E62C800, lies at offset 4
// as 00 C8 62 3E.
TEST(CameraRecord, OrbitFileForm) {
    const OrbitRecord o{-2, 9000, 1046661120, 713, 1, 11};
    uint8_t bytes[ORBIT_FILE_SIZE];
    orbit_write(o, bytes);
    const uint8_t expected[ORBIT_FILE_SIZE] = {0xFE, 0xFF, 0x28, 0x23, 0x00, 0xC8, 0x62,
                                               0x3E, 0xC9, 0x02, 0x01, 0x00, 0x0B, 0x00};
    EXPECT_EQ(0, memcmp(bytes, expected, ORBIT_FILE_SIZE));
    OrbitRecord back{};
    orbit_read(back, bytes);
    EXPECT_EQ(back.node_lon, -2);
    EXPECT_EQ(back.inclination, 9000);
    EXPECT_EQ(back.start_minutes, 1046661120);
    EXPECT_EQ(back.rate, 713);
    EXPECT_EQ(back.restart, 1);
    EXPECT_EQ(back.rate_per_sec, 11);
}

TEST(CameraRecord, PoleWrapAndAltitudeClamp) {
    Camera c = camera_defaults();
    c.lat = 18203;
    c.lon = 100;
    c.azimuth = 0;
    // Past the pole the latitude is reflected: 32768 - 18203 = 14565. Longitude and azimuth each
    // turn by half a circle, so 100 becomes 100 - 32768 = -32668.
    camera_pole_wrap(c);
    EXPECT_EQ(c.lat, 14565);
    EXPECT_EQ(c.lon, -32668);
    EXPECT_EQ(c.azimuth, -32768);
    c.lat = -17000;
    // The longitude is still that of the first wrap, so a second half turn brings -32668 back to
    // 100. In the south the reflection is -32768 + 17000 = -15768.
    camera_pole_wrap(c);
    EXPECT_EQ(c.lat, -15768);
    EXPECT_EQ(c.lon, 100);
    c.lat = 16384; // exactly on the pole: no wrap
    camera_pole_wrap(c);
    EXPECT_EQ(c.lat, 16384);
    EXPECT_EQ(c.lon, 100);
    // distance counts from the globe's centre, so the limits apply after the radius is taken off:
    // 6400 is an altitude of 29 and is raised to 250.
    c.distance = 30000;
    camera_clamp_altitude(c);
    EXPECT_EQ(c.distance, 6371 + 15000);
    c.distance = 6400;
    camera_clamp_altitude(c);
    EXPECT_EQ(c.distance, 6371 + 250);
    c.move_with = MOVE_WITH_ORBIT;
    camera_stop_orbit(c);
    EXPECT_EQ(c.move_with, MOVE_WITH_EARTH);
    c.move_with = MOVE_WITH_SUN;
    camera_stop_orbit(c);
    EXPECT_EQ(c.move_with, MOVE_WITH_SUN);
}

// A level includes its lower threshold: 399 is still level 2, 400 is level 3. Altitudes outside
// the camera's own limits, such as 0 and 20000, share the levels of 250 and 15000.
TEST(CameraRecord, AltitudeLevels) {
    const struct {
        int16_t altitude, level;
    } cases[] = {{0, 2},      {250, 2},    {399, 2},    {400, 3},   {450, 3},
                 {10000, 12}, {14999, 12}, {15000, 13}, {20000, 13}};
    for (const auto& k : cases) EXPECT_EQ(altitude_level(k.altitude), k.level) << k.altitude;
}

// A view file is outside input: whatever 98 bytes it holds, the camera's frame, projection,
// picking, bands, moves and orbit run without a fault (the sanitizers watch this test).
TEST(CameraRecord, AnyRecordReadFromAFileIsSafeToUse) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255), small(0, 3);
    bands_init();
    for (int round = 0; round < 3000; ++round) {
        uint8_t bytes[CAMERA_FILE_SIZE];
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(rng));
        // Now and then zero fields, where divisions hide.
        if (small(rng) == 0) std::memset(bytes + 2 * small(rng) * 12, 0, 24);
        Camera c{};
        camera_read(c, bytes);
        camera_update(c, static_cast<Angle>(byte(rng) << 6), static_cast<Angle>(byte(rng) << 8));
        ScreenPoint sp{};
        project_point(c, vec_from_geo(c.lat, c.lon, 6371), sp);
        screen_to_globe(c, static_cast<int16_t>(byte(rng) * 2), static_cast<int16_t>(byte(rng)));
        bands_update(c);
        depth_index(c, vec_from_geo(0, 0, 6371));
        for (uint8_t action : {EYE_NORTH, EYE_SOUTH, EYE_CLIMB, EYE_DESCEND, VIEW_RAISE, VIEW_RIGHT,
                               VIEW_STRAIGHT, VIEW_TILT_PLUS, EYE_HIGH}) {
            camera_action(c, CameraCommand{action, static_cast<uint8_t>(small(rng))},
                          CameraTarget{1, c.lat, c.lon});
        }
        c.travel_by = TRAVEL_BY_SIGHT;
        camera_action(c, CameraCommand{EYE_NORTH, 1}, CameraTarget{0, 0, 0});
        OrbitRecord o{};
        uint8_t orbit_bytes[ORBIT_FILE_SIZE];
        for (uint8_t& b : orbit_bytes) b = static_cast<uint8_t>(byte(rng));
        orbit_read(o, orbit_bytes);
        c.move_with = MOVE_WITH_ORBIT;
        orbit_step(o, c, OrbitClock{byte(rng) * 100000, 59, 3, static_cast<int16_t>(byte(rng))});
        orbit_frame_interval(o, c, static_cast<int16_t>(byte(rng)));
        orbit_start(o, c, 0);
    }
}

} // namespace
