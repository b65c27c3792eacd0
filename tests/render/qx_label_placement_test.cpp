#include "render/labels/qx_label_placement.h"

#include <gtest/gtest.h>

#include "engine/draw/qx_render.h"
#include "kit/gfx/text_measurer.h"
#include "kit/runloop/clock.h"
#include "render/base/geo_config.h"
#include "render/labels/qx_label.h"

namespace {

using namespace qxLabelPlacement;

std::shared_ptr<qxLabel> pointLabel(int32_t style = 2, int32_t icon = -1) {
    static _qx_point p{5, 5, 0};
    _qx_label l{};
    l.text = "A";
    l.icon = icon;
    l.style = style;
    l.points = &p;
    l.point_count = 1;
    l.font_size = 16;
    l.type = 8;
    return qxLabel::labelWithEnginelabel(l, {0, 0, 10});
}

// One frame of a label whose place is free or blocked, with its texture cached.
bool frame(qxLabel& l, bool free, double now) {
    if (!free) return fadeBlocked(l, now);
    fadeFree(l, now);
    int32_t budget = kTextureBudget;
    return textureStep(l, now, true, true, &budget, nullptr);
}

}  // namespace

TEST(LabelPlacement, FadesInAndOutOverFrames) {
    kit::VirtualClock clock;
    auto l = pointLabel();
    EXPECT_TRUE(frame(*l, true, clock.now()));
    EXPECT_EQ(l->state(), qxLabel::kFadingIn);
    EXPECT_FLOAT_EQ(l->opacity(), 0.1f);
    clock.advance(0.1);
    frame(*l, true, clock.now());
    EXPECT_NEAR(l->opacity(), 0.5, 1e-4);
    clock.advance(0.15);  // past the fade: exactly 1 and shown
    frame(*l, true, clock.now());
    EXPECT_EQ(l->state(), qxLabel::kShown);
    EXPECT_EQ(l->opacity(), 1.0f);

    // Blocked: fades out from 1 and ends hidden at 0, no longer drawn.
    EXPECT_TRUE(frame(*l, false, clock.now()));
    EXPECT_EQ(l->state(), qxLabel::kFadingOut);
    clock.advance(0.05);
    EXPECT_TRUE(frame(*l, false, clock.now()));
    EXPECT_NEAR(l->opacity(), 0.75, 1e-4);
    clock.advance(0.2);
    EXPECT_FALSE(frame(*l, false, clock.now()));
    EXPECT_EQ(l->state(), qxLabel::kHidden);
    EXPECT_EQ(l->opacity(), 0.0f);

    // A new label that is blocked never shows.
    auto n = pointLabel();
    EXPECT_FALSE(frame(*n, false, clock.now()));
    EXPECT_EQ(n->state(), qxLabel::kHidden);
}

TEST(LabelPlacement, ReversingAFadeContinuesFromTheCurrentOpacity) {
    kit::VirtualClock clock;
    auto l = pointLabel();
    frame(*l, true, clock.now());
    clock.advance(0.06);
    frame(*l, true, clock.now());  // 0.3
    clock.advance(0.02);
    frame(*l, false, clock.now());  // turns: 2 x 0.3 - 0.4
    const float turned = l->opacity();
    clock.advance(0.02);
    frame(*l, false, clock.now());
    EXPECT_LT(l->opacity(), turned);  // keeps falling, never jumps up
    EXPECT_NEAR(l->opacity(), turned - 0.1f, 1e-4);
    const float low = l->opacity();
    clock.advance(0.02);
    frame(*l, true, clock.now());  // free again: rises from where it was
    EXPECT_NEAR(l->opacity(), low + 0.1f, 1e-4);
    EXPECT_EQ(l->state(), qxLabel::kFadingIn);
}

