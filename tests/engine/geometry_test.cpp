// Engine geometry: orientation, box tests, Morton codes, tile boxes, rings, scale bar, datum shift.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "tests/engine/small_country_engine.h"

namespace {

// The Morton code as recursively defined over the highest set bits, to check the bit interleave.
uint64_t _recursive_morton(uint32_t x, uint32_t y) {
    // Base case: x maps to bit 0 and y to bit 1, so (1,1) gives 3.
    if (x <= 1 && y <= 1) return x + 2 * y;
    // cx and cy are the positions of the highest set bits, or -1 for zero.
    int cx = x ? 31 - __builtin_clz(x) : -1, cy = y ? 31 - __builtin_clz(y) : -1;
    // x's top bit lands at code bit 2*cx. For (5,0), cx = 2 gives 16, plus the code of (1,0) = 1,
    // so 17.
    if (cy < cx) return (1ull << (2 * cx)) + _recursive_morton(x - (1u << cx), y);
    // y's top bit lands one place higher, at bit 2*cy + 1.
    if (cy > cx) return 2 * (1ull << (2 * cy)) + _recursive_morton(x, y - (1u << cy));
    // Equal top bits set both code bits, 3 << 2c. For (2,3): 12 plus the code of (0,1) = 2 gives
    // 14.
    return 3 * (1ull << (2 * cy)) + _recursive_morton(x - (1u << cx), y - (1u << cy));
}

TEST(EngineGeometry, MortonCodes) {
    EXPECT_EQ(qx_morton_code(2, 3), 14u);
    EXPECT_EQ(qx_morton_code(5, 0), 17u);
    // Setting all 16 bits of each coordinate fills exactly the low 32 code bits.
    EXPECT_EQ(qx_morton_code(0xFFFF, 0xFFFF), 0xFFFFFFFFu);
    for (uint32_t x = 0; x < 40; ++x)
        for (uint32_t y = 0; y < 40; ++y)
            ASSERT_EQ(qx_morton_code(x, y), _recursive_morton(x, y)) << x << "," << y;
    EXPECT_EQ(qx_morton_code(1000, 77777), _recursive_morton(1000, 77777));
    struct Case {
        uint64_t code, block;
        int shift;
        bool inside;
    };
    // At shift 2, block 16 holds codes 16 through 31, and 15 and 32 fall outside. At shift 0, code
    // 16 still lies in block 16.
    const Case blocks[] = {{16, 16, 2, true},
                           {31, 16, 2, true},
                           {32, 16, 2, false},
                           {15, 16, 2, false},
                           {16, 16, 0, true}};
    for (const Case& c : blocks)
        EXPECT_EQ(qx_block_contains(c.code, c.block, c.shift), c.inside) << c.code;
}

TEST(EngineGeometry, OrientationAndBoxes) {
    // Collinear points give 0, a counterclockwise turn 1, and a clockwise turn -1.
    EXPECT_EQ(qx_orientation({0, 0}, {1, 0}, {2, 0}), 0);
    EXPECT_EQ(qx_orientation({0, 0}, {1, 0}, {1, 1}), 1);
    EXPECT_EQ(qx_orientation({0, 0}, {1, 0}, {1, -1}), -1);
    // The cross product here is -8e18, far beyond 32-bit range, so the sign depends on wider
    // arithmetic.
    EXPECT_EQ(qx_orientation({-2000000000, 0}, {0, 2000000000}, {2000000000, 0}),
              -1);  // no overflow

    // meets is 1 when the segment touches the closed box, corners included, and 0 otherwise.
    const qx_box box{10, 10, 20, 20};
    struct Seg {
        qx_ipoint p, q;
        int meets;
    };
    const Seg segs[] = {
        {{0, 0}, {5, 30}, 0},     // both left
        {{15, 15}, {50, 50}, 1},  // one end inside
        {{20, 0}, {20, 5}, 0},    // both above
        {{0, 15}, {30, 15}, 1},   // crosses
        {{0, 0}, {30, 30}, 1},    // through two corners
        {{0, 40}, {40, 0}, 1},    // through a corner only? x+y=40 passes (20,20)
        {{0, 41}, {41, 0}, 0},    // passes beside the corner
        {{20, 20}, {30, 30}, 1},  // end on the corner
    };
    for (const Seg& s : segs)
        EXPECT_EQ(qx_segment_meets_box(s.p, s.q, &box), s.meets) << s.p.x << "," << s.p.y;

    struct Rel {
        qx_box a, b;
        int relation;
    };
    // Relations are strict. Boxes that only share the edge x=10 are disjoint, and a box touching a
    // side of the other counts as overlap, not containment.
    const Rel rels[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, QX_BOX_DISJOINT},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, QX_BOX_OVERLAP},
        {{0, 0, 10, 10}, {1, 1, 9, 9}, QX_BOX_B_IN_A},
        {{1, 1, 9, 9}, {0, 0, 10, 10}, QX_BOX_A_IN_B},
        {{0, 0, 10, 10}, {0, 1, 9, 9}, QX_BOX_OVERLAP},  // shares a side: not strictly inside
    };
    for (const Rel& r : rels) EXPECT_EQ(qx_box_relation(&r.a, &r.b), r.relation);
}

