// The channel result maps: pins and the base-place pin, tip kinds, bubbles, the place handed to
// nearby search and routes, the action codes and the detail screens they open.
#include <gtest/gtest.h>

#include <functional>

#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/onmap/exhibition_result_on_map_controller.h"
#include "search/screens/onmap/film_result_on_map_controller.h"
#include "search/screens/onmap/group_purchase_result_on_map_controller.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "search/screens/onmap/show_result_on_map_controller.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Builds an exhibition or show result of type R at the given point. Its place name is the result
// name plus " hall", which is the name the tests expect from getCurrentPlaceObject. The uid is set
// only when withId is true, and a result without it opens no detail screen.
template <class R>
std::shared_ptr<R> placedEvent(const std::string& name, kit::Point at, bool withId) {
    auto r = std::make_shared<R>();
    r->name = name;
    r->hot = 3;
    r->placeName = name + " hall";
    r->address = "1 Road";
    r->location = at;
    if (withId) r->uid = "u-" + name;
    return r;
}

// Builds a film whose cinema carries the name, point and address. With withCinema false the cinema
// pointer is null, which the zero-pin test relies on. As with events, only withId gives a uuid, so
// "f2" below has none.
std::shared_ptr<Film> film(const std::string& name, kit::Point at, bool withId, bool withCinema = true) {
    auto f = std::make_shared<Film>();
    f->name = name;
    f->hot = 2;
    if (withCinema) {
        f->filmNews->poiName = name + " cinema";
        f->filmNews->location = at;
        f->filmNews->poiAddr = "2 Road";
    } else {
        f->filmNews = nullptr;
    }
    if (withId) f->uuid = "u-" + name;
    return f;
}

// Builds a group-purchase offer whose shop carries the place; without a shop the shop pointer is
// null. The second result of each kind is made without an identifier, so only the first can open a
// detail screen.
std::shared_ptr<GroupPurchase> offer(const std::string& name, kit::Point at, bool withId, bool withShop = true) {
    auto g = std::make_shared<GroupPurchase>();
    g->introduction = name;
    g->price = "88";
    g->originalPrice = "120";
    if (withShop) {
        g->groupPurchaseShop->branchName = name + " shop";
        g->groupPurchaseShop->location = at;
        g->groupPurchaseShop->branchAddr = "3 Road";
    } else {
        g->groupPurchaseShop = nullptr;
    }
    if (withId) g->uuid = "u-" + name;
    return g;
}

// x is the longitude and y the latitude, since the tests compare kNorth.y with the place latitude.
// The base place used below sits midway between the two points.
const kit::Point kNorth{113.31f, 23.12f}, kSouth{113.30f, 23.10f};

// One row of the table-driven test: how to open a result screen, and everything that screen must
// show and record.
struct Kind {
    const char* name;
    // Selects the screen's list mode. With it, both results are pinned plus the base pin, 2 + 1 =
    // 3; the single kinds expect 2.
    bool list;
    // Opens the screen with two results (the first with an identifier, the second without).
    std::function<std::shared_ptr<ChannelResultOnMapController>(std::shared_ptr<PlaceObject>)> make;
    size_t pins;  // result pins plus the base-place pin
    int tipType;
    const char* bubble;
    const char* placeName;
    std::vector<std::string> codes;  // appear, detail, around, route, disappear
    // Class name expected on top of the navigation stack after the detail of the first result is
    // opened.
    const char* detailScreen;
};

