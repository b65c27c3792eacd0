// The nearby search driven end to end on a 320×568 phone, the virtual clock, the sample map and
// a loopback protocol server: opened from the map around the map centre, its guide dismissed for
// good, the grid folded, a channel's places listed, then the subway entry away from every city
// with a subway map: the list of cities, a city's map, and back past the list. Pictures go to
// screenshots/nearby_NN.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "context/server_url_list.h"
#include "mapscreen/screens/map_view_controller.h"
#include "search/screens/local_search_controller.h"
#include "search/screens/nearby/local_search_view.h"
#include "search/screens/results/poi_search_result_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "transit/screens/subway/subway_screens.h"
#include "ui/masks/prompt_view.h"
#include "context/context.h"
#include "tests/support/source_paths.h"

namespace {

using namespace search_testing;
using namespace testing_support;

std::string shot(int n) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    char name[64];
    std::snprintf(name, sizeof name, "/nearby_%02d.png", n);
    return std::string(testing_support::screenshotDir()) + name;
}

bool near(kit::Color a, kit::Color b) {
    auto d = [](float x, float y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) < 0.04f && d(a.g, b.g) < 0.04f && d(a.b, b.b) < 0.04f;
}

class NearbyEndToEnd : public SearchScreenTest {
protected:
    // The codes of the nearby screens, the map's bar and the lists, in order.
    std::vector<std::string> codes() { return world->services->startingWith({"DAC", "LA", "SC", "SS"}); }
    template <class T>
    std::shared_ptr<T> topIs() { return std::dynamic_pointer_cast<T>(navigation().topViewController()); }
};

TEST_F(NearbyEndToEnd, AroundTheMapCentreToAChannelsPlacesAndToTheSubwayCities) {
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto& context = *world->context;
    ListPage page;
    ResultGroup places;
    for (int n = 0; n < 8; ++n) places.places.push_back(fullPlace(n));
    places.total = 8;
    places.keyInfo = "美食";
    page.b = places;
    server.script(kSearchPath, Answer::map(listPage(page)));
    // The map shows the sample city.
    context.mapEngine()->moveMapToLocation(MapPoint{113.32f, 23.13f});
    ui().settle(1);
    records().clear();

    // From the map's bar, around the map centre (no position yet); the guide covers the page.
    ASSERT_TRUE(ui().tapText(Context::current().text("local")));
    ui().settle(1);
    auto nearby = topIs<LocalSearchController>();
    ASSERT_TRUE(nearby);
    auto* guide = ui().find<PromptView>();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(ui().screenshot(shot(1)));

    // One tap dismisses the guide for good: "NO" is on disk at once.
    ASSERT_TRUE(ui().tap(*guide));
    ui().settle(2);
    EXPECT_FALSE(ui().find<PromptView>());
    ConfigManage onDisk(kit::Paths::documents() / "kovramapNew.conf");
    EXPECT_EQ(onDisk.getConfigStringValueFromKey(LocalSearchController::kPromptSetting), std::optional<std::string>("NO"));

    // The grid folds to one row; the place of its second row now shows the channels.
    auto view = nearby->localSearchView();
    ASSERT_TRUE(view->showMore());
    kit::Button* bus = view->categoryButtonWithTag(4);
    ASSERT_TRUE(bus);
    const kit::Rect busIcon = bus->convertRectTo(bus->bounds(), nullptr);
    ASSERT_TRUE(ui().screenshot(shot(2)));
    // The icon's ring, above its white glyph.
    const kit::Point ring{busIcon.midX(), busIcon.midY() - 10};
    const kit::Color busColour = ui().pixel(ring);
    EXPECT_FALSE(near(busColour, kit::Color::whiteColor()));
    ASSERT_TRUE(ui().tap(*view->unfoldButton()));
    ui().settle(1);
    EXPECT_FALSE(view->showMore());
    EXPECT_FLOAT_EQ(view->calculateCateGoryTotalHeight(), LocalSearchView::kCategoryRowHeight);
    EXPECT_EQ(context.softSettingConfig()->getConfigStringValueFromKey("foldCategory"), std::optional<std::string>("YES"));
    ASSERT_TRUE(ui().screenshot(shot(3)));
    // The second row's bus-stop icon is gone: the channels moved up over its place.
    EXPECT_FALSE(near(ui().pixel(ring), busColour));

    // The food channel's title: the places around the map centre.
    const size_t before = searches();
    ASSERT_TRUE(ui().tapText("美食"));
    ASSERT_TRUE(until([&] { return searches() > before && topIs<PoiSearchResultView>() != nullptr; }));
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("k"), "美食");
    EXPECT_TRUE(sent.parameter("cx") && sent.parameter("cy"));
    EXPECT_FALSE(sent.parameter("x"));
    ASSERT_TRUE(ui().screenshot(shot(4)));
    topIs<PoiSearchResultView>()->leftButtonItemClicked();
    ui().settle(1);
    ASSERT_EQ(topIs<LocalSearchController>(), nearby);

    // The subway entry where the map centre is in no city with a subway map: the cities that have one.
    context.mapEngine()->moveMapToLocation(MapPoint{10.0f, 10.0f});
    ASSERT_EQ(context.mapEngine()->getCityIdFromLonLat(context.mapEngine()->getCenterLatlon()), -1);
    kit::Button* subwayEntry = view->categoryButtonWithTag(3);
    ASSERT_TRUE(subwayEntry && ui().findText("地铁图"));
    ASSERT_TRUE(ui().tap(*subwayEntry));
    ui().settle(1);

    auto cities = topIs<SubwayCityListViewController>();
    ASSERT_TRUE(cities);
    ASSERT_FALSE(cities->baseTableViewDataSource.empty());
    ASSERT_TRUE(ui().screenshot(shot(5)));
    // The city's map waits for its first download, which stays unanswered here.
    server.script(ServerUrlList::kFileDownloadPath, Answer::hold());
    ASSERT_TRUE(ui().tapText(cities->baseTableViewDataSource.front()));
    ui().settle(1);
    auto subway = topIs<SubwayMapViewController>();
    ASSERT_TRUE(subway);

    // Back from the city's map skips the list of cities.
    subway->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(topIs<LocalSearchController>(), nearby);
    ASSERT_TRUE(ui().screenshot(shot(6)));

    EXPECT_EQ(codes(), (std::vector<std::string>{"DAC", "LAD", "LAF-美食", "SCI", "SC", "SCR-0", "SCO", "LAB-地铁图", "SS"}));
}

}  // namespace
