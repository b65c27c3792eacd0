// Screens' loans of the shared map view: what an owner adds through its handle goes when the
// handle is released or dropped, and nothing of another owner's goes with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/gfx/attributed_string.h"
#include "kit/gfx/image.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_view_handle.h"
#include "render/poly_line.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::FakeTileEngine;
using testing_support::MapScreenWorld;

std::shared_ptr<MapPin> pin(float lon) {
    return MapPin::initWithImage(kit::Image::blank({20, 30}), {lon, 23.1f}, nullptr);
}

PolyLine line() {
    PolyLine l(0x0090FF, 7, 1);
    l.addLocation({113.3f, 23.1f});
    l.addLocation({113.4f, 23.2f});
    return l;
}

// What one owner puts on the map: a drawn pin, a line, a pin view and a bottom-bar view.
struct Things {
    std::shared_ptr<MapPin> drawn, shown;
    std::string lineName;
    std::shared_ptr<kit::View> bar;
};

Things addThings(MapViewHandle& handle, const std::string& name, float lon) {
    Things t{pin(lon), pin(lon + 0.01f), name, std::make_shared<kit::View>(kit::Rect{0, 0, 320, 40})};
    handle.addPin(t.drawn);
    handle.addLines(line(), t.lineName);
    MapPins views;
    views.addMapPin(t.shown);
    handle.addPinImageViews(views);
    handle.addViewToBottomBarView(t.bar);
    return t;
}

class MapViewHandleTest : public ::testing::Test {
protected:
    bool drawn(const std::shared_ptr<MapPin>& p) const {
        const auto& list = w.engine->overlays[TileEngine::kPinOverlay];
        return std::find(list.begin(), list.end(), p) != list.end();
    }
    bool hasLine(const std::string& name) const { return w.engine->lines.count(name) > 0; }
    bool shown(const std::shared_ptr<MapPin>& p) const {
        return w.map->getMapPinOverlay()->mapPins().getPinIndex(p) != MapPins::kNotFound;
    }
    bool inBar(const std::shared_ptr<kit::View>& v) const { return v->superview() == w.map->bottomBarView().get(); }
    // Everything of the owner on the map (true) or nothing of it (false).
    void expectAll(const Things& t, bool on, const char* who) const {
        EXPECT_EQ(on, drawn(t.drawn)) << who;
        EXPECT_EQ(on, hasLine(t.lineName)) << who;
        EXPECT_EQ(on, shown(t.shown)) << who;
        EXPECT_EQ(on, inBar(t.bar)) << who;
    }

    MapScreenWorld w;
};

TEST_F(MapViewHandleTest, ReleaseTakesOffExactlyItsOwnThingsTwiceIsHarmless) {
    MapViewHandle a = w.map->borrow();
    MapViewHandle b = w.map->borrow();
    ASSERT_TRUE(a);
    EXPECT_NE(a.ownerId(), b.ownerId());
    const Things ta = addThings(a, "A", 113.30f);
    const Things tb = addThings(b, "B", 113.35f);
    expectAll(ta, true, "a before");
    expectAll(tb, true, "b before");

    a.release();
    expectAll(ta, false, "a released");
    expectAll(tb, true, "b survives a's release");
    EXPECT_FALSE(a);

    a.release();
    expectAll(tb, true, "a second release touches nothing");
    a.addPin(pin(113.5f));
    EXPECT_EQ(1u, w.engine->overlays[TileEngine::kPinOverlay].size()) << "a released handle adds nothing";
}

TEST_F(MapViewHandleTest, DroppingTheHandleReleasesIt) {
    MapViewHandle keep = w.map->borrow();
    const Things kept = addThings(keep, "kept", 113.30f);
    Things gone;
    {
        MapViewHandle scoped = w.map->borrow();
        gone = addThings(scoped, "gone", 113.35f);
        MapViewHandle moved = std::move(scoped);
        EXPECT_FALSE(scoped) << "the loan moved on";
        scoped.release();
        expectAll(gone, true, "releasing the moved-from handle takes nothing");
    }
    expectAll(gone, false, "dropped");
    expectAll(kept, true, "kept");

    // Assigning a new loan over a handle gives back the old one first.
    const Things first = addThings(keep, "first", 113.4f);
    keep = w.map->borrow();
    expectAll(first, false, "the old loan went");
    expectAll(kept, false, "with everything of it");
}

