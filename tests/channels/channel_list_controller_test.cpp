// The channel list screen: its answers, its picture chain, its filter bar, and a show list
// driven end to end against the loopback server.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "channels/records/channel_list_results.h"
#include "channels/requests/channel_list_requests.h"
#include "channels/screens/exhibition_list_controller.h"
#include "channels/screens/lists/find_result_cell_view.h"
#include "channels/screens/show_detail_controller.h"
#include "channels/screens/show_list_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/net/http_client.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/picture.h"
#include "tests/search/request_probe.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/source_paths.h"
#include "ui/base/shadow_view.h"
#include "ui/lists/ego_refresh_table_footer_view.h"
#include "ui/lists/poi_no_result_view.h"

namespace {

using namespace search_testing;
using namespace testing_support;
using Bar = FindResultListView::BarMove;

XValue show(int n, std::optional<std::string> pictureUrl = std::nullopt) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::text("show" + std::to_string(n))},
                                                  {1, XValue::text("演出" + std::to_string(n))},
                                                  {10, XValue::text("12月20日 19:30")},
                                                  {16, XValue::text("天河路" + std::to_string(n) + "号")},
                                                  {18, XValue::integer(3)},
                                                  {26, XValue::text("1.2km")},
                                                  {7, XValue::integer(11332000 + n * 100)},
                                                  {8, XValue::integer(2312500)}};
    if (pictureUrl) pairs.push_back({4, XValue::map({{1, XValue::text(*pictureUrl)}})});
    return XValue::map(std::move(pairs));
}

