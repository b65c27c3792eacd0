// The label pass in the headless map view: dense tiles without overlap, the texture budget over
// frames, fades on the virtual clock, street names along their lines, icon-only labels, pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "context/skin_label_icon_source.h"
#include "engine/draw/qx_render.h"
#include "kit/gfx/image.h"
#include "kit/gfx/text_measurer.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "render/base/geo_config.h"
#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_label_pass.h"
#include "render/labels/qx_map_object_pool.h"
#include "tests/support/gl_required.h"
#include "tests/support/scope_exit.h"
#include "tests/support/source_paths.h"

namespace {

// "中山路" in GB18030.
constexpr char kZhongshanRoad[] = "\xD6\xD0\xC9\xBD\xC2\xB7";
// The view is centred on the middle of this tile, at ((x + 0.5) × 512, (y + 0.5) × 512) at zoom
// 16.
constexpr GeoXYZ kTile{100, 200, 16};
// The 16-bit value every tile pixel is filled with in storeTile.
constexpr uint16_t kGrey565 = 0x8410;

// Fills a w × h ARGB32 surface with the red, green and blue bytes of argb at full opacity,
// ignoring the top byte, and wraps it at scale 1.
std::shared_ptr<kit::Image> solidIcon(int w, int h, uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return kit::Image::fromSurface(s, 1);
}

// Every id up to the 100 reported returns the same 12 × 12 green image. There are no nine-patches,
// and the textures come from a pool of 108.
class GreenIcons : public qxLabelIconSource {
public:
    GreenIcons() : pool(108, nullptr), icon(solidIcon(12, 12, 0xFF00FF00)) {}
    int32_t mapIconCount() const override { return 100; }
    std::shared_ptr<kit::Image> mapIcon(int32_t) const override { return icon; }
    qxNinePatchDrawable* ninePatch(int32_t) const override { return nullptr; }
    qxTexturePool& mapIconPool() override { return pool; }
    qxTexturePool pool;
    std::shared_ptr<kit::Image> icon;
};

// The defaults are style 2, priority 0, no icon (−1), type 8 and font size 16.
struct Record {
    std::string name;
    std::vector<_qx_point> points;
    int32_t style = 2, priority = 0, icon = -1, type = 8, fontSize = 16;
    uint32_t color = 0xFF0000;
};

// text and points point into r, which lives until the label has been built from the engine record
// at tile xyz.
std::shared_ptr<qxLabel> makeLabel(Record r, GeoXYZ xyz = kTile) {
    _qx_label l{};
    l.text = r.name.c_str();
    l.points = r.points.data();
    l.point_count = int32_t(r.points.size());
    l.style = r.style;
    l.priority = r.priority;
    l.icon = r.icon;
    l.type = r.type;
    l.font_size = r.fontSize;
    l.font_color = r.color;
    return qxLabel::labelWithEnginelabel(l, xyz);
}

// Tile pixel of a screen point: the 256 x 256 view is centred on the middle of kTile.
_qx_point at(int sx, int sy) { return {sx + 128, sy + 128, 0}; }

// Adds up the absolute differences of the three low bytes and ignores the top byte. For example,
// 0x000010 against 0 gives 16.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

class LabelPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* display = kit::GLDisplay::shared();
        if (!display || !display->hasFramebufferObjects()) KOVRA_SKIP_OR_FAIL_WITHOUT_GL();
        resetGeoConfig();
        applyRuntimeConfig();
        clock_ = std::make_unique<kit::VirtualClock>();
        qxLabel::setTextMeasurer(&measurer_);
        qxLabel::setIconSource(&icons_);
        GeoMapView::Options options;
        // The tile threads are not started, so tiles reach the view only through storeTile.
        options.startThreads = false;
        view_ = std::make_unique<GeoMapView>(kit::Rect(0, 0, 256, 256), options);
        ASSERT_TRUE(view_->hasSurface());
        // Four priority buckets whatever style file the engine last read.
        view_->labelLists = std::make_shared<qxLabelPass>(*view_, 3);
        view_->labelLists->install();
        view_->zoomLevel = 16;
        view_->renderMap(GeoUtil::handlePortrayMapRequest(
            {(kTile.x + 0.5) * 512, (kTile.y + 0.5) * 512}, 16));
        view_->fadingStartTime = clock_->now() - 1;
        view_->startAnimation();
    }
    void TearDown() override {
        // The run loop is drained only if SetUp got as far as creating the clock, which a skip
        // returns before. The static measurer, icon source and text pool are reset so other tests
        // see none of this fixture's objects.
        view_.reset();
        if (clock_) kit::RunLoop::main().discardAll();
        clock_.reset();
        qxLabel::setTextMeasurer(nullptr);
        qxLabel::setIconSource(nullptr);
        qxLabel::setTextPool(nullptr);
        resetGeoConfig();
    }

    void storeTile(std::vector<std::shared_ptr<qxLabel>> labels, GeoXYZ xyz = kTile) {
        std::vector<uint16_t> px(512 * 512, kGrey565);
        // A full 512 × 512 tile of kGrey565 is uploaded, so any pixel away from labels equals the
        // ground colour.
        const GLuint tex = GeoTileThreadPool::getTileTexRefWithBuf(px.data(), 512);
        ASSERT_NE(0u, tex);
        GeoTile tile = view_->mapLayers.front()->createTile();
        tile.xyz() = xyz;
        // The tile and its labels are added under drawingLock, the same lock the tests take before
        // running passes by hand.
        std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
        view_->tileThreadPool->addTileInfo(std::move(labels), tex, tile, {});
    }
    void frame(double seconds = kit::DisplayLink::kRefreshInterval) {
        // Draws first and then advances the clock, so the state seen after a call reflects the
        // frame it drew. The default step is one display refresh.
        view_->refreshMap();
        clock_->advance(seconds);
    }
    std::vector<std::shared_ptr<qxLabel>> shown() const {
        std::vector<std::shared_ptr<qxLabel>> out;
        for (const auto& bucket : view_->labelLists->lastShownLabels)
            out.insert(out.end(), bucket.begin(), bucket.end());
        return out;
    }
    int countState(const std::vector<std::shared_ptr<qxLabel>>& labels, int32_t state) const {
        int n = 0;
        for (const auto& l : labels) n += l->state() == state;
        return n;
    }
    // How far the pixels of a screen box differ from the plain tile, added up.
    long inkIn(int x0, int y0, int x1, int y1) const {
        const uint32_t ground = view_->pixelAt(2, 2);
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += channelDistance(view_->pixelAt(x, y), ground);
        return sum;
    }

    kit::FixedTextMeasurer measurer_;  // CJK 1 em, ASCII 0.5 em, lines 1.2 em
    GreenIcons icons_;
    std::unique_ptr<kit::VirtualClock> clock_;
    std::unique_ptr<GeoMapView> view_;
};

