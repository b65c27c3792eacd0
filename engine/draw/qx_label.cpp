// Label collection: records for point features, areas and lines, with anchors in the point pool.
#include <cmath>
#include <new>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_status.h"

namespace {

enum { QX_SUBWAY_STATION_TYPE = 13 };

// Appends a record made from the pen, growing the list by min(capacity, 128); nullptr (error 1)
// when that fails. The record is built in place.
_qx_label* add_label(qx_drawing* d, const qx_feature_ref& r, const char* text, int first_point, int count) {
    // Growing by hand lets a failed allocation be reported instead of thrown. The step doubles
    // small lists, then adds 128 at a time: 64, 128, 256, 384.
    if (d->labels.size() == d->labels.capacity()) {
        size_t cap = d->labels.capacity();
        try {
            d->labels.reserve(cap + (cap < 128 ? cap : 128));
        } catch (const std::bad_alloc&) {
            qx_set_error(QX_STATUS_NO_MEMORY);
            return nullptr;
        }
    }
    // The record copies the current pen, so callers must set the pen for the feature's entry
    // first.
    const qx_pen& p = d->pen;
    // Braces, not parentheses: clang 14 (the fuzz build) has no aggregate initialisation from
    // parentheses.
    return &d->labels.emplace_back(_qx_label{text, p.font_color, p.font_stroke_color, p.icon, p.label_style, nullptr,
                                             count, p.priority, (int32_t)r.f->type, (int32_t)r.f->color_index,
                                             p.font_size, p.font_stroke_width, first_point});
}

// The test is half-open: a point at x0 + 256 belongs to the next tile, so a point on the shared
// border is labelled by only one tile.
bool in_tile(const qx_drawing* d, int32_t x, int32_t y) {
    return x >= d->x0 && x < d->x0 + 256 && y >= d->y0 && y < d->y0 + 256;
}

// One label with one anchor; false when the text or anchor cannot be stored.
bool single_anchor_label(qx_render_context* c, qx_drawing* d, const qx_feature_ref& r, int32_t ux, int32_t uy,
                         int z) {
    // The name is copied into the thread's pool so the text outlives the decoded tile. A negative
    // length counts as empty.
    const char* text = _qx_pool_text(d, r.tile->names.data() + r.f->name_pos, r.f->name_len > 0 ? r.f->name_len : 0);
    int first = c->label_points.count;
    // The label stores the anchor's index rather than a pointer, because the point store may move
    // as it grows. finish_labels turns the index into a pointer later.
    if (!text || qx_point_array_append(&c->label_points, (ux - d->x0) * d->mul, (uy - d->y0) * d->mul, z)) {
        qx_set_error(QX_STATUS_NO_MEMORY);
        return false;
    }
    add_label(d, r, text, first, 1);
    return true;
}

// True for any name whose first byte is a capital A–Z; only that byte is checked.
bool road_number(const char* s, int n) {
    if (n < 1 || s[0] < 'A' || s[0] > 'Z') return false;
    return true;
}

// Every byte must be an ASCII digit or capital letter; an empty string passes.
bool digits_and_capitals(const char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'Z'))) return false;
    return true;
}

}  // namespace

// Clips a polyline to [x0, x1] × [y0, y1] with Liang–Barsky per segment. Output z is 0 for an
// original vertex and i + 1 for a point where segment i crosses the border.
void _qx_clip_polyline(const _qx_point* pts, int n, double x0, double y0, double x1, double y1,
                       std::vector<_qx_point>* out) {
    out->clear();
    // A line wholly inside (borders included) comes out as its own points with no crossings:
    // most lines of a tile are, and this skips the divisions.
    bool inside = n >= 2;
    for (int i = 0; i < n && inside; ++i)
        inside = pts[i].x >= x0 && pts[i].x <= x1 && pts[i].y >= y0 && pts[i].y <= y1;
    if (inside) {
        out->resize((size_t)n);
        _qx_point* to = out->data();
        for (int i = 0; i < n; ++i) to[i] = _qx_point{pts[i].x, pts[i].y, 0};
        return;
    }
    // Along a segment, t runs from 0 at pts[i] to 1 at pts[i + 1]. Each side narrows [t0, t1], and
    // the segment is outside once that range is empty. Example: x from −10 to 10 with x0 = 0 gives
    // t0 = 0.5, the entry at x = 0.
    for (int i = 0; i + 1 < n; ++i) {
        double ax = pts[i].x, ay = pts[i].y, dx = pts[i + 1].x - ax, dy = pts[i + 1].y - ay;
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
        bool outside = false;
        for (int k = 0; k < 4 && !outside; ++k) {
            // A segment parallel to a side is outside only when it lies beyond that side.
            if (p[k] == 0) {
                if (q[k] < 0) outside = true;
            } else {
                double t = q[k] / p[k];
                if (p[k] < 0) {
                    if (t > t1) outside = true;
                    else if (t > t0) t0 = t;
                } else {
                    if (t < t0) outside = true;
                    else if (t < t1) t1 = t;
                }
            }
        }
        if (outside) continue;
        int seg = i + 1;
        // An end vertex is pushed only for the last segment, since for earlier segments the next
        // one pushes the same vertex as its start.
        if (t0 == 0) out->push_back({pts[i].x, pts[i].y, 0});
        else out->push_back({(int32_t)(ax + t0 * dx), (int32_t)(ay + t0 * dy), seg});
        if (t1 < 1) out->push_back({(int32_t)(ax + t1 * dx), (int32_t)(ay + t1 * dy), seg});
        else if (i + 2 == n) out->push_back({pts[i + 1].x, pts[i + 1].y, 0});
    }
}

