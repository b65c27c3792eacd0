// The context's door without a context, and the calls into other folders the app registers on it.
#include <gtest/gtest.h>

#include "context/context.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "tests/support/temp_dir.h"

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

class ContextCallbacks : public ::testing::Test {
protected:
    ContextCallbacks() {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(KOVRA_SOURCE_RESOURCES);
    }
    ~ContextCallbacks() override { kit::Paths::reset(); }
    static KovraMapInit::Options options() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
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
