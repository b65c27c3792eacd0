#include "kit/gfx/graphics_context.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "kit/gfx/image.h"
#include "kit/gfx/nine_slice.h"
#include "kit/gfx/pango_text_measurer.h"

namespace kit {

GraphicsContext::GraphicsContext(cairo_t* cr) : cr_(cairo_reference(cr)) {}

GraphicsContext::~GraphicsContext() { cairo_destroy(cr_); }

void GraphicsContext::save() {
    cairo_save(cr_);
    state_.push_back(state_.back());
}

void GraphicsContext::restore() {
    // An unmatched restore is ignored rather than corrupting cairo's state stack.
    if (state_.size() <= 1) return;
    cairo_restore(cr_);
    state_.pop_back();
}

void GraphicsContext::translate(float dx, float dy) { cairo_translate(cr_, dx, dy); }
void GraphicsContext::scale(float sx, float sy) { cairo_scale(cr_, sx, sy); }
void GraphicsContext::rotate(float radians) { cairo_rotate(cr_, radians); }

void GraphicsContext::concat(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

void GraphicsContext::clipToRect(const Rect& r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr_);
}

void GraphicsContext::setAlpha(float alpha) { state_.back().alpha = std::clamp(alpha, 0.0f, 1.0f); }

void GraphicsContext::setSource(Color c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state_.back().alpha);
}

void GraphicsContext::fillRect(const Rect& r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    fillPath();
}

void GraphicsContext::strokeRect(const Rect& r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    strokePath();
}

void GraphicsContext::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::fillEllipse(const Rect& r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, r.width() / 2, r.height() / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    fillPath();
}

void GraphicsContext::beginPath() { cairo_new_path(cr_); }
void GraphicsContext::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void GraphicsContext::lineTo(Point p) { cairo_line_to(cr_, p.x, p.y); }
void GraphicsContext::closePath() { cairo_close_path(cr_); }

void GraphicsContext::addRect(const Rect& r) {
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
}

void GraphicsContext::addRoundedRect(const Rect& r, float radius) {
    float rad = std::clamp(radius, 0.0f, std::min(r.width(), r.height()) / 2);
    if (rad <= 0) {
        addRect(r);
        return;
    }
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void GraphicsContext::addArc(Point c, float radius, float startAngle, float endAngle, bool clockwise) {
    // y grows downwards, so "clockwise" on screen is cairo's increasing angle.
    if (clockwise)
        cairo_arc(cr_, c.x, c.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(cr_, c.x, c.y, radius, startAngle, endAngle);
}

void GraphicsContext::fillPath() {
    setSource(state_.back().fill);
    cairo_fill(cr_);
}

void GraphicsContext::strokePath() {
    setSource(state_.back().stroke);
    cairo_set_line_width(cr_, state_.back().lineWidth);
    cairo_stroke(cr_);
}

void GraphicsContext::drawRadialGradient(const std::vector<Color>& colors,
                                         const std::vector<float>& locations, Point startCenter,
                                         float startRadius, Point endCenter, float endRadius) {
    if (colors.empty()) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius,
                                                     endCenter.x, endCenter.y, endRadius);
    for (size_t i = 0; i < colors.size(); ++i) {
        double at = i < locations.size() ? locations[i]
                    : colors.size() > 1   ? double(i) / double(colors.size() - 1)
                                          : 0;
        const Color& c = colors[i];
        cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * state_.back().alpha);
    }
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_new_path(cr_);
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    cairo_pattern_destroy(p);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
    drawImageInRect(cr_, image, rect, state_.back().alpha);
}

void GraphicsContext::drawImage(const Image& image, Point topLeft) {
    drawImageInRect(cr_, image, Rect(topLeft, image.size()), state_.back().alpha);
}

