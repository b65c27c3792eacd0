#include <gtest/gtest.h>

#include "kit/gfx/graphics_context.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/base/view_renderer.h"
#include "tests/support/ui_driver.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// A custom-drawn view: a blue square in its top-left quarter.
class Painted : public View {
public:
    using View::View;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& ctx, const Rect& r) override {
        ctx.setFillColor(Color::rgb(0x0000FF));
        ctx.fillRect(Rect(r.origin, Size{r.size.width / 2, r.size.height / 2}));
    }
};

// An extra layer: a yellow bar across the left of its bounds.
class Bar : public LayerPainter {
public:
    void draw(GraphicsContext& ctx, const Rect& r) override {
        ctx.setFillColor(Color::rgb(0xFFFF00));
        ctx.fillRect(Rect(r.origin, Size{2, r.size.height}));
    }
};

TEST(ViewRenderer, DrawsTheTreeInOrderWithClipAlphaTransformAndBorder) {
    UiDriver ui;
    auto root = make<View>(Rect(0, 0, 100, 100));
    root->backgroundColor = Color::whiteColor();
    auto clipper = make<View>(Rect(0, 0, 50, 50));
    clipper->clipsToBounds = true;
    auto overflow = make<View>(Rect(40, 40, 40, 40));  // only its corner inside the clipper shows
    overflow->backgroundColor = Color::red();
    clipper->addSubview(overflow);
    auto faded = make<View>(Rect(60, 0, 40, 40));
    faded->backgroundColor = Color::black();
    faded->setAlpha(0.5f);
    auto hidden = make<View>(Rect(60, 0, 40, 40));
    hidden->backgroundColor = Color::red();
    hidden->hidden = true;
    auto painted = make<Painted>(Rect(0, 60, 40, 40));
    auto turned = make<View>(Rect(60, 60, 20, 40));  // turned a quarter: 40 wide, 20 high
    turned->backgroundColor = Color::rgb(0x00FF00);
    turned->setTransform(AffineTransform::rotation(3.14159265f / 2));
    auto bordered = make<View>(Rect(20, 20, 20, 20));
    bordered->layer.borderWidth = 2;
    bordered->layer.borderColor = Color::rgb(0xFF00FF);
    // An extra layer of a view lies above the view's opaque subview.
    auto layered = make<View>(Rect(0, 40, 20, 20));
    auto cover = make<View>(Rect(0, 0, 20, 20));
    cover->backgroundColor = Color::whiteColor();
    layered->addSubview(cover);
    layered->layer.sublayers.push_back(std::make_shared<SubLayer>(SubLayer{Rect(0, 0, 20, 20), std::make_shared<Bar>()}));
    for (auto v : std::vector<std::shared_ptr<View>>{clipper, faded, hidden, painted, turned, bordered, layered})
        root->addSubview(v);

    auto image = ViewRenderer::render(*root, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 200);
    struct Probe {
        const char* what;
        Point at;
        Color expected;
    } probes[] = {
        {"clipped overflow inside", {45, 45}, Color::red()},
        {"clipped overflow outside", {55, 55}, Color::whiteColor()},
        {"half-transparent black", {80, 20}, Color::white(0.5f)},
        {"custom drawing", {10, 70}, Color::rgb(0x0000FF)},
        {"custom drawing, undrawn part", {30, 90}, Color::whiteColor()},
        {"rotated box, wide now", {52, 80}, Color::rgb(0x00FF00)},
        {"rotated box, short now", {70, 65}, Color::whiteColor()},
        {"border over the subview", {21, 30}, Color::rgb(0xFF00FF)},
        {"inside the border", {30, 30}, Color::whiteColor()},
        {"extra layer over the subview", {1, 50}, Color::rgb(0xFFFF00)},
        {"subview beside the extra layer", {10, 50}, Color::whiteColor()},
    };
    for (auto& p : probes) {
        Color c = image->colorAt(int(p.at.x * 2), int(p.at.y * 2));
        EXPECT_NEAR(c.r, p.expected.r, 0.02) << p.what;
        EXPECT_NEAR(c.g, p.expected.g, 0.02) << p.what;
        EXPECT_NEAR(c.b, p.expected.b, 0.02) << p.what;
    }
}