// Walks the type's chain and sets the pen per feature, because each feature's colour index may
// choose a different entry.
void _qx_point_labels(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next_of_type) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        const qx_style_entry* e = qx_style_choose(own, r.f->color_index, d->zoom);
        if (!e) continue;
        _qx_set_pen(d, e);
        if (!d->pen.label_on) continue;
        // From zoom 9, subway station icons are overridden. Below 14 a fixed icon is used unless
        // the colour index is 1; from 14 the region's icon pair is used when known. The next
        // _qx_set_pen undoes the change.
        if (type == QX_SUBWAY_STATION_TYPE && d->zoom >= 9) {
            int first_icon, second_icon;
            bool known = _qx_subway_station_icons(r.tile->region_id, &first_icon, &second_icon);
            if (d->zoom < 14) {
                if (r.f->color_index != 1) d->pen.icon = 53;
            } else if (known) {
                if (r.f->color_index < 1) d->pen.icon = first_icon;
                else if (r.f->color_index == 2) d->pen.icon = second_icon;
            }
        }
        const _qx_point& p = r.tile->points[(size_t)r.f->point_start];
        if (!in_tile(d, p.x, p.y) || !r.f->has_name) continue;
        // A storage failure ends the whole type; the error is already set.
        if (!single_anchor_label(c, d, r, p.x, p.y, p.z)) return;
    }
}

void _qx_area_label(qx_render_context* c, qx_drawing* d, const qx_feature_ref& r) {
    if (!r.f->has_name || !d->pen.label_on) return;
    // The middle of the box is computed in 64 bits so large coordinates cannot overflow: a box
    // from 100 to 300 gives 200.
    int32_t cx = (int32_t)(((int64_t)r.f->box[0] + r.f->box[2]) / 2);
    int32_t cy = (int32_t)(((int64_t)r.f->box[1] + r.f->box[3]) / 2);
    if (!in_tile(d, cx, cy)) return;
    single_anchor_label(c, d, r, cx, cy, 0);
}

void _qx_line_labels(qx_render_context* c, qx_drawing* d, const qx_feature_ref& r, const qx_point_array* pts) {
    // Labels the main name, then each extra name. The points in pts are already pixels.
    if (!r.f->has_name || !d->pen.label_on || pts->count < 1) return;
    const _qx_point* line = qx_point_array_items(const_cast<qx_point_array*>(pts));
    // Type objects with obj_type 3 are the ones draw hands to _qx_draw_roads. For them, names
    // starting with a capital are treated as road numbers.
    const int obj = d->style->types[r.f->type].obj_type;
    const double lo = c->clip_min_x, hi = c->clip_max_x;

    const int names = 1 + r.f->extra_count;
    for (int k = 0; k < names; ++k) {
        const char* s;
        int n;
        if (k == 0) {
            s = r.tile->names.data() + r.f->name_pos;
            n = r.f->name_len > 0 ? r.f->name_len : 0;
        } else {
            s = r.tile->names.data() + r.f->extra_pos[k - 1];
            n = r.f->extra_len[k - 1];
        }
        if (obj == 3 && road_number(s, n)) {
            // A name that starts with a capital but has other bytes is skipped outright, not
            // labelled as a plain name.
            if (!digits_and_capitals(s, n)) continue;
            _qx_clip_polyline(line, pts->count, lo, lo, hi, hi, &d->clipped);
            // The single anchor is the last point of the line clipped to the clip square, or the
            // line's last point when clipping leaves nothing.
            _qx_point at = d->clipped.empty() ? line[pts->count - 1] : d->clipped.back();
            const char* text = _qx_pool_text(d, s, n);
            int first = c->label_points.count;
            if (!text || qx_point_array_append(&c->label_points, at.x, at.y, at.z)) {
                qx_set_error(QX_STATUS_NO_MEMORY);
                return;
            }
            if (_qx_label* l = add_label(d, r, text, first, 1)) {
                // The text is white unless the colour index is 4, the font is two sizes smaller,
                // and the priority is one higher.
                l->font_color = r.f->color_index == 4 ? d->pen.font_color : 0xFFFFFF;
                l->font_size = d->pen.font_size - 2;
                l->priority = d->pen.priority + 1;
            }
            continue;
        }
        const _qx_point* use = line;
        int count = pts->count;
        // From zoom 16 only the part inside the clip square is measured and used for anchors.
        if (d->zoom >= 16) {
            _qx_clip_polyline(line, pts->count, lo, lo, hi, hi, &d->clipped);
            if (!d->clipped.empty()) {
                use = d->clipped.data();
                count = (int)d->clipped.size();
            }
        }
        double sum = 0;
        for (int i = 0; i + 1 < count; ++i) {
            double dx = use[i + 1].x - use[i].x, dy = use[i + 1].y - use[i].y;
            sum += dx * dx + dy * dy;
        }
        double f = d->pen.font_size;
        int kshift = c->scaled ? 1 : 0;
        // sum holds squared segment lengths. It must exceed n·f²·2, or n·f²·4 when scaled.
        // Example: 5 bytes at font 12 need a sum above 1440, which a single segment reaches only
        // beyond about 38 pixels.
        if (!(sum > n * f * f * (double)(1 << (kshift + 1)))) continue;
        const char* text = _qx_pool_text(d, s, n);
        int first = c->label_points.count;
        // Reserving all anchors first lets the appends below skip their checks.
        if (!text || qx_point_array_reserve(&c->label_points, first + count)) {
            qx_set_error(QX_STATUS_NO_MEMORY);
            return;
        }
        for (int i = 0; i < count; ++i) qx_point_array_append(&c->label_points, use[i].x, use[i].y, use[i].z);
        // The label keeps every anchor of the line, and its style is forced to 0 whatever the pen
        // held.
        if (_qx_label* l = add_label(d, r, text, first, count)) l->style = 0;
    }
}
