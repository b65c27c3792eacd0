// Buildings are not drawn: their outlines become records for the 3-D renderer.
#include <bit>
#include <cstring>
#include <new>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_status.h"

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

// The same when mul is 2^s (tiles of 256, 512, 1024 pixels): a shift costs less than the 32-bit
// multiply, which baseline x86-64 vectors only have as two 64-bit halves. Plain code: outlines
// of a few points leave little for vectors to win.
void shift_outline(const _qx_point* __restrict pts, int n, int32_t x0, int32_t y0, int s,
                   _qx_point* __restrict out) {
    for (int k = 0; k < n; ++k) out[k] = _qx_point{(pts[k].x - x0) << s, (pts[k].y - y0) << s, pts[k].z};
}

// The s of mul = 2^s, or -1.
int power_of_two(int mul) {
    return mul > 0 && std::has_single_bit((unsigned)mul) ? std::countr_zero((unsigned)mul) : -1;
}

}  // namespace

void _qx_collect_buildings(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    const int32_t x0 = d->x0, y0 = d->y0, x1 = x0 + 256, y1 = y0 + 256;
    auto meets = [&](const qx_feature* f) {  // borders count as meeting
        return !(f->box[2] < x0 || f->box[0] > x1 || f->box[3] < y0 || f->box[1] > y1);
    };
    const qx_feature_ref* refs = d->refs.data();
    std::vector<_qx_building>& out = d->buildings;
    qx_point_array* pool = &c->label_points;
    const int mul = d->mul, mul_shift = power_of_two(mul);
    const int height_shift = d->zoom - 16;
    const bool raise = height_shift > 0 && height_shift < 16;
    // The render thread keeps the pool and the records from tile to tile, so they mostly fit
    // already. The first time one does not, the rest of the chain is counted once and both are
    // sized for it: the pool grows by at most 64 points a step and is not copied again per
    // building.
    bool sized = false;
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = refs[i].next_of_type) {
        const qx_feature_ref& r = refs[i];
        const qx_feature* f = r.f;
        if (!meets(f)) continue;
        const int n = f->point_count;
        if (out.size() == out.capacity() || pool->count + n > qx_point_array_capacity(pool)) {
            if (!sized) {
                sized = true;
                int64_t total = pool->count;
                size_t records = out.size();
                int left = guard + 1;
                for (int j = i; j >= 0 && left-- > 0; j = refs[j].next_of_type) {
                    if (!meets(refs[j].f)) continue;
                    total += refs[j].f->point_count;
                    ++records;
                }
                if (total < (1 << 26)) qx_point_array_reserve(pool, (int)total);
                try {
                    out.reserve(records);
                } catch (const std::bad_alloc&) {
                }
            }
            if (out.size() == out.capacity()) {
                size_t cap = out.capacity();
                try {
                    out.reserve(cap + (cap < 32 ? cap : 32));
                } catch (const std::bad_alloc&) {
                    qx_set_error(QX_STATUS_NO_MEMORY);
                    continue;
                }
            }
            if (qx_point_array_reserve(pool, pool->count + n)) {
                qx_set_error(QX_STATUS_NO_MEMORY);
                continue;
            }
        }
        const int first = pool->count;
        // The outline's own box says whether it leaves the tile.
        const int32_t* box = f->box;
        const int32_t crosses = box[0] < x0 || box[2] > x1 || box[1] < y0 || box[3] > y1;
        const _qx_point* pts = r.tile->points.data() + f->point_start;
        _qx_point* to = qx_point_array_items(pool) + first;
        if (mul_shift >= 0) shift_outline(pts, n, x0, y0, mul_shift, to);
        else copy_outline(pts, n, x0, y0, mul, to);
        pool->count = first + n;
        // Filled in place: a record put together aside and copied in stalls on the copy.
        _qx_building& rec = out.emplace_back();
        rec.first_point_index = first;
        rec.crosses_tile = crosses;
        rec.point_count = n;
        rec.piece_marks = f->piece_marks;
        rec.height = raise ? (int32_t)(f->height << height_shift) : (int32_t)f->height;
    }
}