TEST_F(MapViewHandleTest, AnOwnerRemovesOnlyWhatItAdded) {
    MapViewHandle a = w.map->borrow();
    MapViewHandle b = w.map->borrow();
    const Things ta = addThings(a, "route", 113.30f);
    b.removePin(ta.drawn);
    b.removeLineByName("route");
    MapPins views;
    views.addMapPin(ta.shown);
    b.removePinImageViews(views);
    b.setLineColor(0xFF0000, "route");
    expectAll(ta, true, "another owner cannot take them");
    EXPECT_EQ(0x0090FFu, w.engine->lines["route"].rgbColor);

    // A name another owner holds is refused, and b's release leaves a's line alone.
    b.addLines(line(), "route");
    b.release();
    EXPECT_TRUE(hasLine("route"));

    a.setLineColor(0xFF0000, "route");
    EXPECT_EQ(0xFF0000u, w.engine->lines["route"].rgbColor);
    a.removePin(ta.drawn);
    a.removeLineByName("route");
    a.removePinImageViews(views);
    EXPECT_FALSE(drawn(ta.drawn));
    EXPECT_FALSE(hasLine("route"));
    EXPECT_FALSE(shown(ta.shown));
}

TEST_F(MapViewHandleTest, EveryLineGoesForOneRouteAtATimeAndIsNoLongerTheirs) {
    MapViewHandle a = w.map->borrow();
    MapViewHandle b = w.map->borrow();
    a.addLines(line(), "traffic_0");
    b.addLines(line(), "measure");
    b.removeEveryLine();
    EXPECT_TRUE(w.engine->lines.empty());
    // The name is free again: b draws it, and a's release does not take b's line.
    b.addLines(line(), "traffic_0");
    a.release();
    EXPECT_TRUE(hasLine("traffic_0"));
    b.release();
    EXPECT_FALSE(hasLine("traffic_0"));
}

TEST_F(MapViewHandleTest, TheTipIsHiddenOnlyByTheReleaseOfTheOwnerShowingIt) {
    auto tip = w.context->mapTip();
    auto text = std::make_shared<kit::AttributedString>("1.20千米", kit::Font::system(13), kit::Color::black());
    MapViewHandle a = w.map->borrow();
    MapViewHandle b = w.map->borrow();
    a.showTip(text, {113.3f, 23.1f}, 2);
    EXPECT_FALSE(tip->hidden());
    b.release();
    EXPECT_FALSE(tip->hidden()) << "b never showed it";
    a.release();
    EXPECT_TRUE(tip->hidden());

    // Once the map view shows its own text in the tip, an old owner's release leaves it.
    MapViewHandle c = w.map->borrow();
    c.showTip(text, {113.3f, 23.1f}, 2);
    w.map->refreshPosTipView();
    tip->setHidden(false);
    c.release();
    EXPECT_FALSE(tip->hidden());
}

TEST(MapViewHandle, OutlivingTheMapViewIsSafe) {
    MapScreenWorld w;
    // A map view of its own, which nothing else holds.
    auto engine = std::make_shared<FakeTileEngine>(kit::Rect{0, 0, 320, 480});
    auto map = MapView::initWithFrame({0, 0, 320, 480}, engine);
    MapViewHandle handle = map->borrow();
    addThings(handle, "line", 113.3f);
    map.reset();
    EXPECT_FALSE(handle);
    handle.addPin(pin(113.4f));
    handle.addLines(line(), "late");
    handle.removeEveryLine();
    handle.release();
    handle.release();
    EXPECT_EQ(1u, engine->overlays[TileEngine::kPinOverlay].size()) << "nothing reached the engine after the map went";
    EXPECT_EQ(0u, engine->lines.count("late"));

    MapViewHandle empty;
    EXPECT_FALSE(empty);
    empty.addViewToBottomBarView(std::make_shared<kit::View>());
    empty.release();
}

}  // namespace
