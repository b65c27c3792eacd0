// Buildings are not drawn: their outlines become records for the 3-D renderer.
#include <new>

#include "engine/qx_draw.h"
#include "engine/qx_status.h"

void _qx_collect_buildings(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    const int32_t x1 = d->x0 + 256, y1 = d->y0 + 256;
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next_of_type) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        const int32_t* b = r.f->box;
        if (b[2] < d->x0 || b[0] > x1 || b[3] < d->y0 || b[1] > y1) continue;  // borders count as meeting
        if (d->buildings.size() == d->buildings.capacity()) {
            size_t cap = d->buildings.capacity();
            try {
                d->buildings.reserve(cap + (cap < 32 ? cap : 32));
            } catch (const std::bad_alloc&) {
                qx_set_error(QX_STATUS_NO_MEMORY);
                continue;
            }
        }
        _qx_building rec{};
        rec.first_point_index = c->label_points.count;
        if (qx_point_array_reserve(&c->label_points, c->label_points.count + r.f->point_count)) {
            qx_set_error(QX_STATUS_NO_MEMORY);
            continue;
        }
        const _qx_point* pts = r.tile->points.data() + r.f->point_start;
        for (int k = 0; k < r.f->point_count; ++k) {
            const _qx_point& p = pts[k];
            if (p.x < d->x0 || p.x > x1 || p.y < d->y0 || p.y > y1) rec.crosses_tile = 1;
            qx_point_array_append(&c->label_points, (p.x - d->x0) * d->mul, (p.y - d->y0) * d->mul, p.z);
        }
        rec.point_count = r.f->point_count;
        rec.piece_marks = r.f->piece_marks;
        int shift = d->zoom - 16;
        rec.height = (int32_t)r.f->height;
        if (shift > 0 && shift < 16) rec.height = (int32_t)(r.f->height << shift);
        d->buildings.push_back(rec);
    }
}