TEST(LabelPlacement, TextureBudgetMakesLabelsWait) {
    kit::VirtualClock clock;
    int32_t budget = kTextureBudget;
    int made = 0;
    auto make = [&] { return uint32_t(++made); };
    std::vector<std::shared_ptr<qxLabel>> labels;
    int drawn = 0;
    for (int i = 0; i < 20; ++i) {
        labels.push_back(pointLabel());
        fadeFree(*labels.back(), clock.now());
        drawn += textureStep(*labels.back(), clock.now(), false, true, &budget, make);
    }
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(made, 8);
    EXPECT_EQ(labels[8]->state(), qxLabel::kWaiting);
    EXPECT_EQ(labels[8]->opacity(), 0.0f);

    // Next pass: a waiting label gets its texture and starts a fresh fade-in.
    budget = kTextureBudget;
    clock.advance(0.016);
    fadeFree(*labels[8], clock.now());
    EXPECT_TRUE(textureStep(*labels[8], clock.now(), false, true, &budget, make));
    EXPECT_EQ(labels[8]->state(), qxLabel::kFadingIn);
    EXPECT_FLOAT_EQ(labels[8]->opacity(), 0.1f);

    // New textures not allowed, or a failed render: wait.
    auto w = pointLabel();
    EXPECT_FALSE(textureStep(*w, clock.now(), false, false, &budget, make));
    EXPECT_FALSE(textureStep(*w, clock.now(), false, true, &budget, [] { return 0u; }));
    EXPECT_EQ(w->state(), qxLabel::kWaiting);
}

TEST(LabelPlacement, RectanglesAndScreenPoints) {
    struct Case {
        int32_t style;
        qxRectInteger want;
    };
    // At (100, 50), text 40 x 20, icon 10 x 12.
    for (const Case& c : {Case{1, {79, 105, 28, 56}}, Case{2, {79, 145, 24, 60}},
                          Case{3, {39, 105, 24, 60}}, Case{4, {91, 105, 40, 56}}}) {
        qxRectInteger r = pointLabelRect(c.style, 100, 50, 40, 20, 10, 12);
        EXPECT_EQ(r.left, c.want.left) << c.style;
        EXPECT_EQ(r.right, c.want.right) << c.style;
        EXPECT_EQ(r.top, c.want.top) << c.style;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.style;
    }
    const int32_t t = TILE_SIZE;
    // Unrotated, scale 1: the centre tile's origin lies half a tile up-left of the centre.
    GeoXYFloat p = screenPoint({200, 150}, {0, 0}, {5, 5, 10}, {5, 5, 10}, {10, 20}, 1, 0, 1);
    EXPECT_FLOAT_EQ(p.x, 200 - t / 2 + 10);
    EXPECT_FLOAT_EQ(p.y, 150 - t / 2 + 20);
    // The tile to the east and the one to the north (rows grow northwards).
    EXPECT_FLOAT_EQ(screenPoint({200, 150}, {0, 0}, {5, 5, 10}, {6, 5, 10}, {0, 0}, 1, 0, 1).x,
                    200 + t / 2);
    EXPECT_FLOAT_EQ(screenPoint({200, 150}, {0, 0}, {5, 5, 10}, {5, 6, 10}, {0, 0}, 1, 0, 1).y,
                    150 - t - t / 2);
    // A quarter turn maps right of centre to below it.
    GeoXYFloat q = screenPoint({200, 150}, {0, 0}, {5, 5, 10}, {5, 5, 10}, {t / 2 + 30, t / 2}, 2, 1, 0);
    EXPECT_NEAR(q.x, 200, 1e-3);
    EXPECT_NEAR(q.y, 210, 1e-3);
}

TEST(LabelPlacement, IconOnlyLabelIsListedOncePerPass) {
    auto icon = pointLabel(4, 3);
    EXPECT_TRUE(listOnce(*icon, 1));
    EXPECT_FALSE(listOnce(*icon, 1));  // the candidate copy of an already listed label
    EXPECT_TRUE(listOnce(*icon, 2));
    EXPECT_EQ(icon->state(), qxLabel::kNew);
}

namespace {

// "中山路" (three characters, 16 px each with the fixed measurer) along the points.
class LineLayout : public ::testing::Test {
protected:
    void SetUp() override { qxLabel::setTextMeasurer(&measurer); }
    void TearDown() override { qxLabel::setTextMeasurer(nullptr); }

