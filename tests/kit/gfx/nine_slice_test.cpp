#include "kit/gfx/nine_slice.h"

#include <gtest/gtest.h>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"

namespace {

// A picture whose regions between the given column and row bounds each get their own colour, so
// a probe of the drawn result says which source region landed there.
std::shared_ptr<kit::Image> regions(int w, int h, std::vector<int> xs, std::vector<int> ys) {
    kit::ImageContext ic({float(w), float(h)});
    xs.insert(xs.begin(), 0);
    xs.push_back(w);
    ys.insert(ys.begin(), 0);
    ys.push_back(h);
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        for (size_t c = 0; c + 1 < xs.size(); ++c) {
            ic.context().setFillColor({0.25f * float(c), 0.25f * float(r), 1, 1});
            ic.context().fillRect(kit::Rect(float(xs[c]), float(ys[r]), float(xs[c + 1] - xs[c]),
                                            float(ys[r + 1] - ys[r])));
        }
    }
    return ic.image();
}

uint32_t regionPixel(int col, int row) {
    auto level = [](int k) { return uint32_t(std::lround(0.25 * k * 255)); };
    return 0xFF0000FFu | level(col) << 16 | level(row) << 8;
}

std::shared_ptr<kit::Image> draw(const kit::Image& image, kit::Size size) {
    kit::ImageContext ic(size);
    ic.context().drawImage(image, kit::Rect({0, 0}, size));
    return ic.image();
}

TEST(NineSliceTest, WorkedExampleKeepsCornersAndStretchesTheMiddle) {
    // Inner picture 20 x 20, caps top 4, left 4, bottom 5, right 5, drawn 65 x 20.
    auto source = regions(20, 20, {4, 15}, {4, 15})->resizable({4, 4, 5, 5});
    auto out = draw(*source, {65, 20});
    ASSERT_EQ(out->pixelWidth(), 65);
    struct Probe {
        int x, y, col, row;
    } probes[] = {
        {0, 0, 0, 0},   {3, 3, 0, 0},   {4, 3, 1, 0},   {59, 3, 1, 0},  {60, 3, 2, 0},
        {64, 0, 2, 0},  {0, 4, 0, 1},   {3, 14, 0, 1},  {30, 10, 1, 1}, {59, 14, 1, 1},
        {60, 10, 2, 1}, {64, 14, 2, 1}, {3, 15, 0, 2},  {30, 19, 1, 2}, {64, 19, 2, 2},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(out->pixel(p.x, p.y), regionPixel(p.col, p.row)) << p.x << "," << p.y;
    }
}

TEST(NineSliceTest, StretchableCapsStretchOnePointAndZeroCapsTheWholeAxis) {
    // Columns 0-3 left part, column 4 the stretched one, 5-9 the right part.
    auto source = regions(10, 6, {4, 5}, {});
    auto stretched = source->stretchable(4, 0);
    EXPECT_EQ(stretched->capInsets(), (kit::EdgeInsets{0, 4, 0, 5}));
    EXPECT_EQ(stretched->leftCapWidth(), 4);
    auto out = draw(*stretched, {30, 12});
    const std::pair<int, int> probes[] = {{3, 0}, {4, 1}, {24, 1}, {25, 2}, {29, 2}};
    for (auto [x, col] : probes) {
        EXPECT_EQ(out->pixel(x, 11), regionPixel(col, 0)) << x;
    }
    // Both caps 0: the whole picture is scaled, so the middle column covers 3 pixels at 3x.
    auto scaled = draw(*source->stretchable(0, 0), {30, 6});
    EXPECT_EQ(scaled->pixel(1, 0), regionPixel(0, 0));
    EXPECT_EQ(scaled->pixel(13, 0), regionPixel(1, 0));
    EXPECT_EQ(scaled->pixel(28, 0), regionPixel(2, 0));
}

TEST(NineSliceTest, CapsShrinkInProportionWhenTheRectIsSmaller) {
    auto pieces = kit::nineSlicePieces({20, 20}, {4, 6, 4, 10}, 2, kit::Rect(0, 0, 4, 10));
    // Caps of 3 + 5 points in a 4-point width: halved; no middle column is left.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0].dest, kit::Rect(0, 0, 1.5f, 2));
    EXPECT_EQ(pieces[1].dest, kit::Rect(1.5f, 0, 2.5f, 2));
    EXPECT_EQ(pieces[1].source, kit::Rect(10, 0, 10, 4));
}

TEST(NineSliceTest, SlicesMeetWithoutASeamAtAnyOffset) {
    // One flat colour stretched from its caps, placed at fractions of a device pixel: where two
    // slices meet inside a pixel, each covering half of it, the pixel must still come out whole.
    kit::ImageContext art({20, 20}, 2);
    art.context().setFillColor(kit::Color::rgb(0x2E9E4F));
    art.context().fillRect(kit::Rect(0, 0, 20, 20));
    auto button = art.image()->stretchable(10, 10);
    for (float offset : {0.0f, 0.25f, 0.3f, 0.75f}) {
        SCOPED_TRACE(offset);
        kit::ImageContext ic({40, 40}, 2);
        ic.context().drawImage(*button, kit::Rect(2 + offset, 1 + offset, 31, 27));
        auto out = ic.image();
        // Every pixel wholly inside the drawn rectangle.
        for (int y = 4; y < 56; ++y) {
            for (int x = 6; x < 66; ++x)
                ASSERT_EQ(out->pixel(x, y), 0xFF2E9E4Fu) << x << "," << y;
        }
    }
}

}  // namespace
