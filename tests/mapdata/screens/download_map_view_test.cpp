// The offline map screen: its first appearance, the list rebuilt from the region folder and the
// city-list file, the add-city page (provinces opening, cities added once, "已添加", no network),
// and the batch buttons.
#include "mapdata/screens/download_map_view.h"

#include <gtest/gtest.h>

#include <fstream>

#include "context/kovra_map_init.h"
#include "kit/base/plist.h"
#include "kit/ui/controls/label.h"
#include "mapdata/records/city_list_file.h"
#include "tests/mapdata/screens/offline_world.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using namespace offline_test;
using Item = DownloadMapItem;

// Each test gets a fresh OfflineWorld, and SetUp shows the root first because open() pushes the
// screen onto that root's navigation controller.
class DownloadMapViewTest : public ::testing::Test {
protected:
    void SetUp() override { world.world.showRoot(); }

    // Pushes without animation, then settles the UI one step so the screen's appearance work has
    // run before the test inspects it. The reference returned points at the screen the context
    // holds.
    DownloadMapView& open() {
        auto& screen = world.world.context->downloadMapView();
        world.world.nav->pushViewController(screen, false);
        world.ui().settle(1);
        return *screen;
    }
    // Only setting the index is not enough here, so the page switch is made by calling
    // segmentAction directly with the same control.
    void showAddCityPage(DownloadMapView& screen) {
        screen.segmentedControl()->setSelectedSegmentIndex(1);
        screen.segmentAction(*screen.segmentedControl());
    }
    // Selects the first row whose text matches, in section 0. An ASSERT in a void helper returns
    // only from the helper, so a missing row fails the test but the caller still runs on.
    void tapAddCityRow(DownloadMapView& screen, const std::string& text) {
        const auto& rows = screen.addCityTableDataSource();
        auto at = std::find(rows.begin(), rows.end(), text);
        ASSERT_NE(at, rows.end()) << text;
        screen.didSelectRow(*screen.searchCityTableView(), {0, int(at - rows.begin())});
    }
    // Flattens the province groups in order, so the expected vectors fix both the province order
    // and the city order inside a province.
    std::vector<std::string> listedCities(const DownloadMapView& screen) const {
        std::vector<std::string> names;
        for (const auto& p : screen.provinces())
            for (const auto& item : p->downloadMapItemArray()) names.push_back(item->cityName());
        return names;
    }
    // The city-list file sits in the documents folder under the screen's fixed name, so tests can
    // write it before opening and read it after leaving.
    std::filesystem::path cityListFile() const { return world.world.docs.path() / DownloadMapView::kCityListFileName; }

    OfflineWorld world{true};
};

// With nothing on disk and no saved list, no version request goes out, the cover is never attached
// and the empty label shows.
TEST_F(DownloadMapViewTest, FirstAppearanceWithNothingStoredShowsTheEmptyLabel) {
    DownloadMapView& screen = open();
    EXPECT_EQ(world.requestsOf("rq"), 0u);
    EXPECT_EQ(screen.coverView()->superview(), nullptr);
    EXPECT_FALSE(screen.noRecordLabel()->hidden);
    EXPECT_EQ(world.records().back(), "MC");
}

