// The context's door without a context, and the calls into other folders the app registers on it.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "context/context.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

TEST(ContextDoor, WithoutAContextTheEmptyContextAnswersNeutrally) {
    ASSERT_EQ(KovraMapInit::shared(), nullptr);
    Context& none = Context::current();
    EXPECT_EQ(none.text("ok"), "");
    EXPECT_EQ(none.skin(), nullptr);
    EXPECT_EQ(none.image("anything"), nullptr);
    EXPECT_EQ(none.setting("firstSetup"), std::nullopt);
    none.setSetting("firstSetup", "NO");
    EXPECT_EQ(none.setting("firstSetup"), std::nullopt) << "the empty context keeps nothing";
    EXPECT_EQ(none.screenWidth(), 320);
    EXPECT_EQ(none.screenHeight(), 480);
    EXPECT_EQ(none.iosVersion(), 7);
    EXPECT_FALSE(none.isIpad());
    EXPECT_FALSE(none.belowIos7());
    EXPECT_EQ(none.deviceLocation().x, -1);
    EXPECT_EQ(none.mapEngine(), nullptr);
    EXPECT_EQ(none.tileEngine(), nullptr);
    EXPECT_EQ(none.mapView(), nullptr);
    none.addRecord("EFB");
}

TEST(ContextDoor, TheEmptyContextHasNoMembersAndKeepsNoFlags) {
    ASSERT_EQ(KovraMapInit::shared(), nullptr);
    Context& none = Context::current();
    EXPECT_EQ(none.locationManager(), nullptr);
    EXPECT_EQ(none.softSettingConfig(), nullptr);
    EXPECT_EQ(none.userInfo(), nullptr);
    EXPECT_EQ(none.serverUrlList(), nullptr);
    EXPECT_EQ(none.historyWord(), nullptr);
    EXPECT_EQ(none.alarmManager(), nullptr);
    EXPECT_EQ(none.loadingAnimationView(), nullptr);
    EXPECT_EQ(none.screenOpeners(), nullptr);
    EXPECT_EQ(none.rootScreen(), nullptr);
    EXPECT_EQ(none.userSessionId(), std::nullopt);
    EXPECT_EQ(none.recordResultForDataType(1), nullptr);
    EXPECT_FALSE(none.callbacks().logIn);
    EXPECT_FALSE(none.tileEngineMaker());
    EXPECT_EQ(none.cityFilters(), nullptr);
    EXPECT_EQ(none.placeFilters(), nullptr);
    EXPECT_EQ(none.alertViews(), nullptr);
    EXPECT_EQ(none.actionSheets(), nullptr);
    EXPECT_EQ(none.fullScreenViews(), nullptr);
    EXPECT_EQ(none.scaleFactor(), 1);
    EXPECT_EQ(none.screenScale(), 2);

    none.setIsTouch(true);
    none.setIsLocating(true);
    none.setOpenMethods(2);
    none.setInputSearchWord("coffee");
    none.setSelectedCity("Hangzhou");
    none.setMapPinLocation(std::make_pair(120.0, 30.0));
    EXPECT_FALSE(none.getIsTouch()) << "the empty context keeps nothing";
    EXPECT_FALSE(none.getIsLocating());
    EXPECT_EQ(none.getOpenMethods(), 0u);
    EXPECT_EQ(none.getInputSearchWord(), "");
    EXPECT_EQ(none.selectedCity(), "");
    EXPECT_EQ(none.getMapPinLocation(), std::nullopt);
}

class ContextCallbacks : public ::testing::Test {
protected:
    ContextCallbacks() {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    ~ContextCallbacks() override { kit::Paths::reset(); }
    static KovraMapInit::Options options() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        return o;
    }
    testing_support::TempDir docs;
};

TEST_F(ContextCallbacks, TheDoorIsTheContextWhileItLives) {
    {
        KovraMapInit context(options());
        EXPECT_EQ(&Context::current(), static_cast<Context*>(&context));
        EXPECT_FALSE(Context::current().text("ok").empty());
    }
    EXPECT_EQ(KovraMapInit::shared(), nullptr);
    EXPECT_EQ(Context::current().text("ok"), "");
}

TEST_F(ContextCallbacks, SubwayCheckGivesTheDownloaderTheCity) {
    KovraMapInit context(options());
    context.callbacks().downloadSubwayMapAfterDelay(131, 20);
    EXPECT_EQ(context.subwayMapDownloader()->cityId(), 131);
    EXPECT_TRUE(context.subwayMapDownloader()->hasDelayRequest());
    context.callbacks().cancelSubwayMapRequest();
    EXPECT_FALSE(context.subwayMapDownloader()->hasDelayRequest());
}

