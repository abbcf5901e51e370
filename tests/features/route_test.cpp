// The route: vertices on the great circle from origin to point, the first visible stretch
// up to the horizon, and the stroke it leaves on the screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/png.h"
#include "host/run.h"
#include "host/vga.h"
#include "ident_fixture.h"
#include "render/render.h"

namespace {

// Points on a globe of radius 1. Double precision keeps the checks independent of the fixed-point
// code under test.
struct Unit {
    double x, y, z;
};

// A half turn is 32768 angle units, hence the division. Latitude 0, longitude 0 gives (0, 0, -1),
// 90 degrees east gives (1, 0, 0), and the North Pole gives (0, 1, 0).
Unit unit(Angle lat, Angle lon) {
    const double p = lat * M_PI / 32768.0, l = lon * M_PI / 32768.0;
    return {std::cos(p) * std::sin(l), std::sin(p), -std::cos(p) * std::cos(l)};
}
double dot(Unit a, Unit b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Unit cross(Unit a, Unit b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The angle between two unit vectors, in degrees. Rounding can push the dot product of near-equal
// vectors just past 1, where acos would give NaN, so it is clamped first.
double arc(Unit a, Unit b) {
    return std::acos(std::clamp(dot(a, b), -1.0, 1.0)) * 180 / M_PI;
}

// Sets both flags and the mode the stroke needs, so a test can then switch off one condition at a
// time.
Identification route_between(Angle lat_p, Angle lon_p, Angle lat_q, Angle lon_q) {
    Identification id = identification_defaults();
    id.origin_lat = lat_p;
    id.origin_lon = lon_p;
    id.origin_set = 1;
    id.point_lat = lat_q;
    id.point_lon = lon_q;
    id.point_valid = 1;
    id.show_mode = 2;
    return id;
}

TEST(Route, VerticesFollowTheShorterGreatCircle) {
    struct Case {
        const char* what;
        Angle lat_p, lon_p, lat_q, lon_q;
        double max_lat; // highest |latitude| the route must reach, at least
    } cases[] = {
        {"along the equator", 0, 0, 0, geo(90), 0},
        {"westwards", geo(10), geo(40), geo(-25), geo(-60), 0},
        {"over the North Pole", geo(60), 0, geo(60), -32768, 89},
        {"near the South Pole", geo(-20), 0, geo(-20), geo(175), 83},
        {"along a meridian", geo(-10), geo(30), geo(50), geo(30), 49.9},
        {"across the date line", geo(35), geo(170), geo(40), geo(-160), 39.9},
        {"a short hop", geo(48), geo(2), geo(49), geo(3), 48.9},
        {"origin east of the point", geo(5), geo(100), geo(45), geo(10), 44.9},
    };
    for (const Case& c : cases) {
        const Identification id = route_between(c.lat_p, c.lon_p, c.lat_q, c.lon_q);
        RouteVertex v[ROUTE_VERTEX_MAX];
        const int n = route_vertices(id, v);
        // These two checks are fatal because v[n - 1] is read next; n must be at least 2 and stay
        // within the array.
        ASSERT_GE(n, 2) << c.what;
        ASSERT_LE(n, ROUTE_VERTEX_MAX) << c.what;
        // The ends are exactly the two points, in either order.
        const bool forward = v[0].lat == c.lat_p && v[0].lon == c.lon_p;
        const RouteVertex& last = v[n - 1];
        if (forward) {
            EXPECT_TRUE(last.lat == c.lat_q && last.lon == c.lon_q) << c.what;
        } else {
            EXPECT_TRUE(v[0].lat == c.lat_q && v[0].lon == c.lon_q) << c.what;
            EXPECT_TRUE(last.lat == c.lat_p && last.lon == c.lon_p) << c.what;
        }
        const Unit p = unit(c.lat_p, c.lon_p), q = unit(c.lat_q, c.lon_q);
        // The normal of the plane through both ends. It has length zero for identical or opposite
        // ends, so a case with such ends can't be added here: the division by len would fail.
        Unit pole = cross(p, q);
        const double len = std::sqrt(dot(pole, pole));
        pole = {pole.x / len, pole.y / len, pole.z / len};
        const double whole = arc(p, q);
        double reached = 0;
        for (int i = 0; i < n; ++i) {
            const Unit u = unit(v[i].lat, v[i].lon);
            // The dot product with the pole is the sine of the distance from the circle, so 0.01
            // allows about 0.57 degrees.
            EXPECT_LT(std::fabs(dot(u, pole)), 0.01)
                << c.what << ": vertex " << i << " off the circle";
            // The plane check alone would also accept the long way round. On the shorter arc the
            // distances to both ends add up to the whole; on the equator case a vertex at 180
            // degrees would give 180 + 90 - 90 = 180 and fail.
            EXPECT_LT(arc(p, u) + arc(u, q) - whole, 1.0)
                << c.what << ": vertex " << i << " off the arc";
            reached = std::max(reached, std::fabs(v[i].lat * 90.0 / 16384));
            if (i > 0) {
                const double step = arc(unit(v[i - 1].lat, v[i - 1].lon), u);
                EXPECT_LT(step, 2.6) << c.what << ": step " << i;
                // The short hop is a single step of about 1.2 degrees, so the lower bound can't
                // apply to it. A single segment between 2.6 and 6 degrees long would break the
                // upper bound above, which matters when adding cases.
                if (whole > 6.5) {
                    EXPECT_GT(step, 1.4) << c.what << ": step " << i;
                }
            }
        }
        // Catches a route that follows a parallel: from 60 N to 60 N across the pole, such a path
        // would never rise above 60. A limit of 0 passes for any route.
        EXPECT_GE(reached, c.max_lat) << c.what;
        // Segments of 2 degrees; 6 degrees or less is a single segment.
        const int segments =
            whole * 16384 / 90 > 1092 ? static_cast<int>((whole * 16384 / 90 + 182) / 364) : 1;
        // 364 units are 2 degrees, 1092 are 6, and adding 182 rounds to the nearest count. A
        // quarter turn gives (16384 + 182) / 364 = 45 segments, so about 46 vertices.
        EXPECT_NEAR(n - 1, segments, 1) << c.what;
    }
}

TEST(Route, NothingToDrawWithoutTwoDistinctEnds) {
    RouteVertex v[ROUTE_VERTEX_MAX];
    Identification id = route_between(geo(10), geo(10), geo(10), geo(10));
    EXPECT_EQ(route_vertices(id, v), 0) << "identical points";
    // Negated latitude and a longitude half a turn away: infinitely many great circles join such
    // points, so none can be chosen.
    id = route_between(geo(30), geo(10), geo(-30), geo(-170));
    EXPECT_EQ(route_vertices(id, v), 0) << "opposite points";
    id = route_between(geo(10), geo(10), geo(20), geo(20));
    id.origin_set = 0;
    EXPECT_EQ(route_vertices(id, v), 0) << "no origin";
    // Restored before the other flag is cleared, so each zero answer has a single cause.
    id.origin_set = 1;
    id.point_valid = 0;
    EXPECT_EQ(route_vertices(id, v), 0) << "no point";
}

// The distance is measured from the globe's centre, so the radius is added to the altitude, and
// the sum must fit 16 bits. Position and distance are set before camera_update, and the bands are
// then updated from the finished camera.
Camera eye_over(Angle lat, Angle lon, int16_t altitude) {
    Camera c = camera_defaults();
    c.lat = lat;
    camera_set_lon(c, lon);
    c.distance = static_cast<int16_t>(c.radius + altitude);
    camera_update(c, 0, 0);
    bands_init();
    bands_update(c);
    return c;
}

TEST(Route, StopsAtTheHorizon) {
    const Camera c = eye_over(0, 0, 10000);
    // Both directions must give the same picture. As the visible prefix is counted from v[0], the
    // vertex list has to start at the end under the eye even when the origin is the hidden point.
    for (bool reversed : {false, true}) {
        // From under the eye to 170 E: the far part lies behind the globe.
        const Identification id =
            reversed ? route_between(0, geo(170), 0, 0) : route_between(0, 0, 0, geo(170));
        RouteVertex v[ROUTE_VERTEX_MAX];
        const int n = route_vertices(id, v);
        ScreenPoint pts[ROUTE_VERTEX_MAX];
        const int shown = route_screen_points(c, id, pts);
        int visible_prefix = 0;
        while (visible_prefix < n && point_in_view(c, v[visible_prefix].lon, v[visible_prefix].lat))
            ++visible_prefix;
        // Together with the next check this rules out a trivial match in which nothing, or the
        // whole route, counts as visible.
        EXPECT_GT(shown, 10);
        EXPECT_LT(shown, n);
        EXPECT_EQ(shown, visible_prefix) << "reversed " << reversed;
        EXPECT_GT(pts[shown - 1].x, SCREEN_CENTRE_X + 180) << "reaches the limb";
        // The visible stretch runs east along the equator from the screen centre to the limb.
        for (int i = 0; i < shown; ++i) {
            EXPECT_NEAR(pts[i].y, SCREEN_CENTRE_Y, 1) << i;
            if (i > 0) {
                EXPECT_GE(pts[i].x, pts[i - 1].x) << "east lies to the right";
            }
        }
    }
    // A route wholly behind the globe gives nothing.
    const Identification behind = route_between(geo(10), geo(150), geo(-10), geo(-160));
    ScreenPoint pts[ROUTE_VERTEX_MAX];
    // Both ends are more than 140 degrees from the point under the eye, and the shorter arc
    // between them crosses the date line on the far side.
    EXPECT_EQ(route_screen_points(c, behind, pts), 0);
}

// The stroke on the screen: colour 15 along the equator in route mode, nothing otherwise.
class RouteScreen : public FeatureTest {
  protected:
    void SetUp() override {
        FeatureTest::SetUp();
        HostConfig cfg;
        cfg.heap_kb = 1024;
        host_open_headless(cfg);
        host_video_set_mode(0x12);
    }
    void TearDown() override {
        engine_end_frame();
        host_close();
        FeatureTest::TearDown();
    }
    // with_grid: the grid's lines first, as the frame feeds them.
    std::vector<uint8_t> draw(bool with_grid = false) {
        EXPECT_TRUE(engine_begin_frame());
        // The whole band in daylight, so the stroke keeps its day colour.
        ChainBuilder lit;
        chain_begin(lit, KIND_LIT, 0, COLOUR_LIT);
        for (auto [x, y] : {std::pair{-10, 50}, {700, 50}, {700, 460}, {-10, 460}, {-10, 50}})
            chain_add_point(lit, static_cast<int16_t>(x), static_cast<int16_t>(y));
        if (with_grid) grid_produce();
        route_draw();
        engine_render();
        engine_end_frame();
        std::vector<uint8_t> pixels(640 * 480);
        host_vga_snapshot(pixels.data());
        return pixels;
    }
};

TEST_F(RouteScreen, StrokedInRouteModeOnly) {
    g_camera = eye_over(0, 0, 10000);
    g_identification = route_between(geo(-30), geo(-40), geo(40), geo(50));
    // No pixel of colour 15 in these modes also shows that nothing else in the scene uses it, so
    // the count in mode 2 measures the stroke alone.
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        g_identification.show_mode = mode;
        const auto pixels = draw();
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 15), 0) << "show mode " << mode;
    }
    g_identification.show_mode = 2;
    const auto pixels = draw();
    if (const char* out = std::getenv("BELVU_ROUTE_PNG")) {
        uint8_t grey[16][3];
        // Spreads the 16 colours evenly over 0 to 255, so colour 15 becomes white (15 * 17 = 255).
        for (int i = 0; i < 16; ++i)
            grey[i][0] = grey[i][1] = grey[i][2] = static_cast<uint8_t>(i * 17);
        host_png_write(out, pixels.data(), 640, 480, grey);
    }
    const auto lit = std::count(pixels.begin(), pixels.end(), 15);
    EXPECT_GT(lit, 200);
    // The route passes the screen centre's neighbourhood (it crosses near 0, 0).
    ScreenPoint pts[ROUTE_VERTEX_MAX];
    const int shown = route_screen_points(g_camera, g_identification, pts);
    ASSERT_GT(shown, 2);
    int on_points = 0;
    for (int i = 0; i < shown; ++i) {
        const int x = pts[i].x, y = pts[i].y;
        // Accepts a stroke pixel in the 3 x 3 square around the vertex. The bounds test keeps the
        // index inside the picture and the rows inside the engine's band.
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < 640 && y + dy >= ENGINE_TOP && y + dy <= ENGINE_BOTTOM)
                    near |= pixels[static_cast<size_t>(y + dy) * 640 + x + dx] == 15;
        on_points += near;
    }
    // One vertex may miss the stroke; all the others must touch it.
    EXPECT_GE(on_points, shown - 1) << "the stroke runs through the projected vertices";
}

