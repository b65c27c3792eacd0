// City switching: the located city, provinces unfolding in place, the search mirror, the
// change-city screen (city, setting, map, stack) and the select-city screen (only the caller hears).
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "feedback/screens/add_merchant_view.h"
#include "ui/inputs/text_field_tip.h"
#include "hotel/screens/hotel_main_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/screens/select_city_controller.h"
#include "mapdata/screens/switch_city_controller.h"
#include "tests/mapdata/screens/offline_world.h"

namespace {

using namespace offline_test;

// Keeps every city id the select-city screen hands to its delegate, in order, so a test can see
// that a choice reached the caller and how many times it did.
class ChosenCities : public SelectCityDelegate {
public:
    void selectCityWithCityId(int cityId) override { ids.push_back(cityId); }
    std::vector<int> ids;
};

// Each test gets a fresh OfflineWorld with screens and shows the root screen before anything is
// pushed, so a stack of one view controller after a choice means the chooser took itself off
// again.
class SwitchCityTest : public ::testing::Test {
protected:
    void SetUp() override { world.world.showRoot(); }

    // Pushes without animation, then lets the UI settle one step so the screen's appearance, and
    // the record it writes, has happened before the test reads any state.
    template <typename Screen>
    Screen& push(std::shared_ptr<Screen> screen) {
        world.world.nav->pushViewController(screen, false);
        world.ui().settle(1);
        return *screen;
    }
    FoldableAndSearchableListView& list(const std::shared_ptr<SwitchCityView>& view) {
        return *view->provinceCityListView();
    }
    // Calls the list's selection handler on its outer table directly instead of tapping, so a row
    // can be chosen whether or not it is on screen; the settle afterwards lets the choice's
    // effects land.
    void tapRow(FoldableAndSearchableListView& list, kit::IndexPath path) {
        list.didSelectRow(*list.provinceCityTableView(), path);
        world.ui().settle(1);
    }
    // A name that is not in the province list gives provinces.size(), one past the last row, so a
    // typo addresses a row that does not exist rather than failing here.
    int provinceRow(const SwitchCityView& view, const std::string& name) {
        const auto& provinces = view.dataSource()->provinces();
        return int(std::find(provinces.begin(), provinces.end(), name) - provinces.begin());
    }
    // The nested list of the unfolded row.
    std::shared_ptr<SubTableCell> unfolded(FoldableAndSearchableListView& list) {
        // With no row unfolded there is no nested list and nullptr comes back; the cast also gives
        // null if the cell at the expanded index is not a SubTableCell.
        if (!list.expandedIndex()) return nullptr;
        return std::dynamic_pointer_cast<SubTableCell>(list.provinceCityTableView()->cellForRow(*list.expandedIndex()));
    }
    // Asks the table's data source, which is held weakly, for every cell's label across all
    // sections; if the source is gone nothing is added, so an empty result can mean no rows or no
    // source.
    std::vector<std::string> rowsOf(kit::TableView& table) {
        std::vector<std::string> texts;
        for (int s = 0; s < table.numberOfSections(); ++s)
            for (int r = 0; r < table.numberOfRows(s); ++r)
                if (auto source = table.dataSource.lock())
                    texts.push_back(source->cellForRow(table, {s, r})->textLabel()->text);
        return texts;
    }
    std::string selectedCity() const { return world.world.context->selectedCity(); }
    // The stored searchCityName setting; tests compare it before and after a choice to tell
    // whether the choice was saved.
    std::optional<std::string> storedCity() const {
        return world.world.context->softSettingConfig()->getConfigStringValueFromKey("searchCityName");
    }