TEST_F(DownloadMapViewTest, ListComesFromRegionFilesAndTheCityListFile) {
    // Guangzhou and Hong Kong on disk; Hong Kong never gets a row.
    testing_support::writeRegionFiles(world.mapData() + "/guangdong/guangzhou.dat", world.regions[2], {});
    testing_support::writeRegionFiles(world.mapData() + "/xianggang/xianggang.dat", world.regions[3], {});
    // The list names a city that does not exist; only known cities get rows, in the file's order.
    ASSERT_TRUE(CityListFile::write(cityListFile(), {"北京", "不存在的城", "广州"}));
    DownloadMapView& screen = open();
    EXPECT_EQ(listedCities(screen), (std::vector<std::string>{"北京", "广州"}));
    // The versions of every listed region are asked; the cover goes when they answer.
    ASSERT_TRUE(world.waitFor([&] { return world.requestsOf("rq") == 1; }));
    // Beijing's regions 0 and 1 and Guangzhou's region 2 are asked. Hong Kong's region 3 is not,
    // because it has no row.
    EXPECT_EQ(screen.allRidStr(), "rid=0&rid=1&rid=2");
    ASSERT_TRUE(world.waitFor([&] { return screen.coverView()->superview() == nullptr; }));
    // Guangzhou's file is on disk, so it is finished. Beijing has nothing local, so it is paused.
    // A paused row enables "download all", and with none downloading "pause all" stays off.
    EXPECT_EQ(screen.itemWithCityName("广州")->state(), Item::kStateFinished);
    EXPECT_EQ(screen.itemWithCityName("北京")->state(), Item::kStatePaused);
    EXPECT_TRUE(screen.batchButtonEnabled(DownloadMapView::kDownloadAll));
    EXPECT_FALSE(screen.batchButtonEnabled(DownloadMapView::kPauseAll));

    // Leaving writes the list; names the file cannot take are not kept.
    world.world.nav->popViewController(false);
    world.ui().settle(1);
    EXPECT_EQ(CityListFile::read(cityListFile()), (std::vector<std::string>{"北京", "广州"}));
}