TEST_F(LabelPassTest, DenseTileIsPlacedWithoutOverlap) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(0, 255);
    std::vector<std::shared_ptr<qxLabel>> labels;
    // 300 labels at seeded random points, spread over the four buckets by i % 4.
    for (int i = 0; i < 300; ++i) {
        labels.push_back(makeLabel({"P" + std::to_string(i), {at(coord(rng), coord(rng))}, 2,
                                    i % 4}));
    }
    storeTile(labels);
    // 45 frames at 8 new textures each allow 360, more than the 300 labels.
    for (int i = 0; i < 45; ++i) frame();  // 8 new textures a frame
    const auto placed = shown();
    ASSERT_GT(placed.size(), 10u);
    ASSERT_LT(placed.size(), 200u) << "a dense tile cannot show everything";
    for (size_t i = 0; i < placed.size(); ++i) {
        const qxRectInteger& a = *placed[i]->rectArray[0];
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const qxRectInteger& b = *placed[j]->rectArray[0];
            // Rectangles are inclusive, so sharing an edge pixel counts as overlap.
            const bool overlap = a.right >= b.left && b.right >= a.left && a.bottom >= b.top &&
                                 b.bottom >= a.top;
            EXPECT_FALSE(overlap) << placed[i]->labelName() << " and " << placed[j]->labelName();
        }
    }
    EXPECT_EQ(int(placed.size()), countState(placed, qxLabel::kShown));
    EXPECT_TRUE(view_->isPaused()) << "settled labels let the map rest";
}

