// The lit region of the globe: the rim (the eye's horizon circle) and the terminator (the
// great circle 90 degrees from the sub-solar point), each sampled as 64 points, scanned for
// the part that counts, and fed as class-1 chains in the lit colour.
#include "camera/camera.h"
#include "core/core.h"
#include "host/host.h"
#include "render/render.h"

namespace {

constexpr int ROWS = 32;
constexpr int POINTS = 64;
constexpr int16_t TERMINATOR_SHIFT_KM = 124;

// floor(16384 (1 - cos((2i + 1) 180 / 64))): rows crowd towards both extremes.
constexpr int16_t ROW_SPREAD[ROWS] = {19,    177,   491,   957,   1573,  2330,  3224,  4244,
                                      5381,  6624,  7960,  9378,  10864, 12403, 13979, 15580,
                                      17187, 18788, 20364, 21903, 23389, 24807, 26143, 27386,
                                      28523, 29543, 30437, 31194, 31810, 32276, 32590, 32748};

struct Run {
    bool partial = false;
    int first = 0, last = POINTS - 1;
};

// Row latitudes and the two longitudes of each row; then the 64 points around the circle.
void sample_circle(const Camera& c, Angle* rows, Vec3* pts, Angle phi_min, Angle phi_max,
                   Angle centre, int16_t r, bool rim) {
    const int32_t half = (int32_t{phi_max} - phi_min) / 2;
    const bool fan = rim && half <= 256; // the eye almost over a pole
    for (int i = 0; i < ROWS; ++i) {
        Angle phi, d;
        if (fan) {
            phi = wrap_i16((int32_t{phi_min} + phi_max) / 2);
            d = phi > 0 ? wrap_i16(512 + 1024 * i) : wrap_i16(0x7E00 - 1024 * i);
        } else {
            phi = wrap_i16(phi_min + fx_mul(wrap_i16(half), ROW_SPREAD[i]));
            d = rim ? visible_halfwidth(c, phi) : lit_halfwidth(c, phi);
        }
        rows[3 * i] = phi;
        rows[3 * i + 1] = wrap_i16(int32_t{centre} + d);
        rows[3 * i + 2] = wrap_i16(int32_t{centre} - d);
    }
    for (int i = 0; i < ROWS; ++i) {
        pts[i] = vec_from_geo(rows[3 * i], rows[3 * i + 1], r);
        pts[POINTS - 1 - i] = vec_from_geo(rows[3 * i], rows[3 * i + 2], r);
    }
}

// The run of passing points: three failures then three passes mark its first point, three
// passes then three failures its last; without both the circle counts as whole.
Run scan_circle(const Camera& c, const Vec3* pts, bool rim) {
    unsigned history = 0;
    int first = -1, last = -1;
    for (int i = -3; i <= POINTS + 1; ++i) {
        const Vec3& p = pts[(i + POINTS) % POINTS];
        const bool pass = rim ? sun_side(c, p) > 0 : eye_distance(c, p) < c.tangent;
        history = ((history << 1) | (pass ? 1u : 0u)) & 63u;
        if (i < 2) continue;
        if (history == 7) first = i - 2;
        if (history == 56) last = (i - 3 + POINTS) % POINTS;
    }
    Run run;
    if (first >= 0 && last >= 0) {
        run.partial = true;
        run.first = first;
        run.last = last;
    }
    return run;
}

void project_all(const Camera& c, const Vec3* pts, ScreenPoint* out) {
    for (int i = 0; i < POINTS; ++i) project_point(c, pts[i], out[i]);
}

void feed_run(ChainBuilder& chain, const ScreenPoint* sp, const Run& run) {
    for (int k = run.first;; k = (k + 1) % POINTS) {
        chain_add_point(chain, sp[k].x, sp[k].y);
        if (k == run.last) break;
    }
}

void feed_join(const ScreenPoint& from, const ScreenPoint& to) {
    ChainBuilder chain;
    chain_begin(chain, KIND_LIT, COLOUR_LIT, 0);
    chain_add_point(chain, from.x, from.y);
    chain_add_point(chain, to.x, to.y);
}

struct Scratch {
    void* block = nullptr;
    explicit Scratch(uint32_t bytes) : block(host_farheap_alloc(bytes)) {}
    ~Scratch() {
        if (block != nullptr) host_farheap_free(block);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

} // namespace

void globe_shade_produce() {
    const Camera& c = g_camera;
    Scratch rows_block(ROWS * 3 * sizeof(Angle));
    Scratch rim_block(POINTS * sizeof(Vec3));
    if (rows_block.block == nullptr || rim_block.block == nullptr) {
        error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_RIM_SCRATCH);
        return;
    }
    auto* rows = static_cast<Angle*>(rows_block.block);
    auto* rim = static_cast<Vec3*>(rim_block.block);