std::vector<uint8_t> solid(kit::Color color, kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

TEST(FilterBarRule, SmallMovesInTheMiddleKeepItAndDownwardScrollsThroughTheMiddleHideIt) {
    struct Case {
        float y, lastY;
        bool pickerOpen;
        Bar expected;
    };
    // A table 400 high over 2,000 points of content.
    const Case cases[] = {
        {315, 300, false, Bar::Keep},  {316, 300, false, Bar::Hide}, {285, 300, false, Bar::Keep},
        {284, 300, false, Bar::Show},  {316, 300, true, Bar::Show},  {44, 40, false, Bar::Show},
        {46, 20, false, Bar::Hide},    {45, 20, false, Bar::Show},   {1556, 1550, false, Bar::Show},
        {1554, 1530, false, Bar::Hide}, {1560, 1500, false, Bar::Show},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindResultListView::filterBarMoveForScroll(c.y, c.lastY, 400, 2000, c.pickerOpen), c.expected)
            << "y " << c.y << " from " << c.lastY << (c.pickerOpen ? " picker open" : "");
}

class ChannelListScreenTest : public SearchScreenTest {
protected:
    ChannelListScreenTest() {
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
    }
    static ChannelPage shows(int first, int count, int64_t total, const std::string& picturePrefix = "") {
        ChannelPage page;
        for (int n = first; n < first + count; ++n)
            page.items.push_back(show(n, picturePrefix.empty() ? std::nullopt
                                                              : std::optional(picturePrefix + std::to_string(n) + ".png")));
        page.total = total;
        return page;
    }
    // A request that already holds its first answer, as the nearby search hands it over.
    std::shared_ptr<DataListRequest> answeredRequest(const ChannelPage& first) {
        server.script(std::string(kSearchPath) + "#s13", Answer::map(channelPage(first)));
        auto request = std::make_shared<ShowRequest>();
        request->c = 1;
        request->setPic(DataListRequest::pictureParameter(false, false));
        request->sendNewRequest();
        EXPECT_TRUE(until([&] { return request->result() && !request->isLoading(); }));
        return request;
    }
    std::shared_ptr<ShowListController> open(std::shared_ptr<DataListRequest> request,
                                             std::shared_ptr<PlaceObject> place = nullptr) {
        auto list = std::make_shared<ShowListController>(std::move(request), std::move(place));
        navigation().setNavigationBarHidden(false, false);
        navigation().pushViewController(list, false);
        ui().settle(1);
        return list;
    }
    std::shared_ptr<ShowResult> page(const ChannelPage& p) {
        auto result = std::make_shared<ShowResult>(1);
        request_testing::DecodedAnswer decoded(channelPage(p));
        result->parseDataListResultWithXmap(decoded.map.get(), decoded.bytes);
        return result;
    }
    kit::AlertView* lastAlert() {
        kit::AlertView* found = nullptr;
        for (const auto& weak : *world->context->alertViews())
            if (auto view = weak.lock()) found = dynamic_cast<kit::AlertView*>(view.get());
        return found;
    }
    std::vector<std::string> channelCodes() {
        std::vector<std::string> out;
        for (const auto& code : records())
            if (code.rfind("FB", 0) == 0 || code.rfind("FJ", 0) == 0 || code.rfind("HD", 0) == 0 || code == "SCM")
                out.push_back(code);
        return out;
    }
    static bool mapButtonEnabled(ShowListController& list) { return list.getRightButtonItemEnabled(); }
    size_t showRequests() {
        size_t count = 0;
        for (const auto& r : server.received(kSearchPath)) count += r.parameter("dty") == "13";
        return count;
    }
    static std::string firstUid(ShowListController& list) {
        auto result = list.listDataSource()->dataListResult;
        auto first = result ? result->itemAt<Show>(0) : nullptr;
        return first && first->uid ? *first->uid : "";
    }
    static std::string title(ShowListController& list) { return list.titleLabel() ? list.titleLabel()->text : ""; }
    std::vector<std::string> picturesAsked() {
        std::vector<std::string> out;
        for (const auto& r : server.received())
            if (r.path.rfind("/pic/", 0) == 0) out.push_back(r.path.substr(5));
        return out;
    }
};

TEST_F(ChannelListScreenTest, AnswersBecomeRowsFootersErrorsOrAlerts) {
    struct Case {
        const char* what;
        bool rowsFirst;      // a page is shown before the answer
        std::optional<int> code;  // nothing: the transport failed
        int items;
        int alertTag;        // -1: no alert
        const char* code2;   // the last log code
        bool footerError;
        bool noResultView;
        int rowsAfter;
    };
    const Case cases[] = {
        {"a page", false, 200, 5, -1, "FBL", false, false, 5},
        {"an empty list", false, 200, 0, 1, "FBM", false, false, 0},
        {"701 on the first page", false, 701, 0, 0, "FBM", false, false, 0},
        {"701 on a later page", true, 701, 0, -1, "FBM", false, false, 20},
        {"702", false, 702, 0, 2, "FBM", false, false, 0},
        {"703", false, 703, 0, 2, "FBM", false, false, 0},
        {"500", false, 500, 0, 0, "FBM", false, false, 0},
        {"no answer, nothing shown", false, std::nullopt, 0, -1, "FBN", false, true, 0},
        {"no answer for a later page", true, std::nullopt, 0, -1, "FBN", true, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = open(answeredRequest(c.rowsFirst ? shows(0, 20, 45) : shows(0, 0, 0)));
        AuxiliaryFunc::dismissOtherAlertView();
        world->context->alertViews()->clear();
        records().clear();
        std::shared_ptr<RequestResult> answer;
        if (c.code) {
            ChannelPage p = shows(20, c.items, c.items);
            p.code = *c.code;
            if (c.rowsFirst) {
                // A later page is parsed into the result the list already holds.
                auto held = list->dataListRequest()->dataListResult();
                request_testing::DecodedAnswer decoded(channelPage(p));
                held->parseDataListResultWithXmap(decoded.map.get(), decoded.bytes);
                answer = held;
            } else {
                answer = page(p);
            }
        }
        list->dataListRequestFinishedAction(answer);
        ui().settle(1);
        auto view = list->findResultListView();
        EXPECT_EQ(list->listDataSource()->numResultObtained(), c.rowsAfter);
        EXPECT_EQ(records().back(), c.code2);
        auto* alert = lastAlert();
        EXPECT_EQ(alert ? alert->tag : -1, c.alertTag);
        EXPECT_EQ(view->noResultView() && !view->noResultView()->hidden, c.noResultView);
        const auto& footer = view->baseTableView()->refreshFooterView();
        EXPECT_EQ(footer && footer->statusLabel()->text == world->context->text("xuNetError"), c.footerError);
        if (c.rowsFirst && c.code == 701) {
            EXPECT_TRUE(list->listDataSource()->isValidateResult()) << "the records already shown stay valid";
            EXPECT_EQ(list->listDataSource()->totalNumberOnServer(), 0);
            EXPECT_FALSE(footer && footer->superview()) << "paging is over";
        }
        if (c.code == 200 && c.items > 0) { EXPECT_EQ(title(*list), "演出列表（5个）"); }
        AuxiliaryFunc::dismissOtherAlertView();
        world->context->alertViews()->clear();
        navigation().popViewController(false);
        ui().settle(1);
    }
}

TEST_F(ChannelListScreenTest, SessionAndDataErrorAlertsAreAnsweredByTheirText) {
    struct Case {
        const char* key;
        bool pops;
    };
    for (const Case& c : {Case{"dataGetError", true}, Case{"netError", false}, Case{"someOtherText", false}}) {
        SCOPED_TRACE(c.key);
        auto list = open(answeredRequest(shows(0, 0, 0)));
        const size_t depth = navigation().viewControllers().size();
        auto alert = kit::AlertView::create("", world->context->text(c.key), list);
        alert->tag = 0;
        list->alertViewClickedButtonAtIndex(*alert, 0);
        ui().settle(1);
        EXPECT_EQ(navigation().viewControllers().size(), c.pops ? depth - 1 : depth);
        if (!c.pops) navigation().popViewController(false);
        ui().settle(1);
    }
}

TEST_F(ChannelListScreenTest, PicturesComeOneAtATimeVisibleRowsFirstAndFailuresAreNotRetried) {
    server.script("/pic/s0.png", Answer::hold());
    for (int n = 1; n < 30; ++n) server.script("/pic/s" + std::to_string(n) + ".png", Answer::raw(solid(kit::Color::black(), {98, 140})));
    server.script("/pic/s11.png", Answer::status(404));
    auto place = std::make_shared<PlaceObject>("天河城", kit::Point{113.3f, 23.1f}, PlaceObject::kChosenPlace);
    auto list = open(answeredRequest(shows(0, 30, 30, server.url("/pic/s"))), place);
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(list->imgRequestIsLoading());
    EXPECT_EQ(picturesAsked(), (std::vector<std::string>{"s0.png"}));
    // The list scrolls to rows 10 on while picture 0 hangs: they go first when it ends.
    auto table = list->findResultListView()->baseTableView();
    table->setContentOffset({0, 45 + 30 + 10 * 86.f}, false);
    table->layoutIfNeeded();
    server.releaseHeld();
    ASSERT_TRUE(until([&] { return list->pendingPictureCount() == 0 && !list->imgRequestIsLoading(); }));
    auto asked = picturesAsked();
    ASSERT_EQ(asked.size(), 30u);
    EXPECT_EQ(asked[1], "s10.png");
    EXPECT_EQ(asked[2], "s11.png");
    EXPECT_EQ(asked[3], "s12.png");
    EXPECT_EQ(list->cellRowToPictureDic().at(0)->dataStatus(), Picture::Failed);
    EXPECT_EQ(list->cellRowToPictureDic().at(11)->dataStatus(), Picture::Failed);
    EXPECT_EQ(list->cellRowToPictureDic().at(29)->dataStatus(), Picture::Cached);
    // Nothing failed is asked again when the list reappears.
    list->viewDidAppear(false);
    ui().settle(1);
    EXPECT_EQ(picturesAsked().size(), 30u);
    EXPECT_TRUE(list->basePlace());
}

TEST_F(ChannelListScreenTest, AFilterChangeForgetsThePicturesOfTheOldList) {
    server.script("/pic/a0.png", Answer::hold());
    server.script("/pic/b0.png", Answer::raw(solid(kit::Color::black(), {98, 140})));
    auto list = open(answeredRequest(shows(0, 3, 3, server.url("/pic/a"))));
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    server.script(std::string(kSearchPath) + "#s13", Answer::map(channelPage(shows(0, 1, 1, server.url("/pic/b")))));
    list->filterOkButtonClicked("11:0;12:1;13:0");
    EXPECT_TRUE(list->cellRowToPictureDic().empty());
    EXPECT_EQ(list->lastResultIndex(), 0);
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 1 && list->pendingPictureCount() == 0 &&
                                   !list->imgRequestIsLoading(); }));
    server.releaseHeld();
    ui().settle(1);
    EXPECT_EQ(picturesAsked(), (std::vector<std::string>{"a0.png", "b0.png"}));
    EXPECT_EQ(list->cellRowToPictureDic().size(), 1u);
}

