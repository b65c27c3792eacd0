#include "context/kovra_map_init.h"

#include <gtest/gtest.h>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/ui/base/application.h"
#include "render/labels/qx_map_object_pool.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::TempDir;

class KovraMapInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        saved = kit::Application::shared().device();
    }
    void TearDown() override {
        kit::Application::shared().setDevice(saved);
        kit::Paths::reset();
    }
    static KovraMapInit::Options servicesOnly() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        return o;
    }

    TempDir docs;
    kit::DeviceProfile saved;
};

TEST_F(KovraMapInitTest, FirstStartSelectsTheDefaultCityAndSetsThePointer) {
    {
        KovraMapInit context(servicesOnly());
        EXPECT_EQ(KovraMapInit::shared(), &context);
        EXPECT_EQ(context.selectedCity(), "北京");
        EXPECT_EQ(context.openMethods, 1u);
        EXPECT_TRUE(context.hotelOrderListNeedSync);
        ASSERT_TRUE(context.softSettingConfig());
        EXPECT_TRUE(std::filesystem::exists(docs / SoftSettingConfig::kFileName));
        EXPECT_TRUE(context.serverUrlList());
        EXPECT_FALSE(context.mapEngine());
        ASSERT_TRUE(context.mapObjectPool());
        EXPECT_EQ(qxMapObjectPool::contextPool(), context.mapObjectPool().get());
    }
    EXPECT_EQ(KovraMapInit::shared(), nullptr);
    EXPECT_EQ(qxMapObjectPool::contextPool(), nullptr) << "labels made later must not reach a gone pool";
}

TEST_F(KovraMapInitTest, MissingCitySettingFallsBackToTheLanguageText) {
    {
        KovraMapInit first(servicesOnly());
        first.softSettingConfig()->setValue(std::nullopt, "searchCityName");
        first.softSettingConfig()->writeToFile();
    }
    KovraMapInit context(servicesOnly());
    EXPECT_EQ(context.selectedCity(),
              context.languageConfig()->getConfigStringValueFromKey("beiJing").value_or("?"));
}

TEST_F(KovraMapInitTest, ScreenMetricsFollowTheDevice) {
    struct Case {
        kit::Size screen;
        kit::DeviceIdiom idiom;
        float scaleFactor;
        float tableGap;
        int isIpad;
    };
    for (const Case& c : {Case{{320, 480}, kit::DeviceIdiom::Phone, 1.0f, 0, 0},
                          Case{{768, 1024}, kit::DeviceIdiom::Pad, 2.4f, 40, 1}}) {
        kit::DeviceProfile profile;
        profile.screenSize = c.screen;
        profile.scale = 2;
        profile.idiom = c.idiom;
        kit::Application::shared().setDevice(profile);
        KovraMapInit context(servicesOnly());
        EXPECT_FLOAT_EQ(context.scaleFactor(), c.scaleFactor);
        EXPECT_FLOAT_EQ(context.tableGap(), c.tableGap);
        EXPECT_EQ(context.isIpad(), c.isIpad);
        EXPECT_FLOAT_EQ(context.screenScale(), 2.0f);
        EXPECT_FLOAT_EQ(context.screenHeight(), c.screen.height - 20);
    }
}

TEST_F(KovraMapInitTest, TheMapEngineIsMadeFromTheResources) {
    KovraMapInit::Options o;
    o.settings = testing_support::withLoopbackHosts({});
    KovraMapInit context(o);
    ASSERT_TRUE(context.mapEngine());
    EXPECT_TRUE(context.imageOftenUsed());
    // The engine reads the shipped country: a city resolves by name, by id and by position.
    MapEngine& engine = *context.mapEngine();
    const int guangzhou = engine.getCityIdFromCityName(std::string("广州"));
    ASSERT_GT(guangzhou, 0);
    EXPECT_EQ(engine.getCityNameFromCityId(guangzhou), "广州");
    EXPECT_EQ(engine.getCityIdFromLonLat(MapPoint{113.26f, 23.13f}), guangzhou);
    EXPECT_FALSE(engine.getRidList(guangzhou).empty());
}

}  // namespace
