// The drawing state on the render context: results, the pen, gathering chain points into paths.
#include <cstring>
#include <new>

#include "engine/draw/qx_draw.h"
#include "engine/base/qx_geometry.h"
#include "engine/base/qx_status.h"

namespace {

// Installed by _qx_drawing_of as the context's release_drawing hook. Setting the pointer to null
// afterwards makes the next _qx_drawing_of call build a fresh state.
void _qx_drawing_release(qx_render_context* c) {
    delete static_cast<qx_drawing*>(c->drawing);
    c->drawing = nullptr;
}

}  // namespace

// Creates the drawing state the first time a context needs it and returns the same one after that.
// It returns nullptr only when allocation fails, and then c->drawing stays unset so a later call
// tries again.
qx_drawing* _qx_drawing_of(qx_render_context* c) {
    if (!c->drawing) {
        qx_drawing* d = new (std::nothrow) qx_drawing;
        if (!d) return nullptr;
        // These starting capacities are where add_label's growth step begins.
        d->labels.reserve(QX_LABEL_INLINE);
        d->buildings.reserve(QX_BUILDING_INLINE);
        c->drawing = d;
        c->clear_results = _qx_drawing_clear_results;
        c->release_drawing = _qx_drawing_release;
    }
    return static_cast<qx_drawing*>(c->drawing);
}

// Unlike _qx_drawing_reuse, this gives back the memory the lists grew to: shrink_to_fit drops the
// capacity, then the reserve restores the starting size.
void _qx_drawing_clear_results(qx_render_context* c) {
    qx_drawing* d = static_cast<qx_drawing*>(c->drawing);
    if (!d) return;
    // The cached entry is forgotten so the next _qx_set_pen recomputes the pen from the style.
    d->pen_entry = nullptr;
    d->labels.clear();
    d->labels.shrink_to_fit();
    d->labels.reserve(QX_LABEL_INLINE);
    d->buildings.clear();
    d->buildings.shrink_to_fit();
    d->buildings.reserve(QX_BUILDING_INLINE);
    // Only the first string block is kept. Text pointers into the dropped blocks go with the
    // labels just cleared.
    if (d->pool.size() > 1) d->pool.resize(1);
    if (!d->pool.empty()) {
        d->pool[0]->fill = 0;
        memset(d->pool[0]->text, 0, QX_STRING_BLOCK);
    }
}

// Runs at the start of every render. It empties the lists and rewinds each pool block to fill 0,
// but keeps all capacity and all blocks, so later renders reuse them.
void _qx_drawing_reuse(qx_drawing* d) {
    d->pen_entry = nullptr;  // the styles may be loaded anew between renders
    d->labels.clear();
    d->buildings.clear();
    for (auto& b : d->pool) b->fill = 0;
}

namespace {

// Names are a few bytes: eight at a time, then byte by byte. (A memcpy of a length known to be
// under the block size is expanded to rep movsq, whose start costs more than these copies.)
void copy_short(char* __restrict to, const char* __restrict from, int n) {
    // Copies eight bytes at a time, then at most one four-byte chunk, then single bytes. For n =
    // 13 that is one 8, one 4 and one 1.
    int i = 0;
    for (; i + 8 <= n; i += 8) memcpy(to + i, from + i, 8);
    if (i + 4 <= n) {
        memcpy(to + i, from + i, 4);
        i += 4;
    }
    for (; i < n; ++i) to[i] = from[i];
}

}  // namespace

// Appends a zero-terminated copy to the first block with room and returns its address. It returns
// nullptr for a negative n, for n of QX_STRING_BLOCK or more, and when allocation fails.
const char* _qx_pool_text(qx_drawing* d, const char* text, int n) {
    if (n < 0 || n >= QX_STRING_BLOCK) return nullptr;
    for (auto& block : d->pool) {
        qx_string_block* b = block.get();
        const int fill = b->fill;
        // The terminator needs room too. With capacity 64 and fill 60, n = 3 fits (bytes 60 to 62,
        // zero at 63, fill becomes 64), but n = 4 does not.
        if (fill + n < b->capacity) {
            // The fill moves on before the copy: after it, the block would be read again.
            b->fill = (uint16_t)(fill + n + 1);
            char* at = b->text + fill;
            copy_short(at, text, n);
            at[n] = '\0';
            return at;
        }
    }
    // No block had room, so a new full-size block is added; a valid n always fits it.
    qx_string_block* b = new (std::nothrow) qx_string_block{};
    if (!b) return nullptr;
    b->capacity = QX_STRING_BLOCK;
    // The pool holds pointers to blocks, so when the vector grows, text handed out earlier keeps
    // its address.
    d->pool.emplace_back(b);
    memcpy(b->text, text, (size_t)n);
    b->text[n] = '\0';
    b->fill = (uint16_t)(n + 1);
    return b->text;
}