// Every case below fits a unit of 1 << (shift + 16 - zoom): 1 at zoom 24, 1 << 8 at zoom 16 and 1
// << 22 at zoom 2. With d = -1, tile (7,5) becomes (3,2) on a doubled unit 1 << 9, and d = 0 and 1
// give the same box.
TEST(EngineGeometry, TileBoxes) {
    struct Case {
        int shift, x, y, zoom, d;
        qx_box box;
    };
    const Case cases[] = {
        {8, 0, 0, 24, 1, {0, 0, 1, 1}},
        {8, 3, 5, 16, 1, {3 << 8, 5 << 8, 4 << 8, 6 << 8}},
        {8, 3, 5, 16, 0, {3 << 8, 5 << 8, 4 << 8, 6 << 8}},
        {8, 7, 5, 16, -1, {3 << 9, 2 << 9, 4 << 9, 3 << 9}},
        {8, 1, 1, 2, 1, {1 << 22, 1 << 22, 2 << 22, 2 << 22}},
    };
    for (const Case& c : cases) {
        qx_box b = qx_tile_box(c.shift, c.x, c.y, c.zoom, c.d);
        EXPECT_EQ(b.min_x, c.box.min_x);
        EXPECT_EQ(b.min_y, c.box.min_y);
        EXPECT_EQ(b.max_x, c.box.max_x);
        EXPECT_EQ(b.max_y, c.box.max_y);
    }
}