    std::shared_ptr<qxLabel> street(std::vector<_qx_point> pts) {
        points = std::move(pts);
        _qx_label l{};
        l.text = "\xD6\xD0\xC9\xBD\xC2\xB7";
        l.points = points.data();
        l.point_count = int32_t(points.size());
        l.font_size = 16;
        l.type = 1;
        return qxLabel::labelWithEnginelabel(l, frame.centerXYZ);
    }
    // Tile pixel to screen: the tile origin sits at centre - half a tile.
    float sx(float x) const { return x + 200 - TILE_SIZE / 2; }

    kit::FixedTextMeasurer measurer;
    std::vector<_qx_point> points;
    Frame frame{{200, 150}, {0, 0}, {5, 5, 10}, 1, 0, 1};
    qxGrid grid{400, 300, 7};
};

}  // namespace

TEST_F(LineLayout, PlacesCharactersAlongAStreet) {
    auto l = street({{10, 100, 0}, {200, 100, 0}});
    ASSERT_TRUE(layoutLineLabel(*l, frame, grid));
    EXPECT_FLOAT_EQ(l->centerPointArray[0].x, 18);
    EXPECT_FLOAT_EQ(l->centerPointArray[2].x, 50);
    EXPECT_FLOAT_EQ(l->rotationArray[0], 1);  // eastwards
    EXPECT_EQ(l->rectArray[1]->owner, l.get());
    EXPECT_TRUE(grid.isGridIntersect({int32_t(sx(34)), int32_t(sx(34)), 122, 122}));
    // Laid again next frame from the kept start, the same places.
    grid.clean();
    l->setState(qxLabel::kShown);
    ASSERT_TRUE(layoutLineLabel(*l, frame, grid));
    EXPECT_FLOAT_EQ(l->centerPointArray[0].x, 18);
}

TEST_F(LineLayout, HidesWhatDoesNotFitAndRestartsAfterTurns) {
    auto shortStreet = street({{10, 100, 0}, {40, 100, 0}});
    EXPECT_FALSE(layoutLineLabel(*shortStreet, frame, grid));
    EXPECT_EQ(shortStreet->state(), qxLabel::kHidden);

    // East 40 px, back west, then south: the name starts again after the turn, going down.
    auto turning = street({{10, 100, 0}, {50, 100, 0}, {20, 100, 0}, {20, 200, 0}});
    ASSERT_TRUE(layoutLineLabel(*turning, frame, grid));
    EXPECT_FLOAT_EQ(turning->centerPointArray[0].x, 20);
    EXPECT_FLOAT_EQ(turning->centerPointArray[0].y, 108);
    EXPECT_FLOAT_EQ(turning->rotationArray[0], 0);

    // A street wholly off screen is not shown.
    auto away = street({{10, 100, 0}, {200, 100, 0}});
    Frame far = frame;
    far.delta = {2000, 0};
    EXPECT_FALSE(layoutLineLabel(*away, far, grid));
}

TEST_F(LineLayout, SkipsPastAnObstacle) {
    grid.addRect(std::make_shared<qxRectInteger>(int32_t(sx(20)), int32_t(sx(36)), 100, 140));
    auto l = street({{10, 100, 0}, {200, 100, 0}});
    ASSERT_TRUE(layoutLineLabel(*l, frame, grid));
    EXPECT_FLOAT_EQ(l->startPoint.x, 42);
    EXPECT_FLOAT_EQ(l->centerPointArray[0].x, 50);
}

TEST_F(LineLayout, StreetsReadLeftToRightWhateverTheirDirection) {
    struct Case {
        std::vector<_qx_point> pts;
        std::vector<size_t> order;
        float degrees;
    };
    for (const Case& c : {Case{{{10, 100, 0}, {200, 100, 0}}, {0, 1, 2}, 0},
                          Case{{{200, 100, 0}, {10, 100, 0}}, {2, 1, 0}, 360},
                          Case{{{50, 200, 0}, {50, 20, 0}}, {0, 1, 2}, -90}}) {
        grid.clean();
        auto l = street(c.pts);
        ASSERT_TRUE(layoutLineLabel(*l, frame, grid));
        auto draws = characterDraws(*l);
        ASSERT_EQ(draws.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(draws[k].character, c.order[k]) << c.degrees;
            EXPECT_NEAR(draws[k].degrees, c.degrees, 1e-3);
        }
    }
}
