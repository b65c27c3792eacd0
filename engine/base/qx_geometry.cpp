// Orientation, box tests, Morton codes, tile boxes, point in rings, scale bar arithmetic.
#include "engine/base/qx_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/base/qx_frame.h"

namespace {
typedef __int128 _qx_wide;  // cross products of 32-bit coordinates need more than 64 bits

int _qx_sign(_qx_wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool _qx_inside_box(qx_ipoint p, const qx_box* b) {
    return p.x >= b->min_x && p.x <= b->max_x && p.y >= b->min_y && p.y <= b->max_y;
}

// Indexed by zoom; zooms 0–4 hold 0, and qx_get_scale_in_pixels rejects them.
const int kScaleMetres[20] = {0,    0,    0,    0,   0,   200000, 100000, 50000, 25000, 10000,
                              5000, 2000, 1000, 500, 200, 100,    50,     25,    10,    5};
}  // namespace

// Sign of the cross product of (p − a) and (b − p): positive for a left turn at p with y up, 0
// when collinear. Example: a (0,0), p (1,0), b (1,1) gives 1.
int qx_orientation(qx_ipoint a, qx_ipoint p, qx_ipoint b) {
    _qx_wide v = (_qx_wide)((int64_t)b.y - p.y) * ((int64_t)p.x - a.x) -
                 (_qx_wide)((int64_t)p.y - a.y) * ((int64_t)b.x - p.x);
    return _qx_sign(v);
}

int qx_segment_meets_box(qx_ipoint p, qx_ipoint q, const qx_box* box) {
    if ((p.x < box->min_x && q.x < box->min_x) || (p.x > box->max_x && q.x > box->max_x) ||
        (p.y < box->min_y && q.y < box->min_y) || (p.y > box->max_y && q.y > box->max_y))
        return 0;
    if (_qx_inside_box(p, box) || _qx_inside_box(q, box)) return 1;
    const qx_ipoint corners[4] = {{box->min_x, box->max_y},
                                  {box->min_x, box->min_y},
                                  {box->max_x, box->min_y},
                                  {box->max_x, box->max_y}};
    int side[4];
    // A corner on the line through p and q counts as a meeting. Otherwise, corners on both sides
    // of that line, together with the axis test above, mean the segment crosses the box.
    for (int i = 0; i < 4; ++i) {
        side[i] = qx_orientation(p, q, corners[i]);
        if (side[i] == 0) return 1;
    }
    for (int i = 0; i < 4; ++i)
        if (side[i] != side[(i + 1) % 4]) return 1;
    return 0;
}

int qx_box_relation(const qx_box* a, const qx_box* b) {
    // Boxes that only share an edge are disjoint, and containment is strict: a box sharing an edge
    // with a larger one counts as overlap.
    if (a->max_x <= b->min_x || b->max_x <= a->min_x || a->max_y <= b->min_y ||
        b->max_y <= a->min_y)
        return QX_BOX_DISJOINT;
    if (b->min_x > a->min_x && b->max_x < a->max_x && b->min_y > a->min_y && b->max_y < a->max_y)
        return QX_BOX_B_IN_A;
    if (a->min_x > b->min_x && a->max_x < b->max_x && a->min_y > b->min_y && a->max_y < b->max_y)
        return QX_BOX_A_IN_B;
    return QX_BOX_OVERLAP;
}

// Bit i of x goes to bit 2i and bit i of y to bit 2i + 1. Example: x = 3, y = 1 gives 1 + 2 + 4 =
// 7.
uint64_t qx_morton_code(uint32_t x, uint32_t y) {
    uint64_t code = 0;
    for (int bit = 0; bit < 32; ++bit) {
        code |= (uint64_t)((x >> bit) & 1u) << (2 * bit);
        code |= (uint64_t)((y >> bit) & 1u) << (2 * bit + 1);
    }
    return code;
}

// A block shift levels up covers the 4^shift codes starting at block_code. Shift 32 or more covers
// every code and avoids a 64-bit shift.
bool qx_block_contains(uint64_t code, uint64_t block_code, int shift) {
    if (code < block_code || shift < 0) return false;
    if (shift >= 32) return true;
    return code - block_code < (uint64_t)1 << (2 * shift);
}

qx_box qx_tile_box(int shift, int x, int y, int zoom, int d) {
    // e turns tile indices into engine units, and a negative d moves up −d levels to the enclosing
    // tile. Example: shift 8, zoom 10, x 5 gives x from 81920 to 98304; with d = −2, x becomes 1,
    // e 16, giving 65536 to 131072.
    int e = shift - zoom + 16;
    int64_t bx = x, by = y;
    if (d <= 0) {
        if (-d > 31) return qx_box{0, 0, 0, 0};
        bx >>= -d;
        by >>= -d;
        e -= d;
    }
    if (e < 0 || e > 31) return qx_box{0, 0, 0, 0};
    return qx_box{(int32_t)(bx << e), (int32_t)(by << e), (int32_t)((bx + 1) << e),
                  (int32_t)((by + 1) << e)};
}

bool qx_point_in_rings(const qx_ring_point* points, size_t count, qx_ipoint p) {
    // Even-odd rule over all rings, so a hole ring flips points back outside, and a point on any
    // edge is inside. Each ring closes from its last point back to its first.
    bool inside = false;
    size_t start = 0;
    while (start < count) {
        size_t end = start + 1;
        while (end < count && !points[end].ring_start) ++end;
        for (size_t i = start; i < end; ++i) {
            const qx_ring_point& a = points[i];
            const qx_ring_point& b = points[i + 1 < end ? i + 1 : start];
            qx_ipoint pa{a.x, a.y}, pb{b.x, b.y};
            // On the edge: collinear and within its extent.
            if (qx_orientation(pa, p, pb) == 0 && p.x >= std::min(a.x, b.x) &&
                p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y))
                return true;
            // Half-open rule on y counts a ray through a vertex once.
            if ((a.y > p.y) != (b.y > p.y)) {
                _qx_wide cross = (_qx_wide)((int64_t)p.x - a.x) * ((int64_t)b.y - a.y) -
                                 (_qx_wide)((int64_t)p.y - a.y) * ((int64_t)b.x - a.x);
                // p lies left of the crossing when cross has the opposite sign of (b.y − a.y).
                if ((b.y > a.y) ? cross < 0 : cross > 0) inside = !inside;
            }
        }
        start = end;
    }
    return inside;
}

