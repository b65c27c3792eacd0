// qx_render_tile: clear the thread's results, load the tile's features, draw them bucket by bucket.
#include "engine/draw/qx_render.h"

#include <cairo.h>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_lock.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_tile_load.h"

namespace {

// The point store is emptied along with the lists, so first_point_index values start again at 0.
void clear_results(qx_render_context* c, qx_drawing* d) {
    c->lost_count = 0;
    // The render thread keeps its lists, pool and point store from tile to tile.
    _qx_drawing_reuse(d);
    qx_point_array_clear(&c->label_points);
}

// Fills the square with one of two colours, chosen by whether zoom is below 9. Antialiasing is off
// only for this fill; everything drawn after uses fast antialiasing.
void draw_background(cairo_t* cr, int size, int zoom) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    _qx_set_color(cr, zoom < 9 ? 0xA8CAFE : 0xF7F4F6);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
}

// Sorts the types that have chains into six buckets by obj_type, keeping the style's order inside
// each. Types with obj_type above 5 are not drawn. Buckets are drawn in a fixed sequence, so areas
// cover nothing drawn by the later buckets.
void draw(qx_render_context* c, qx_drawing* d) {
    draw_background(c->cr, d->size, d->zoom);
    std::vector<int>* buckets = d->buckets;  // kept from render to render
    for (int k = 0; k < 6; ++k) buckets[k].clear();
    const qx_style_set* s = d->style;
    for (int pos = 0; pos < (int)s->order.size(); ++pos) {
        int t = s->order[(size_t)pos];
        if (t < 0 || t >= (int)d->chains.size() || d->chains[(size_t)t].head < 0) continue;
        int obj = s->types[(size_t)t].obj_type;
        if (obj <= 5) buckets[obj].push_back(t);
    }
    for (int t : buckets[0]) _qx_point_labels(c, d, t);
    for (int t : buckets[1]) _qx_draw_areas(c, d, t);
    for (int t : buckets[2]) _qx_draw_lines(c, d, t);
    _qx_draw_roads(c, d, buckets[3]);
    for (int t : buckets[4]) _qx_draw_subways(c, d, t);
    // The list is cleared right before collecting, so it holds only this render's buildings.
    d->buildings.clear();
    for (int t : buckets[5]) _qx_collect_buildings(c, d, t);
}

// Turns anchor indexes into pointers once the pool no longer moves.
_qx_label* finish_labels(qx_render_context* c, qx_drawing* d, int* label_count) {
    // This runs after drawing, when no more anchors are added, so the pointers stay valid until
    // the next render clears the store.
    _qx_point* base = qx_point_array_items(&c->label_points);
    for (_qx_label& l : d->labels) l.points = base + l.first_point_index;
    *label_count = (int)d->labels.size();
    return d->labels.empty() ? d->labels.data() : d->labels.data();
}

// Results are cleared before the arguments are checked, so even a rejected call leaves no labels
// from the previous render.
qx_drawing* begin(int x, int y, int zoom, qx_render_context** out) {
    QX_LOG(QX_LOG_INFO, "to render :%i, %i, %i", x, y, zoom);
    qx_render_context* c = qx_render_context_get();
    *out = c;
    if (!c) {
        qx_set_error(QX_STATUS_NO_MEMORY);
        return nullptr;
    }
    qx_drawing* d = _qx_drawing_of(c);
    if (!d) {
        qx_set_error(QX_STATUS_NO_MEMORY);
        return nullptr;
    }
    clear_results(c, d);
    if (!c->cr || zoom < 0 || zoom > 30) {
        qx_set_error(QX_STATUS_BAD_ARGUMENT);
        return nullptr;
    }
    _qx_set_tile(c, x, y, zoom);
    d->style = static_cast<const qx_style_set*>(c->style_set);
    d->zoom = zoom;
    d->size = c->width;
    // For example, width 512 and unit 256 give mul 2. A missing unit, or a width below unit, gives
    // 1.
    d->mul = c->unit > 0 && c->width >= c->unit ? c->width / c->unit : 1;
    d->x0 = c->tile_box[0];
    d->y0 = c->tile_box[1];
    return d;
}

_qx_label* fail(int x, int y, int zoom, int code, int* label_count) {
    QX_LOG(QX_LOG_ERROR, "render :%i, %i, %i, failed", x, y, zoom);
    qx_set_error(code);
    *label_count = 0;
    return nullptr;
}

}  // namespace

_qx_label* qx_render_decoded(int x, int y, int zoom, const qx_decoded_tile* const* tiles, int tile_count,
                             int* label_count) {
    *label_count = 0;
    qx_render_context* c;
    qx_drawing* d = begin(x, y, zoom, &c);
    if (!d) return fail(x, y, zoom, qx_get_error(), label_count);
    // The references point into the tile data, so they are used and cleared only while the read
    // lock is held.
    qx_read_lock();
    _qx_build_chains(d, tiles, tile_count, zoom, c->data_level, false);
    draw(c, d);
    d->refs.clear();
    qx_read_unlock();
    qx_set_error(QX_STATUS_OK);
    return finish_labels(c, d, label_count);
}

_qx_label* qx_render_tile(int x, int y, int zoom, int* label_count) {
    *label_count = 0;
    qx_render_context* c;
    qx_drawing* d = begin(x, y, zoom, &c);
    if (!d) return fail(x, y, zoom, qx_get_error(), label_count);
    qx_read_lock();
    int rc = qx_load_tile_data_default(c, x, y, zoom, false);
    // On failure the tile list is released before the lock is dropped, in the same order as on
    // success.
    if (rc != QX_STATUS_OK) {
        _qx_release_tile_list(c);
        qx_read_unlock();
        return fail(x, y, zoom, rc, label_count);
    }
    draw(c, d);
    d->refs.clear();
    _qx_release_tile_list(c);
    qx_read_unlock();
    qx_set_error(QX_STATUS_OK);
    return finish_labels(c, d, label_count);
}

// Point pointers are rebuilt on each call from the stored indexes. Without a drawing state it
// returns nullptr and a count of 0.
_qx_building* qx_get_tile_buildings(int* count) {
    qx_render_context* c = qx_render_context_get();
    qx_drawing* d = c ? static_cast<qx_drawing*>(c->drawing) : nullptr;
    if (!d) {
        *count = 0;
        return nullptr;
    }
    _qx_point* base = qx_point_array_items(&c->label_points);
    for (_qx_building& b : d->buildings) b.points = base + b.first_point_index;
    *count = (int)d->buildings.size();
    return d->buildings.data();
}

_qx_lostdata* qx_get_lost_data_list(int* count) {
    qx_render_context* c = qx_render_context_get();
    *count = c ? c->lost_count : 0;
    return c ? c->lost : nullptr;
}