// Within the exhibition pair and the group-purchase pair, make differs only in the list flag. So
// the pin count, tip type and action-code prefix of each pair follow from that flag alone.
std::vector<Kind> kinds() {
    return {
        {"exhibition list", true,
         [](auto base) {
             return ExhibitionResultOnMapController::initWithResultArray(
                 {placedEvent<Exhibition>("e1", kNorth, true), placedEvent<Exhibition>("e2", kSouth, false)}, 0, true, 0,
                 base);
         },
         3, 6, "FindPinInfoView", "e1 hall", {"FO", "FOA", "FOD", "FOB", "FOC"}, "ExhibitionDetailController"},
        {"exhibition single", false,
         [](auto base) {
             return ExhibitionResultOnMapController::initWithResultArray(
                 {placedEvent<Exhibition>("e1", kNorth, true), placedEvent<Exhibition>("e2", kSouth, false)}, 0, false,
                 0, base);
         },
         2, 8, "FindPinInfoView", "e1 hall", {"FQ", "FQA", "FQD", "FQB", "FQC"}, "ExhibitionDetailController"},
        {"show list", true,
         [](auto base) {
             return ShowResultOnMapController::initWithResultArray(
                 {placedEvent<Show>("s1", kNorth, true), placedEvent<Show>("s2", kSouth, false)}, 0, true, 0, base);
         },
         3, 6, "FindPinInfoView", "s1 hall", {"FK", "FKA", "FKD", "FKB", "FKC"}, "ShowDetailController"},
        {"film", false,
         [](auto base) {
             return FilmResultOnMapController::initWithResultArray({film("f1", kNorth, true), film("f2", kSouth, false)},
                                                                   0, false, "flt", "scope", 2, {1, 2}, 0, base);
         },
         2, 8, "FindPinInfoView", "f1 cinema", {"FT", "FTA", "FTD", "FTB", "FTC"}, "FilmDetailController"},
        {"group purchase list", true,
         [](auto base) {
             return GroupPurchaseResultOnMapController::initWithResultArray(
                 {offer("g1", kNorth, true), offer("g2", kSouth, false)}, 0, true, "flt", "scope", {1, 2}, 0, base);
         },
         3, 7, "GroupPurchasePinInfoView", "g1 shop", {"FD", "FDA", "FDD", "FDB", "FDC"}, "GroupPurchaseViewController"},
        {"group purchase single", false,
         [](auto base) {
             return GroupPurchaseResultOnMapController::initWithResultArray(
                 {offer("g1", kNorth, true), offer("g2", kSouth, false)}, 0, false, "flt", "scope", {1, 2}, 0, base);
         },
         2, 8, "GroupPurchasePinInfoView", "g1 shop", {"FF", "FFA", "FFD", "FFB", "FFC"}, "GroupPurchaseViewController"},
    };
}

// Each test starts from a fresh world with screens enabled and the setup and map-prompt settings
// at "NO". The root is shown before any screen is pushed.
class ChannelResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MapScreenWorld::Setup s;
        s.withScreens = true;
        s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showResultMapPrompt", "NO"}};
        world = std::make_unique<MapScreenWorld>(s);
        world->showRoot();
    }
    std::unique_ptr<MapScreenWorld> world;
};

TEST_F(ChannelResultsTest, EachKindPinsBubblesPlacesCodesAndDetails) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // A fresh base place is made for each kind, so the basePlace check compares against this
        // very pointer.
        auto base = std::make_shared<PlaceObject>("around", kit::Point{113.305f, 23.11f}, 3);
        auto screen = k.make(base);
        // Records are cleared before the push, so the first code kept afterwards is this kind's
        // appear code.
        world->services->records.clear();
        world->navigation()->pushViewController(screen, false);
        world->driver.settle(1);

        // For example, the exhibition list pins two results plus the base place, giving 3.
        EXPECT_EQ(k.pins, world->map->getMapPinOverlay()->mapPins().pins.size());
        EXPECT_EQ(base, screen->basePlace);
        auto bubble = screen->getCurrentPinInfoView(0);
        ASSERT_TRUE(bubble);
        EXPECT_EQ(k.bubble, bubble->className());
        EXPECT_EQ(0, bubble->tag);
        // Only indices 0 and 1 hold results, so index 2 must give no bubble.
        EXPECT_FALSE(screen->getCurrentPinInfoView(2)) << "outside the results";
        auto place = screen->getCurrentPlaceObject(0);
        ASSERT_TRUE(place);
        EXPECT_EQ(k.placeName, place->name);
        EXPECT_EQ(3, place->poiSearchType);
        EXPECT_NEAR(kNorth.y, place->latitude, 1e-5);

        // The first result has an identifier, so its detail screen opens. It is then popped back
        // to the map screen before the second try.
        screen->showDetailClicked(0);
        world->driver.settle(1);
        ASSERT_EQ(k.detailScreen, world->navigation()->topViewController()->className());
        world->navigation()->popViewController(false);
        world->driver.settle(1);
        // The second result has no identifier, so the stack depth measured here must not change.
        const size_t depth = world->navigation()->viewControllers().size();
        screen->showDetailClicked(1);
        world->driver.settle(1);
        EXPECT_EQ(depth, world->navigation()->viewControllers().size()) << "no identifier, no detail";
        // Searching around may push screens, and the pop back to the map screen returns to it
        // before the route action.
        screen->searchAroundClicked(0);
        world->driver.settle(1);
        world->navigation()->popToViewController(screen.get(), false);
        world->driver.settle(1);
        // The route action is followed by a pop to root, which should make the screen record its
        // disappear code.
        screen->searchTrafficClicked(0);
        world->navigation()->popToRootViewController(false);
        world->driver.settle(1);

        // Keeps only this kind's codes, in record order, and drops a code equal to the one just
        // kept. For example, records FO, FO, FOA, XY, FOD give FO, FOA, FOD.
        std::vector<std::string> got;
        for (const auto& code : world->services->records)
            for (const auto& want : k.codes)
                if (code == want && (got.empty() || got.back() != code)) got.push_back(code);
        // The appear code must come first and the disappear code last, with every code of the kind
        // present somewhere in between.
        EXPECT_EQ(k.codes.front(), got.front());
        for (const auto& want : k.codes) EXPECT_NE(got.end(), std::find(got.begin(), got.end(), want)) << want;
        EXPECT_EQ(k.codes.back(), got.back());
    }
}