// Builds the pen for entry e at the current zoom and mul. Callers may change d->pen afterwards, so
// a cache hit copies pen_of_entry back rather than trusting d->pen.
void _qx_set_pen(qx_drawing* d, const qx_style_entry* e) {
    // Features of one entry come in runs (a type's chain): its pen is worked out once a run.
    if (e == d->pen_entry && d->zoom == d->pen_zoom && d->mul == d->pen_mul) {
        d->pen = d->pen_of_entry;
        return;
    }
    qx_pen& p = d->pen;
    p = qx_pen{};
    // Rows start at zoom_min. When zoom is lower, the cast yields a huge row, which the zoom >=
    // zoom_min test rejects. Example: zoom_min 10 and zoom 12 give row 2. Outside the row range,
    // colours and widths keep their qx_pen defaults.
    size_t row = (size_t)(d->zoom - e->zoom_min);
    if (d->zoom >= e->zoom_min && row < e->colors.size()) {
        double scale = d->mul;
        p.fill = e->colors[row] & 0xFFFFFF;
        p.stroke = e->stroke_colors[row] & 0xFFFFFF;
        p.line_width = scale * e->widths[row];
        p.casing_width = p.line_width + 2 * scale * e->stroke_widths[row];
        p.has_casing = scale * e->stroke_widths[row] > 0.001;
    }
    p.dash_len = e->dash_len;
    p.line_type = e->line_type;
    p.icon = e->icon;
    // Labels use their own zoom range. label_on stays false outside it, or when the row is past
    // the font tables, and callers use that to skip the feature.
    if (d->zoom >= e->label_min && d->zoom <= e->label_max) {
        size_t lrow = (size_t)(d->zoom - e->label_min);
        if (lrow < e->font_sizes.size()) {
            p.label_on = true;
            p.font_color = e->font_colors[lrow] & 0xFFFFFF;
            p.font_stroke_color = e->font_stroke_colors[lrow] & 0xFFFFFF;
            p.font_size = e->font_sizes[lrow];
            p.font_stroke_width = e->font_stroke_widths[lrow];
            p.label_style = e->label_styles[lrow];
            p.priority = e->label_priorities[lrow];
        }
    }
    d->pen_entry = e;
    d->pen_zoom = d->zoom;
    d->pen_mul = d->mul;
    d->pen_of_entry = p;
}

const qx_style_entry* _qx_entry_for(const qx_drawing* d, int type, int color_index) {
    const qx_style_entry* e = nullptr;
    if (qx_style_entry_check(d->style, type, d->zoom, &e) != 0) return nullptr;
    return qx_style_choose(e, color_index, d->zoom);
}

qx_unit_box _qx_tile_units(const qx_drawing* d, int margin) {
    // The tile spans 256 units from (x0, y0) and the margin grows each side: margin 16 gives x0 −
    // 16 to x0 + 272.
    return {d->x0 - margin, d->y0 - margin, d->x0 + 256 + margin, d->y0 + 256 + margin};
}

bool _qx_box_overlaps(const int32_t box[4], const qx_unit_box& b) {
    qx_box a{box[0], box[1], box[2], box[3]};
    qx_box t{b.x0, b.y0, b.x1, b.y1};
    return qx_box_relation(&t, &a) != QX_BOX_DISJOINT;
}

bool _qx_chain_visible(const qx_drawing* d, int head) {
    qx_unit_box grown = _qx_tile_units(d, 16);
    // The guard caps the walk at the number of references, so a link cycle cannot loop forever.
    int guard = (int)d->refs.size();
    for (int i = head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next)
        if (_qx_box_overlaps(d->refs[(size_t)i].f->box, grown)) return true;
    return false;
}

namespace {

// Map units become pixels from the tile origin: with x0 = 1000 and mul 2, x = 1010 becomes 20.
int append_scaled(const qx_drawing* d, const _qx_point& p, qx_point_array* out) {
    return qx_point_array_append(out, (p.x - d->x0) * d->mul, (p.y - d->y0) * d->mul, p.z);
}

}  // namespace

// Joins the linked pieces into one polyline. Each later piece skips its first point, because
// linking requires it to equal the previous piece's last point. On a failed append it returns
// QX_STATUS_NO_MEMORY with out only partly filled.
int _qx_gather_chain(const qx_drawing* d, int head, qx_point_array* out) {
    out->count = 0;
    int guard = (int)d->refs.size();
    bool first = true;
    for (int i = head; i >= 0 && guard-- > 0; i = d->refs[(size_t)i].next) {
        const qx_feature_ref& r = d->refs[(size_t)i];
        const _qx_point* pts = r.tile->points.data() + r.f->point_start;
        if (first && r.f->point_count > 0) {
            if (append_scaled(d, pts[0], out)) return QX_STATUS_NO_MEMORY;
        }
        first = false;
        for (int k = 1; k < r.f->point_count; ++k)
            if (append_scaled(d, pts[k], out)) return QX_STATUS_NO_MEMORY;
    }
    return 0;
}

int _qx_gather_feature(const qx_drawing* d, const qx_feature_ref& r, qx_point_array* out) {
    out->count = 0;
    const _qx_point* pts = r.tile->points.data() + r.f->point_start;
    for (int k = 0; k < r.f->point_count; ++k)
        if (append_scaled(d, pts[k], out)) return QX_STATUS_NO_MEMORY;
    return 0;
}

// Adds to cr's current path without starting a new one, so callers can gather many features into
// one fill. Fewer than two points add nothing.
void _qx_add_path(cairo_t* cr, const qx_point_array* pts) {
    if (pts->count < 2) return;
    const qx_xyz* p = qx_point_array_items(const_cast<qx_point_array*>(pts));
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 1; i < pts->count; ++i) cairo_line_to(cr, p[i].x, p[i].y);
}

// Channels are divided by 256, not 255: that is how the colours of the style file were chosen.
void _qx_set_color(cairo_t* cr, uint32_t c) {
    // Example: 0xFF8000 gives red 255/256, green 0.5 and blue 0.
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 256.0, ((c >> 8) & 0xFF) / 256.0, (c & 0xFF) / 256.0);
}
