// Lines (casing and dashed inner line), roads (one path per type) and subway lines.
#include <cstring>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_status.h"

namespace {

// Strokes the current path with casing (when the pen has one) and inner line, round caps.
void stroke_road(cairo_t* cr, const qx_pen& p) {
    // Round caps hold for both strokes, and cairo_stroke_preserve keeps the path so the inner line
    // is stroked along the same path over the casing.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (p.has_casing) {
        cairo_set_line_width(cr, p.casing_width);
        _qx_set_color(cr, p.stroke);
        cairo_stroke_preserve(cr);
    }
    if (p.line_width > 0) {
        cairo_set_line_width(cr, p.line_width);
        _qx_set_color(cr, p.fill);
        cairo_stroke(cr);
    }
    // When line_width is 0 the preserved path would still be current, so it is dropped here and
    // the caller's next path starts empty.
    cairo_new_path(cr);
}

// Calls fn(ref index) for each visible chain head of the type whose feature has a pen.
template <typename Fn>
void for_each_chain(qx_drawing* d, int type, const qx_style_entry* own, Fn fn) {
    // guard caps the walk at refs.size() steps, so a cycle in next_of_type ends instead of looping
    // forever.
    int guard = (int)d->refs.size();
    for (int i = d->chains[(size_t)type].head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next_of_type) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        // A null result (a sub-type whose zoom range leaves out this zoom) skips the chain, as
        // does a chain _qx_chain_visible rejects.
        const qx_style_entry* e = qx_style_choose(own, r.f->color_index, d->zoom);
        if (!e || !_qx_chain_visible(d, i)) continue;
        // The pen is set before fn runs, so every callback reads d->pen for its own chain; fn
        // returning false ends the whole walk, which the callers do on QX_STATUS_NO_MEMORY.
        _qx_set_pen(d, e);
        if (!fn(i)) return;
    }
}

}  // namespace

void _qx_draw_lines(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    cairo_t* cr = c->cr;
    // The save and restore keep the caps, width, colour and dash changed inside the loop from
    // reaching later drawing.
    cairo_save(cr);
    for_each_chain(d, type, own, [&](int i) {
        // Only QX_STATUS_NO_MEMORY stops the walk; any other result goes on to label and draw what
        // the scratch holds.
        int rc = _qx_gather_chain(d, i, &c->scratch[0]);
        if (rc == QX_STATUS_NO_MEMORY) return false;
        _qx_line_labels(c, d, d->refs[(size_t)i], &c->scratch[0]);
        const qx_pen& p = d->pen;
        cairo_new_path(cr);
        _qx_add_path(cr, &c->scratch[0]);
        // cairo_stroke clears the path, so after the casing is stroked the scratch path is added a
        // second time for the inner line.
        cairo_set_line_width(cr, p.casing_width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        _qx_set_color(cr, p.stroke);
        cairo_stroke(cr);
        _qx_add_path(cr, &c->scratch[0]);
        cairo_set_line_width(cr, p.line_width);
        // The dash is set only for a positive dash_len and is cleared after the stroke, so the
        // next chain starts solid.
        if (p.dash_len > 0) {
            double dash = p.dash_len;
            cairo_set_dash(cr, &dash, 1, 0);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        _qx_set_color(cr, p.fill);
        // With a zero width nothing is stroked and new_path below drops the path.
        if (p.line_width > 0) cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        return true;
    });
    cairo_restore(cr);
}

void _qx_draw_roads(qx_render_context* c, qx_drawing* d, const std::vector<int>& types) {
    cairo_t* cr = c->cr;
    // Above zoom 19 the casings of all given types are stroked in one pass before any inner line;
    // at 19 and below each type strokes its casing and inner line together, in the order of types.
    const bool casings_first = d->zoom > 19;
    if (casings_first) {
        // All casings before any inner line, so that no casing covers another road.
        for (int type : types) {
            const qx_style_entry* own = nullptr;
            if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) continue;
            cairo_save(cr);
            cairo_new_path(cr);
            // Chains whose pen has no casing add nothing. All casing paths of one type become a
            // single path, stroked once with the pen left by the last chain visited.
            for_each_chain(d, type, own, [&](int i) {
                if (!d->pen.has_casing) return true;
                if (_qx_gather_chain(d, i, &c->scratch[0]) == QX_STATUS_NO_MEMORY) return false;
                _qx_add_path(cr, &c->scratch[0]);
                return true;
            });
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, d->pen.casing_width);
            _qx_set_color(cr, d->pen.stroke);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    for (int type : types) {
        const qx_style_entry* own = nullptr;
        if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) continue;
        cairo_save(cr);
        cairo_new_path(cr);
        for_each_chain(d, type, own, [&](int i) {
            if (_qx_gather_chain(d, i, &c->scratch[0]) == QX_STATUS_NO_MEMORY) return false;
            _qx_line_labels(c, d, d->refs[(size_t)i], &c->scratch[0]);
            _qx_add_path(cr, &c->scratch[0]);
            return true;
        });
        // A copy, so clearing has_casing leaves d->pen as it is; at zoom above 19 the casing was
        // already drawn in the first pass.
        qx_pen pen = d->pen;
        if (casings_first) pen.has_casing = false;
        stroke_road(cr, pen);
        // Above zoom 16, chains whose feature has a nonzero value1 go through _qx_add_arrows, and
        // the current path is then filled grey at 0.7 with the even-odd rule.
        if (d->zoom > 16) {
            cairo_new_path(cr);
            for_each_chain(d, type, own, [&](int i) {
                if (!d->refs[(size_t)i].f->value1) return true;
                if (_qx_gather_chain(d, i, &c->scratch[0]) == QX_STATUS_NO_MEMORY) return false;
                _qx_add_arrows(c, d, &c->scratch[0]);
                return true;
            });
            cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

void _qx_draw_subways(qx_render_context* c, qx_drawing* d, int type) {
    const qx_style_entry* own = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &own) != 0) return;
    cairo_t* cr = c->cr;
    cairo_save(cr);
    for_each_chain(d, type, own, [&](int i) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        if (_qx_gather_chain(d, i, &c->scratch[0]) == QX_STATUS_NO_MEMORY) return false;
        uint32_t color;
        // name is read only when len > 0, that is when the feature has a name of positive length.
        const char* name = r.tile->names.data() + r.f->name_pos;
        int len = r.f->has_name && r.f->name_len > 0 ? r.f->name_len : 0;
        // A colour found for this region and line name replaces pen.fill after for_each_chain has
        // set the pen for this chain; with no match the style's fill stays.
        if (len > 0 && _qx_subway_line_color(r.tile->region_id, name, len, &color)) d->pen.fill = color;
        // Labels are placed only when the pen has labels on and a nonzero priority.
        if (d->pen.label_on && d->pen.priority != 0) _qx_line_labels(c, d, r, &c->scratch[0]);
        cairo_new_path(cr);
        _qx_add_path(cr, &c->scratch[0]);
        stroke_road(cr, d->pen);
        return true;
    });
    cairo_restore(cr);
}