TEST_F(LabelPassTest, TextureBudgetSpreadsNewLabelsOverFrames) {
    std::vector<std::shared_ptr<qxLabel>> labels;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            labels.push_back(makeLabel({"N" + std::to_string(row * 4 + col),
                                        {at(20 + col * 60, 30 + row * 45)}}));
    storeTile(labels);
    frame();
    // The budget of 8 per frame goes in list order: labels 0–7 fade in and 12 wait. The next two
    // frames add 8 and then the last 4.
    EXPECT_EQ(8, countState(labels, qxLabel::kFadingIn));
    EXPECT_EQ(12, countState(labels, qxLabel::kWaiting));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(qxLabel::kFadingIn, labels[size_t(i)]->state()) << i;
    frame();
    EXPECT_EQ(16, countState(labels, qxLabel::kFadingIn));
    frame();
    EXPECT_EQ(20, countState(labels, qxLabel::kFadingIn));
    EXPECT_EQ(20u, shown().size());
    EXPECT_FALSE(view_->isPaused()) << "fading labels keep the loop running";
}

TEST_F(LabelPassTest, FadesInOnTheClockAndOutWhenCrowded) {
    // Two size-24 labels 130 pixels apart on one row, Alpha in bucket 0 and Beta in bucket 1.
    auto a = makeLabel({"Alpha", {at(60, 128)}, 2, 0, -1, 8, 24});
    auto b = makeLabel({"Beta", {at(190, 128)}, 2, 1, -1, 8, 24});
    storeTile({a, b});
    frame();
    const long first = inkIn(40, 100, 256, 150);
    EXPECT_EQ(qxLabel::kFadingIn, b->state());
    // Opacity is 0.1 on the first frame, about 0.5 after 0.1 s more, and 1 once another 0.15 s has
    // passed.
    EXPECT_FLOAT_EQ(0.1f, b->opacity());
    frame(0.1);
    EXPECT_NEAR(0.5, b->opacity(), 0.02);
    const long half = inkIn(40, 100, 256, 150);
    frame(0.15);
    EXPECT_EQ(qxLabel::kShown, b->state());
    EXPECT_EQ(1.0f, b->opacity());
    const long full = inkIn(40, 100, 256, 150);
    EXPECT_LT(first, half);
    EXPECT_LT(half, full);
    EXPECT_GT(full, 4 * first);

    // At a quarter of the scale the two crowd each other: the later bucket fades out. Passes
    // run by hand from here on.
    view_->stopAnimation();
    std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
    auto& pass = *view_->labelLists;
    // At a quarter scale the 130-pixel gap shrinks to 32.5, so the lower-priority Beta fades out.
    // The pass returns true while that fade runs. After 0.21 s Beta is back to kNew and out of the
    // lists.
    pass.shownLabelsWithScale(0.25f, true, true);
    EXPECT_EQ(qxLabel::kShown, a->state());
    EXPECT_EQ(qxLabel::kFadingOut, b->state());
    clock_->advance(0.1);
    EXPECT_TRUE(pass.shownLabelsWithScale(0.25f, true, true));
    EXPECT_NEAR(0.5, b->opacity(), 0.02);
    clock_->advance(0.11);
    pass.shownLabelsWithScale(0.25f, true, true);
    EXPECT_EQ(qxLabel::kNew, b->state()) << "hidden, dropped and new again";
    ASSERT_EQ(1u, shown().size());
    EXPECT_EQ(a, shown()[0]);
}