    OfflineWorld world{true};
};

TEST_F(SwitchCityTest, ProvincesUnfoldInPlaceAndTheLocatedRowNever) {
    auto& screen = push(SwitchCityController::initWithNibName());
    auto& l = list(screen.switchCityView());
    kit::TableView& table = *l.provinceCityTableView();
    // Row 0 of section 0 is the located-city row, which shows its no-location text because this
    // world has no fix yet.
    EXPECT_EQ(table.cellForRow({0, 0})->textLabel()->text, "无法定位");
    const int guangdong = provinceRow(*screen.switchCityView(), "广东");
    const int tibet = provinceRow(*screen.switchCityView(), "西藏");

    tapRow(l, {0, 0});  // the unknown position: the alert, nothing unfolds
    EXPECT_FALSE(l.expandedIndex());
    ASSERT_EQ(world.ui().alerts().size(), 1u);
    EXPECT_EQ(world.ui().alerts()[0]->message(), "定位服务未开启");
    world.ui().tapAlertButton(0);
    // Dismissing the alert leaves "MBB" as the newest record.
    EXPECT_EQ(world.records().back(), "MBB");

    tapRow(l, {1, guangdong});
    ASSERT_TRUE(unfolded(l));
    EXPECT_EQ(rowsOf(*unfolded(l)->tableView()), (std::vector<std::string>{"广东", "广州", "深圳", "佛山"}));
    // The unfolded row grows to hold its nested list: four rows, the province and its three
    // cities, at 45 each make 180.
    EXPECT_EQ(table.rectForRow({1, guangdong}).size.height, 45 * 4);
    tapRow(l, {1, tibet});  // Guangdong folds, Tibet unfolds
    EXPECT_EQ(l.expandedIndex(), (kit::IndexPath{1, tibet}));
    // Folded again, the Guangdong row is back to a single row height of 45.
    EXPECT_EQ(table.rectForRow({1, guangdong}).size.height, 45);
    auto nested = unfolded(l);
    ASSERT_TRUE(nested);
    nested->didSelectRow(*nested->tableView(), {0, 0});  // the province row folds it
    EXPECT_FALSE(l.expandedIndex());
}

TEST_F(SwitchCityTest, ChangeCitySwitchesTheApplicationCityAndReturnsToTheMap) {
    auto screen = SwitchCityController::initWithNibName();
    push(screen);
    // Showing the change-city screen leaves "MB" as the newest record.
    EXPECT_EQ(world.records().back(), "MB");
    auto& l = list(screen->switchCityView());
    tapRow(l, {1, provinceRow(*screen->switchCityView(), "广东")});
    ASSERT_TRUE(unfolded(l));
    ASSERT_TRUE(world.ui().tapText("广州"));  // a city of the nested list, tapped through both tables
    world.ui().settle(1);
    EXPECT_EQ(selectedCity(), "广州");
    EXPECT_EQ(storedCity(), "广州");
    // One controller left on the stack means the chooser popped back to the root map screen.
    EXPECT_EQ(world.world.nav->viewControllers().size(), 1u);
    EXPECT_EQ(world.records().back(), "MBD");
    // The map is at Guangzhou.
    auto& engine = *world.world.context->mapEngine();
    EXPECT_EQ(engine.getCityIdFromLonLat(engine.getCenterLatlon()), kGuangzhou);

    // A municipality row is a city: Shanghai.
    auto again = SwitchCityController::initWithNibName();
    push(again);
    tapRow(list(again->switchCityView()), {1, provinceRow(*again->switchCityView(), "上海")});
    EXPECT_EQ(selectedCity(), "上海");
    // The record is searched for rather than read at the end, because other records may follow it.
    EXPECT_NE(std::find(world.records().begin(), world.records().end(), "MBC"), world.records().end());
}

TEST_F(SwitchCityTest, SelectCityOnlyTellsTheCaller) {
    auto caller = std::make_shared<ChosenCities>();
    const std::string before = selectedCity();
    const auto storedBefore = storedCity();
    auto screen = SelectCityController::initWithDelegate(caller);
    push(screen);
    EXPECT_EQ(world.records().back(), "HB");
    auto& l = list(screen->switchCityView());
    ASSERT_TRUE(world.ui().tap(*l.topSearchBar()->textField()));
    world.ui().type("sh");
    // "sh" matches exactly these two cities in this order, so row {0, 0} below is Shenzhen and its
    // id is what the caller should receive.
    EXPECT_EQ(rowsOf(*l.provinceCityTableView()), (std::vector<std::string>{"深圳", "上海"}));
    tapRow(l, {0, 0});
    EXPECT_EQ(caller->ids, (std::vector<int>{kShenzhen}));
    EXPECT_EQ(selectedCity(), before);
    EXPECT_EQ(storedCity(), storedBefore);
    EXPECT_EQ(world.world.nav->viewControllers().size(), 1u);

    // A chosen result blocks edits until the screen appears again.
    EXPECT_TRUE(l.isSearchResultSelected());
    // Pushing the same screen again makes it appear anew, and its appearance clears the
    // selected-result flag.
    push(screen);
    EXPECT_FALSE(l.isSearchResultSelected());
}

TEST_F(SwitchCityTest, SearchMirrorFollowsTheBarAndDeletingRestoresTheList) {
    auto screen = SwitchCityController::initWithNibName();
    push(screen);
    auto& l = list(screen->switchCityView());
    kit::SearchBar& bar = *l.topSearchBar();
    tapRow(l, {1, provinceRow(*screen->switchCityView(), "广东")});
    const auto expanded = l.expandedIndex();
    ASSERT_TRUE(expanded);

    ASSERT_TRUE(world.ui().tap(*bar.textField()));
    EXPECT_EQ(world.records().back(), "MBA");
    world.ui().type("b");
    EXPECT_TRUE(l.showsSearchResults());
    world.ui().backspace();
    EXPECT_FALSE(l.showsSearchResults());
    // Clearing the search brings back the list as it was before the search, with the same row
    // still unfolded.
    EXPECT_EQ(l.expandedIndex(), expanded);
    EXPECT_TRUE(l.noResultLabel()->hidden);

    // Edits asked of the mirror directly: start, middle, past the end, the search key.
    struct Case {
        const char* name;
        kit::Range range;
        const char* text;
        const char* mirror;
    } cases[] = {
        {"start", {0, 0}, "x", "xab"},
        {"middle", {1, 1}, "y", "xyb"},
        {"past the end", {9, 4}, "z", "xybz"},
        {"search key", {4, 0}, "\n", "xybz"},
        {"delete inside", {1, 2}, "", "xz"},
    };
    // The mirror starts at "ab", and each case edits the result of the one before, so their order
    // matters: "ab" becomes "xab", replacing {1, 1} gives "xyb", a range starting at 9 past the
    // length appends to "xybz", the newline changes nothing, and deleting {1, 2} removes "yb" to
    // leave "xz".
    bar.setText("ab");
    l.searchBarTextDidChange(bar, "ab");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every edit is allowed; the check that matters is searchText, the mirror, which the bar's
        // own text does not show.
        EXPECT_EQ(l.searchBarShouldChangeTextInRange(bar, c.range, c.text), true);
        EXPECT_EQ(l.searchText(), c.mirror);
    }
    // A text that matches no city shows the no-result label.
    l.searchBarTextDidChange(bar, "zz");
    EXPECT_FALSE(l.noResultLabel()->hidden);
}