TEST(EngineGeometry, PointInRingsCountsEdgesAsInsideAndHolesAsOutside) {
    // A 10×10 square with a 4×4 hole; rings are closed implicitly.
    const std::vector<qx_ring_point> rings = {
        {0, 0, true}, {10, 0, false}, {10, 10, false}, {0, 10, false},
        {3, 3, true}, {7, 3, false},  {7, 7, false},   {3, 7, false},
    };
    struct Case {
        qx_ipoint p;
        bool inside;
    };
    // Points on either ring's edge count as inside, such as (0,5) and (3,5), while the hole's
    // interior (5,5) is outside. (8,3) lies on the line of the hole's lower edge but past its end,
    // and is inside.
    const Case cases[] = {
        {{1, 1}, true},  {{5, 5}, false}, {{0, 5}, true},   {{10, 10}, true},
        {{5, 0}, true},  {{3, 5}, true},  {{11, 5}, false}, {{-1, 0}, false},
        {{5, 10}, true}, {{1, 5}, true},  {{8, 3}, true},   {{12, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx_point_in_rings(rings.data(), rings.size(), c.p), c.inside)
            << c.p.x << "," << c.p.y;
    // A count of zero means there are no rings, so no point is inside.
    EXPECT_FALSE(qx_point_in_rings(rings.data(), 0, {1, 1}));
}

// Zooms 4 and 20 and latitude 90 give -1. At zoom 16 the bar doubles from 42 pixels at the equator
// to 84 at 60 degrees, where the cosine is one half.
TEST(EngineGeometry, ScaleBar) {
    SmallCountryEngine engine;
    ASSERT_EQ(engine.status, 0);
    struct Case {
        double latitude;
        int zoom;
        int pixels;
    };
    const Case cases[] = {{0, 16, 42},  {0, 4, -1}, {0, 20, -1},
                          {90, 10, -1}, {0, 5, 82}, {60, 16, 84}};
    for (const Case& c : cases)
        EXPECT_EQ(qx_get_scale_in_pixels(c.latitude, c.zoom), c.pixels) << c.zoom;
    // Zoom 3 gives 0 and zoom 20 gives -1, so the low and high ends of the zoom range are reported
    // differently.
    EXPECT_EQ(qx_get_scale_in_meters(5), 200000);
    EXPECT_EQ(qx_get_scale_in_meters(19), 5);
    EXPECT_EQ(qx_get_scale_in_meters(3), 0);
    EXPECT_EQ(qx_get_scale_in_meters(20), -1);
}

// The shift recomputed with the library sine: the datum's series must agree closely.
void _reference_shift(double lon, double lat, double* out_lon, double* out_lat) {
    // r and c are the offsets from 105 E and 35 N on which both series are built.
    double r = lon - 105, c = lat - 35, pi = M_PI;
    // T is one term shared by the longitude and latitude series.
    double T = (20 * sin(6 * pi * r) + 20 * sin(2 * pi * r)) * 0.6667;
    double dlon = 300 + r + 2 * c + 0.1 * r * r + 0.1 * r * c + 0.1 * sqrt(fabs(r)) + T +
                  (20 * sin(pi * r) + 40 * sin(pi * r / 3)) * 0.6667 +
                  (150 * sin(pi * r / 12) + 300 * sin(pi * r / 30)) * 0.6667 + 0.3;
    double dlat = -100 + 2 * r + 3 * c + 0.2 * c * c + 0.1 * r * c + 0.2 * sqrt(fabs(r)) + T +
                  (20 * sin(pi * c) + 40 * sin(pi * c / 3)) * 0.6667 +
                  (160 * sin(pi * c / 12) + 320 * sin(pi * c / 30)) * 0.6667 + 0.3;
    // J is 1 minus the eccentricity-squared constant times sin²φ. The metre offsets become degrees
    // through the parallel radius for longitude and the meridian radius for latitude.
    double phi = lat * pi / 180, J = 1 - 0.00669342 * sin(phi) * sin(phi);
    *out_lon = lon + dlon * 180 / (6378245 / sqrt(J) * cos(phi) * pi);
    *out_lat = lat + dlat * 180 / (6335552.7273521 / (J * sqrt(J)) * pi);
}

// Refused input returns false and, as the first call shows, sets both outputs to 0. 72.0 is
// refused but 72.01 accepted, as are NaN, huge values and points off the accepted area to the
// east, west and north.
TEST(EngineGeometry, DatumShift) {
    double lon = 1, lat = 1;
    EXPECT_FALSE(qx_transform_lonlat(72.0, 30.0, &lon, &lat));
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(lat, 0.0);
    EXPECT_TRUE(qx_transform_lonlat(72.01, 30.0, &lon, &lat));
    EXPECT_FALSE(qx_transform_lonlat(-116.0, 40.0, &lon, &lat));
    EXPECT_FALSE(qx_transform_lonlat(116.0, 56.0, &lon, &lat));
    EXPECT_FALSE(qx_transform_lonlat(NAN, 40.0, &lon, &lat));
    EXPECT_FALSE(qx_transform_lonlat(1e300, 40.0, &lon, &lat));

    const double points[][2] = {
        {116.397, 39.908}, {121.47, 31.23}, {113.26, 23.13}, {87.6, 43.8}, {72.01, 1.0}};
    for (const auto& pt : points) {
        ASSERT_TRUE(qx_transform_lonlat(pt[0], pt[1], &lon, &lat));
        double ref_lon, ref_lat;
        // Inputs are cut to whole multiples of 1/3686400 before the reference shift. The check on
        // the output below also expects a whole multiple.
        _reference_shift(std::trunc(pt[0] * 3686400) / 3686400,
                         std::trunc(pt[1] * 3686400) / 3686400, &ref_lon, &ref_lat);
        EXPECT_NEAR(lon, ref_lon, 1e-5) << pt[0];
        EXPECT_NEAR(lat, ref_lat, 1e-5) << pt[1];
        EXPECT_NEAR(lon * 3686400, std::round(lon * 3686400), 1e-4);  // whole units
    }
    // Positions of the published national datum offset, from its common double-precision
    // conversion (not this code's series): the shift lands within a metre of each.
    const struct {
        double lon, lat, shiftedLon, shiftedLat;
    } published[] = {
        {116.404, 39.915, 116.4102445, 39.9164043},
        {121.47, 31.23, 121.4745349, 31.2280675},
        {113.26, 23.13, 113.2653271, 23.1273216},
        {87.6, 43.8, 87.6028390, 43.8012120},
    };
    for (const auto& p : published) {
        ASSERT_TRUE(qx_transform_lonlat(p.lon, p.lat, &lon, &lat));
        EXPECT_NEAR(lon, p.shiftedLon, 1e-5) << p.lon;
        EXPECT_NEAR(lat, p.shiftedLat, 1e-5) << p.lat;
    }
    // Beijing moves a few hundred metres north-east.
    ASSERT_TRUE(qx_transform_lonlat(116.397, 39.908, &lon, &lat));
    EXPECT_GT(lon - 116.397, 0.004);
    EXPECT_LT(lon - 116.397, 0.008);
    EXPECT_GT(lat - 39.908, 0.0005);
    EXPECT_LT(lat - 39.908, 0.003);
}

}  // namespace
