/*
 * Tests qxGrid, which lists each on-screen rectangle in the cells it touches and answers overlap
 * and point queries. The cell counts match cells of 2⁷ = 128 pixels, rounded up: 320 gives 3, and
 * 1136 / 128 = 8.9 gives 9. Rectangle edges are inclusive pixel coordinates, and anything outside
 * the screen is clipped or left out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/labels/qx_grid.h"

namespace {

std::shared_ptr<qxRectInteger> rect(int l, int r, int t, int b) {
    return std::make_shared<qxRectInteger>(l, r, t, b);
}

TEST(CollisionGridTest, CellCountsFollowTheScreen) {
    struct Case {
        int width, height, w, h;
    };
    for (const Case& c : {Case{320, 480, 3, 4}, Case{640, 1136, 5, 9}, Case{0, 0, 0, 0}}) {
        const qxGrid g(c.width, c.height, 7);
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.h, c.h);
        EXPECT_EQ(g.length, c.w * c.h);
    }
}

TEST(CollisionGridTest, RectanglesAreListedInTheCellsTheyTouch) {
    qxGrid g(320, 480, 7);
    auto offTopLeft = rect(-20, 10, -5, 3);
    // Only the on-screen part counts, so this rectangle lands in cell (0, 0). The next one starts
    // at 400, beyond the 320 width, and is listed nowhere.
    g.addRect(offTopLeft);
    EXPECT_EQ(g.cell(0, 0).size(), 1u);
    auto offRight = rect(400, 420, 10, 20);
    g.addRect(offRight);
    size_t listed = 0;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) listed += g.cell(x, y).size();
    EXPECT_EQ(listed, 1u);

    // 100..300 / 128 spans cells 0 to 2, and 120..130 spans rows 0 to 1.
    auto wide = rect(100, 300, 120, 130);  // cells x 0..2, y 0..1
    g.addRect(wide);
    EXPECT_EQ(g.cell(2, 1).size(), 1u);
    EXPECT_EQ(g.cell(1, 0).front(), wide);
    EXPECT_TRUE(g.isRectOutBound(*offRight));
    EXPECT_FALSE(g.isRectInGrid(*offTopLeft));
    EXPECT_TRUE(g.isRectInGrid(*wide));

    g.clean();
    EXPECT_TRUE(g.cell(2, 1).empty());
}

TEST(CollisionGridTest, OverlapsAndPointLookups) {
    qxGrid g(320, 480, 7);
    auto a = rect(10, 50, 10, 30);
    g.addRect(a);
    // The edges are inclusive, so sharing only pixel (50, 30) is an overlap, while starting at 51
    // or 31 is not.
    EXPECT_EQ(g.gridIntersect(qxRectInteger(50, 60, 30, 40)), a);  // one shared corner pixel
    EXPECT_FALSE(g.isGridIntersect(qxRectInteger(51, 60, 10, 30)));
    EXPECT_FALSE(g.isGridIntersect(qxRectInteger(10, 50, 31, 40)));

    // A point on the right edge, 50, hits the rectangle and 50.5 does not. Points that are
    // negative, NaN or below the last row find nothing. x 319.5 is inside a 320-pixel grid and 320
    // is not.
    EXPECT_EQ(g.getRectWthPoint({50, 20}), a);  // on the right edge
    EXPECT_FALSE(g.getRectWthPoint({50.5f, 20}));
    EXPECT_FALSE(g.getRectWthPoint({10, 500}));  // below the last row
    EXPECT_FALSE(g.getRectWthPoint({-1, 20}));
    EXPECT_FALSE(g.getRectWthPoint({NAN, NAN}));
    EXPECT_TRUE(g.isPointInGridX(319.5f, 0));
    EXPECT_FALSE(g.isPointInGrid({320, 0}));
}

}  // namespace
