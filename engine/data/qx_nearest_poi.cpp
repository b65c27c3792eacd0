// The name of the nearest named place or area to a point, from the decoded tiles around it.
#include <cstdint>

#include "engine/data/qx_cities.h"
#include "engine/draw/qx_draw.h"
#include "engine/base/qx_lock.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"
#include "engine/data/qx_tile_load.h"

// Loads the tiles around the given tile under the read lock. It then scans their named features
// whose style object type is 0 or 1 for the one nearest the pixel. The name is copied into the
// drawing's pool before the tiles are released.
const char* qx_find_nearest_poi(int tile_x, int tile_y, int zoom, int pixel_x, int pixel_y) {
    qx_render_context* c = qx_render_context_get();
    qx_drawing* d = c ? _qx_drawing_of(c) : nullptr;
    if (!d) {
        qx_set_error(QX_STATUS_NO_MEMORY);
        return nullptr;
    }
    qx_clear_render_results();
    c->lost_count = 0;
    // Held until the tile list is released, on the failure path and the success path alike.
    qx_read_lock();
    _qx_set_tile(c, tile_x, tile_y, zoom);
    int rc = _qx_get_tiles(c, tile_x, tile_y, zoom);
    if (rc != QX_STATUS_OK) {
        QX_LOG(QX_LOG_ERROR, "_qx_get_tiles failed");
        _qx_release_tile_list(c);
        qx_read_unlock();
        qx_set_error(rc);
        return nullptr;
    }
    const qx_style_set* style = static_cast<const qx_style_set*>(c->style_set);
    const qx_tile_list* list = static_cast<const qx_tile_list*>(c->tile_list);
    const qx_decoded_tile* best_tile = nullptr;
    const qx_feature* best = nullptr;
    int64_t best_d2 = INT64_MAX;
    for (const qx_decoded_tile* t : list->tiles) {
        for (const qx_feature& f : t->features) {
            if (!f.has_name || f.point_count == 0 || f.type >= style->types.size()) continue;
            int obj = style->types[f.type].obj_type;
            if (obj != 0 && obj != 1) continue;
            int64_t x, y;
            // A single-point feature is placed at its point, and any other at the centre of its
            // box.
            if (f.point_count == 1) {
                x = t->points[(size_t)f.point_start].x;
                y = t->points[(size_t)f.point_start].y;
            } else {
                x = ((int64_t)f.box[0] + f.box[2]) / 2;
                y = ((int64_t)f.box[1] + f.box[3]) / 2;
            }
            // Squared distance avoids a square root; offsets 3 and 4 give 25. The strict < keeps
            // the first of equally near candidates.
            int64_t d2 = (x - pixel_x) * (x - pixel_x) + (y - pixel_y) * (y - pixel_y);
            if (d2 < best_d2) {
                best_d2 = d2;
                best = &f;
                best_tile = t;
            }
        }
    }
    const char* name = nullptr;
    if (best) name = _qx_pool_text(d, best_tile->names.data() + best->name_pos, best->name_len > 0 ? best->name_len : 0);
    _qx_release_tile_list(c);
    qx_read_unlock();
    // No candidate gives QX_STATUS_NO_PLACE, and a candidate whose name could not be pooled gives
    // QX_STATUS_NO_MEMORY.
    qx_set_error(best ? (name ? QX_STATUS_OK : QX_STATUS_NO_MEMORY) : QX_STATUS_NO_PLACE);
    return name;
}

// Converts the point to a tile and pixel at the zoom; an invalid zoom or a failed conversion is
// reported as a bad argument.
const char* qx_get_poi_name_at(double longitude, double latitude, int zoom) {
    int tx, ty, px, py;
    if (!qx_poi_pixel_of_lonlat(longitude, latitude, zoom, &tx, &ty, &px, &py)) {
        qx_set_error(QX_STATUS_BAD_ARGUMENT);
        return nullptr;
    }
    return qx_find_nearest_poi(tx, ty, zoom, px, py);
}