// Both screens get a null base place, so the single pin counted is the result's own. Lacking a
// cinema or shop, that pin sits at x 0 and the result gives no place object.
TEST_F(ChannelResultsTest, MissingCinemaOrShopPinsAtZeroAndGivesNoPlace) {
    auto filmScreen = FilmResultOnMapController::initWithResultArray({film("f", kNorth, true, false)}, 0, false, "", "",
                                                                     0, {}, 0, nullptr);
    auto offerScreen = GroupPurchaseResultOnMapController::initWithResultArray({offer("g", kNorth, true, false)}, 0, true,
                                                                               "", "", {}, 0, nullptr);
    for (std::shared_ptr<ChannelResultOnMapController> screen :
         {std::static_pointer_cast<ChannelResultOnMapController>(filmScreen),
          std::static_pointer_cast<ChannelResultOnMapController>(offerScreen)}) {
        world->navigation()->pushViewController(screen, false);
        world->driver.settle(1);
        const auto& pins = world->map->getMapPinOverlay()->mapPins().pins;
        ASSERT_EQ(1u, pins.size());
        EXPECT_EQ(0, pins[0]->location.x);
        EXPECT_FALSE(screen->getCurrentPlaceObject(0));
        world->navigation()->popToRootViewController(false);
        world->driver.settle(1);
    }
}

// Records are cleared after the push, so only the two page changes count. Moving to page 1 records
// FKF, and moving back to page 0 records FKE.
TEST_F(ChannelResultsTest, PagingCodesOnlyInALists) {
    auto list = ShowResultOnMapController::initWithResultArray(
        {placedEvent<Show>("a", kNorth, true), placedEvent<Show>("b", kSouth, true)}, 0, true, 0, nullptr);
    world->navigation()->pushViewController(list, false);
    world->driver.settle(1);
    world->services->records.clear();
    list->setCurrentPageIndex(1);
    list->setCurrentPageIndex(0);
    EXPECT_EQ((std::vector<std::string>{"FKF", "FKE"}), world->services->records);
}

// The screen pushed first has the class name handed to setNextClass. After the offer's detail
// opens, only the root and the new GroupPurchaseViewController remain, so both that earlier screen
// and the map screen are gone from the stack.
TEST_F(ChannelResultsTest, GroupPurchaseCleanUpDropsTheDetailScreenNamedAsNext) {
    auto detail = std::make_shared<BaseViewController>();
    world->navigation()->pushViewController(detail, false);
    auto screen = GroupPurchaseResultOnMapController::initWithResultArray({offer("g", kNorth, true)}, 0, false, "", "",
                                                                          {}, 0, nullptr);
    screen->setNextClass(detail->className());
    world->navigation()->pushViewController(screen, false);
    world->driver.settle(1);
    screen->showDetailClicked(0);
    world->driver.settle(1);
    const auto& stack = world->navigation()->viewControllers();
    ASSERT_EQ(2u, stack.size()) << "root and the new detail";
    EXPECT_EQ("GroupPurchaseViewController", stack.back()->className());
}

}  // namespace
