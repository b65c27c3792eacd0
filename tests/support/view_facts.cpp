#include "tests/support/view_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/gfx/text_layout.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/control.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/labels/rt_label.h"

namespace testing_support {

using namespace kit;

namespace {

std::string factNum(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(std::round(v * 100) / 100));
    return buf;
}

std::string factRect(const Rect& r) {
    return "(" + factNum(r.origin.x) + "," + factNum(r.origin.y) + "," + factNum(r.size.width) + "," + factNum(r.size.height) + ")";
}

std::string factSize(Size s) { return factNum(s.width) + "x" + factNum(s.height); }

int factAlpha(const Image& image, int x, int y) { return int(image.pixel(x, y) >> 24); }

// Colour distance of two premultiplied pixels, summed over the channels.
int pixelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8, 0}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

// Where a text is drawn in a label, as the renderer lays it out, and whether any was left out.
struct TextFacts {
    Rect ink;        // label coordinates
    Size need;       // the label size that shows the text whole
    bool cut = false;
};

TextFacts textFacts(const Label& label) {
    TextMeasurer& measurer = Application::shared().textMeasurer();
    const Rect b = label.bounds();
    TextLayoutOptions options;
    options.maxWidth = b.size.width;
    options.maxHeight = b.size.height;
    options.lines = label.numberOfLines;
    options.lineBreak = label.lineBreakMode;
    auto* styled = dynamic_cast<const AttributedLabel*>(&label);
    // A rich-text label draws its styled text wrapped at words, whole lines within its height.
    auto* rich = dynamic_cast<const RTLabel*>(&label);
    TextLayout shown = styled ? styled->layout(measurer, b.size.width, b.size.height)
                       : rich ? rich->layout(measurer)
                              : TextLayout::make(label.text, label.font, label.textColor, measurer, options);
    if (rich) {
        while (!shown.lines.empty() && shown.lines.back().y + shown.lines.back().height > b.size.height + 0.5f) {
            shown.lines.pop_back();
            shown.truncated = true;
        }
    }
    TextFacts facts;
    float left = b.size.width, right = 0;
    for (const auto& line : shown.lines) {
        const float x = TextLayout::lineX(line, b.size.width, label.textAlignment);
        left = std::min(left, x);
        right = std::max(right, x + line.width);
    }
    if (right < left) left = right = 0;
    const float top = (b.size.height - shown.size.height) / 2;
    facts.ink = Rect(b.origin.x + left, b.origin.y + top, right - left, shown.size.height);
    // Ellipsised, lines left out, or drawn past the label's sides (a line a little taller than
    // its label is drawn whole: labels do not clip).
    facts.cut = shown.truncated || left < -0.5f || right > b.size.width + 0.5f;
    // Whole: one line at its natural width, or wrapped lines at the label's width.
    TextLayoutOptions whole;
    whole.lines = label.numberOfLines == 1 ? 1 : 0;
    whole.maxWidth = label.numberOfLines == 1 ? 0 : b.size.width;
    whole.lineBreak = label.numberOfLines == 1 ? LineBreakMode::Clip : LineBreakMode::WordWrap;
    if (rich) {
        whole.lines = 0;
        whole.maxWidth = b.size.width;
        whole.lineBreak = LineBreakMode::WordWrap;
    }
    TextLayout all = styled ? styled->layout(measurer, label.numberOfLines == 1 ? 0 : b.size.width)
                     : rich ? TextLayout::make(rich->resultAttributedString, label.font, label.textColor, measurer, whole)
                            : TextLayout::make(label.text, label.font, label.textColor, measurer, whole);
    facts.need = {std::max(b.size.width, all.size.width), std::max(b.size.height, all.size.height)};
    if (label.numberOfLines == 1 && !rich) facts.need.width = all.size.width;
    return facts;
}

void addText(std::string& out, const View& owner, const Label& label, Size extra) {
    // A text drawn in a clear colour (a button carrying a value it does not show) is no text.
    const Color colour = label.highlighted ? label.highlightedTextColor : label.textColor;
    if (label.text.empty() || label.hidden || label.alpha <= 0.01f || colour.a <= 0.05f) return;
    TextFacts t = textFacts(label);
    out += " text=" + factRect(label.convertRectTo(t.ink, nullptr));
    out += " need=" + factSize({t.need.width + extra.width, std::max(t.need.height, owner.bounds().size.height)});
    if (t.cut) out += " cut";
}

// An image as the view draws it: its size, how it is stretched and how far its corners reach.
void addImage(std::string& out, const char* prefix, const ImageView& view) {
    if (view.hidden || view.alpha <= 0.01f) return;
    auto image = view.displayedImage();
    if (!image) return;
    const std::string p = std::string(" ") + prefix + ".";
    const Size own = image->size();
    out += p + "size=" + factSize(own);
    if (view.contentMode == ContentMode::ScaleToFill) out += p + "drawn=" + factSize(view.bounds().size);
    if (image->resizing() == ImageResizing::NineSlice) {
        const EdgeInsets& c = image->capInsets();
        out += p + "caps=" + factNum(c.left) + "," + factNum(c.top) + "," + factNum(c.right) + "," + factNum(c.bottom);
    }
    if (auto corners = imageCorners(*image)) {
        out += p + "corners=" + factNum(corners->left) + "," + factNum(corners->top) + "," + factNum(corners->right) + "," +
               factNum(corners->bottom);
        if (corners->plain) out += p + "plain";
    }
}

