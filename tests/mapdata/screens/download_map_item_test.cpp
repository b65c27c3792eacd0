// The city row: its queue transitions, status and name texts, version answers, the action
// sheet, and the sound endings of a download (one city at a time, a size-less city finishing).
#include "mapdata/screens/download_map_item.h"

#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/label.h"
#include "tests/mapdata/screens/offline_world.h"

namespace {

using namespace offline_test;
using Item = DownloadMapItem;

class DownloadMapItemTest : public ::testing::Test {
protected:
    // A queued row and its queue hold each other, as on the offline screen; the screen lives as
    // long as the program, the test lets the queue go.
    ~DownloadMapItemTest() override { queue->clear(); }

    std::shared_ptr<Item> row(int cityId) {
        auto name = world.world.context->mapEngine()->getCityNameFromCityId(cityId).value_or("");
        auto item = Item::initWithCityName(
            name, [this](Item& deleted) { deletedRows.push_back(deleted.cityName()); }, queue, world.context());
        rows.push_back(item);
        return item;
    }
    std::vector<int> states() const {
        std::vector<int> out;
        for (const auto& r : rows) out.push_back(r->state());
        return out;
    }

    OfflineWorld world;
    std::shared_ptr<Item::OperationArray> queue = std::make_shared<Item::OperationArray>();
    std::vector<std::shared_ptr<Item>> rows;
    std::vector<std::string> deletedRows;
};

TEST_F(DownloadMapItemTest, QueueTransitionsKeepOneCityDownloading) {
    auto beijing = row(kBeijing), guangzhou = row(kGuangzhou);
    beijing->downloadMap();
    guangzhou->downloadMap();
    EXPECT_EQ(states(), (std::vector<int>{Item::kStateDownloading, Item::kStateWaiting}));
    EXPECT_EQ(queue->size(), 2u);

    // 1 → 2, and the waiting row starts at once.
    beijing->downloadMap();
    EXPECT_EQ(states(), (std::vector<int>{Item::kStatePaused, Item::kStateDownloading}));
    EXPECT_EQ(queue->front(), guangzhou);

    // 2 → 5 behind the downloading row; 5 → 2 leaves the queue.
    beijing->downloadMap();
    EXPECT_EQ(beijing->state(), Item::kStateWaiting);
    beijing->stopDownloadMap();
    EXPECT_EQ(beijing->state(), Item::kStatePaused);
    EXPECT_EQ(queue->size(), 1u);

    // State 4 ignores the main action.
    guangzhou->setState(Item::kStateFinished);
    guangzhou->downloadMap();
    EXPECT_EQ(guangzhou->state(), Item::kStateFinished);
}

TEST_F(DownloadMapItemTest, StatusAndNameTexts) {
    auto item = row(kGuangzhou);
    struct Case {
        int state;
        int64_t total, current;
        const char* status;
    } cases[] = {
        {Item::kStateNew, 0, 0, ""},
        {Item::kStateDownloading, 0, 0, "正在下载"},
        {Item::kStateDownloading, 1000, 250, "正在下载  25.0%"},
        {Item::kStatePaused, 1000, 999, "已暂停  99.9%"},
        {Item::kStatePaused, 1000, 1000, "已完成"},  // complete on refresh: 2 → 4
        {Item::kStateUpgradable, 1000, 10, "有更新"},
        {Item::kStateFinished, 1000, 1000, "已完成"},
        {Item::kStateWaiting, 1000, 10, "等待下载"},
    };
    MapRegionVdRequest::VersionDictionary versions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The size from a version answer, the bytes from the manager's reports.
        auto fresh = row(kGuangzhou);
        fresh->setState(Item::kStateDownloading);  // keeps the state through the answer
        fresh->setDownloadMapItemStateWithRidInfoDic({{"2", "1.2.5.3.4&" + std::to_string(c.total)}});
        fresh->setState(c.state);
        if (c.current > 0) fresh->receiveTileDataAction(c.current);
        fresh->setDownloadMapItemState();
        EXPECT_EQ(fresh->descLabel()->text, c.status);
    }
    item->setState(Item::kStateDownloading);
    item->setDownloadMapItemStateWithRidInfoDic({{"2", "1.2.5.3.4&5242880"}});
    EXPECT_EQ(item->nameText(), "广州  5.00M");
}

