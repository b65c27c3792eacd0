// Drawing on a cairo target with the operations screens use: fills, strokes, images, text.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"
#include "kit/gfx/text_layout.h"
#include "kit/gfx/text_measurer.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class Image;

class GraphicsContext {
public:
    // Draws through cr, which it references for its own lifetime.
    explicit GraphicsContext(cairo_t* cr);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    cairo_t* cairo() const { return cr_; }

    // State: transform, clip, colours, line width and alpha are saved and restored together.
    void save();
    void restore();
    void translate(float dx, float dy);
    void scale(float sx, float sy);
    void rotate(float radians);
    void concat(const AffineTransform& transform);
    void clipToRect(const Rect& rect);
    void setAlpha(float alpha);  // multiplies everything drawn afterwards
    float alpha() const { return state_.back().alpha; }

    void setFillColor(Color color) { state_.back().fill = color; }
    void setStrokeColor(Color color) { state_.back().stroke = color; }
    void setLineWidth(float width) { state_.back().lineWidth = width; }
    Color fillColor() const { return state_.back().fill; }

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);  // to transparent, whatever the alpha
    void fillEllipse(const Rect& rect);

    // A path is built, then filled or stroked, which consumes it.
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, float radius);
    void addArc(Point center, float radius, float startAngle, float endAngle, bool clockwise);
    void closePath();
    void fillPath();
    void strokePath();

    // Colours at locations 0..1 between two circles; the area outside extends the end colours.
    void drawRadialGradient(const std::vector<Color>& colors, const std::vector<float>& locations,
                            Point startCenter, float startRadius, Point endCenter, float endRadius);

    // Scaled whole or nine-sliced, as the image's resizing says.
    void drawImage(const Image& image, const Rect& rect);
    void drawImage(const Image& image, Point topLeft);  // at its size in points

    // Lines of the layout inside the box, each aligned within its width, from the box's top.
    void drawTextLayout(const TextLayout& layout, const Rect& box,
                        TextAlignment alignment = TextAlignment::Left);
    // Lays out with the shared font measurer and draws; returns the layout it drew.
    TextLayout drawText(std::string_view text, const Rect& box, const Font& font, Color color,
                        TextAlignment alignment = TextAlignment::Left, int lines = 1,
                        LineBreakMode lineBreak = LineBreakMode::TruncateTail);

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        float lineWidth = 1;
        float alpha = 1;
    };
    void setSource(Color color);

    cairo_t* cr_;
    std::vector<State> state_{State{}};
};

// A bitmap to draw into, of a size in points at a scale; user space is in points.
class ImageContext {
public:
    ImageContext(Size size, float scale = 1, bool opaque = false);
    // Starts from a picture, drawn on at a scale (its pixels divided by the scale are the
    // points). When nothing else holds the picture or its bitmap, the bitmap itself is drawn on:
    // no copy is made. Invalid for a null picture or a scale of 0 or less.
    static ImageContext over(std::shared_ptr<Image>&& picture, float scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    bool valid() const { return surface_ != nullptr; }
    GraphicsContext& context() { return *context_; }
    // What has been drawn so far, as an independent image; null for an invalid size.
    std::shared_ptr<Image> image() const;
    // Hands the bitmap itself over as the image, without a copy; the context is invalid after
    // (drawing into it does nothing). Null when it was invalid already.
    std::shared_ptr<Image> takeImage();

private:
    struct Over {};
    ImageContext(Over, std::shared_ptr<Image>&& picture, float scale);

    float scale_;
    cairo_surface_t* surface_ = nullptr;
    std::unique_ptr<GraphicsContext> context_;
};

}  // namespace kit
