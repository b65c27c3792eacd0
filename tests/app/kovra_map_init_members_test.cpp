// The context's members from the other folders: made in order, lazy getters made once.
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "channels/records/group_purchase_corp_list.h"
#include "hotel/requests/vendor_list.h"
#include "kit/base/paths.h"
#include "kit/ui/base/application.h"
#include "mapscreen/screens/map_view_controller.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "render/labels/qx_map_object_pool.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "render/labels/nine_patch_drawable.h"
#include "tests/support/source_paths.h"

namespace {

class KovraMapInitMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    void TearDown() override { kit::Paths::reset(); }
    static KovraMapInit::Options light(bool screens = false) {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = screens;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        return o;
    }
    testing_support::TempDir docs;
};

TEST_F(KovraMapInitMembersTest, LazyGettersMakeTheirMemberOnceAndAlarmsExistAfterConstruction) {
    KovraMapInit context(light());
    auto manager = context.alarmManager();
    auto trigger = context.alarmTrigger();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->alarmManager(), manager);
    EXPECT_EQ(context.alarmTrigger(), trigger);

    auto busAlarm = context.busAlarmViewController();
    auto loading = context.loadingView();
    auto animation = context.loadingAnimationView();
    auto mask = context.loadMaskView();
    EXPECT_TRUE(busAlarm && loading && animation && mask);
    EXPECT_EQ(context.busAlarmViewController(), busAlarm);
    EXPECT_EQ(context.loadingView(), loading);
    EXPECT_EQ(context.loadingAnimationView(), animation);
    EXPECT_EQ(context.loadMaskView(), mask);
}

TEST_F(KovraMapInitMembersTest, StoresServicesAndScreensExistAfterConstruction) {
    KovraMapInit context(light(true));
    EXPECT_TRUE(context.historyWord() && context.userInfo() && context.findCdv() &&
                context.imgCache() && context.hotelMainViewData() && context.poiStatisticsRequest() &&
                context.suggestWord() && context.autoDismissAlert() && context.phoneCaller() &&
                context.mapTip());
    EXPECT_TRUE(context.mapViewController() && context.navigationBarView() && context.moreView() &&
                context.trafficSearchController() && context.trafficTypeView());
    EXPECT_FALSE(context.mapView()) << "the map view comes with the map";
    EXPECT_EQ(context.poiBookMark()->type(), 0);
    EXPECT_EQ(context.poiBookMark()->fileName().filename(), "poibookmark.xml");
    EXPECT_EQ(context.poiRecentBrowser()->fileName().filename(), "recentbrowsepoi.xml");
    EXPECT_EQ(context.trafficBookMark()->type(), 2);
    EXPECT_EQ(context.trafficRecentBrowser()->fileName().filename(), "recentbrowsetraffic.xml");
    EXPECT_EQ(context.groupPurchaseCorpList()->requestsSent, 1);
    EXPECT_TRUE(context.vendorList()->isLoading()) << "vendors are asked for at start-up";
    EXPECT_FALSE(context.userInfo()->isLoggedIn());
}

TEST_F(KovraMapInitMembersTest, LabelTextPoolIsTheContextsWhileItLives) {
    {
        KovraMapInit context(light());
        ASSERT_TRUE(context.mapObjectPool());
        EXPECT_EQ(qxMapObjectPool::contextPool(), context.mapObjectPool().get());
    }
    EXPECT_EQ(qxMapObjectPool::contextPool(), nullptr);
}

TEST_F(KovraMapInitMembersTest, SkinMakesNinePatchLabelBackgrounds) {
    KovraMapInit context(light());
    ASSERT_TRUE(context.skin());
    const auto& patches = context.skin()->ninePatchArray();
    ASSERT_FALSE(patches.empty());
    int made = 0;
    for (const auto& patch : patches) made += patch && patch->image();
    EXPECT_GT(made, 0);
}

TEST_F(KovraMapInitMembersTest, SettingOptionsReachTheSettingsFile) {
    auto options = light();
    options.settings["serverHostSearch"] = "127.0.0.1:8080";
    {
        KovraMapInit context(options);
        EXPECT_EQ(context.softSettingConfig()->getConfigStringValueFromKey("serverHostSearch"),
                  "127.0.0.1:8080");
    }
    // Made again without naming that host: the stored one holds.
    auto plain = light();
    plain.settings.erase("serverHostSearch");
    KovraMapInit again(plain);
    EXPECT_EQ(again.softSettingConfig()->getConfigStringValueFromKey("serverHostSearch"),
              "127.0.0.1:8080");
}

}  // namespace
