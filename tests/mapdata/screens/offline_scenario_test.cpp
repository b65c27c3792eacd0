// End to end from an empty data folder against the loopback map server: cities added on the
// offline screen download one after the other through a server failure, come back listed and
// versioned, upgrade, delete and lead to the map; a location failure leads to the change-city
// screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "context/location_manager.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/records/city_list_file.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/switch_city_controller.h"
#include "personal/screens/more_view.h"
#include "tests/mapdata/screens/offline_world.h"
#include "tests/support/suggest_builder.h"
#include "tests/support/source_paths.h"

namespace {

using namespace offline_test;
using Item = DownloadMapItem;
using testing_support::MapDataServer;

std::string shot(const std::string& name) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    return std::string(testing_support::screenshotDir()) + "/" + name;
}

// Whether the codes appear in the log in this order (other codes may lie between).
bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& codes) {
    size_t at = 0;
    for (const std::string& code : log)
        if (at < codes.size() && code == codes[at]) ++at;
    return at == codes.size();
}

TEST(OfflineScenario, CitiesDownloadUpgradeDeleteAndLeadToTheMap) {
    OfflineWorld world(true);
    world.world.showRoot();
    auto& ui = world.ui();
    KovraMapInit& context = *world.world.context;
    DownloadMapView& screen = *context.downloadMapView();

    // The offline screen from the "more" screen: covered, no version request, the empty label.
    context.moreView()->downloadMapView();
    ui.settle(1);
    EXPECT_EQ(world.requestsOf("rq"), 0u);
    EXPECT_EQ(screen.coverView()->superview(), nullptr);
    EXPECT_FALSE(screen.noRecordLabel()->hidden);
    EXPECT_TRUE(ui.screenshot(shot("offline_empty.png")));

    // Add-city page: Guangdong opens, Guangzhou and Shenzhen are added.
    world.server.setChunking(3, 96);
    world.server.pushFault(MapDataServer::Fault::status("td", 500));
    world.server.pushFault(MapDataServer::Fault::cut("td", 400));
    ASSERT_TRUE(ui.tapText("添加城市"));
    ASSERT_TRUE(ui.tapText("广东"));
    ASSERT_TRUE(ui.tapText("广州"));
    ASSERT_TRUE(ui.tapText("深圳"));
    auto guangzhou = screen.itemWithCityName("广州");
    auto shenzhen = screen.itemWithCityName("深圳");
    ASSERT_TRUE(guangzhou && shenzhen);
    EXPECT_EQ(guangzhou->state(), Item::kStateDownloading);
    EXPECT_EQ(shenzhen->state(), Item::kStateWaiting);
    EXPECT_EQ(screen.addCityAccessoryText(screen.subCellStartIndex() + 1), "已添加");

    // The first tile answer fails with 500: the row stays downloading until the 15 s retry.
    ASSERT_TRUE(world.waitFor([&] { return guangzhou->downloadMapManager()->isWaitingForRetry(); }));
    EXPECT_EQ(guangzhou->state(), Item::kStateDownloading);
    const int64_t metaBytes = guangzhou->currentSize();
    const float progressAfterMeta = guangzhou->progressBar()->progress();
    const std::string statusAfterMeta = guangzhou->descLabel()->text;
    ui.advance(14);
    EXPECT_TRUE(guangzhou->downloadMapManager()->isWaitingForRetry());
    ASSERT_TRUE(ui.tapText("下载管理"));
    // A reload of the list would hand the row to a new cell.
    const kit::View* cell = guangzhou->superview();
    ASSERT_NE(cell, nullptr);
    const size_t tilesBefore = world.requestsOf("td");
    ui.advance(1);
    ASSERT_TRUE(world.waitFor([&] { return world.requestsOf("td") > tilesBefore; }));

    // The next tile answer breaks off halfway: the bytes that came moved the status and the
    // bar of the row, which waits for the next retry.
    ASSERT_TRUE(world.waitFor([&] { return guangzhou->downloadMapManager()->isWaitingForRetry(); }));
    EXPECT_EQ(guangzhou->state(), Item::kStateDownloading);
    EXPECT_GT(guangzhou->currentSize(), metaBytes);
    EXPECT_LT(guangzhou->currentSize(), guangzhou->totalSize());
    EXPECT_GT(guangzhou->progressBar()->progress(), progressAfterMeta);
    EXPECT_NE(guangzhou->descLabel()->text, statusAfterMeta);
    EXPECT_EQ(guangzhou->descLabel()->text.rfind("正在下载  ", 0), 0u);
    EXPECT_EQ(guangzhou->superview(), cell);
    EXPECT_TRUE(ui.screenshot(shot("offline_mid_download.png")));
    // Shenzhen's first meta answer fails, so it stays in the one slot until its retry on the
    // virtual clock: the order is seen, not raced.
    world.server.pushFault(MapDataServer::Fault::status("md", 500));
    ui.advance(15);
    ASSERT_TRUE(world.waitFor([&] { return guangzhou->state() == Item::kStateFinished; }));
    // The waiting row goes on as soon as the slot is free.
    ASSERT_TRUE(world.waitFor([&] { return shenzhen->downloadMapManager()->isWaitingForRetry(); }));
    EXPECT_EQ(shenzhen->state(), Item::kStateDownloading);
    EXPECT_EQ(guangzhou->state(), Item::kStateFinished);
    ui.advance(15);
    ASSERT_TRUE(world.waitFor([&] { return shenzhen->state() == Item::kStateFinished; }));
    world.settle();
    EXPECT_TRUE(testing_support::readFileBytes(world.mapData() + "/guangdong/guangzhou.dat") ==
                world.regions[2].dataFile);
    EXPECT_TRUE(testing_support::readFileBytes(world.mapData() + "/guangdong/shenzhen.dat") ==
                world.regions[3].dataFile);
    EXPECT_EQ(guangzhou->descLabel()->text, "已完成");
    EXPECT_TRUE(ui.screenshot(shot("offline_finished.png")));

    // Leave and return: the list is written, the versions of both cities are asked; a newer
    // Guangzhou on the server makes it upgradable.
    screen.leftButtonItemClicked();
    ui.settle(1);
    EXPECT_EQ(CityListFile::read(world.world.docs.path() / DownloadMapView::kCityListFileName),
              (std::vector<std::string>{"广州", "深圳"}));
    auto newer = testing_support::buildRegion(testing_support::simpleRegionSpec({90, 40, 24}, {1, 2, 0, 6, 0, 1}));
    world.server.setRegion(2, newer);
    const size_t versionAsks = world.requestsOf("rq");
    context.moreView()->downloadMapView();
    ui.settle(1);
    ASSERT_TRUE(world.waitFor([&] { return screen.coverView()->superview() == nullptr; }));
    EXPECT_EQ(screen.allRidStr(), "rid=2&rid=3");
    EXPECT_GT(world.requestsOf("rq"), versionAsks);
    EXPECT_EQ(guangzhou->state(), Item::kStateUpgradable);
    EXPECT_EQ(guangzhou->descLabel()->text, "有更新");
    EXPECT_EQ(guangzhou->descLabel()->textColor, kit::Color::rgb(0xFF0000));
    EXPECT_EQ(shenzhen->state(), Item::kStateFinished);
    EXPECT_TRUE(screen.batchButtonEnabled(DownloadMapView::kUpdateAll));

    // Upgrade from the sheet: downloaded anew.
    ASSERT_TRUE(ui.tap(*guangzhou));
    ASSERT_TRUE(ui.tapSheetButton("更新地图"));
    ui.settle(1);
    ASSERT_TRUE(world.waitFor([&] { return guangzhou->state() == Item::kStateFinished; }));
    world.settle();
    EXPECT_TRUE(testing_support::readFileBytes(world.mapData() + "/guangdong/guangzhou.dat") == newer.dataFile);

    // Delete Shenzhen with confirmation.
    ASSERT_TRUE(ui.tap(*shenzhen));
    ASSERT_TRUE(ui.tapSheetButton("删除"));
    ui.settle(1);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0]->message(), "确定要删除深圳的离线地图吗？");
    ASSERT_TRUE(ui.tapAlertButton("确定"));
    ui.settle(1);
    EXPECT_FALSE(std::filesystem::exists(world.mapData() + "/guangdong/shenzhen.dat"));
    EXPECT_EQ(screen.itemWithCityName("深圳"), nullptr);
    EXPECT_EQ(screen.provinces().size(), 1u);

    // Go to the map at Guangzhou.
    ASSERT_TRUE(ui.tap(*guangzhou));
    ASSERT_TRUE(ui.tapSheetButton("查看地图"));
    ui.settle(1);
    EXPECT_EQ(context.selectedCity(), "广州");
    EXPECT_EQ(context.softSettingConfig()->getConfigStringValueFromKey("searchCityName"), "广州");
    EXPECT_EQ(world.world.nav->viewControllers().size(), 1u);
    auto& engine = *context.mapEngine();
    EXPECT_EQ(engine.getCityIdFromLonLat(engine.getCenterLatlon()), kGuangzhou);

    // A location failure's "changeCity" opens the change-city screen; a search picks Shanghai.
    AuxiliaryFunc::showAndRegisterAlertView(context.locationManager()->locationFailAlert());
    ASSERT_TRUE(ui.tapAlertButton("切换城市"));
    ui.settle(1);
    auto* change = dynamic_cast<SwitchCityController*>(ui.topScreen());
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(ui.tap(*change->switchCityView()->provinceCityListView()->topSearchBar()->textField()));
    ui.type("shang");
    EXPECT_TRUE(ui.screenshot(shot("offline_change_city_search.png")));
    ASSERT_TRUE(ui.tapText("上海"));
    ui.settle(1);
    EXPECT_EQ(context.selectedCity(), "上海");
    EXPECT_EQ(world.world.nav->viewControllers().size(), 1u);

    EXPECT_TRUE(inOrder(world.records(),
                        {"MC", "MCB", "MCF", "MCF", "MCA", "EAE", "MCG", "MC", "MCC", "MCCD-广州", "MCC",
                         "MCCA-深圳", "MCC", "MCCE-广州", "MB", "MBA", "MBD"}));
}

}  // namespace
