/*
 * Checks the rectangle, transform and colour helpers against small hand-worked values: half-open
 * containment, overlap and union, negative sizes, transform order and inversion, and colour
 * channels read from a hex number.
 */
#include "kit/base/geometry.h"

#include <gtest/gtest.h>

#include <numbers>

using kit::AffineTransform;
using kit::Point;
using kit::Rect;

TEST(Geometry, RectContainsIsHalfOpen) {
    // Rect(10, 20, 30, 40) spans x from 10 to 40 and y from 20 to 60, so points on the right and
    // bottom edges fall outside.
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{40, 30}));
    EXPECT_FALSE(r.contains(Point{20, 60}));
    EXPECT_TRUE(r.contains(Point{39.9f, 59.9f}));
}

TEST(Geometry, IntersectionAndUnion) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), c(10, 0, 5, 5);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_FALSE(a.intersects(c));  // touching edges do not overlap
    EXPECT_EQ(a.intersection(c), Rect());
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    // An empty rectangle adds nothing to a union, rather than stretching it to the origin.
    EXPECT_EQ(Rect().unionWith(b), b);
}

TEST(Geometry, NegativeSizesAreStandardized) {
    Rect r(10, 10, -4, -6);
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxY(), 10);
    EXPECT_EQ(r.standardized(), Rect(6, 4, 4, 6));
}

TEST(Geometry, TransformConcatOrderAndInverse) {
    // Scale first, then translate.
    auto t = AffineTransform::scale(2, 3).concat(AffineTransform::translation(5, 7));
    // (1, 1) is scaled to (2, 3) and then moved by (5, 7) to (7, 10).
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{7, 10}));
    auto back = t.inverted().apply(Point{7, 10});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    auto r = AffineTransform::rotation(std::numbers::pi_v<float> / 2).apply(Point{1, 0});
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

TEST(Geometry, ColorFromHex) {
    auto c = kit::Color::rgb(0xff8000);
    EXPECT_FLOAT_EQ(c.r, 1);
    // The middle byte 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(c.g, 0.502, 1e-3);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
}