// Takes touches itself: a control or a view with gesture recognisers, on a path of views that
// all take part in hit testing.
bool takesTouches(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!v->userInteractionEnabled || v->hidden || v->alpha <= 0.01f) return false;
    if (dynamic_cast<const Control*>(&view)) return true;
    return std::any_of(view.gestureRecognizers().begin(), view.gestureRecognizers().end(),
                       [](const auto& g) { return g && g->enabled; });
}

bool interactive(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (!v->userInteractionEnabled) return false;
    return true;
}

}  // namespace

std::optional<ImageCorners> imageCorners(const Image& image) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    if (w < 4 || h < 4) return std::nullopt;
    const int midX = w / 2, midY = h / 2;
    // A plate: solid from near each end of its middle row and column.
    auto firstSolid = [&](int from, int to, int step, auto at) {
        for (int i = from; i != to; i += step)
            if (at(i) >= 128) return i;
        return -1;
    };
    const int rowLeft = firstSolid(0, w, 1, [&](int x) { return factAlpha(image, x, midY); });
    const int rowRight = firstSolid(w - 1, -1, -1, [&](int x) { return factAlpha(image, x, midY); });
    const int colTop = firstSolid(0, h, 1, [&](int y) { return factAlpha(image, midX, y); });
    const int colBottom = firstSolid(h - 1, -1, -1, [&](int y) { return factAlpha(image, midX, y); });
    if (rowLeft < 0 || colTop < 0 || rowLeft > w / 4 || rowRight < w - 1 - w / 4 || colTop > h / 4 ||
        colBottom < h - 1 - h / 4)
        return std::nullopt;
    // Along each edge, how much further in the edge begins near a corner than at the middle: the
    // first pixel at least half as solid as the middle column's (or row's) pixel of that line.
    int left = 0, right = 0, top = 0, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const int solid = factAlpha(image, midX, y);
        if (solid < 64) continue;
        int x = 0;
        while (x < midX && factAlpha(image, x, y) * 2 < solid) ++x;
        left = std::max(left, x - rowLeft);
        x = w - 1;
        while (x > midX && factAlpha(image, x, y) * 2 < solid) --x;
        right = std::max(right, rowRight - x);
    }
    for (int x = 0; x < w; ++x) {
        const int solid = factAlpha(image, x, midY);
        if (solid < 64) continue;
        int y = 0;
        while (y < midY && factAlpha(image, x, y) * 2 < solid) ++y;
        top = std::max(top, y - colTop);
        y = h - 1;
        while (y > midY && factAlpha(image, x, y) * 2 < solid) --y;
        bottom = std::max(bottom, colBottom - y);
    }
    // A curve reaches one partly covered pixel past where it is half covered.
    auto points = [&](int pixels) { return pixels > 0 ? (pixels + 1) / image.scale() : 0.0f; };
    ImageCorners corners{points(left), points(top), points(right), points(bottom)};
    // The plate's inside, clear of its corners and rim: each row one colour.
    const int insetX = std::max({left, right, w * 15 / 100}) + 2, insetY = std::max({top, bottom, h * 15 / 100}) + 2;
    int odd = 0, all = 0;
    for (int y = colTop + insetY; y <= colBottom - insetY; ++y) {
        const uint32_t first = image.pixel(rowLeft + insetX, y);
        for (int x = rowLeft + insetX; x <= rowRight - insetX; ++x, ++all) odd += pixelDistance(image.pixel(x, y), first) > 40;
    }
    corners.plain = all > 0 && odd * 100 < all;
    return corners;
}

std::string viewFacts(const View& view) {
    std::string out;
    if (view.viewController()) out += " screen=" + view.viewController()->className();
    if (view.clipsToBounds) out += " clip";
    if (auto* scroll = dynamic_cast<const ScrollView*>(&view)) {
        const Rect frame = view.convertRectTo(view.bounds(), nullptr);
        const Size content = scroll->contentSize();
        out += " scroll=" + factRect(Rect(frame.origin.x - scroll->contentOffset().x,
                                          frame.origin.y - scroll->contentOffset().y,
                                          std::max(content.width, frame.size.width),
                                          std::max(content.height, frame.size.height)));
    }
    if (takesTouches(view)) out += " touch";
    // What lies over the whole screen and keeps touches from what is under it: a mask, an alert's
    // dimming, a sheet's backdrop.
    const Rect frame = view.convertRectTo(view.bounds(), nullptr);
    const Rect screen = Application::shared().screenBounds();
    if (interactive(view) && frame.contains(Rect(0, 20, screen.size.width, screen.size.height - 20)) &&
        (takesTouches(view) || view.backgroundColor.a > 0.05f || view.className().find("Mask") != std::string::npos))
        out += " cover";
    if (view.backgroundColor.a > 0.05f || view.layer.borderWidth > 0 || view.drawsContent()) out += " paints";
    if (auto* button = dynamic_cast<const Button*>(&view)) {
        out += " button";
        if (const Label* title = button->titleLabel(); title && !title->text.empty()) {
            // The button grows by what its title lacks.
            addText(out, view, *title, {view.bounds().size.width - title->bounds().size.width, 0});
        }
        if (auto* background = button->backgroundView()) addImage(out, "bg", *background);
        if (auto* image = button->imageView()) addImage(out, "img", *image);
    } else if (auto* label = dynamic_cast<const Label*>(&view)) {
        addText(out, view, *label, {});
    } else if (auto* image = dynamic_cast<const ImageView*>(&view)) {
        addImage(out, "img", *image);
    }
    return out;
}

}  // namespace testing_support