TEST_F(ContextCallbacks, CallbacksGivenInTheOptionsReplaceOnlyTheirOwn) {
    std::vector<std::string> codes;
    KovraMapInit::Options o = options();
    o.callbacks.addRecord = [&](const std::string& code) { codes.push_back(code); };
    KovraMapInit context(o);
    context.addRecord("EFB");
    Context::current().addRecord("EFA");
    EXPECT_EQ(codes, (std::vector<std::string>{"EFB", "EFA"}));
    // The ones not given stay the app's.
    EXPECT_TRUE(context.callbacks().logIn);
    EXPECT_TRUE(context.callbacks().makeSwitchCityScreen);
    EXPECT_TRUE(context.callbacks().endLoginSession);
}

// Each flag the door reads and writes is the context's field of that name, and no other.
TEST_F(ContextCallbacks, TheDoorsFlagsAreTheContextsFields) {
    KovraMapInit context(options());
    Context& door = Context::current();
    struct Flag {
        const char* name;
        bool KovraMapInit::*field;
        bool (Context::*get)() const;
        void (Context::*set)(bool);
    };
    const Flag flags[] = {
        {"isTouch", &KovraMapInit::isTouch, &Context::getIsTouch, &Context::setIsTouch},
        {"isLongPress", &KovraMapInit::isLongPress, &Context::getIsLongPress, &Context::setIsLongPress},
        {"isLocating", &KovraMapInit::isLocating, &Context::getIsLocating, &Context::setIsLocating},
        {"popToRootViewFromResultOnMapView", &KovraMapInit::popToRootViewFromResultOnMapView,
         &Context::getPopToRootViewFromResultOnMapView, &Context::setPopToRootViewFromResultOnMapView},
        {"needRemoveLocationPinView", &KovraMapInit::needRemoveLocationPinView,
         &Context::getNeedRemoveLocationPinView, &Context::setNeedRemoveLocationPinView},
        {"thirdViewIsShowing", &KovraMapInit::thirdViewIsShowing, &Context::getThirdViewIsShowing,
         &Context::setThirdViewIsShowing},
        {"isNavigationControllerIsPushing", &KovraMapInit::isNavigationControllerIsPushing,
         &Context::getIsNavigationControllerIsPushing, &Context::setIsNavigationControllerIsPushing},
    };
    for (const Flag& flag : flags) {
        for (const Flag& other : flags) context.*other.field = false;
        (door.*flag.set)(true);
        for (const Flag& other : flags)
            EXPECT_EQ(context.*other.field, &other == &flag) << flag.name << " set, " << other.name << " read";
        context.*flag.field = false;
        EXPECT_FALSE((door.*flag.get)()) << flag.name;
        context.*flag.field = true;
        EXPECT_TRUE((door.*flag.get)()) << flag.name;
    }

    door.setOpenMethods(3);
    EXPECT_EQ(context.openMethods, 3u);
    context.openMethods = 2;
    EXPECT_EQ(door.getOpenMethods(), 2u);
    door.setInputSearchWord("coffee");
    EXPECT_EQ(context.inputSearchWord, "coffee");
    door.setMapPinLocation(std::make_pair(120.5, 30.25));
    ASSERT_TRUE(context.mapPinLocation);
    EXPECT_EQ(context.mapPinLocation->first, 120.5);
    context.mapPinLocation.reset();
    EXPECT_EQ(door.getMapPinLocation(), std::nullopt);
    door.setSelectedCity("Hangzhou");
    EXPECT_EQ(context.selectedCity(), "Hangzhou");
}

// Each filter table and view list the door hands out is the context's own of that kind.
TEST_F(ContextCallbacks, TheDoorsTablesAndListsAreTheContexts) {
    KovraMapInit context(options());
    Context& door = Context::current();
    const std::pair<Context::FilterDictionary*, Context::FilterDictionary*> tables[] = {
        {door.cityFilters(), &context.filtersCfvDictionary()},
        {door.placeFilters(), &context.filtersDictionary()},
        {door.groupPurchaseFilters(), &context.groupPurchaseFiltersDictionary()},
        {door.filmFilters(), &context.filmFiltersDictionary()},
        {door.showFilters(), &context.showFiltersDictionary()},
        {door.exhibitionFilters(), &context.exhibitionFiltersDictionary()},
        {door.hotelFilters(), &context.hotelFiltersDictionary()},
    };
    for (size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(tables[i].first, tables[i].second) << "table " << i;
    EXPECT_EQ(door.alertViews(), &context.alertViewArray());
    EXPECT_EQ(door.actionSheets(), &context.actionSheetArray());
    EXPECT_EQ(door.fullScreenViews(), &context.fullScreenViewArray());
    EXPECT_EQ(&door.downloadMapLock(), &context.downloadMapLock());
}

TEST_F(ContextCallbacks, MembersMadeOnFirstUseAreMadeOnce) {
    KovraMapInit context(options());
    auto alarms = context.alarmManager();
    ASSERT_TRUE(alarms);
    EXPECT_EQ(context.alarmManager(), alarms);
    EXPECT_TRUE(context.alarmTrigger());
    EXPECT_EQ(context.alarmTrigger(), context.alarmTrigger());
    auto loading = context.loadingAnimationView();
    ASSERT_TRUE(loading);
    EXPECT_EQ(context.loadingAnimationView(), loading);
}

}  // namespace