TEST_F(SwitchCityTest, LocatedCityFollowsTheFixAndCanBeChosen) {
    auto screen = SwitchCityController::initWithNibName();
    push(screen);
    // A fix at these coordinates lies in Guangzhou, as the next check shows, and renames the
    // located row.
    world.world.fix(113.26, 23.13);
    world.ui().settle(1);
    auto& l = list(screen->switchCityView());
    EXPECT_EQ(l.provinceCityTableView()->cellForRow({0, 0})->textLabel()->text, "广州");
    tapRow(l, {0, 0});
    EXPECT_EQ(selectedCity(), "广州");
}

TEST_F(SwitchCityTest, HotelAndAddMerchantScreensAskForACityOnce) {
    auto hotel = std::make_shared<HotelMainView>();
    push(hotel);
    hotel->switchHotelCity();
    // Stack of three here: root, hotel screen and one chooser, because the second request did not
    // push another.
    hotel->switchHotelCity();  // blocked until the hotel screen shows again
    world.ui().settle(1);
    EXPECT_EQ(world.world.nav->viewControllers().size(), 3u);
    auto* select = dynamic_cast<SelectCityController*>(world.ui().topScreen());
    ASSERT_NE(select, nullptr);
    tapRow(list(select->switchCityView()), {1, provinceRow(*select->switchCityView(), "上海")});
    // Choosing the municipality row hands Shanghai's id to the hotel screen and returns to it.
    EXPECT_EQ(hotel->hotelCityId, kShanghai);
    EXPECT_EQ(world.ui().topScreen(), hotel.get());

    auto merchant = std::make_shared<AddMerchantView>();
    push(merchant);
    // The add-merchant form opens the chooser from its city field.
    merchant->cityTextField()->becomeFirstResponder();
    world.ui().settle(1);
    select = dynamic_cast<SelectCityController*>(world.ui().topScreen());
    ASSERT_NE(select, nullptr);
    tapRow(list(select->switchCityView()), {1, provinceRow(*select->switchCityView(), "北京")});
    // The add-merchant form takes both the id and the name of the chosen city.
    EXPECT_EQ(merchant->merchantCityId, kBeijing);
    EXPECT_EQ(merchant->cityTextField()->text(), "北京");
}

}  // namespace