TEST_F(DownloadMapViewTest, DamagedCityListFilesGiveAnEmptyList) {
    const std::filesystem::path file = cityListFile();
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"damaged", "<?xml version=\"1.0\"?><plist><array><string>北京"},
        {"not an array", kit::toXmlPropertyList(kit::PlistValue(std::string("北京")))},
        {"no texts", kit::toXmlPropertyList(kit::PlistValue(kit::PlistValue::Array{kit::PlistValue(3)}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default ofstream truncates, so each case reads only its own content.
        std::ofstream(file) << c.content;
        EXPECT_TRUE(CityListFile::read(file).empty());
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(CityListFile::read(file).empty());
}

TEST_F(DownloadMapViewTest, ProvincesOpenAndCitiesAreAddedOnce) {
    DownloadMapView& screen = open();
    showAddCityPage(screen);
    const std::vector<std::string> provinces = screen.addCityTableDataSource();
    ASSERT_EQ(provinces.front(), "全国");

    // Guangdong opens with the whole-province row first, its cities by id.
    tapAddCityRow(screen, "广东");
    // subCellStartIndex is the first row below the opened province, so one less is the province
    // row itself. Its 4 sub rows are the whole-province row plus 3 cities.
    const int guangdong = screen.subCellStartIndex() - 1;
    EXPECT_EQ(screen.subCellNumber(), 4);
    const auto& rows = screen.addCityTableDataSource();
    EXPECT_EQ(std::vector<std::string>(rows.begin() + guangdong + 1, rows.begin() + guangdong + 5),
              (std::vector<std::string>{"下载全省地图", "广州", "深圳", "佛山"}));

    // Tibet lies below Guangdong's cities: Guangdong closes, Tibet opens.
    tapAddCityRow(screen, "西藏");
    EXPECT_EQ(screen.addCityTableDataSource()[size_t(screen.subCellStartIndex() - 1)], "西藏");
    EXPECT_EQ(screen.subCellNumber(), 2);
    EXPECT_EQ(screen.addCityTableDataSource().size(), provinces.size() + 2);
    tapAddCityRow(screen, "西藏");  // closes again
    EXPECT_EQ(screen.subCellNumber(), 0);
    EXPECT_EQ(screen.addCityTableDataSource(), provinces);

    // A city added twice gives one row; the whole province marks its row "已添加".
    tapAddCityRow(screen, "广东");
    // The second tap on the same city adds no second row.
    tapAddCityRow(screen, "广州");
    tapAddCityRow(screen, "广州");
    EXPECT_EQ(listedCities(screen), (std::vector<std::string>{"广州"}));
    // The row after the whole-province row is Guangzhou, now marked. The whole-province row stays
    // blank until every city is in.
    EXPECT_EQ(screen.addCityAccessoryText(screen.subCellStartIndex() + 1), "已添加");
    EXPECT_EQ(screen.addCityAccessoryText(screen.subCellStartIndex()), "");
    // The province row adds the missing cities. The first city in the queue downloads and the rest
    // wait, giving 3 queued operations.
    tapAddCityRow(screen, "下载全省地图");
    EXPECT_EQ(listedCities(screen), (std::vector<std::string>{"广州", "深圳", "佛山"}));
    EXPECT_EQ(screen.addCityAccessoryText(screen.subCellStartIndex()), "已添加");
    EXPECT_EQ(screen.itemWithCityName("广州")->state(), Item::kStateDownloading);
    EXPECT_EQ(screen.itemWithCityName("深圳")->state(), Item::kStateWaiting);
    EXPECT_EQ(screen.operationArray()->size(), 3u);
    EXPECT_TRUE(screen.batchButtonEnabled(DownloadMapView::kPauseAll));
}

// Neither a single city nor a whole province is added without a network, and each attempt can
// raise the network alert.
TEST_F(DownloadMapViewTest, NoNetworkAddsNothing) {
    DownloadMapView& screen = open();
    showAddCityPage(screen);
    kit::Reachability::shared().setReachable(false);
    tapAddCityRow(screen, "北京");
    tapAddCityRow(screen, "广东");
    tapAddCityRow(screen, "下载全省地图");
    EXPECT_TRUE(screen.provinces().empty());
    ASSERT_FALSE(world.ui().alerts().empty());
    EXPECT_EQ(world.ui().alerts().back()->message(), "网络连接出错，请检查网络设置");
}

TEST_F(DownloadMapViewTest, SearchFindsCitiesOrShowsTheNoCityLabel) {
    DownloadMapView& screen = open();
    showAddCityPage(screen);
    ASSERT_TRUE(world.ui().tap(*screen.searchCityBar()->textField()));
    EXPECT_EQ(world.records().back(), "MCD");
    world.ui().type("g");
    // Typing "g" leaves Guangzhou as the only match.
    EXPECT_EQ(screen.addCityTableDataSource(), (std::vector<std::string>{"广州"}));
    world.ui().backspace();
    world.ui().type("广州市");  // the word for "city" is left out of the search
    EXPECT_EQ(screen.addCityTableDataSource(), (std::vector<std::string>{"广州"}));
    tapAddCityRow(screen, "广州");
    EXPECT_EQ(listedCities(screen), (std::vector<std::string>{"广州"}));
    // After "x" is typed nothing matches: the no-city label shows and the result table hides.
    world.ui().type("x");
    EXPECT_FALSE(screen.noCityLabel()->hidden);
    EXPECT_TRUE(screen.searchCityTableView()->hidden);
}

TEST_F(DownloadMapViewTest, BatchButtonsFollowTheRowStates) {
    DownloadMapView& screen = open();
    struct Case {
        std::vector<int> states;
        bool download, pause, update;
    } cases[] = {
        {{Item::kStateWaiting, Item::kStateWaiting}, false, false, false},
        {{Item::kStatePaused, Item::kStateFinished}, true, false, false},
        {{Item::kStateDownloading, Item::kStateUpgradable}, false, true, true},
        {{Item::kStateNew, Item::kStateFinished}, false, false, false},
    };
    // The rows' states are set by hand and the buttons recomputed. For example, downloading plus
    // upgradable enables "pause all" and "update all", but "download all" stays off.
    screen.addDownloadMapItemWithCityName("北京", false);
    screen.addDownloadMapItemWithCityName("广州", false);
    for (const Case& c : cases) {
        screen.itemWithCityName("北京")->setState(c.states[0]);
        screen.itemWithCityName("广州")->setState(c.states[1]);
        screen.setBatchOperationButtonState();
        EXPECT_EQ(screen.batchButtonEnabled(DownloadMapView::kDownloadAll), c.download);
        EXPECT_EQ(screen.batchButtonEnabled(DownloadMapView::kPauseAll), c.pause);
        EXPECT_EQ(screen.batchButtonEnabled(DownloadMapView::kUpdateAll), c.update);
    }
}

}  // namespace