TEST_F(LabelPassTest, NewLabelTakesTheFreeSideButAShownOneFadesOnItsOwn) {
    // Text 28 pixels wide: on the right a label claims [x - 16, x + 28], on the left
    // [x - 44, x].
    auto right = makeLabel({"Aaa", {at(140, 60)}, 2, 0});
    // Moved's right side, [84, 128], would overlap Aaa's [124, 168], so it takes the left side,
    // [56, 100], and style 3. Ddd's right side, [84, 128], is clear of Ccc's [184, 228], so it
    // keeps style 2.
    auto moved = makeLabel({"Bbb", {at(100, 60)}, 2, 1});
    auto a = makeLabel({"Ccc", {at(200, 160)}, 2, 0});
    auto c = makeLabel({"Ddd", {at(100, 160)}, 2, 1});
    storeTile({right, moved, a, c});
    frame();
    EXPECT_EQ(qxLabel::kFadingIn, moved->state());
    EXPECT_EQ(3, moved->style()) << "keeps the side it found free";
    EXPECT_EQ(2, c->style());

    view_->stopAnimation();
    std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
    clock_->advance(0.3);
    view_->labelLists->shownLabelsWithScale(1, true, true);
    ASSERT_EQ(qxLabel::kShown, c->state());
    // At scale 0.3 the 100-pixel gap between Ccc and Ddd becomes 30, less than the 16 + 28 = 44
    // pixels two right-side claims need. The shown Ddd fades out instead of switching sides, and
    // its style stays 2.
    view_->labelLists->shownLabelsWithScale(0.3f, true, true);  // a now blocks c's right side
    EXPECT_EQ(qxLabel::kFadingOut, c->state());
    EXPECT_EQ(2, c->style());
}

TEST_F(LabelPassTest, TextOnABackgroundSitsInsideIt) {
    SkinEnvironment env;
    env.screenScale = 1;
    env.resources = testing_support::sourceResources();
    env.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    auto skin = SkinConfigManage::initWithFile(env.resources / "defaultSkin", env);
    ASSERT_TRUE(skin);
    SkinLabelIconSource icons(*skin);
    qxLabel::setIconSource(&icons);
    // Style 1 with icon 101 from the default skin draws the text on a background image, in blue.
    Record r{"Bus 12", {at(128, 128)}, 1, 0, 101};
    r.color = 0x0000FF;
    auto l = makeLabel(r);
    storeTile({l});
    frame();
    frame(0.3);
    ASSERT_EQ(qxLabel::kShown, l->state());
    ASSERT_TRUE(l->iconSizeFit());
    const int iw = l->iconSize().x, ih = l->iconSize().y;
    ASSERT_GE(iw, int(l->size().width));
    // The background spans [128 - iw/2, 128 + iw/2) across, 2 pixels above centre.
    const uint32_t ground = view_->pixelAt(2, 2);
    const uint32_t fill = view_->pixelAt(128 - iw / 2 + 3, 128 - ih / 2);
    EXPECT_NE(ground, fill);
    // The fill is checked 3 pixels inside the left edge, and the ground 3 pixels outside the left
    // edge and 4 outside the right.
    EXPECT_EQ(ground, view_->pixelAt(128 - iw / 2 - 3, 128));
    EXPECT_EQ(ground, view_->pixelAt(128 + iw / 2 + 4, 128));
    // Blue ink inside the background.
    int blue = 0;
    // Blue pixels are those with a blue byte above 0xC0 and a red byte below 0x60. The rows start
    // 2 pixels above the background.
    for (int y = 128 - ih / 2 - 2; y < 128 + ih / 2; ++y) {
        for (int x = 128 - iw / 2; x < 128 + iw / 2; ++x) {
            const uint32_t p = view_->pixelAt(x, y);
            blue += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x60;
        }
    }
    EXPECT_GT(blue, 10);
    // The skin and its icon source are local, so its pool is emptied and the fixture's icons are
    // restored before they go away.
    skin->mapIconPool().removeAllObjects();
    qxLabel::setIconSource(&icons_);
}

TEST_F(LabelPassTest, StreetNameIsDrawnAlongItsLine) {
    // Style 0 with two points lays the text along the line. The tile y of 256 is screen y 128, and
    // each 24-pixel character spans ±12 around its centre.
    Record street{kZhongshanRoad, {at(20, 128), at(236, 128)}, 0};
    street.fontSize = 24;
    auto l = makeLabel(street);
    storeTile({l});
    frame();
    frame(0.3);
    ASSERT_EQ(qxLabel::kShown, l->state());
    ASSERT_EQ(3u, l->centerPointArray.size());
    for (const auto& c : l->centerPointArray) EXPECT_FLOAT_EQ(256, c.y);
    // Ink along the line where the characters sit, none above or below them.
    const int x0 = int(l->centerPointArray.front().x) - 128 - 12;
    const int x1 = int(l->centerPointArray.back().x) - 128 + 12;
    EXPECT_GT(inkIn(x0, 116, x1, 140), 0);
    // The bands above and below the line stay bare ground.
    EXPECT_EQ(0, inkIn(0, 60, 256, 90));
    EXPECT_EQ(0, inkIn(0, 144, 256, 152));
}

