// Geometry shared by region selection, position lookup and drawing; scale bar arithmetic; datum
// shift.
#pragma once

#include <cstddef>
#include <cstdint>

// Points in global 2^24 units, x east, y south.
struct qx_ipoint {
    int32_t x, y;
};
// {minimum x, minimum y, maximum x, maximum y}
struct qx_box {
    int32_t min_x, min_y, max_x, max_y;
};

// Sign of (b.y − p.y)(p.x − a.x) − (p.y − a.y)(b.x − p.x): 1, −1 or 0.
int qx_orientation(qx_ipoint a, qx_ipoint p, qx_ipoint b);
// 1 when the segment p–q touches the box (borders included), else 0.
int qx_segment_meets_box(qx_ipoint p, qx_ipoint q, const qx_box* box);

enum { QX_BOX_DISJOINT = 0, QX_BOX_OVERLAP = 1, QX_BOX_B_IN_A = 2, QX_BOX_A_IN_B = 3 };
// Touching boxes are disjoint; "inside" means strictly inside.
int qx_box_relation(const qx_box* a, const qx_box* b);

// Interleaves the bits of x (even positions from bit 0) and y (odd positions).
uint64_t qx_morton_code(uint32_t x, uint32_t y);
// True when 0 ≤ code − block_code < 4^shift.
bool qx_block_contains(uint64_t code, uint64_t block_code, int shift);

// The tile's box in global units (maximum exclusive); d = data level − zoom. A shift that would
// leave 0..31 bits gives an empty box.
qx_box qx_tile_box(int shift, int x, int y, int zoom, int d);

// One point of an outline or polygon; ring_start begins a new ring (no edge from the previous
// point). Every ring is closed by an edge from its last point back to its first.
struct qx_ring_point {
    int32_t x, y;
    bool ring_start;
};
// Even-odd rule; points on an edge count as inside.
bool qx_point_in_rings(const qx_ring_point* points, size_t count, qx_ipoint p);

// Longitude/latitude in degrees to global units: x = floor((lon + 180) / 360 × 2^24),
// y = floor((1 − ln((1 + sin φ) / (1 − sin φ)) / (2π)) × 2^23). False outside the Mercator world.
bool qx_lonlat_to_global(double longitude, double latitude, int64_t* x, int64_t* y);

// Metres of the scale bar at the zoom (0..19), −1 outside.
int qx_get_scale_in_meters(int zoom);
// Pixels of the scale bar at the latitude (degrees) and zoom; −1 for zooms outside 5..19, at the
// poles and before qx_init has given a tile size.
int qx_get_scale_in_pixels(double latitude, int zoom);

// Shifts a satellite position to the national datum; false and (0, 0) outside the country's range.
bool qx_transform_lonlat(double longitude, double latitude, double* out_longitude,
                         double* out_latitude);
