// Areas: filled per type in one path, or per feature when the type has sub-types.
#include "engine/draw/qx_draw.h"

void _qx_draw_areas(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    // With no sub-types, all visible features form one even-odd path filled once with the type's
    // pen. With sub-types, each feature gets its own entry and is filled at once.
    const bool per_feature = own->sub_type_num > 0;
    cairo_t* cr = c->cr;
    qx_unit_box tile = _qx_tile_units(d, 0);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (!per_feature) _qx_set_pen(d, own);
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next_of_type) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        if (!_qx_box_overlaps(r.f->box, tile)) continue;
        if (per_feature) {
            const qx_style_entry* e = qx_style_choose(own, r.f->color_index, d->zoom);
            if (!e) continue;
            _qx_set_pen(d, e);
        }
        // A gather failure ends the type. In single-path mode, what was gathered is still filled
        // below.
        if (_qx_gather_feature(d, r, &c->scratch[0])) break;
        _qx_area_label(c, d, r);
        _qx_add_path(cr, &c->scratch[0]);
        if (per_feature) {
            cairo_set_line_width(cr, 1);
            _qx_set_color(cr, d->pen.fill);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else if (c->scratch[0].count >= 2) {
            // Each ring is closed as its own subpath, so under the even-odd rule a ring inside
            // another cuts a hole.
            cairo_close_path(cr);
        }
    }
    if (!per_feature) {
        _qx_set_color(cr, d->pen.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}
