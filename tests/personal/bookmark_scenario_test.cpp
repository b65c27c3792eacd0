// A user's whole road through bookmarks on the virtual clock at 320×568 with the loopback
// protocol server: 21 bookmarks, a rename, a restart, opening and deleting, recent places, the
// picker of the address input and the frequent place found by a search.
#include <gtest/gtest.h>

#include "kit/base/paths.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "personal/screens/bookmark_folder_view.h"
#include "personal/screens/bookmark_view.h"
#include "personal/screens/popular_place_controller.h"
#include "personal/stores/popular_place_object_manager.h"
#include "tests/personal/bookmark_world.h"
#include "tests/support/source_paths.h"
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"
#include "ui/buttons/custom_segmented_control.h"
#include "search/requests/poi_statistics_request.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/lists/no_record_view.h"

namespace {

using namespace bookmark_testing;
using route_testing::Answer;
using route_testing::RouteWorld;

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(BookmarkScenarioTest, BookmarksSurviveARestartAndFeedTheFrequentPlace) {
    RouteWorld w;
    auto& context = *w.world.context;
    const auto file = [] { return kit::readTextFile(kit::Paths::documents() / "poibookmark.xml").value_or(""); };
    const auto shot = [&](const std::string& name) {
        return w.ui().screenshot(testing_support::screenshotDir() + "/" + name);
    };
    const size_t mark = w.codes().size();

    // 21 places bookmarked as the detail screen does it; one server name holds an apostrophe.
    for (int i = 0; i < 21; ++i) {
        auto place = storedPlace(i == 20 ? "Tom's 小馆" : "地点" + std::to_string(i), "id" + std::to_string(i),
                                 116.30 + i * 0.001, 39.90);
        if (!context.poiBookMark()->hasBookmarkRecord(place)) context.poiBookMark()->addRecord(place);
    }
    const std::string written = file();
    EXPECT_EQ(count(written, "\t<poi "), 20u);
    EXPECT_EQ(written.find("name='地点0'"), std::string::npos);
    EXPECT_NE(written.find("\t<poi name='Tom&apos;s 小馆' x='116.320000' y='39.900002' v='13' uuid='id20' "
                           "isRuzaRadu='0'>\n"),
              std::string::npos);
    context.poiBookMark()->writeAllRecordsToFile();
    EXPECT_EQ(file(), written) << "appending and rewriting give the same bytes";

    // Rename the newest to "A&B". The bar is on show, as under the More screen.
    w.nav().setNavigationBarHidden(false, false);
    auto screen = BookmarkView::initWithType(0);
    w.nav().pushViewController(screen, false);
    w.ui().settle(1);
    ASSERT_TRUE(w.ui().tap(*screen->baseTableView->cellForRow({0, 0})->accessoryView()));
    screen->editAliasView()->aliasField()->setText("A&B");
    ASSERT_TRUE(w.ui().tap(*screen->editAliasView()->okButton()));
    w.ui().settle(1);
    EXPECT_EQ(context.poiBookMark()->recordArray().back()->aliasForBookmark, "AB");

    // Background writes the recent lists; a new start reads the same records and aliases.
    context.poiRecentBrowser()->writeAllRecordsToFile();
    context.trafficRecentBrowser()->writeAllRecordsToFile();
    auto restarted = PoiBookMark::initWithType(0, "poibookmark.xml");
    ASSERT_EQ(restarted->count(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(restarted->recordArray()[i]->name, context.poiBookMark()->recordArray()[i]->name);
        EXPECT_EQ(restarted->recordArray()[i]->aliasForBookmark, context.poiBookMark()->recordArray()[i]->aliasForBookmark);
    }
    EXPECT_EQ(restarted->recordArray().back()->name, "Tom's 小馆");

    // The places segment, selected: its picture and a probe of its segment.
    ASSERT_TRUE(shot("bookmarks_places.png"));
    const kit::Color selected = w.ui().pixel({40, 86});
    const kit::Color normal = w.ui().pixel({200, 86});
    EXPECT_GT(selected.r, 0.8f) << "the selected places segment is drawn in its gold";
    EXPECT_LT(selected.b, 0.4f);
    EXPECT_GT(normal.b, 0.8f) << "the other segment shows no gold there";

    // Open a place: the loading screen, reported as opened from the bookmarks. The place's own
    // request is held, so its answer cannot replace the loading screen with the detail while the
    // clock settles; leaving the screen drops the request for good.
    w.server.respond(route_testing::kSearchPath, [](const ProtocolServer::Received& r) {
        return r.parameter("dty") == "1" && r.parameter("op") == "r" ? Answer::hold() : Answer::status(404);
    });
    screen->didSelectRow(*screen->baseTableView, {0, 1});
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "LoadingController");
    EXPECT_EQ(context.poiStatisticsRequest()->dsrc, "MD");
    EXPECT_EQ(context.poiStatisticsRequest()->poiId, "id19");
    std::weak_ptr<kit::ViewController> loading = w.nav().topViewController();
    w.nav().popToViewController(screen.get(), false);
    w.ui().settle(1);
    EXPECT_TRUE(loading.expired()) << "the loading screen, and with it its request, is gone";
    w.server.releaseHeld();
    w.server.script(route_testing::kSearchPath, Answer::status(404));

    // Delete the newest by a swipe.
    auto cell = screen->baseTableView->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    w.ui().swipe(*cell, kit::SwipeDirection::Left);
    w.ui().settle(1);
    ASSERT_TRUE(screen->baseTableView->deleteButton());
    screen->baseTableView->deleteButton()->sendActions(kit::ControlEventTouchUpInside);
    w.ui().settle(1);
    EXPECT_EQ(context.poiBookMark()->count(), 19u);
    EXPECT_EQ(file().find("Tom&apos;s"), std::string::npos);

    // The routes segment is empty.
    ASSERT_TRUE(w.ui().tap(*screen->segmentedControl()->segments()[1]));
    EXPECT_FALSE(screen->noTrafficRecordView()->hidden);
    ASSERT_TRUE(shot("bookmarks_routes_empty.png"));
    w.nav().popViewController(false);
    w.ui().settle(1);

    // Three places viewed show on the recent screen, newest first.
    for (const char* name : {"王府井", "西单", "三里屯"}) context.poiRecentBrowser()->addRecord(storedPlace(name, name));
    auto recent = RecentBrowserView::initWithType(1);
    w.nav().setNavigationBarHidden(false, false);
    w.nav().pushViewController(recent, false);
    w.ui().settle(1);
    ASSERT_TRUE(recent->baseTableView->cellForRow({0, 0}));
    EXPECT_EQ(recent->baseTableView->cellForRow({0, 0})->textLabel()->text, "三里屯");
    ASSERT_TRUE(shot("bookmarks_recent.png"));
    w.nav().popViewController(false);
    w.ui().settle(1);

    // The frequent place: "家", its address input, the bookmark picker, a place chosen.
    auto places = PopularPlaceController::initWithCityId(context.mapEngine()->getCurrentCityId());
    w.nav().setNavigationBarHidden(false, false);
    w.nav().pushViewController(places, false);
    w.ui().settle(1);
    ASSERT_TRUE(shot("bookmarks_frequent_places.png"));
    ASSERT_TRUE(w.ui().tapText("点击设置常用地点"));
    w.ui().settle(1);
    auto input = std::dynamic_pointer_cast<PopularPlaceAddrInputController>(w.nav().topViewController());
    ASSERT_TRUE(input);
    input->bookmarkButtonClicked();
    w.ui().settle(1);
    auto picker = std::dynamic_pointer_cast<BookmarkFolderView>(w.nav().topViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(w.ui().tapText("地点19"));
    w.ui().settle(0.5);
    EXPECT_EQ(w.nav().topViewController(), places);
    auto home = PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(0);
    EXPECT_EQ(home->addr, "地点19");
    EXPECT_EQ(home->addr1, "东长安街");

    // Again through a search: the found place is set, the tip shows for 3 s.
    ASSERT_TRUE(w.ui().tapText("地点19"));
    w.ui().settle(1);
    input = std::dynamic_pointer_cast<PopularPlaceAddrInputController>(w.nav().topViewController());
    ASSERT_TRUE(input);
    testing_support::PlaceSpec found;
    found.uuid = "f1";
    found.name = "国家大剧院";
    found.address = "西长安街2号";
    w.server.script(route_testing::kSearchPath,
                    Answer::map(XValue::map({{0, XValue::integer(200)},
                                             {2, XValue::map({{1, XValue::integer(1)},
                                                              {2, maps({placeMap(found)})}})}})));
    input->addHistoryWordAndSendRequest("大剧院", std::nullopt, {0, 0});
    ASSERT_TRUE(w.waitFor([&] { return !input->positionRequest()->isLoading(); }));
    ASSERT_TRUE(w.ui().tapText("国家大剧院"));
    const double setAt = w.ui().now();
    w.ui().settle(0.5);
    EXPECT_EQ(w.nav().topViewController(), places);
    EXPECT_EQ(home->addr, "国家大剧院");
    ASSERT_TRUE(places->setSuccessTipImageView());
    ASSERT_TRUE(shot("bookmarks_frequent_place_set.png"));
    const auto& tipView = places->setSuccessTipImageView();
    const kit::Rect tip = tipView->convertRectTo(tipView->bounds(), nullptr);
    const kit::Color tipPixel = w.ui().pixel({tip.origin.x + 4, tip.origin.y + tip.size.height / 2});
    EXPECT_LT(tipPixel.r + tipPixel.g + tipPixel.b, 1.5f) << "the dark tip is on show";
    w.ui().advance(setAt + 3.1 - w.ui().now());
    EXPECT_FALSE(places->setSuccessTipImageView());
    auto archive = kit::readFile(kit::Paths::documents() / PopularPlaceObjectManager::kFileName);
    ASSERT_TRUE(archive);

    // The actions the user took here, in order (screens' appearances left aside).
    const std::vector<std::string> expected{"MDD", "MDH", "MDI", "MDF", "MDE", "MED", "MWA", "TBC", "TEA", "MWA"};
    std::vector<std::string> ours;
    for (auto c = w.codes().begin() + static_cast<long>(mark); c != w.codes().end(); ++c)
        if (std::find(expected.begin(), expected.end(), *c) != expected.end()) ours.push_back(*c);
    EXPECT_EQ(ours, expected);
}

}  // namespace