    // The rim: the horizon circle, sampled a little above the globe.
    const Angle rho = wrap_i16(16384 - int32_t{c.horizon_angle});
    const int32_t lat = c.lat;
    int32_t phi_min, phi_max;
    if (lat > c.horizon_angle) { // the circle holds the North Pole
        phi_min = lat - rho;
        phi_max = 32768 - lat - rho;
    } else if (lat < -int32_t{c.horizon_angle}) { // the South Pole
        phi_min = -32768 - lat + rho;
        phi_max = lat + rho;
    } else {
        phi_min = lat - rho;
        phi_max = lat + rho;
    }
    const int16_t focal = c.focal != 0 ? c.focal : 1;
    const int16_t rim_radius = wrap_i16(int32_t{c.radius} + (int32_t{c.focal} + c.tangent) / focal);
    sample_circle(c, rows, rim, wrap_i16(phi_min), wrap_i16(phi_max), c.lon, rim_radius, true);
    Run rim_run = scan_circle(c, rim, true);
    if (rim_run.partial && c.sun_height <= 0) {
        rim_run.first = (rim_run.first + POINTS - 1) % POINTS;
        rim_run.last = (rim_run.last + 1) % POINTS;
    }
    ScreenPoint rim_sp[POINTS];
    project_all(c, rim, rim_sp);

    ScreenPoint term_sp[POINTS];
    Run term_run;
    bool joins = false;
    if (rim_run.partial) {
        Scratch term_block(POINTS * sizeof(Vec3));
        if (term_block.block == nullptr) {
            error_add(MSG_NO_MEMORY, SEV_ERROR, SITE_TERMINATOR_SCRATCH);
        } else {
            auto* term = static_cast<Vec3*>(term_block.block);
            const Angle d = c.sun_lat < 0 ? wrap_i16(-int32_t{c.sun_lat}) : c.sun_lat;
            const Angle top = wrap_i16(16384 - int32_t{d});
            sample_circle(c, rows, term, wrap_i16(-int32_t{top}), top, c.sun_lon, c.radius, false);
            // Moved 124 km away from the Sun: the lit cap is a little more than a hemisphere.
            const Vec3 away = vec_from_geo(c.sun_lat, c.sun_lon, wrap_i16(-TERMINATOR_SHIFT_KM));
            for (int i = 0; i < POINTS; ++i) term[i] = vec_add(term[i], away);
            term_run = scan_circle(c, term, false);
            if (term_run.partial) {
                project_all(c, term, term_sp);
                ChainBuilder chain;
                chain_begin(chain, KIND_LIT, COLOUR_LIT, 0);
                feed_run(chain, term_sp, term_run);
                joins = true;
            } else {
                rim_run.partial = false; // the rim counts as whole
            }
        }
    }

    ChainBuilder chain;
    chain_begin(chain, KIND_RIM, COLOUR_LIT, 0);
    if (rim_run.partial) {
        feed_run(chain, rim_sp, rim_run);
    } else if (c.sun_height > 0) {
        for (int i = 0; i < POINTS; ++i) chain_add_point(chain, rim_sp[i].x, rim_sp[i].y);
        chain_add_point(chain, rim_sp[0].x, rim_sp[0].y);
    }
    if (joins && rim_run.partial) {
        feed_join(rim_sp[rim_run.last], term_sp[term_run.first]);
        feed_join(term_sp[term_run.last], rim_sp[rim_run.first]);
    }
}
