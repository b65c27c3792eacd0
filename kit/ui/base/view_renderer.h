// Draws a view tree with cairo: for screenshots, view capture and the application's own pictures.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/view.h"

namespace kit {

class ViewRenderer {
public:
    // The view's bounds as an image of the view's size at the scale; null for an empty view.
    static std::shared_ptr<Image> render(View& view, float scale, bool opaque = false);
    // Draws the view's bounds into an existing picture of its size at the picture's scale (a
    // window's frame drawn straight into the pixels that go to the screen); false when the sizes
    // differ. Opaque pictures start white, others clear.
    static bool renderInto(View& view, Image& picture);
    // Draws the view and its subtree where the context's user space is the view's superview space.
    static void drawView(View& view, GraphicsContext& context);
    // Draws what the view itself shows (background, border, content), in its bounds space.
    static void drawOwnContent(View& view, GraphicsContext& context);
    // Draws the view's extra layers, which lie above its subviews.
    static void drawSublayers(View& view, GraphicsContext& context);

    // What a picture of the view would show, summed up without drawing it (the tree is laid out
    // first, as drawing would): equal sums draw the same picture, as far as the views' drawn
    // state, their marks for redrawing and what they describe of themselves tell.
    struct Fingerprint {
        uint64_t sum = 0;
        // Something shown changes with time alone (an image animation): later pictures differ
        // with nothing else changed.
        bool animating = false;
        bool operator==(const Fingerprint& other) const = default;
    };
    static Fingerprint fingerprint(View& view);
};

}  // namespace kit