TEST_F(ChannelListScreenTest, AListClosedWithRequestsInFlightHearsNothing) {
    server.script(std::string(kSearchPath) + "#s13", Answer::hold());
    auto list = std::make_shared<ShowListController>();
    navigation().pushViewController(list, false);
    ui().settle(1);
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(list->dataListIsRequesting());
    std::weak_ptr<ShowListController> weak = list;
    navigation().popViewController(false);
    list.reset();
    ui().settle(1);
    EXPECT_TRUE(weak.expired());
    records().clear();
    // The held request is answered with a failure, which a list still listening would alert and log.
    server.releaseHeld();
    ASSERT_TRUE(until([] { return kit::HttpClient::shared().openTransfers() == 0; }));
    EXPECT_TRUE(ui().alerts().empty());
    EXPECT_TRUE(records().empty());
}

TEST_F(ChannelListScreenTest, AShowListPagedFilteredAndMappedEndToEnd) {
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    world->context->setSetting("showResultMapPrompt", "NO");
    std::filesystem::create_directories(screenshotDir());
    for (int n = 0; n < 60; ++n)
        server.script("/pic/show" + std::to_string(n) + ".png", Answer::raw(solid(kit::Color{0.9f, 0.2f, 0.3f, 1}, {98, 140})));
    auto place = std::make_shared<PlaceObject>("天河城", kit::Point{113.3f, 23.1f}, PlaceObject::kChosenPlace);
    auto list = open(answeredRequest(shows(0, 20, 45, server.url("/pic/show"))), place);
    EXPECT_EQ(showRequests(), 1u) << "the held answer is shown without a request";
    ASSERT_TRUE(until([&] { return list->pendingPictureCount() == 0 && !list->imgRequestIsLoading(); }));
    auto view = list->findResultListView();
    EXPECT_EQ(title(*list), "演出列表（45个）");
    EXPECT_TRUE(mapButtonEnabled(*list));

    // Scrolling down through the middle hides the bar; back up shows it again.
    auto table = view->baseTableView();
    table->setContentOffset({0, 200}, false);
    ui().settle(1);
    EXPECT_FLOAT_EQ(view->filterView()->frame().origin.y, -45);
    table->setContentOffset({0, 150}, false);
    ui().settle(1);
    EXPECT_FLOAT_EQ(view->filterView()->frame().origin.y, -1);
    table->setContentOffset({0, 0}, false);
    ui().settle(1);
    const std::string shotPath = screenshotDir() + "/channel_list_shows.png";
    ASSERT_TRUE(ui().screenshot(shotPath));
    // The first show's picture (row 1, under the place row) and the bar's white.
    const kit::Rect picture = FindResultCellView::initWithDataSource(
        std::make_shared<ShowCellViewDataSource>(std::make_shared<Show>()))->getLeftImageViewRect();
    const float rowTop = 64 + 44 + 30;
    const kit::Color pixel =
        ui().pixel({picture.origin.x + picture.size.width / 2, rowTop + picture.origin.y + picture.size.height / 2});
    EXPECT_GT(pixel.r, 0.8f);
    EXPECT_LT(pixel.g, 0.35f);
    const kit::Color bar = ui().pixel({160, 64 + 2});
    EXPECT_GT(bar.g, 0.9f) << "the filter bar under the navigation bar";

    // A filter, then page 2, then 701 ends paging.
    server.script(std::string(kSearchPath) + "#s13",
                  {Answer::map(channelPage(shows(100, 20, 30))), Answer::map(channelPage(shows(120, 10, 30))),
                   Answer::map(channelPage([] { ChannelPage p; p.code = 701; return p; }()))});
    list->filterOkButtonClicked("11:0;12:1;13:0");
    EXPECT_FALSE(mapButtonEnabled(*list));
    ASSERT_TRUE(until([&] { return firstUid(*list) == "show100"; }));
    view->hasScrolledToBottom(*table);
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 30; }));
    list->listDataSource()->dataListResult->totalNumberOnServer = 40;
    view->hasScrolledToBottom(*table);
    ASSERT_TRUE(until([&] { return showRequests() == 4 && !list->dataListRequest()->isLoading(); }));
    EXPECT_EQ(list->listDataSource()->numResultObtained(), 30);
    EXPECT_TRUE(list->listDataSource()->isValidateResult());
    std::vector<std::string> pages;
    std::vector<ProtocolServer::Received> sent;
    for (const auto& r : server.received(kSearchPath))
        if (r.parameter("dty") == "13") sent.push_back(r);
    for (const auto& r : sent) pages.push_back(r.parameter("i").value_or("-"));
    EXPECT_EQ(pages, (std::vector<std::string>{"0", "0", "20", "30"}));
    EXPECT_EQ(sent[1].parameter("flt"), "11:0;12:1;13:0");
    EXPECT_EQ(sent[2].parameter("pic"), "04:98_140_[10000000000000000000]");

    // The map of the rows on screen; back; a row opens the show.
    list->rightButtonItemClicked(nullptr);
    ui().settle(2);
    EXPECT_EQ(top()->className(), "ShowResultOnMapController");
    navigation().popViewController(false);
    ui().settle(2);
    view->didSelectRow(*table, {0, 2});
    ui().settle(1);
    auto* detail = topAs<ShowDetailController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(std::dynamic_pointer_cast<Show>(detail->result()));
    EXPECT_EQ(std::dynamic_pointer_cast<Show>(detail->result())->uid, "show101");
    navigation().popViewController(false);
    ui().settle(1);

    EXPECT_EQ(channelCodes(), (std::vector<std::string>{"FBL", "FBK", "FJ", "FBL", "FBI", "FBL", "FBI", "FBM", "FJA",
                                                        "FJB", "FBO-0", "FJ", "FBH", "FJB", "FBO-0", "FJ"}));
}

}  // namespace
