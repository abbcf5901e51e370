// The projector of the map loops against the projection as first written (three divisions a
// point, the clamp distance always worked out): equal for every input they can meet.
#include <algorithm>
#include <gtest/gtest.h>

#include "camera_fixture.h"

namespace {

// The projection with each step as it was written before the projector.
ScreenPoint project_as_written(const Camera& c, Vec3 p) {
    ScreenPoint out{};
    int32_t g = int32_t{vec_dot(c.forward, p)} - c.t_forward;
    if (g >= 150) {
        out.depth = wrap_i16(g);
    } else {
        out.depth = 0;
        g = 150;
    }
    const int32_t v = int32_t{vec_dot(c.up, p)} - c.t_up;
    const int32_t u = int32_t{c.t_right} - vec_dot(c.right, p);
    const int32_t f = c.focal;
    int32_t lim, big;
    if (f > g) {
        lim = g * 16384 / f;
        big = 16384;
    } else {
        lim = 16384;
        big = f * 16384 / g;
    }
    int32_t y;
    if (v <= -lim)
        y = SCREEN_CENTRE_Y + big;
    else if (v >= lim)
        y = SCREEN_CENTRE_Y - big;
    else
        y = SCREEN_CENTRE_Y - f * v / g;
    int32_t x;
    if (u <= -lim)
        x = SCREEN_CENTRE_X - big;
    else if (u >= lim)
        x = SCREEN_CENTRE_X + big;
    else
        x = SCREEN_CENTRE_X + f * u / g;
    out.x = wrap_i16(x);
    out.y = wrap_i16(y);
    return out;
}

// A fixed sequence (splitmix64), so every run checks the same inputs.
struct Sequence {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int16_t i16() { return static_cast<int16_t>(next() & 0xFFFF); }
    int16_t in(int lo, int hi) {
        return static_cast<int16_t>(lo + int(next() % uint64_t(hi - lo + 1)));
    }
    Vec3 vec() { return Vec3{i16(), i16(), i16()}; }
};

int16_t largest_component(Vec3 p) {
    int32_t m = 0;
    for (int32_t v : {int32_t{p.x}, int32_t{p.y}, int32_t{p.z}}) m = std::max(m, v < 0 ? -v : v);
    return static_cast<int16_t>(std::min(m, int32_t{32767}));
}

// Every projection of p by c; false (with a message) when one differs from the written one.
// The short form counts only where projector_fits holds for p's largest component.
::testing::AssertionResult same_projection(const Camera& c, Vec3 p, int* fitting = nullptr) {
    const ScreenPoint want = project_as_written(c, p);
    ScreenPoint got{}, through_camera{}, short_form = want;
    const Projector k = projector_of(c);
    projector_project(k, p, got);
    project_point(c, p, through_camera);
    if (projector_fits(k, largest_component(p))) {
        projector_project_fitting(k, p, short_form);
        if (fitting) ++*fitting;
    }
    for (const ScreenPoint& s : {got, through_camera, short_form})
        if (s.x != want.x || s.y != want.y || s.depth != want.depth)
            return ::testing::AssertionFailure()
                   << "p (" << p.x << ", " << p.y << ", " << p.z << ") focal " << c.focal << ": ("
                   << s.x << ", " << s.y << ", " << s.depth << ") instead of (" << want.x << ", "
                   << want.y << ", " << want.depth << ")";
    return ::testing::AssertionSuccess();
}

// Arbitrary view rows and translations (the lens is left to the caller).
void random_view_rows(Camera& c, Sequence& s) {
    c.forward = s.vec();
    c.up = s.vec();
    c.right = s.vec();
    c.t_forward = s.i16();
    c.t_up = s.i16();
    c.t_right = s.i16();
}

TEST(Projector, EqualsTheWrittenProjectionOnArbitraryRowsAndPoints) {
    // Every 16-bit row, translation, lens and position: the arithmetic cannot overflow for
    // any of them, so the two must agree on all.
    Sequence s{1};
    Camera c = camera_defaults();
    for (int i = 0; i < 2000000; ++i) {
        if (i % 16 == 0) {
            random_view_rows(c, s);
            c.focal = (i / 16) % 4 == 0 ? s.i16() : s.in(1, 4000);
        }
        ASSERT_TRUE(same_projection(c, s.vec())) << "case " << i;
    }
}

// Arbitrary rows and spheres up to 8000 km, where the short form's bound is met for some
// frames and missed for others, and points with components up to the radius.
TEST(Projector, TheShortFormEqualsTheWrittenOneWhereverItsBoundHolds) {
    Sequence s{3};
    Camera c = camera_defaults();
    int fitting = 0, cases = 0;
    for (int i = 0; i < 400000; ++i) {
        const int16_t r = s.in(1, 8000);
        if (i % 16 == 0) {
            random_view_rows(c, s);
            c.focal = s.in(1, 4000);
        }
        const Vec3 p{s.in(-r, r), s.in(-r, r), s.in(-r, r)};
        ++cases;
        ASSERT_TRUE(same_projection(c, p, &fitting)) << "case " << i;
    }
    EXPECT_GT(fitting, cases / 10);
    EXPECT_LT(fitting, cases);
    // At the bound's edge: rows of 32767s fit points of 5333 km but not of 5334.
    Camera e = camera_defaults();
    e.forward = e.up = e.right = vec_set(32767, 32767, 32767);
    const Projector k = projector_of(e);
    EXPECT_TRUE(projector_fits(k, 5333));
    EXPECT_FALSE(projector_fits(k, 5334));
    EXPECT_FALSE(projector_fits(k, -5334));
}

TEST(Projector, EqualsTheWrittenProjectionForRealViewsOfTheGlobe) {
    Sequence s{2};
    for (int view = 0; view < 4000; ++view) {
        Camera c = camera_defaults();
        c.lat = s.in(-16384, 16384);
        camera_set_lon(c, s.i16());
        c.distance = static_cast<int16_t>(c.radius + s.in(250, 15000));
        c.focal = static_cast<int16_t>(18 * s.in(1, 200));
        c.elevation = s.in(0, 16384);
        c.azimuth = s.i16();
        c.tilt = s.i16();
        c.dirty = 1;
        camera_update(c, s.in(-4269, 4269), s.i16());
        for (int k = 0; k < 400; ++k) {
            const Vec3 p = k % 4 == 0 ? s.vec() : vec_from_geo(s.i16(), s.i16(), c.radius);
            ASSERT_TRUE(same_projection(c, p)) << "view " << view;
        }
    }
}

TEST(Projector, EqualsTheWrittenProjectionAtEveryClampBoundary) {
    // Unit rows make g, v and u the point's own coordinates less the translations, so the
    // points can be put exactly on, just inside and just beyond each clamp distance.
    Camera c = camera_defaults();
    c.forward = vec_set(0, 0, 16384);
    c.up = vec_set(0, 16384, 0);
    c.right = vec_set(16384, 0, 0);
    c.t_forward = c.t_up = c.t_right = 0;
    for (int16_t focal : {int16_t{1}, int16_t{149}, int16_t{150}, int16_t{151}, int16_t{504},
                          int16_t{3600}, int16_t{32767}}) {
        c.focal = focal;
        for (int g : {-300, 0, 149, 150, 151, 200, 503, 504, 505, 3599, 3600, 3601, 16383, 32767}) {
            const int32_t gg = g < 150 ? 150 : g;
            const int32_t lim = focal > gg ? gg * 16384 / focal : 16384;
            for (int32_t edge : {lim, -lim})
                for (int d = -2; d <= 2; ++d) {
                    const int16_t at = static_cast<int16_t>(edge + d);
                    const int16_t other = static_cast<int16_t>(d * 7);
                    ASSERT_TRUE(same_projection(c, vec_set(other, at, static_cast<int16_t>(g))));
                    ASSERT_TRUE(same_projection(c, vec_set(at, other, static_cast<int16_t>(g))));
                    ASSERT_TRUE(same_projection(c, vec_set(at, at, static_cast<int16_t>(g))));
                }
        }
    }
}

} // namespace