void GraphicsContext::drawTextLayout(const TextLayout& layout, const Rect& box,
                                     TextAlignment alignment) {
    if (layout.lines.empty()) return;
    PangoLayout* pl = pango_cairo_create_layout(cr_);
    applyTextFontOptions(pango_layout_get_context(pl));
    pango_layout_context_changed(pl);
    // Lines wholly above or below the clip are not shaped at all: a long text in a small box
    // costs the lines on show.
    double clipTop = 0, clipBottom = 0, unused = 0;
    cairo_clip_extents(cr_, &unused, &clipTop, &unused, &clipBottom);
    for (const TextLayoutLine& line : layout.lines) {
        const float top = box.minY() + line.y;
        // Glyphs may reach a little past their line (accents, descenders): a line of slack.
        if (top + 2 * line.height < clipTop || top - line.height > clipBottom) continue;
        float x0 = box.minX() + TextLayout::lineX(line, box.width(), alignment);
        float baseline = box.minY() + line.y + line.ascent;
        for (const TextLayoutPiece& piece : line.pieces) {
            if (piece.run >= layout.runs.size()) continue;
            const TextStyleRun& run = layout.runs[piece.run];
            PangoFontDescription* desc = newPangoFontDescription(run.font);
            pango_layout_set_font_description(pl, desc);
            pango_font_description_free(desc);
            setPangoText(pl, piece.text);
            float top = baseline - float(pango_layout_get_baseline(pl)) / PANGO_SCALE;
            setSource(run.color);
            cairo_move_to(cr_, x0 + piece.x, top);
            pango_cairo_show_layout(cr_, pl);
        }
    }
    cairo_new_path(cr_);
    g_object_unref(pl);
}

TextLayout GraphicsContext::drawText(std::string_view text, const Rect& box, const Font& font,
                                     Color color, TextAlignment alignment, int lines,
                                     LineBreakMode lineBreak) {
    TextLayoutOptions options;
    options.maxWidth = box.width();
    options.lines = lines;
    options.lineBreak = lineBreak;
    TextLayout layout = TextLayout::make(text, font, color, PangoTextMeasurer::shared(), options);
    drawTextLayout(layout, box, alignment);
    return layout;
}

ImageContext::ImageContext(Size size, float scale, bool opaque) : scale_(scale) {
    double w = std::ceil(double(size.width) * scale), h = std::ceil(double(size.height) * scale);
    bool ok = scale > 0 && w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide &&
              w * h <= double(kMaxImagePixels);
    cairo_surface_t* s = cairo_image_surface_create(
        opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, ok ? int(w) : 0, ok ? int(h) : 0);
    if (ok && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) surface_ = s;
    cairo_t* cr = cairo_create(s);
    if (surface_) cairo_scale(cr, scale, scale);
    context_ = std::make_unique<GraphicsContext>(cr);
    cairo_destroy(cr);
    if (!surface_) cairo_surface_destroy(s);
}

ImageContext ImageContext::over(std::shared_ptr<Image>&& picture, float scale) {
    return ImageContext(Over{}, std::move(picture), scale);
}

ImageContext::ImageContext(Over, std::shared_ptr<Image>&& picture, float scale) : scale_(scale) {
    cairo_surface_t* s = nullptr;
    if (picture && picture->surface() && scale > 0) {
        cairo_surface_t* own = picture->surface();
        if (picture.use_count() == 1 && cairo_surface_get_reference_count(own) == 1) {
            s = cairo_surface_reference(own);
        } else {
            const int w = picture->pixelWidth(), h = picture->pixelHeight();
            s = cairo_image_surface_create(cairo_image_surface_get_format(own), w, h);
            cairo_t* cr = cairo_create(s);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, own, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        picture.reset();  // the bitmap is this context's alone now
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            surface_ = s;
        } else {
            cairo_surface_destroy(s);
        }
    }
    cairo_surface_t* none = surface_ ? nullptr : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    cairo_t* cr = cairo_create(surface_ ? surface_ : none);
    if (surface_) cairo_scale(cr, scale, scale);
    context_ = std::make_unique<GraphicsContext>(cr);
    cairo_destroy(cr);
    if (none) cairo_surface_destroy(none);
}

ImageContext::~ImageContext() {
    context_.reset();
    if (surface_) cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> ImageContext::image() const {
    if (!surface_) return nullptr;
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(surface_), w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::fromSurface(copy, scale_);
}

std::shared_ptr<Image> ImageContext::takeImage() {
    if (!surface_) return nullptr;
    // The drawing state goes first: the context points into the bitmap. A fresh one over a
    // zero-sized surface keeps context() usable.
    cairo_surface_t* none = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    cairo_t* cr = cairo_create(none);
    context_ = std::make_unique<GraphicsContext>(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(none);
    cairo_surface_t* taken = surface_;
    surface_ = nullptr;
    cairo_surface_flush(taken);
    return Image::fromSurface(taken, scale_);
}

}  // namespace kit
