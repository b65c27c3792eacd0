// Which cities have a subway map, and the list of them.
#include <gtest/gtest.h>

#include <fstream>

#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/server_url_list.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "transit/records/city_subway_info.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "transit/screens/subway/subway_screens.h"

namespace {

using testing_support::MapScreenWorld;

// Each test gets a fresh map screen world whose documents folder holds the lists written by
// writeList. The file host is refused, so any package request a test starts fails at once instead
// of waiting.
class SubwayCityListTest : public ::testing::Test {
protected:
    SubwayCityListTest() : world(setup()) {}
    // A chosen city's map asks for its package; nothing answers here.
    static MapScreenWorld::Setup setup() {
        MapScreenWorld::Setup s;
        s.settings[ServerUrlList::kFileHost.key] = testing_support::ProtocolServer::refusedHost();
        return s;
    }
    // Writes the bytes unchanged to sw_city.txt in the world's documents folder and returns its
    // path. Binary mode keeps the CRLF endings exactly as given, and each call overwrites the
    // previous list.
    std::filesystem::path writeList(const std::string& bytes) {
        auto path = world.docs.path() / "sw_city.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    MapScreenWorld world;
};

// Of the seven lines only "name,1", ",7", "old,9" and "new,9" split into exactly two fields. The
// three-field line, the comma-less line and the empty line add nothing, and the repeated id 9
// keeps the later name, so three entries remain, keyed by the id text.
TEST_F(SubwayCityListTest, OnlyLinesOfExactlyTwoFieldsCount) {
    CitySubwayInfo info(writeList("name,1\r\nx,5,6\r\nno comma\r\n\r\n,7\r\nold,9\r\nnew,9\r\n"));
    EXPECT_TRUE(info.cityHasSubway(1));
    EXPECT_FALSE(info.cityHasSubway(5));
    EXPECT_FALSE(info.cityHasSubway(6));
    EXPECT_TRUE(info.cityHasSubway(7));  // an empty name still lists the id
    EXPECT_EQ(info.cidToNameDic.at("9"), "new");
    EXPECT_EQ(info.cidToNameDic.size(), 3u);

    // Latin-1 names read as their characters.
    CitySubwayInfo latin(writeList("S\xE3o Paulo,3\r\n"));
    EXPECT_EQ(latin.cidToNameDic.at("3"), "S\xC3\xA3o Paulo");

    // A list file that does not exist gives an empty table rather than an error, and every lookup
    // on it comes back empty or false.
    CitySubwayInfo missing(world.docs.path() / "none.txt");
    EXPECT_TRUE(missing.cidToNameDic.empty());
    EXPECT_FALSE(missing.cityHasSubway(1));
    EXPECT_TRUE(missing.getSubwayCityArray().empty());
}

// Ids sort as numbers, so 140 follows 78, where as text it would come first. The unparsable x1 is
// dropped. 999 stays among the ids but yields no name, so four ids give three names, and those
// names do not come from the file's first fields.
TEST_F(SubwayCityListTest, CitiesAreListedByNumericIdAndUnknownIdsAreSkipped) {
    CitySubwayInfo info(writeList("lasa,140\r\nguangzhou,2\r\nfoshan,78\r\nnowhere,999\r\nbad,x1\r\n"));
    EXPECT_EQ(info.getSubwayCityIds(), (std::vector<int>{2, 78, 140, 999}));
    EXPECT_EQ(info.getSubwayCityArray(), (std::vector<std::string>{"广州", "佛山", "拉萨"}));
}

// With no path the info reads the list shipped with the app: id 2 is in it, and 78 is not.
TEST_F(SubwayCityListTest, TheShippedListNamesCitiesWithASubwayTheSampleCityAmongThem) {
    CitySubwayInfo info;
    EXPECT_TRUE(info.cityHasSubway(2));
    EXPECT_FALSE(info.cityHasSubway(78));
    EXPECT_EQ(info.getSubwayCityArray(), (std::vector<std::string>{"北京", "广州", "深圳", "香港", "上海"}));
}

// The list is the navigation root, so tapping a city name pushes the map screen onto the same
// stack. The pushed screen's cid is that city's id, 3 here.
TEST_F(SubwayCityListTest, TheListSitsUnderItsTipAndOpensTheChosenCitysMap) {
    auto list = std::make_shared<SubwayCityListViewController>(false);
    auto nav = std::make_shared<kit::NavigationController>(list);
    world.driver.setRoot(nav);
    world.driver.settle(1);
    ASSERT_TRUE(list->tipLabel());
    const kit::Rect tip = list->tipLabel()->frame();
    EXPECT_FLOAT_EQ(tip.origin.x, 16);
    // The table's top edge equals the tip's bottom edge, so there is no gap or overlap between
    // them.
    EXPECT_FLOAT_EQ(list->baseTableView->frame().origin.y, tip.origin.y + tip.size.height);
    EXPECT_EQ(list->baseTableViewDataSource.size(), 5u);
    ASSERT_TRUE(world.driver.tapText("深圳"));
    world.driver.settle(1);
    auto subway = std::dynamic_pointer_cast<SubwayMapViewController>(nav->topViewController());
    ASSERT_TRUE(subway);
    EXPECT_EQ(subway->cid, 3);
}

}  // namespace