TEST_F(LabelPassTest, TurnedMapKeepsIconsUprightWhereTheGridPutsThem) {
    // 60 pixels east of the centre; with the map turned a quarter, the icon and its rectangle
    // land 60 pixels below the centre on screen.
    auto icon = makeLabel({"", {at(188, 128)}, 4, 0, 7});
    storeTile({icon});
    view_->rotateZToDegree(90, 0);
    frame();
    frame();
    const qxRectInteger& r = *icon->rectArray[0];
    EXPECT_NEAR(128, (r.left + r.right) / 2.0, 3);
    EXPECT_NEAR(188, (r.top + r.bottom) / 2.0, 3);
    // The green icon is drawn where the grid rectangle is, below the centre, and not at the
    // unrotated place.
    EXPECT_EQ(0xFF00FF00u, view_->pixelAt(128, 188));
    EXPECT_NE(0xFF00FF00u, view_->pixelAt(188, 128));
}

TEST_F(LabelPassTest, IconOnlyLabelShowsAtOnceAndIsListedOnce) {
    // An icon-only label stays in kNew but is listed once and drawn. Its 12 × 12 image centred on
    // 128 covers 122..133, so 123 is green and 135 is not.
    auto icon = makeLabel({"", {at(128, 128)}, 4, 0, 7});
    storeTile({icon});
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(1u, shown().size());
    EXPECT_EQ(qxLabel::kNew, icon->state());
    EXPECT_EQ(0xFF00FF00u, view_->pixelAt(128, 128));
    EXPECT_EQ(0xFF00FF00u, view_->pixelAt(123, 123));
    EXPECT_NE(0xFF00FF00u, view_->pixelAt(135, 135));
}

TEST_F(LabelPassTest, PickedLabelShowsWithoutFadeAndIsReported) {
    // The pick was made one level up (the southern half of that tile holds kTile); the same
    // place reappears on this level.
    auto picked = makeLabel({"Museum", {{(128 + 160) / 2, 256 + (128 + 128) / 2, 0}}, 2, 0, -1, 20},
                            {kTile.x / 2, kTile.y / 2, 15});
    auto again = makeLabel({"Museum", {at(160, 128)}, 2, 0, -1, 20});
    auto other = makeLabel({"Museum", {at(40, 40)}, 2, 0, -1, 20});
    view_->labelLists->poiLabel = picked;
    std::vector<GeoPosition> reported;
    view_->addEventListener(GeoEventListener::eventListenerWithCallback(
                                [&](GeoEventSource*, const std::any& p) {
                                    reported.push_back(std::any_cast<GeoPosition>(p));
                                }),
                            GeoMapView::kEventLabelPinned);
    storeTile({again, other});
    frame();
    // The matching label on this level becomes the pinned one, is shown without a fade and is
    // reported once through kEventLabelPinned. The same name elsewhere keeps its fade.
    EXPECT_EQ(again, view_->labelLists->poiLabel);
    EXPECT_FALSE(again->showFadeAnimation());
    EXPECT_TRUE(other->showFadeAnimation());
    ASSERT_EQ(1u, reported.size());
    EXPECT_NEAR(again->position().lon(), reported[0].lon(), 1e-9);
}