// Draws red well past its bounds on every side.
class Overdrawn : public View {
public:
    using View::View;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& ctx, const Rect& r) override {
        ctx.setFillColor(Color::red());
        ctx.fillRect(r.insetBy(-15, -15));
    }
};

TEST(ViewRenderer, AClippingViewClipsItsOwnDrawingAsItsSubviews) {
    UiDriver ui;
    auto root = make<View>(Rect(0, 0, 60, 60));
    root->backgroundColor = Color::whiteColor();
    auto clipped = make<Overdrawn>(Rect(20, 20, 20, 20));
    clipped->clipsToBounds = true;
    root->addSubview(clipped);
    auto free = make<Overdrawn>(Rect(50, 50, 5, 5));  // without clipping it may overflow
    root->addSubview(free);
    auto image = ViewRenderer::render(*root, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colorAt(30, 30), Color::red());
    for (Point p : {Point{10, 30}, Point{30, 10}, Point{30, 45}, Point{45, 30}})
        EXPECT_EQ(image->colorAt(int(p.x), int(p.y)), Color::whiteColor()) << p.x << "," << p.y;
    EXPECT_EQ(image->colorAt(45, 55), Color::red());
}

TEST(ViewRenderer, StretchesImagesByTheirCaps) {
    UiDriver ui;
    // 10x10 picture: a 2-point red frame around white; as nine-slice the frame stays 2 points.
    ImageContext ctx(Size{10, 10}, 1);
    ctx.context().setFillColor(Color::red());
    ctx.context().fillRect(Rect(0, 0, 10, 10));
    ctx.context().setFillColor(Color::whiteColor());
    ctx.context().fillRect(Rect(2, 2, 6, 6));
    auto iv = make<ImageView>(ctx.image()->resizable(EdgeInsets{2, 2, 2, 2}));
    iv->setFrame(Rect(0, 0, 100, 40));
    auto image = ViewRenderer::render(*iv, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->colorAt(1, 20).r, 1, 0.02);
    EXPECT_NEAR(image->colorAt(5, 20).g, 1, 0.02);  // scaled whole, this would be red
    EXPECT_NEAR(image->colorAt(98, 20).g, 0, 0.02);
}

// A picture given back is drawn into again by the next render of its size; what it shows then
// must be exactly what a fresh render shows, with or without a background covering it all.
TEST(ViewRenderer, RenderingAgainAfterAChangeEqualsAFreshRender) {
    UiDriver ui;
    for (bool covered : {true, false}) {
        for (bool opaque : {true, false}) {
            auto root = make<View>(Rect(0, 0, 60, 40));
            if (covered) root->backgroundColor = Color::rgb(0xEBEBEB);
            auto box = make<View>(Rect(5, 5, 20, 10));
            box->backgroundColor = Color::red();
            auto label = make<Label>(Rect(5, 20, 50, 16));
            label->text = "first";
            root->addSubview(box);
            root->addSubview(label);
            ViewRenderer::render(*root, 2, opaque);  // given back at once
            box->backgroundColor = Color::rgb(0x0000FF);
            box->setFrame(Rect(30, 5, 20, 10));
            label->text = "second";
            label->setNeedsDisplay();
            auto again = ViewRenderer::render(*root, 2, opaque);
            auto fresh = ViewRenderer::render(*root, 2, opaque);
            ASSERT_NE(again, nullptr);
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(again->surface(), fresh->surface());
            EXPECT_EQ(again->pixels(), fresh->pixels()) << covered << opaque;
        }
    }
}

}  // namespace