TEST_F(DownloadMapItemTest, VersionAnswersSetSizeAndState) {
    // Guangzhou downloaded whole at version 1.2.5.3.4 (the generated regions' version).
    auto done = row(kGuangzhou);
    done->downloadMap();
    ASSERT_TRUE(world.waitFor([&] { return done->state() == Item::kStateFinished; }));
    world.settle();
    const std::string size = std::to_string(world.citySize({2}));

    struct Case {
        const char* name;
        int cityId;
        MapRegionVdRequest::VersionDictionary answer;
        int expected;
    } cases[] = {
        {"nothing local", kBeijing, {{"0", "1.3.7.0.1&100"}, {"1", "1.2.5.3.4&50"}}, Item::kStatePaused},
        {"complete, same version", kGuangzhou, {{"2", "1.2.5.3.4&" + size}}, Item::kStateFinished},
        {"complete, newer on the server", kGuangzhou, {{"2", "1.2.6.0.0&" + size}}, Item::kStateUpgradable},
        {"malformed server version", kGuangzhou, {{"2", "1.x&" + size}}, Item::kStateFinished},
        {"version without size: unchanged", kGuangzhou, {{"2", "1.2.5.3.4"}}, Item::kStateNew},
        {"none of its regions", kGuangzhou, {{"0", "1.2.6.0.0&10"}}, Item::kStateNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = row(c.cityId);
        item->setDownloadMapItemStateWithRidInfoDic(c.answer);
        EXPECT_EQ(item->state(), c.expected);
        if (c.expected == Item::kStateUpgradable) {
            EXPECT_EQ(item->descLabel()->textColor, kit::Color::rgb(0xFF0000));
        }
    }
    // A downloading row keeps its state; only its size changes.
    auto busy = row(kBeijing);
    busy->downloadMap();
    busy->setDownloadMapItemStateWithRidInfoDic({{"0", "1.3.7.0.1&100"}});
    EXPECT_EQ(busy->state(), Item::kStateDownloading);
    EXPECT_EQ(busy->totalSize(), 100);
}

TEST_F(DownloadMapItemTest, UpgradeDeletesLocalDataAndDownloadsAnew) {
    auto item = row(kGuangzhou);
    item->downloadMap();
    ASSERT_TRUE(world.waitFor([&] { return item->state() == Item::kStateFinished; }));
    world.settle();
    item->setDownloadMapItemStateWithRidInfoDic({{"2", "1.2.6.0.0&" + std::to_string(world.citySize({2}))}});
    ASSERT_EQ(item->state(), Item::kStateUpgradable);
    const size_t metas = world.requestsOf("md");
    item->downloadMap();
    EXPECT_EQ(item->state(), Item::kStateDownloading);
    EXPECT_EQ(item->currentSize(), 0);
    ASSERT_TRUE(world.waitFor([&] { return item->state() == Item::kStateFinished; }));
    EXPECT_GT(world.requestsOf("md"), metas);
}

TEST_F(DownloadMapItemTest, CompleteRowStopsItsManagerBeforeTheNextStarts) {
    world.server.setChunking(3, 64);
    auto guangzhou = row(kGuangzhou), shenzhen = row(kShenzhen);
    guangzhou->downloadMap();
    shenzhen->downloadMap();
    ASSERT_EQ(shenzhen->state(), Item::kStateWaiting);
    ASSERT_TRUE(world.waitFor([&] { return shenzhen->state() == Item::kStateFinished; }));
    world.settle();
    // Guangzhou's manager asked nothing more once Shenzhen's first request went out.
    bool shenzhenStarted = false;
    for (const auto& r : world.server.mapRequests()) {
        const int rid = r.at == "rq" ? r.rids.at(0) : r.rid;
        if (rid == 3) shenzhenStarted = true;
        EXPECT_FALSE(shenzhenStarted && rid == 2) << r.at;
    }
    EXPECT_EQ(guangzhou->state(), Item::kStateFinished);
    EXPECT_FALSE(guangzhou->downloadMapManager()->isWaitingForRetry());
    EXPECT_TRUE(queue->empty());
    EXPECT_EQ(guangzhou->currentSize(), guangzhou->totalSize());
}

TEST_F(DownloadMapItemTest, CityWithoutSizeFinishesAndLetsTheWaitingRowGoOn) {
    // Shanghai has no regions: no size can come, its walk reports all data at once.
    auto shanghai = row(kShanghai), guangzhou = row(kGuangzhou);
    guangzhou->downloadMap();
    shanghai->downloadMap();
    ASSERT_EQ(shanghai->state(), Item::kStateWaiting);
    guangzhou->downloadMap();  // pause: Shanghai starts and ends at once
    EXPECT_EQ(shanghai->state(), Item::kStateFinished);
    EXPECT_TRUE(queue->empty());

    // A size answer of 0 (the server knows none of the regions): all data in, then state 4.
    world.server.removeRegion(2);
    auto fresh = row(kGuangzhou);
    fresh->downloadMap();
    ASSERT_TRUE(world.waitFor([&] { return fresh->downloadMapManager()->isWaitingForRetry() || fresh->state() == 4; }));
    fresh->receiveAllData();
    EXPECT_EQ(fresh->state(), Item::kStateFinished);
    EXPECT_TRUE(std::find(queue->begin(), queue->end(), fresh) == queue->end());
}

TEST_F(DownloadMapItemTest, SheetButtonsByStateAndOneSheetAtATime) {
    world.world.showRoot();
    auto& ui = world.ui();
    struct Case {
        int state;
        std::vector<std::string> buttons;
    } cases[] = {
        {Item::kStateDownloading, {"查看地图", "暂停下载", "删除", "取消"}},
        {Item::kStateWaiting, {"查看地图", "暂停下载", "删除", "取消"}},
        {Item::kStatePaused, {"查看地图", "开始下载", "删除", "取消"}},
        {Item::kStateUpgradable, {"查看地图", "更新地图", "删除", "取消"}},
        {Item::kStateNew, {"查看地图", "删除", "取消"}},
        {Item::kStateFinished, {"查看地图", "删除", "取消"}},
    };
    auto item = row(kGuangzhou);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        item->setState(c.state);
        item->presentOperateMapSheet();
        item->presentOperateMapSheet();  // a second tap shows no second sheet
        ASSERT_EQ(ui.sheets().size(), 1u);
        std::vector<std::string> titles;
        for (int i = 0; i < ui.sheets()[0]->numberOfButtons(); ++i)
            titles.push_back(ui.sheets()[0]->buttonTitleAtIndex(i));
        EXPECT_EQ(titles, c.buttons);
        ui.tapSheetButton("取消");
        ui.settle(1);
        EXPECT_FALSE(Item::isSheetShowing());
    }
    EXPECT_EQ(world.records().back(), "MCCE");

    // No network: "startDownload" shows the network alert and changes nothing.
    kit::Reachability::shared().setReachable(false);
    item->setState(Item::kStatePaused);
    item->presentOperateMapSheet();
    ui.tapSheetButton("开始下载");
    ui.settle(1);
    EXPECT_EQ(item->state(), Item::kStatePaused);
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0]->message(), "网络连接出错，请检查网络设置");
}

}  // namespace
