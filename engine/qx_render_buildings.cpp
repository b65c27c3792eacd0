// Buildings are not drawn: their outlines become records for the 3-D renderer.
#include <cstring>
#include <new>

#include "engine/qx_draw.h"
#include "engine/qx_status.h"

namespace {

// Outline points into tile pixels: (x - x0) * mul, (y - y0) * mul, z kept. Four points (twelve
// numbers) at a time, the offsets and factors lined up with x, y, z as they repeat.
void copy_outline(const _qx_point* __restrict pts, int n, int32_t x0, int32_t y0, int32_t mul,
                  _qx_point* __restrict out) {
    static_assert(sizeof(_qx_point) == 3 * sizeof(int32_t));
    typedef int32_t v4 __attribute__((vector_size(16)));
    const v4 off[3] = {{x0, y0, 0, x0}, {y0, 0, x0, y0}, {0, x0, y0, 0}};
    const v4 fac[3] = {{mul, mul, 1, mul}, {mul, 1, mul, mul}, {1, mul, mul, 1}};
    const unsigned char* in = reinterpret_cast<const unsigned char*>(pts);
    unsigned char* to = reinterpret_cast<unsigned char*>(out);
    int k = 0;
    for (; k + 4 <= n; k += 4, in += 48, to += 48) {
        for (int j = 0; j < 3; ++j) {
            v4 v;
            std::memcpy(&v, in + 16 * j, 16);
            v = (v - off[j]) * fac[j];
            std::memcpy(to + 16 * j, &v, 16);
        }
    }
    for (; k < n; ++k) out[k] = _qx_point{(pts[k].x - x0) * mul, (pts[k].y - y0) * mul, pts[k].z};
}

}  // namespace

void _qx_collect_buildings(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    const int32_t x1 = d->x0 + 256, y1 = d->y0 + 256;
    auto meets = [&](const qx_feature* f) {  // borders count as meeting
        return !(f->box[2] < d->x0 || f->box[0] > x1 || f->box[3] < d->y0 || f->box[1] > y1);
    };
    // One walk along the type's chain gathers the buildings that meet the tile (the chain is a
    // linked list: every step waits for the one before). The pool grows by at most 64 points a
    // step: it is sized once for all their outlines rather than copied again per building.
    std::vector<const qx_feature_ref*>& met = d->building_refs;
    met.clear();
    int64_t total = c->label_points.count;
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next_of_type) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        if (!meets(r.f)) continue;
        total += r.f->point_count;
        try {
            met.push_back(&r);
        } catch (const std::bad_alloc&) {
            qx_set_error(QX_STATUS_NO_MEMORY);
            break;
        }
    }
    if (total < (1 << 26)) qx_point_array_reserve(&c->label_points, (int)total);
    try {
        d->buildings.reserve(d->buildings.size() + met.size());  // the same for the records
    } catch (const std::bad_alloc&) {
    }
    for (const qx_feature_ref* ref : met) {
        const qx_feature_ref& r = *ref;
        if (d->buildings.size() == d->buildings.capacity()) {
            size_t cap = d->buildings.capacity();
            try {
                d->buildings.reserve(cap + (cap < 32 ? cap : 32));
            } catch (const std::bad_alloc&) {
                qx_set_error(QX_STATUS_NO_MEMORY);
                continue;
            }
        }
        const int first = c->label_points.count;
        // Sized above: the call is only made when that could not be done.
        if (first + r.f->point_count > c->label_points.capacity &&
            qx_point_array_reserve(&c->label_points, first + r.f->point_count)) {
            qx_set_error(QX_STATUS_NO_MEMORY);
            continue;
        }
        // The outline's own box says whether it leaves the tile.
        const int32_t* box = r.f->box;
        const int32_t crosses = box[0] < d->x0 || box[2] > x1 || box[1] < d->y0 || box[3] > y1;
        const _qx_point* __restrict pts = r.tile->points.data() + r.f->point_start;
        _qx_point* __restrict out = qx_point_array_items(&c->label_points) + first;
        copy_outline(pts, r.f->point_count, d->x0, d->y0, d->mul, out);
        c->label_points.count += r.f->point_count;
        // Filled in place: a record put together aside and copied in stalls on the copy.
        _qx_building& rec = d->buildings.emplace_back();
        rec.first_point_index = first;
        rec.crosses_tile = crosses;
        rec.point_count = r.f->point_count;
        rec.piece_marks = r.f->piece_marks;
        int shift = d->zoom - 16;
        rec.height = (int32_t)r.f->height;
        if (shift > 0 && shift < 16) rec.height = (int32_t)(r.f->height << shift);
    }
}
