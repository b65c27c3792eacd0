#include "render/labels/nine_patch_drawable.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <set>

#include "kit/gfx/image.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kLeftCap = 0xFF0000FFu;   // blue
constexpr uint32_t kMiddle = 0xFF00FF00u;    // green
constexpr uint32_t kRightCap = 0xFFFF0000u;  // red

struct Frame {
    std::set<int> left, top, right, bottom;  // marker indices along each frame line
};

// A w x h picture: frame markers as given, the inside coloured by column band so stretching
// shows in the pixels (left cap columns blue, right cap columns red, the rest green).
std::shared_ptr<kit::Image> picture(int w, int h, const Frame& f, int innerCapLeft = 0,
                                    int innerCapRight = 0, uint32_t marker = kBlack) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto at = [&](int x, int y) -> uint32_t& {
        return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(x, y) = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            int ix = x - 1;
            at(x, y) = ix < innerCapLeft ? kLeftCap : ix >= w - 2 - innerCapRight ? kRightCap : kMiddle;
        }
    for (int i : f.left) at(0, i) = marker;
    for (int i : f.top) at(i, 0) = marker;
    for (int i : f.right) at(w - 1, i) = marker;
    for (int i : f.bottom) at(i, h - 1) = marker;
    cairo_surface_mark_dirty(s);
    return kit::Image::fromSurface(s, 1);
}

std::set<int> span(int a, int b) {
    std::set<int> r;
    for (int i = a; i <= b; ++i) r.insert(i);
    return r;
}

// 22 x 22, stretch marks 5..16 on left and top, content marks 3..18 on right and bottom.
Frame exampleFrame() { return {span(5, 16), span(5, 16), span(3, 18), span(3, 18)}; }

}  // namespace

TEST(NinePatchDrawable, ReadsFrameAndSizesExample) {
    auto src = picture(22, 22, exampleFrame(), 4, 5);
    qxNinePatchDrawable d(*src);
    EXPECT_EQ(d.innerWidth(), 20);
    EXPECT_EQ(d.innerHeight(), 20);
    EXPECT_EQ(d.stretchXStart(), 4);
    EXPECT_EQ(d.stretchXEnd(), 15);
    EXPECT_EQ(d.stretchYStart(), 4);
    EXPECT_EQ(d.stretchYEnd(), 15);
    EXPECT_EQ(d.contentLeft(), 2);
    EXPECT_EQ(d.contentRight(), 17);
    EXPECT_EQ(d.contentTop(), 2);
    EXPECT_EQ(d.contentBottom(), 17);
    EXPECT_EQ(d.overlapX(), 11);
    EXPECT_EQ(d.overlapY(), 11);
    ASSERT_TRUE(d.image());
    EXPECT_EQ(d.image()->capInsets(), (kit::EdgeInsets{4, 4, 5, 5}));

    kit::Size env = d.calcPaddingSize({60, 15});
    EXPECT_NEAR(env.width, 65, 1e-3);
    EXPECT_NEAR(env.height, 20, 1e-3);
    EXPECT_EQ(d.getPaddingStartPoint().x, 2);
    EXPECT_EQ(d.getPaddingStartPoint().y, 2);
    EXPECT_EQ(d.getEnvelope(), env);

    qxNinePatchDrawable::Padding p;
    ASSERT_TRUE(d.getPadding(&p));
    EXPECT_EQ(p.top, 2);
    EXPECT_EQ(p.left, 2);
    EXPECT_EQ(p.bottom, 17);
    EXPECT_EQ(p.right, 17);
}

TEST(NinePatchDrawable, DrawnImageKeepsCapsAndStretchesMiddle) {
    auto src = picture(22, 22, exampleFrame(), 4, 5);
    qxNinePatchDrawable d(*src);
    auto img = d.getImage({60, 15});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 65);
    EXPECT_EQ(img->pixelHeight(), 20);
    // Caps stay 4 and 5 pixels wide; the middle band fills the rest. No frame pixel survives.
    for (int y : {0, 10, 19}) {
        EXPECT_EQ(img->pixel(0, y), kLeftCap) << y;
        EXPECT_EQ(img->pixel(2, y), kLeftCap) << y;
        EXPECT_EQ(img->pixel(6, y), kMiddle) << y;
        EXPECT_EQ(img->pixel(32, y), kMiddle) << y;
        EXPECT_EQ(img->pixel(57, y), kMiddle) << y;
        EXPECT_EQ(img->pixel(61, y), kRightCap) << y;
        EXPECT_EQ(img->pixel(64, y), kRightCap) << y;
    }
}