TEST_F(LabelPassTest, TapPicksPlacedPointLabelsOfPickableTypes) {
    auto shop = makeLabel({"Shop", {at(60, 60)}, 2, 0, -1, 8});
    auto town = makeLabel({"Town", {at(60, 180)}, 2, 0, -1, 1});
    auto street = makeLabel({kZhongshanRoad, {at(120, 128), at(250, 128)}, 0});
    storeTile({shop, town, street});
    frame();
    frame(0.3);
    ASSERT_EQ(qxLabel::kShown, street->state());
    auto& pass = *view_->labelLists;
    // The street's rectangle is in the grid at (130, 128), yet pinning there still fails.
    ASSERT_NE(nullptr, view_->grid->getRectWthPoint({130, 128}));
    // Type 1 and street labels are not picked, and an empty place picks nothing, so poiLabel stays
    // null. The type 8 shop is picked.
    EXPECT_FALSE(pass.pinLabelWithPostion(town->position())) << "type 1 is not picked";
    EXPECT_FALSE(pass.pinLabelWithPostion(view_->screenXYToPos({130, 128}))) << "a street";
    EXPECT_FALSE(pass.pinLabelWithPostion(view_->screenXYToPos({200, 220}))) << "nothing there";
    EXPECT_EQ(nullptr, pass.poiLabel);
    EXPECT_TRUE(pass.pinLabelWithPostion(shop->position()));
    EXPECT_EQ(shop, pass.poiLabel);
}

TEST_F(LabelPassTest, LabelsWithoutDrawableTextDoNotKeepTheMapBusy) {
    // A name that did not decode: the icon shows alone. A name too long for any texture: the
    // label hides after one try instead of asking again every frame. An unknown icon alone:
    // nothing to show.
    auto nameless = makeLabel({"\xFF\xFF", {at(60, 60)}, 2, 0, 7});
    auto endless = makeLabel({std::string(1000, 'W'), {at(128, 200)}, 2, 0, -1, 8, 40});
    // Icon 500 is beyond the 100 icons GreenIcons reports.
    auto iconless = makeLabel({"", {at(200, 60)}, 4, 0, 500});
    storeTile({nameless, endless, iconless});
    // The loop stops as soon as the map pauses, and at most after 30 frames.
    for (int i = 0; i < 30 && !view_->isPaused(); ++i) frame();
    EXPECT_TRUE(view_->isPaused());
    const auto listed = shown();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(nameless, listed[0]);
    EXPECT_EQ(qxLabel::kShown, nameless->state());
    // The nameless label's icon is drawn alone, with green 2 pixels above its point.
    EXPECT_EQ(0xFF00FF00u, view_->pixelAt(60, 58));
}

TEST_F(LabelPassTest, LabelOfAnotherZoomIsHidden) {
    // Added straight to the priority lists from a level-15 tile while the view is at 16, the label
    // stays kNew and is never listed.
    auto l = makeLabel({"Old", {at(128, 128)}}, {kTile.x / 2, kTile.y / 2, 15});
    std::lock_guard<std::recursive_mutex> lock(view_->drawingLock);
    view_->labelLists->addLabelsToPriorityLabels({l});
    view_->labelLists->shownLabelsWithScale(1, true, true);
    EXPECT_EQ(qxLabel::kNew, l->state());
    EXPECT_TRUE(shown().empty());
}

TEST(MapObjectPoolTest, TextPoolSizeAndFirstLabel) {
    struct Case {
        float w, h;
        int32_t capacity;
    } cases[] = {{320, 480, 75}, {320, 568, 88}, {2000, 2000, 1024}, {0, 0, 1}, {-5, 10, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.capacity, qxMapObjectPool(c.w, c.h).textPool()->size()) << c.w << "x" << c.h;
    }
    qxMapObjectPool objects(320, 480);
    qxMapObjectPool::setContextPool(&objects);
    qxLabel::setTextPool(nullptr);
    // Restores the null context pool and text pool even when an expectation fails.
    testing_support::ScopeExit restore([] {
        qxMapObjectPool::setContextPool(nullptr);
        qxLabel::setTextPool(nullptr);
    });
    // With no text pool set, building a label picks up the context pool's text pool. A pool set
    // explicitly is kept.
    makeLabel({"A", {{1, 1, 0}}});
    EXPECT_EQ(objects.textPool(), qxLabel::textPool());
    qxTexturePool viewPool(4, nullptr);
    qxLabel::setTextPool(&viewPool);
    makeLabel({"B", {{1, 1, 0}}});
    EXPECT_EQ(&viewPool, qxLabel::textPool()) << "a set pool stays";
}

}  // namespace