// Routes that lie along one screen row or one screen column, and one of a few pixels: every
// pixel between the two projected ends is stroked, whatever the route's direction, also
// where the route runs along a line of the grid (the equator, the eye's meridian).
TEST_F(RouteScreen, StraightAndShortRoutesAreStrokedEndToEnd) {
    struct Case {
        const char* what;
        Angle lat_p, lon_p, lat_q, lon_q;
    } cases[] = {
        {"east along the equator", 0, geo(10), 0, geo(16)},
        {"west along the equator", 0, geo(16), 0, geo(10)},
        {"a long way along the equator", 0, geo(-30), 0, geo(40)},
        {"north along the meridian", 0, geo(10), geo(6), geo(10)},
        {"south along the meridian", geo(6), geo(10), geo(-20), geo(10)},
        {"a few pixels east", 0, geo(10), 0, geo(10.3)},
        {"a few pixels north", 0, geo(10), geo(0.3), geo(10)},
        {"a few pixels aslant", 0, geo(10), geo(0.2), geo(10.3)},
    };
    g_camera = eye_over(0, geo(10), 3000);
    for (const bool with_grid : {false, true})
        for (const Case& c : cases) {
            g_identification = route_between(c.lat_p, c.lon_p, c.lat_q, c.lon_q);
            ScreenPoint pts[ROUTE_VERTEX_MAX];
            const int shown = route_screen_points(g_camera, g_identification, pts);
            ASSERT_GE(shown, 2) << c.what;
            const ScreenPoint a = pts[0], b = pts[shown - 1];
            const auto pixels = draw(with_grid);
            const auto lit = [&](int x, int y) {
                return x >= 0 && x < 640 && y >= 0 && y < 480 &&
                       pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] == 15;
            };
            // Between the ends, every column (or row) the route crosses holds a stroked pixel
            // within a pixel of the straight line between them.
            const bool wide = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
            const int from = wide ? std::min(a.x, b.x) : std::min(a.y, b.y);
            const int to = wide ? std::max(a.x, b.x) : std::max(a.y, b.y);
            // Only what lies on the globe band can be drawn.
            const int lo = wide ? 0 : ENGINE_TOP, hi = wide ? 639 : ENGINE_BOTTOM;
            int missing = 0, inside = 0;
            for (int t = std::max(from, lo); t <= std::min(to, hi); ++t) {
                ++inside;
                const double f = to == from ? 0 : double(t - from) / (to - from);
                const bool forward = wide ? a.x <= b.x : a.y <= b.y;
                const ScreenPoint s = forward ? a : b, e = forward ? b : a;
                const int other = static_cast<int>(
                    std::lround(wide ? s.y + f * (e.y - s.y) : s.x + f * (e.x - s.x)));
                bool hit = false;
                for (int d = -1; d <= 1; ++d) hit |= wide ? lit(t, other + d) : lit(other + d, t);
                missing += !hit;
            }
            EXPECT_EQ(missing, 0) << c.what << (with_grid ? ", over the grid" : "") << ": from ("
                                  << a.x << "," << a.y << ") to (" << b.x << "," << b.y << "), "
                                  << to - from + 1 << " pixels long";
            EXPECT_GE(std::count(pixels.begin(), pixels.end(), 15), inside) << c.what;
        }
}

} // namespace
