// One-way arrows on roads: the polyline is clipped to the tile, each inside run gets one arrow.
#include <cmath>

#include "engine/draw/qx_draw.h"

namespace {

// Adds one arrow at the middle of a run's length as a closed seven-point shape. Nothing is added
// if the run is shorter than 11·s or any point falls outside the size × size tile.
void arrow_of_run(cairo_t* cr, const _qx_point* p, int n, double s, double size) {
    if (n < 2) return;
    double total = 0;
    for (int i = 0; i + 1 < n; ++i) total += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
    if (total < 11 * s) return;
    double acc = 0;
    int i = 0;
    double li = 0;
    for (; i + 1 < n; ++i) {
        li = std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
        // Stops at the segment holding the half-length point; acc is the length before that
        // segment.
        if (acc + li > total / 2) break;
        acc += li;
    }
    if (i + 1 >= n) return;
    double ax, ay, dx, dy;
    if (acc == total / 2 && i > 0) {
        // The middle falls on vertex i: direction from vertex i − 1 to vertex i + 1.
        ax = p[i].x;
        ay = p[i].y;
        dx = p[i + 1].x - p[i - 1].x;
        dy = p[i + 1].y - p[i - 1].y;
    } else {
        dx = p[i + 1].x - p[i].x;
        dy = p[i + 1].y - p[i].y;
        // On a segment shorter than 11·s the arrow sits at its middle. Otherwise it sits at the
        // half-length point but at least 6·s in, the tail's reach.
        double at = li < 11 * s ? li / 2 : std::max(total / 2 - acc, 6 * s);
        double len = std::hypot(dx, dy);
        if (len == 0) return;
        ax = p[i].x + dx / len * at;
        ay = p[i].y + dy / len * at;
    }
    double len = std::hypot(dx, dy);
    if (len == 0) return;
    dx /= len;
    dy /= len;
    if (ax < 0 || ax > size || ay < 0 || ay > size) return;
    // Shape in arrow units, x along the direction and y across: a shaft from −6s to 0 with
    // half-width s, then a head to 5s with half-width 3s.
    const double uv[7][2] = {{-6 * s, s}, {0, s}, {0, 3 * s}, {5 * s, 0}, {0, -3 * s}, {0, -s}, {-6 * s, -s}};
    double xs[7], ys[7];
    for (int k = 0; k < 7; ++k) {
        xs[k] = ax + uv[k][0] * dx - uv[k][1] * dy;
        ys[k] = ay + uv[k][0] * dy + uv[k][1] * dx;
        if (xs[k] < 0 || xs[k] > size || ys[k] < 0 || ys[k] > size) return;
    }
    cairo_move_to(cr, xs[0], ys[0]);
    for (int k = 1; k < 7; ++k) cairo_line_to(cr, xs[k], ys[k]);
    cairo_close_path(cr);
}

}  // namespace

// The clipped line splits into inside runs. A run opens at a point and closes at the next border
// crossing, marked by a non-zero z, so each visible stretch gets at most one arrow.
void _qx_add_arrows(qx_render_context* c, qx_drawing* d, const qx_point_array* pts) {
    const _qx_point* line = qx_point_array_items(const_cast<qx_point_array*>(pts));
    _qx_clip_polyline(line, pts->count, 0, 0, d->size, d->size, &d->clipped);
    const std::vector<_qx_point>& q = d->clipped;
    size_t start = 0;
    bool open = false;
    for (size_t k = 0; k < q.size(); ++k) {
        if (!open) {
            start = k;
            open = true;
        } else if (q[k].z != 0) {
            // A marked point after the run began is its exit.
            arrow_of_run(c->cr, q.data() + start, (int)(k - start + 1), d->mul, d->size);
            open = false;
        }
    }
    if (open) arrow_of_run(c->cr, q.data() + start, (int)(q.size() - start), d->mul, d->size);
}