TEST(NinePatchDrawable, FrameScanEdgeCases) {
    // Single marker: stretch spans grow to two pixels, content spans stay one.
    {
        qxNinePatchDrawable d(*picture(12, 12, {{5}, {6}, {4}, {7}}));
        EXPECT_EQ(d.stretchYStart(), 4);
        EXPECT_EQ(d.stretchYEnd(), 5);
        EXPECT_EQ(d.stretchXStart(), 5);
        EXPECT_EQ(d.stretchXEnd(), 6);
        EXPECT_EQ(d.contentTop(), 3);
        EXPECT_EQ(d.contentBottom(), 3);
        EXPECT_EQ(d.contentLeft(), 6);
        EXPECT_EQ(d.contentRight(), 6);
    }
    // Two runs on a line: only the first counts.
    {
        Frame f{{2, 3, 4, 7, 8, 9}, span(2, 9), span(1, 10), {1, 2, 6, 7, 8}};
        qxNinePatchDrawable d(*picture(12, 12, f));
        EXPECT_EQ(d.stretchYStart(), 1);
        EXPECT_EQ(d.stretchYEnd(), 3);
        EXPECT_EQ(d.contentLeft(), 0);
        EXPECT_EQ(d.contentRight(), 1);
    }
    // Markers that are not fully opaque are ignored: every span stays at 0 before the shift.
    {
        qxNinePatchDrawable d(*picture(22, 22, exampleFrame(), 0, 0, 0x80000000u));
        EXPECT_EQ(d.stretchXStart(), -1);
        EXPECT_EQ(d.stretchXEnd(), 0);  // 0 == 0 grows to 1, then the frame shift
        EXPECT_EQ(d.contentLeft(), -1);
        EXPECT_EQ(d.contentRight(), -1);
    }
}

TEST(NinePatchDrawable, ContentSizeAgainstContentSpan) {
    auto src = picture(22, 22, exampleFrame(), 4, 5);
    qxNinePatchDrawable d(*src);
    // Content exactly the content span (right - left = 15): factors 1, envelope = inner size.
    kit::Size exact = d.calcPaddingSize({15, 15});
    EXPECT_NEAR(exact.width, 20, 1e-4);
    EXPECT_NEAR(exact.height, 20, 1e-4);
    // Smaller content shrinks the stretchable middle.
    kit::Size small = d.calcPaddingSize({10, 8});
    EXPECT_LT(small.width, 20);
    EXPECT_LT(small.height, small.width);
    auto img = d.getImage({10, 8});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(1, 1), kLeftCap);
    EXPECT_EQ(img->pixel(img->pixelWidth() - 1, 1), kRightCap);
}

TEST(NinePatchDrawable, UnusablePicturesGiveNoImageAndNoCrash) {
    // Too small for an inner picture.
    qxNinePatchDrawable tiny(*picture(2, 2, {}));
    qxNinePatchDrawable::Padding p;
    EXPECT_FALSE(tiny.getPadding(&p));
    EXPECT_EQ(tiny.getImage({10, 10}), nullptr);
    // Stretch and content spans apart: the axis keeps its natural size, nothing is infinite.
    qxNinePatchDrawable apart(*picture(22, 22, {span(2, 4), span(2, 4), span(12, 18), span(12, 18)}));
    EXPECT_LE(apart.overlapX(), 0);
    kit::Size env = apart.calcPaddingSize({40, 40});
    EXPECT_EQ(env.width, 20);
    EXPECT_EQ(env.height, 20);
}

TEST(NinePatchDrawable, CreationAcceptsOnlyPicturesWhoseSpansOverlapOnBothAxes) {
    struct Case {
        const char* what;
        Frame frame;
        uint32_t marker;
        bool accepted;
        kit::Size envelope;  // for content 60 x 15
    };
    for (const Case& c : {Case{"worked example", exampleFrame(), kBlack, true, {65, 20}},
                          Case{"markers on one axis", {{}, span(5, 16), {}, span(3, 18)}, kBlack, false, {}},
                          Case{"no markers", {}, kBlack, false, {}},
                          Case{"alpha 254", exampleFrame(), 0xFE000000u, false, {}},
                          Case{"spans apart", {span(2, 4), span(2, 4), span(12, 18), span(12, 18)}, kBlack,
                               false, {}}}) {
        SCOPED_TRACE(c.what);
        auto drawable = qxNinePatchDrawable::ninePatchDrawable(*picture(22, 22, c.frame, 4, 5, c.marker));
        ASSERT_EQ(drawable != nullptr, c.accepted);
        if (!drawable) continue;
        auto image = drawable->getImage({60, 15});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), int(c.envelope.width));
        EXPECT_EQ(image->pixelHeight(), int(c.envelope.height));
        EXPECT_EQ(drawable->getPaddingStartPoint(), (kit::Point{2, 2}));
    }
}
