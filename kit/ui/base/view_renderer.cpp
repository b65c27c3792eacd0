/*
 * Draws a view tree onto a cairo context and turns it into pictures. drawView places a view in its
 * superview's space, using either its frame offset or a transform around the anchor point, with
 * alpha applied through a cairo group. It then calls drawBody, which draws the view's own content,
 * its subviews recursively, its extra layers, table separators and finally the border. render
 * sizes a pixel picture from the bounds and scale, reusing this thread's last picture when nobody
 * else holds it; renderInto draws into a caller's picture of matching size. fingerprint hashes the
 * state that drawing reads, so equal sums mean a redraw can be skipped.
 */
#include "kit/ui/base/view_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view.h"

namespace kit {

namespace {

// A rounded path is used only for a positive radius; otherwise a plain rectangle is filled.
void fillShape(GraphicsContext& ctx, const Rect& r, float radius, Color color) {
    ctx.setFillColor(color);
    if (radius > 0) {
        ctx.beginPath();
        ctx.addRoundedRect(r, radius);
        ctx.fillPath();
    } else {
        ctx.fillRect(r);
    }
}

Rect imageRect(const Image& image, const Rect& b, ContentMode mode) {
    Size s = image.size();
    // An image with no area cannot be scaled, so it fills the box as ScaleToFill would; this also
    // keeps the divisions below away from zero.
    if (s.width <= 0 || s.height <= 0) return b;
    switch (mode) {
        case ContentMode::ScaleToFill: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            float fx = b.size.width / s.width, fy = b.size.height / s.height;
            // Fit takes the smaller factor so that the whole image shows, and Fill takes the
            // larger so that the box is covered. For example, a 200×100 image in a 100×100 box
            // gives fx 0.5 and fy 1: Fit yields 100×50 at y 25, and Fill yields 200×100 at x −50.
            float f = mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
            Size d{s.width * f, s.height * f};
            return Rect(b.midX() - d.width / 2, b.midY() - d.height / 2, d.width, d.height);
        }
        // The remaining modes keep the image's natural size and may overflow the box;
        // drawOwnContent clips the result to the bounds.
        case ContentMode::Center: return Rect(b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height);
        case ContentMode::Top: return Rect(b.midX() - s.width / 2, b.minY(), s.width, s.height);
        case ContentMode::Bottom: return Rect(b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height);
        case ContentMode::Left: return Rect(b.minX(), b.midY() - s.height / 2, s.width, s.height);
        case ContentMode::Right: return Rect(b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height);
    }
    return b;
}

void drawLabel(Label& label, GraphicsContext& ctx) {
    // Empty text draws nothing, not even its shadow.
    if (label.text.empty()) return;
    Rect b = label.bounds();
    TextLayoutOptions options;
    options.maxWidth = b.size.width;
    options.maxHeight = b.size.height;
    options.lines = label.numberOfLines;
    options.lineBreak = label.lineBreakMode;
    Color color = label.highlighted ? label.highlightedTextColor : label.textColor;
    // A disabled label keeps its hue at half its alpha.
    if (!label.enabled) color = color.withAlpha(color.a * 0.5f);
    auto* styled = dynamic_cast<AttributedLabel*>(&label);
    // An attributed label lays out its own styled text at the bounds size; the colour and options
    // built above serve only the plain path.
    TextLayout layout = styled ? styled->layout(PangoTextMeasurer::shared(), b.size.width, b.size.height)
                               : TextLayout::make(label.text, label.font, color, PangoTextMeasurer::shared(), options);
    // Labels centre their lines vertically.
    Rect box(b.origin.x, b.origin.y + (b.size.height - layout.size.height) / 2, b.size.width, layout.size.height);
    // The shadow is drawn first, so the text lies on top of it; attributed labels get none from
    // here.
    if (label.shadowColor.a > 0 && !styled) {
        TextLayout shadow =
            TextLayout::make(label.text, label.font, label.shadowColor, PangoTextMeasurer::shared(), options);
        ctx.drawTextLayout(shadow, box.offsetBy(label.shadowOffset.width, label.shadowOffset.height),
                           label.textAlignment);
    }
    ctx.drawTextLayout(layout, box, label.textAlignment);
}

void drawSeparators(TableView& table, GraphicsContext& ctx) {
    if (table.separatorStyle == TableViewSeparatorStyle::None) return;
    ctx.setFillColor(table.separatorColor);
    for (auto& path : table.indexPathsForVisibleRows()) {
        Rect r = table.rectForRow(path);
        float left = table.separatorInset.left;
        // Each visible row gets a half-point strip along its bottom edge, running from the left
        // inset for the row width less both insets. For example, a 320-wide row with insets 15 and
        // 0 gives x 15 and width 305.
        ctx.fillRect(Rect(left, r.maxY() - 0.5f, r.size.width - left - table.separatorInset.right, 0.5f));
    }
}

void drawBorder(View& view, GraphicsContext& ctx) {
    if (view.layer.borderWidth <= 0) return;
    Rect b = view.bounds();
    float w = view.layer.borderWidth;
    ctx.setStrokeColor(view.layer.borderColor);
    ctx.setLineWidth(w);
    ctx.beginPath();
    // A stroke is centred on its path, so insetting by half the width keeps it inside the bounds.
    // Reducing the radius by the same amount keeps it concentric with the background: a width of 2
    // and a radius of 10 give a path inset by 1 with radius 9.
    ctx.addRoundedRect(b.insetBy(w / 2, w / 2), std::max(0.0f, view.layer.cornerRadius - w / 2));
    ctx.strokePath();
}

// The view's own content, its subviews in order (clipped when asked), then its border on top.
void drawBody(View& view, GraphicsContext& ctx) {
    // Own content clips itself, so the clip set below applies only to the subviews.
    ViewRenderer::drawOwnContent(view, ctx);
    ctx.save();
    if (view.clipsToBounds) ctx.clipToRect(view.bounds());
    for (auto& sub : view.subviews()) ViewRenderer::drawView(*sub, ctx);
    // Restored before the sublayers, so those are never clipped to the bounds.
    ctx.restore();
    // Layers added to a view go above its subviews (a row's red outline over the row's content).
    ViewRenderer::drawSublayers(view, ctx);
    // Separators are drawn after the cells, so they lie above the row content.
    if (auto* table = dynamic_cast<TableView*>(&view)) drawSeparators(*table, ctx);
    drawBorder(view, ctx);
}

// The last picture render() gave out on this thread. Once nobody else holds it, the next render
// of the same size draws into its pixels: no fresh pages to fault in, no copy at the end.
thread_local std::shared_ptr<Image> t_lastPicture;

std::shared_ptr<Image> reusablePicture(int w, int h, float scale, bool opaque) {
    std::shared_ptr<Image>& last = t_lastPicture;
    // A use count above 1 means a caller still holds the last picture, so drawing into it would
    // change an image that is still in use.
    if (!last || last.use_count() != 1 || last->scale() != scale || last->pixelWidth() != w ||
        last->pixelHeight() != h || last->opaque() != opaque)
        return nullptr;
    // Copies made with named() and the like share the pixels.
    if (cairo_surface_get_reference_count(last->surface()) != 1) return nullptr;
    // Handed back as is; the caller draws over its old pixels.
    return last;
}

// Whether the view's own background paints every pixel of a picture of it.
bool coversPicture(const View& view, float scale) {
    const Size s = view.bounds().size;
    const float w = s.width * scale, h = s.height * scale;
    // The pixel size must be whole. For example, a width of 100.25 at scale 2 gives 200.5, which
    // leaves a partly covered pixel column. A rounded corner also leaves corner pixels uncovered.
    return !view.hidden && view.backgroundColor.a >= 1 && view.layer.cornerRadius <= 0 &&
           w == std::ceil(w) && h == std::ceil(h);
}

// Draws the view into the picture's pixels; `reused` pixels of a see-through picture are cleared.
void drawPicture(View& view, Image& picture, bool reused) {
    const Rect b = view.bounds();
    const float scale = picture.scale();
    const bool opaque = picture.opaque();
    view.layoutIfNeeded();
    cairo_surface_t* surface = picture.surface();
    cairo_t* cr = cairo_create(surface);
    // Drawing happens in points; the scale maps them to pixels.
    cairo_scale(cr, scale, scale);
    {
        GraphicsContext ctx(cr);
        // When the background covers every pixel, no prefill is needed. Otherwise opaque pictures
        // start white, reused transparent ones are cleared of the previous frame, and new
        // transparent surfaces start cleared already.
        if (!coversPicture(view, scale)) {
            if (opaque) {
                ctx.setFillColor(Color::whiteColor());
                ctx.fillRect(Rect(Point{}, b.size));
            } else if (reused) {
                cairo_save(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
        ctx.save();
        // Shifts by the bounds origin so the bounds' corner lands on pixel 0.
        ctx.translate(-b.origin.x, -b.origin.y);
        // The view itself is drawn at the origin, without its own position, transform and alpha.
        if (!view.hidden) drawBody(view, ctx);
        ctx.restore();
    }
    cairo_destroy(cr);
    // Flushed so that direct reads of the pixels see the drawing.
    cairo_surface_flush(surface);
}

// FNV-1a over the values a picture depends on.
struct Summer {
    uint64_t sum = 1469598103934665603ull;
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Each byte is xored into the sum, which is then multiplied by the prime, in FNV-1a order.
        for (size_t i = 0; i < size; ++i) sum = (sum ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& value) {
        unsigned char raw[sizeof(T)];
        // Values are hashed by their bytes, so floats count by bit pattern: 0.0 and −0.0 give
        // different sums.
        std::memcpy(raw, &value, sizeof(T));
        bytes(raw, sizeof(T));
    }
    // Composite types are hashed field by field rather than as raw structs.
    void add(const Rect& r) { add(r.origin.x), add(r.origin.y), add(r.size.width), add(r.size.height); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const std::string& text) {
        // The length goes in first, so "ab" followed by "c" sums differently from "a" followed by
        // "bc".
        add(text.size());
        bytes(text.data(), text.size());
    }
};

// Over what drawView() reads, for the views it draws. The picture's own view is drawn whatever
// its alpha, and not at all when hidden.
void sumView(View& view, Summer& s, bool& animating, bool root = false) {
    // Uses the same skip rule as drawView; the root is exempt from the alpha test because
    // drawPicture draws it at full opacity.
    if (view.hidden || (!root && view.alpha <= 0.01f)) return;
    const void* identity = &view;
    // The view's address is mixed in, so swapping two identical views changes the sum.
    s.add(identity);
    s.add(view.frame());
    s.add(view.bounds());
    const AffineTransform t = view.transform();
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) s.add(v);
    s.add(view.alpha);
    s.add(view.backgroundColor);
    s.add(view.clipsToBounds);
    const Layer& layer = view.layer;
    for (float v : {layer.borderWidth, layer.cornerRadius, layer.shadowOffset.width, layer.shadowOffset.height,
                    layer.shadowOpacity, layer.shadowRadius, layer.anchorPoint.x, layer.anchorPoint.y})
        s.add(v);
    s.add(layer.borderColor);
    s.add(layer.shadowColor);
    for (const auto& sub : layer.sublayers) {
        if (!sub) continue;
        const void* painter = sub->painter.get();
        s.add(painter);
        s.add(sub->frame);
        // Drawing clears these marks, so a sum taken before a draw differs from one taken after
        // it.
        s.add(sub->needsDisplay);
    }
    // Views that draw themselves mark themselves for it when what they show changes.
    s.add(view.needsDisplay());
    s.add(view.describe());
    if (auto* iv = dynamic_cast<ImageView*>(&view)) {
        const void* shown = iv->displayedImage().get();
        s.add(shown);
        s.add(iv->contentMode);
        // An animating image is reported separately, because its frames change while the sum stays
        // the same.
        if (iv->isAnimating()) animating = true;
    } else if (auto* label = dynamic_cast<Label*>(&view)) {
        s.add(label->text);
        s.add(label->font.family);
        s.add(label->font.size);
        s.add(label->font.bold);
        s.add(label->font.italic);
        s.add(label->textColor);
        s.add(label->highlightedTextColor);
        s.add(label->shadowColor);
        s.add(label->shadowOffset.width);
        s.add(label->shadowOffset.height);
        s.add(label->highlighted);
        s.add(label->enabled);
        s.add(label->textAlignment);
        s.add(label->numberOfLines);
        s.add(label->lineBreakMode);
    }
    // The child count goes in before the children, so moving a view to another level changes the
    // sum.
    s.add(view.subviews().size());
    for (auto& sub : view.subviews()) sumView(*sub, s, animating);
}

}  // namespace

ViewRenderer::Fingerprint ViewRenderer::fingerprint(View& view) {
    // Laid out first, as drawPicture does, so the sum sees the frames that would be drawn.
    view.layoutIfNeeded();
    Summer s;
    Fingerprint out;
    sumView(view, s, out.animating, true);
    out.sum = s.sum;
    return out;
}

std::shared_ptr<Image> ViewRenderer::render(View& view, float scale, bool opaque) {
    Rect b = view.bounds();
    // The pixel size is rounded up and computed in double: for example, 100.3×50 at scale 2 gives
    // 201×100. The negated test also rejects a NaN scale.
    const double w = std::ceil(double(b.size.width) * scale), h = std::ceil(double(b.size.height) * scale);
    if (!(scale > 0) || !(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide &&
                          w * h <= double(kMaxImagePixels)))
        return nullptr;
    std::shared_ptr<Image> picture = reusablePicture(int(w), int(h), scale, opaque);
    const bool reused = picture != nullptr;
    if (!reused) {
        picture = Image::fromSurface(
            cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, int(w), int(h)),
            scale);
        // Null when the surface or image could not be made.
        if (!picture) return nullptr;
    }
    drawPicture(view, *picture, reused);
    // Remembered for reuse; while the caller holds it, the use count stays above 1 and the next
    // render allocates a new picture.
    t_lastPicture = picture;
    return picture;
}

bool ViewRenderer::renderInto(View& view, Image& picture) {
    const Rect b = view.bounds();
    const float scale = picture.scale();
    // Applies the same rounding rule as render; a mismatch in either dimension draws nothing.
    if (!picture.surface() || picture.pixelWidth() != int(std::ceil(double(b.size.width) * scale)) ||
        picture.pixelHeight() != int(std::ceil(double(b.size.height) * scale)))
        return false;
    // Treated as reused, so an existing transparent picture is cleared before drawing.
    drawPicture(view, picture, true);
    return true;
}

void ViewRenderer::drawOwnContent(View& view, GraphicsContext& ctx) {
    Rect b = view.bounds();
    const Layer& layer = view.layer;
    // A shadow is drawn only when there is a background or border to cast it. It is filled as the
    // view's shape, offset by shadowOffset, with the opacity multiplied into the colour's alpha,
    // and it lies outside the clip.
    if (layer.shadowOpacity > 0 && (view.backgroundColor.a > 0 || layer.borderWidth > 0))
        fillShape(ctx, b.offsetBy(layer.shadowOffset.width, layer.shadowOffset.height), layer.cornerRadius,
                  layer.shadowColor.withAlpha(layer.shadowColor.a * layer.shadowOpacity));
    // The shadow lies outside; whatever the view draws itself is clipped as its subviews are, so a
    // long text stays inside its box.
    ctx.save();
    if (view.clipsToBounds) ctx.clipToRect(b);
    if (view.backgroundColor.a > 0) fillShape(ctx, b, layer.cornerRadius, view.backgroundColor);
    if (auto* iv = dynamic_cast<ImageView*>(&view)) {
        if (auto img = iv->displayedImage()) {
            ctx.save();
            // Images are always clipped to the bounds, even without clipsToBounds.
            ctx.clipToRect(b);
            ctx.drawImage(*img, imageRect(*img, b, iv->contentMode));
            ctx.restore();
        }
    } else if (auto* label = dynamic_cast<Label*>(&view); label && !view.drawsContent()) {
        // A label that draws itself lays its text out its own way.
        drawLabel(*label, ctx);
    }
    if (view.drawsContent()) {
        ctx.save();
        view.draw(ctx, b);
        ctx.restore();
    }
    ctx.restore();
    // Cleared after drawing; fingerprint reads this mark.
    view.clearNeedsDisplay();
}

void ViewRenderer::drawSublayers(View& view, GraphicsContext& ctx) {
    for (auto& sub : view.layer.sublayers) {
        if (!sub || !sub->painter) continue;
        ctx.save();
        // Each layer draws in its own space, with its frame's origin at 0,0.
        ctx.translate(sub->frame.origin.x, sub->frame.origin.y);
        sub->painter->draw(ctx, Rect(Point{}, sub->frame.size));
        ctx.restore();
        sub->needsDisplay = false;
    }
}

void ViewRenderer::drawView(View& view, GraphicsContext& ctx) {
    // Uses the same threshold as sumView, so skipped views also drop out of the fingerprint.
    if (view.hidden || view.alpha <= 0.01f) return;
    Rect b = view.bounds();
    ctx.save();
    AffineTransform t = view.transform();
    if (t.isIdentity()) {
        Rect f = view.frame();
        ctx.translate(f.origin.x, f.origin.y);
    } else {
        // Around the anchor point, which sits at the centre of the frame's box.
        Point c = view.center();
        Point a = view.layer.anchorPoint;
        ctx.translate(c.x + (a.x - 0.5f) * b.size.width, c.y + (a.y - 0.5f) * b.size.height);
        ctx.concat(t);
        // With the anchor at 0.5,0.5 this moves to the centre, applies t, then moves back by half
        // the size, so the view turns about its centre.
        ctx.translate(-a.x * b.size.width, -a.y * b.size.height);
    }
    // A non-zero bounds origin shifts the content, which is how a scrolled view shows its offset.
    ctx.translate(-b.origin.x, -b.origin.y);
    if (view.alpha < 1) {
        // A group, so overlapping subviews fade as one picture.
        cairo_push_group(ctx.cairo());
    }
    drawBody(view, ctx);
    if (view.alpha < 1) {
        cairo_pop_group_to_source(ctx.cairo());
        // The group is painted with the view's alpha.
        cairo_paint_with_alpha(ctx.cairo(), double(view.alpha));
    }
    ctx.restore();
}

}  // namespace kit