bool qx_lonlat_to_global(double longitude, double latitude, int64_t* x, int64_t* y) {
    const double s = sin(latitude * M_PI / 180.0);
    // x spans 2^24 units over 360°, and y is the Mercator value scaled so the equator lies at
    // 8388608. Latitude ±90 makes the log infinite and fails the finite check.
    double gx = floor((longitude + 180.0) / 360.0 * 16777216.0);
    double gy = floor((1.0 - log((1.0 + s) / (1.0 - s)) / (2.0 * M_PI)) * 8388608.0);
    if (!std::isfinite(gx) || !std::isfinite(gy) || gx < 0 || gy < 0 || gx >= 16777216.0 ||
        gy >= 16777216.0)
        return false;
    *x = (int64_t)gx;
    *y = (int64_t)gy;
    return true;
}

int qx_get_scale_in_meters(int zoom) {
    if (zoom < 0 || zoom > 19) return -1;
    return kScaleMetres[zoom];
}

int qx_get_scale_in_pixels(double latitude, int zoom) {
    if (zoom < 5 || zoom > 19 || g_qx_engine.tile_size < 1) return -1;
    // ground is the metres covered by one pixel at this latitude. Example: tile 256, zoom 10,
    // latitude 0 gives about 152.87, so 5000 metres is about 32.7 pixels, rounded to 33.
    double ground = cos(latitude * M_PI / 180.0) * 2.0 * M_PI * 6378137.0 /
                    ((double)g_qx_engine.tile_size * (double)(1 << zoom));
    if (!(ground > 0)) return -1;  // the poles have no ground scale
    double pixels = kScaleMetres[zoom] / ground;
    if (pixels > 2147483647.0) return -1;
    return (int)lround(pixels);
}
