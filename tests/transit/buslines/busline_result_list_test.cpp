// Bus-line result lists driven on a phone: the rows and their label, titles, paging and its
// footer, a line to its detail, a stop to the lines through it, choosing a stop for an alarm,
// the place search's lines with their merchant row, and a stop's block of lines.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "tests/support/place_answer_builder.h"
#include "tests/transit/buslines/busline_world.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/buslines/bus_line_table_view.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "search/screens/results/poi_busline_result_controller.h"
#include "ui/labels/rt_label.h"
#include "context/context.h"

namespace {

using namespace busline_testing;

// Builds a lines result in memory, without the server: count lines named 0路, 1路 and so on, all
// with the same length and service time. totalNum is set separately, so a test can make the total
// smaller or larger than the number held.
std::shared_ptr<BusLineResult> linesResult(int count, int total) {
    auto result = std::make_shared<BusLineResult>();
    result->type = BusLineResult::kLines;
    result->totalNum = total;
    for (int n = 0; n < count; ++n) {
        auto line = std::make_shared<BusLine>();
        line->lineName = std::to_string(n) + "路";
        line->totalLengthInfo = "全程12公里";
        line->serviceTime = "6:00-22:00";
        result->lineArray.push_back(line);
    }
    return result;
}

// Builds a stops result with one stop per distance. Name and line list are the same for every
// stop, so only the distance differs.
std::shared_ptr<BusLineResult> stopsResult(const std::vector<float>& distances) {
    auto result = std::make_shared<BusLineResult>();
    result->type = BusLineResult::kStops;
    for (float distance : distances) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = "站";
        stop->allLineInfo = "1路，2路";
        stop->distance = distance;
        result->stopArray.push_back(stop);
    }
    return result;
}

// The texts of a cell's labels, its own and those it carries.
std::vector<std::string> cellTexts(kit::TableViewCell& cell) {
    std::vector<std::string> texts;
    for (const auto& view : cell.contentView()->subviews())
        if (auto* label = dynamic_cast<kit::Label*>(view.get()); label && !label->text.empty())
            texts.push_back(label->text);
    return texts;
}

// Records the names of picked lines so the block test can check which line a tap chose.
struct LinePicked : BusLineTableDelegate {
    std::vector<std::string> names;
    void busLineClicked(const std::shared_ptr<BusLine>& line) override { names.push_back(line->lineName); }
};

// The fixture sends bus-line requests against scripted answers, shows result controllers of either
// list type, taps rows, and reads titles.
class BuslineResultListTest : public BuslineWorld {
protected:
    MapEngine& engine() { return *world.context->mapEngine(); }
    // Gives the city id the engine returns for this point; the stop test expects it as c when the
    // stop's own city is used.
    int sampleCity() { return engine().getCityIdFromLonLat(MapPoint{113.30f, 23.12f}); }

    // A bus-line request of the given kind answered by the server with the answer.
    std::shared_ptr<BusLineRequest> answered(const XValue& answer, int bty = 0, std::optional<std::string> key = "体育",
                                             int city = 7777) {
        // The answer is scripted before the request is sent, so the request receives it.
        server.script(kSearchPath, Answer::map(answer));
        auto request = std::make_shared<BusLineRequest>();
        request->bty = bty;
        request->k = std::move(key);
        request->c = city;
        // Only the two nearby kinds carry x and y; other kinds leave the position unset.
        if (bty == BusLineRequest::kStopsNear || bty == BusLineRequest::kLinesNear) {
            request->x = 113.31f;
            request->y = 23.12f;
        }
        request->sendNewBusLineRequest();
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros return void and cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(until([&] { return !request->isLoading(); }));
        return request;
    }
    std::shared_ptr<BuslineResultController> show(std::shared_ptr<BusLineRequest> request, unsigned type = 0) {
        auto list = BuslineResultController::initWithBusLineRequest(std::move(request));
        // Type 1 is the alarm-picking form used in the alarm tests below; 0 is the plain list.
        list->setType(type);
        push(list);
        return list;
    }
    UITableViewPull& table(BuslineResultController& list) { return *list.buslineResultView->tableViewPull(); }
    void tapRow(BuslineResultController& list, int row, double settle = 1) {
        auto cell = table(list).cellForRow({0, row});
        ASSERT_TRUE(cell) << row;
        ASSERT_TRUE(ui().tap(*cell)) << row;
        ui().settle(settle);
    }
    std::string titleOf(BuslineResultController& list) {
        // Returns an empty string when the screen has no title label, so comparisons still work.
        return list.titleLabel() ? list.titleLabel()->text : std::string();
    }
};

// The data source is checked directly against a bare TableView. Rows are one label row when a key
// is given, plus one row per held item. The total is the larger of totalNum and the held count: 12
// for 3 lines held out of 12, and 3 for 3 lines held with a total of 1. An empty result has no
// rows even though it reports a label cell. The label row is 45 high and item rows are 50.
TEST_F(BuslineResultListTest, RowsAreTheLabelThenTheLinesOrStopsThatArrived) {
    struct Case {
        const char* name;
        std::optional<std::string> key;
        std::shared_ptr<BusLineResult> result;
        int rows;
        size_t total;
    };
    const Case cases[] = {
        {"lines with a key", "1路", linesResult(3, 12), 4, 12},
        {"lines without a key", std::nullopt, linesResult(3, 12), 3, 12},
        {"more held than the total", "1路", linesResult(3, 1), 4, 3},
        {"nothing found", "1路", std::make_shared<BusLineResult>(), 0, 0},
        {"stops", std::nullopt, stopsResult({0, 152.6f}), 2, 2},
    };
    kit::TableView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuslineResultViewDataSource source(c.key, c.result);
        EXPECT_EQ(source.numberOfRows(view, 0), c.rows);
        EXPECT_EQ(source.totalResultCount(), c.total);
        EXPECT_EQ(source.hasResultLabelCell(), c.key.has_value());
        if (c.rows == 0) continue;
        EXPECT_FLOAT_EQ(source.heightForRow(view, {0, 0}), c.key ? 45 : 50);
        EXPECT_FLOAT_EQ(source.heightForRow(view, {0, 1}), 50);
        auto first = source.cellForRow(view, {0, c.key ? 1 : 0});
        EXPECT_EQ(first->imageView()->image, Context::current().image("transitImage"));
        // Two calls for the same row give different cells, so cells are built anew each time.
        EXPECT_NE(source.cellForRow(view, {0, 0}), source.cellForRow(view, {0, 0}));  // no reuse
    }

    BuslineResultViewDataSource lines("1路", linesResult(3, 12));
    // The label is two spaces, the search word, the key, the totalNum word, 12 and the
    // numberResult word.
    const std::string label = "  " + Context::current().text("search") + "1路" + Context::current().text("totalNum") + "12" +
                              Context::current().text("numberResult");
    EXPECT_EQ(lines.resultLabel()->text, label);
    EXPECT_EQ(lines.resultLabel()->frame(), kit::Rect(8, 14, 304, 17));
    EXPECT_EQ(cellTexts(*lines.cellForRow(view, {0, 1})),
              (std::vector<std::string>{"0路", "全程12公里 " + Context::current().text("operationTime") + " 6:00-22:00"}));
    EXPECT_EQ(lines.objectAtIndex(2).line->lineName, "2路");
    // An index past the held lines gives an empty slot rather than a line.
    EXPECT_FALSE(lines.objectAtIndex(3).line);
    // An empty key gives an empty label text.
    EXPECT_TRUE(BuslineResultViewDataSource("", linesResult(1, 1)).resultLabel()->text.empty());

    BuslineResultViewDataSource stops(std::nullopt, stopsResult({0, 152.6f}));
    EXPECT_EQ(cellTexts(*stops.cellForRow(view, {0, 0})), (std::vector<std::string>{"站", "1路，2路"}));
    // A distance of 152.6 is shown rounded as 153米; a stop at distance 0 shows no distance text.
    EXPECT_EQ(cellTexts(*stops.cellForRow(view, {0, 1})), (std::vector<std::string>{"站", "1路，2路", "153米"}));
}

// With 0 of 0 lines there is one row, and it is not the merchant row. With 2 of 5 there are 3
// rows, the label and two lines. With 5 of 5 there are 7 rows: the label, five lines, and the
// merchant row last. The merchant row therefore appears only once every line has arrived.
TEST_F(BuslineResultListTest, ThePlaceSearchFormAddsTheMerchantRowOnceEveryLineArrived) {
    struct Case {
        int held, total, rows;
        bool link;
    };
    kit::TableView view;
    for (const Case& c : {Case{0, 0, 1, false}, Case{2, 5, 3, false}, Case{5, 5, 7, true}}) {
        SCOPED_TRACE(c.held);
        PoiBuslineResultViewDataSource source("公交", linesResult(c.held, c.total));
        EXPECT_EQ(source.numberOfRows(view, 0), c.rows);
        auto last = source.cellForRow(view, {0, c.rows - 1});
        EXPECT_EQ(last->textLabel()->text == PoiBuslineResultViewDataSource::kMerchantRowText, c.link);
    }
}

// The title follows the search kind: 1 gives localBusstop, 2 localBusline, 3 busStopList and 4
// busLineList, whatever the answer holds. Only kind 0 takes the title from the answer: lines give
// busLineList and stops give busStopList.
TEST_F(BuslineResultListTest, TheTitleFollowsTheSearchKindThenTheAnswer) {
    struct Case {
        int bty;
        XValue answer;
        std::string title;
    };
    const Case cases[] = {
        {1, stopsAnswer(2, 2), Context::current().text("localBusstop")}, {2, linesAnswer(2, 2), Context::current().text("localBusline")},
        {3, linesAnswer(2, 2), Context::current().text("busStopList")},  {4, stopsAnswer(2, 2), Context::current().text("busLineList")},
        {0, linesAnswer(2, 2), Context::current().text("busLineList")},  {0, stopsAnswer(2, 2), Context::current().text("busStopList")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto list = show(answered(c.answer, c.bty));
        EXPECT_EQ(titleOf(*list), c.title);
        nav->popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(BuslineResultListTest, PagesArriveAtTheEndUntilTheTotalAndAFailedPageSaysSoInTheFooter) {
    // The first page holds 10 of 25 lines. That makes 11 rows with the label, logs TN and shows
    // the paging footer.
    auto list = show(answered(linesAnswer(10, 25), 0));
    EXPECT_EQ(records().back(), "TN");
    EXPECT_EQ(table(*list).numberOfRows(0), 11);
    ASSERT_TRUE(table(*list).refreshFooterView());

    struct Page {
        Answer answer;
        int rows;
        bool footer;
        bool failed;
    };
    const Page pages[] = {{Answer::map(linesAnswer(10, 25)), 21, true, false},
                          {Answer::status(500), 21, true, true},
                          {Answer::map(linesAnswer(5, 25)), 26, false, false}};
    // Each page adds 10 lines, making 21 rows. A failing page keeps 21 rows and shows xuNetError
    // in the footer. A final page of 5 brings all 25 lines, makes 26 rows and removes the footer.
    for (const Page& p : pages) {
        SCOPED_TRACE(p.rows);
        server.script(kSearchPath, p.answer);
        const size_t before = searches();
        records().clear();
        // The offset puts the table's bottom on screen, so the drag pulls past the end and asks
        // for more.
        table(*list).setContentOffset({0, table(*list).contentSize().height - table(*list).frame().size.height});
        ui().drag({160, 400}, {160, 280}, 10, 0.3);
        ASSERT_TRUE(until([&] { return searches() > before && !list->busLineRequest->isLoading(); }));
        EXPECT_EQ(records().front(), "TNA");
        EXPECT_EQ(table(*list).numberOfRows(0), p.rows);
        EXPECT_EQ(table(*list).refreshFooterView() != nullptr, p.footer);
        if (p.failed) {
            EXPECT_EQ(table(*list).refreshFooterView()->statusLabel()->text, Context::current().text("xuNetError"));
        }
    }
    // The last request starts at index 20, which is the same start as the page that failed: the
    // failure did not move the paging position.
    EXPECT_EQ(lastSearch()->parameter("i"), "20");
}

// For both the nothing-found and the unsupported answer, closing the alert also pops the list,
// leaving root on top.
TEST_F(BuslineResultListTest, AnEmptyAnswerAlertsAndClosingItGoesBack) {
    struct Case {
        XValue answer;
        std::string message;
    };
    for (const Case& c : {Case{testing_support::busLineAnswer(0, 0, {}), Context::current().text("sorryCannotFindTrafficInfo")},
                          Case{testing_support::busLineAnswer(3, 0, {}), Context::current().text("buslineUnsupported")}}) {
        SCOPED_TRACE(c.message);
        auto list = show(answered(c.answer));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        ui().tapAlertButton(0);
        ui().settle(1);
        EXPECT_EQ(top(), root.get());
    }
}

TEST_F(BuslineResultListTest, ALineOpensItsDetailMarkedAtTheSearchedStopWithItsOwnRecord) {
    // With the key 站1, row 0 is the label, so row 2 is the line at index 1.
    auto list = show(answered(linesAnswer(3, 3), 0, "站1"));
    auto line = list->dataSource->objectAtIndex(1).line;
    ASSERT_TRUE(line);
    // base64Data is cleared before the tap so the check below shows that opening the detail fills
    // it again.
    line->base64Data.reset();
    records().clear();
    tapRow(*list, 2);
    auto detail = std::dynamic_pointer_cast<BuslineDetailView>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->busline, line);
    // The detail gets the same line object, highlighted at index 1, and the tap logs TNB.
    EXPECT_EQ(detail->defaultHightlightIndex, 1u);
    ASSERT_TRUE(line->base64Data);
    EXPECT_FALSE(line->base64Data->empty());
    EXPECT_EQ(records().front(), "TNB");
}

// Tapping row 1, the first stop 站0, logs TOB and asks for the lines through it. A new list of type
// 0 is pushed that holds the list's busStopRequest. The city sent is the stop's own city for kind
// 1, and for kind 0 with a real position. It is the request's city 7777 for kind 3, and for kind 0
// when the stop sits at (0, 0).
TEST_F(BuslineResultListTest, AStopAsksForTheLinesThroughItInTheRightCity) {
    const int stopCity = sampleCity();
    struct Case {
        int bty;
        bool stopAtZero;
        int city;  // 0: the stop's city
    };
    for (const Case& c : {Case{1, false, 0}, Case{3, false, 7777}, Case{0, true, 7777}, Case{0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.bty) + (c.stopAtZero ? " at (0, 0)" : ""));
        auto list = show(answered(stopsAnswer(2, 2), c.bty));
        // objectAtIndex(0) is the stop behind row 1, because row 0 is the label.
        if (c.stopAtZero) list->dataSource->objectAtIndex(0).stop->location = {0, 0};
        server.script(kSearchPath, Answer::map(linesAnswer(2, 2)));
        const size_t before = searches();
        records().clear();
        tapRow(*list, 1);
        ASSERT_TRUE(until([&] { return searches() > before && !loading(); }));
        EXPECT_EQ(records().front(), "TOB");
        EXPECT_EQ(lastSearch()->parameter("k"), "站0");
        EXPECT_EQ(lastSearch()->parameter("c"), std::to_string(c.city ? c.city : stopCity));
        auto lines = std::dynamic_pointer_cast<BuslineResultController>(nav->topViewController());
        ASSERT_TRUE(lines && lines != list);
        EXPECT_EQ(lines->type, 0u);
        EXPECT_EQ(lines->busLineRequest, list->busStopRequest);
        nav->popToRootViewController(false);
        ui().settle(1);
    }
}

// Each failure leaves the stop list on top with one alert. A server error gives netError, nothing
// found gives sorryCannotFindTrafficInfo, and a stops answer where lines were expected gives an
// alert with an empty message.
TEST_F(BuslineResultListTest, TheLinesThroughAStopThatDoNotComeLeaveTheListWithAnAlert) {
    struct Case {
        Answer answer;
        std::string message;
    };
    const Case cases[] = {
        {Answer::status(500), Context::current().text("netError")},
        {Answer::map(testing_support::busLineAnswer(0, 0, {})), Context::current().text("sorryCannotFindTrafficInfo")},
        {Answer::map(stopsAnswer(1, 1)), ""},
    };
    auto list = show(answered(stopsAnswer(2, 2), 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        server.script(kSearchPath, c.answer);
        const size_t before = searches();
        tapRow(*list, 2);
        ASSERT_TRUE(until([&] { return searches() > before && !loading(); }));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        ui().tapAlertButton(0);
        ui().settle(1);
        EXPECT_EQ(top(), list.get());
    }
    // Cancelling the waiting panel stops the request: nothing opens later.
    server.script(kSearchPath, Answer::hold());
    tapRow(*list, 1);
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    // Closing the waiting panel while the answer is held must end the stop request's loading.
    list->modalBlackBackGroundViewClosed();
    EXPECT_FALSE(list->busStopRequest->isLoading());
}

// The alarm list is pushed first and the results are shown as list type 1. Tapping a stop row adds
// that stop directly. Tapping a line row opens a station picker for that line and adds nothing
// until a station is chosen. A new alarm has distance 1000, sound 0, and is enabled. The screen
// returns to the alarm list, whose kAddedMessage is gone after 0.6 seconds.
TEST_F(BuslineResultListTest, ChoosingAStopForAnAlarmAddsItAndGoesBackToTheAlarmList) {
    auto alarms = world.context->busAlarmViewController();
    auto& store = *world.context->alarmManager();
    struct Case {
        const char* name;
        XValue answer;
        int bty;
    };
    const Case cases[] = {{"a stop by name", stopsAnswer(3, 3), 3}, {"a stop of a line", linesAnswer(2, 2), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav->pushViewController(alarms, false);
        ui().settle(1);
        auto list = show(answered(c.answer, c.bty), 1);
        const size_t before = store.getEntryCount();
        // The short settle lets the expectations inspect the screen before any further timed step
        // runs.
        tapRow(*list, 2, 0.1);
        if (c.bty == 4) {
            ASSERT_TRUE(list->stationPicker());
            EXPECT_EQ(list->currBusLine, list->dataSource->objectAtIndex(1).line);
            EXPECT_EQ(store.getEntryCount(), before);
            // Choosing station 2 in the picker adds 站2.
            list->maskTableCellClicked(2);
            ui().settle(0.1);
        }
        ASSERT_EQ(store.getEntryCount(), before + 1);
        auto alarm = store.getEntryWithIndex(store.getEntryCount() - 1);
        EXPECT_EQ(alarm->station->name, c.bty == 4 ? "站2" : "站1");
        EXPECT_EQ(alarm->alarmDistance, 1000u);
        EXPECT_EQ(alarm->soundIndex, 0u);
        EXPECT_TRUE(alarm->enabled);
        EXPECT_EQ(top(), alarms.get());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{BusAlarmViewController::kAddedMessage});
        ui().advance(0.6);
        EXPECT_TRUE(alertMessages().empty());
        nav->popToRootViewController(false);
        ui().settle(1);
    }
}

// In the failed state at (0, 0), a tap adds no alarm and shows the location help. In the
// still-locating state at (-1, -1), the alarm is added. With no alarm list on the stack, the
// result list stays on top and no added message is flagged.
TEST_F(BuslineResultListTest, AFailedLocationAddsNoAlarmAndWithoutTheAlarmListTheResultStays) {
    auto& store = *world.context->alarmManager();
    auto list = show(answered(stopsAnswer(2, 2), 3), 1);
    auto location = world.context->locationManager();
    location->setLocationFailState();  // (0, 0): failed, no prompt yet
    tapRow(*list, 1);
    EXPECT_EQ(store.getEntryCount(), 0u);
    ASSERT_TRUE(location->locationHelp());
    EXPECT_TRUE(location->locationHelp()->isVisible());
    location->locationHelp()->dismissWithClickedButtonIndex(0, false);
    ui().settle(1);

    location->resetLocationManager();  // still locating: (-1, -1)
    tapRow(*list, 1);
    EXPECT_EQ(store.getEntryCount(), 1u);
    EXPECT_EQ(top(), list.get());
    EXPECT_FALSE(world.context->busAlarmViewController()->alarmAddedJustNow());
}

// Back while a further page is held stops the request, returns to root and logs EAE then TNC.
TEST_F(BuslineResultListTest, BackCancelsThePagingAndTheStopRequests) {
    auto list = show(answered(linesAnswer(10, 30)));
    server.script(kSearchPath, Answer::hold());
    table(*list).loadMoreTableViewDataSource();
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    records().clear();
    list->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_FALSE(list->busLineRequest->isLoading());
    EXPECT_EQ(top(), root.get());
    EXPECT_EQ(records(), (std::vector<std::string>{"EAE", "TNC"}));
}

// ---- the place search's lines ----

class PlaceSearchLinesTest : public BuslineResultListTest {
protected:
    // The list page carries the given lines. The request is sent with k, c and a position, and is
    // awaited before it is returned.
    std::shared_ptr<PoiListRequest> placeSearch(int lines, int total) {
        testing_support::ListPage page;
        page.busLines = linesAnswer(lines, total);
        server.script(kSearchPath, Answer::map(testing_support::listPage(page)));
        auto request = std::make_shared<PoiListRequest>();
        request->k = "公交";
        request->c = 7777;
        request->x = 113.3f;
        request->y = 23.1f;
        request->sendNewRequest();
        EXPECT_TRUE(until([&] { return !request->isLoading(); }));
        return request;
    }
};

// Three lines make 5 rows: the label, the lines, and the merchant row at 4. Each tap on the
// merchant row logs TNB then SCR and searches again with the same k and c. A failed try alerts
// netError and stays on the list; a successful one replaces the lines list with the place list,
// keeping two screens on the stack.
TEST_F(PlaceSearchLinesTest, TheMerchantRowSearchesOnceMadeAndOpensThePlaceList) {
    auto request = placeSearch(3, 3);
    auto list = PoiBuslineResultController::initWithPoiListRequest(request, nullptr);
    push(list);
    EXPECT_EQ(titleOf(*list), PoiBuslineResultController::kTitle);
    ASSERT_EQ(table(*list).numberOfRows(0), 5);
    ASSERT_TRUE(ui().findText(PoiBuslineResultViewDataSource::kMerchantRowText));
    const std::string extBefore = request->ext;

    // The first try fails, the second finds places.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        server.script(kSearchPath, attempt == 0 ? Answer::status(500) : Answer::map(testing_support::fullListPage(3)));
        const size_t before = searches();
        records().clear();
        tapRow(*list, 4);
        ASSERT_TRUE(until([&] { return searches() > before && !loading(); }));
        ASSERT_GE(records().size(), 2u);
        EXPECT_EQ(std::vector<std::string>(records().begin(), records().begin() + 2),
                  (std::vector<std::string>{"TNB", "SCR"}));
        auto sent = lastSearch();
        EXPECT_EQ(sent->parameter("k"), "公交");
        EXPECT_EQ(sent->parameter("c"), "7777");
        if (attempt == 0) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{Context::current().text("netError")});
            ui().tapAlertButton(0);
            ui().settle(1);
            EXPECT_EQ(top(), list.get());
        }
    }
    // ";mix" is added to ext only once, even though the merchant row was tapped twice.
    EXPECT_EQ(request->ext, extBefore + ";mix");
    EXPECT_EQ(top()->className(), "PoiSearchResultView");
    EXPECT_EQ(nav->viewControllers().size(), 2u);  // in the lines' place
}

TEST_F(PlaceSearchLinesTest, AFurtherPageKeepsTheTitleAndBackCancelsThePlaceSearch) {
    auto request = placeSearch(10, 12);
    auto list = PoiBuslineResultController::initWithPoiListRequest(request, nullptr);
    push(list);
    // 10 of 12 lines give 11 rows. The next page starts at index 10, and once all 12 lines have
    // arrived there are 14 rows: the label, the 12 lines and the merchant row.
    EXPECT_EQ(table(*list).numberOfRows(0), 11);
    testing_support::ListPage page;
    page.busLines = linesAnswer(2, 12);
    server.script(kSearchPath, Answer::map(testing_support::listPage(page)));
    const size_t before = searches();
    table(*list).loadMoreTableViewDataSource();
    ASSERT_TRUE(until([&] { return searches() > before && !request->isLoading(); }));
    EXPECT_EQ(lastSearch()->parameter("i"), "10");
    EXPECT_EQ(table(*list).numberOfRows(0), 14);
    EXPECT_EQ(titleOf(*list), PoiBuslineResultController::kTitle);

    // Back while a further page is held ends the place request's loading and returns to root.
    server.script(kSearchPath, Answer::hold());
    request->sendRetriveMoreRequest();
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    list->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_FALSE(request->isLoading());
    EXPECT_EQ(top(), root.get());
}

// ---- a stop's block of lines ----

TEST_F(BuslineResultListTest, AStopsBlockListsItsLinesUnderItsTitle) {
    // A block with no lines has height 0. Two lines give 135, the same as the frame's height.
    // Tapping 1路 logs SEBS-1路 and hands that line to the delegate.
    auto picked = std::make_shared<LinePicked>();
    BusLineTableView none(kit::Rect(8, 0, 304, 0), {}, picked);
    EXPECT_FLOAT_EQ(none.calculateTotalHeight(), 0);

    auto lines = linesResult(2, 2)->lineArray;
    auto block = kit::make<BusLineTableView>(kit::Rect(8, 80, 304, 135), lines, picked);
    EXPECT_FLOAT_EQ(block->calculateTotalHeight(), 135);
    root->view()->addSubview(block);
    ui().settle(1);
    ASSERT_TRUE(ui().findText(BusLineTableView::kTitle));
    records().clear();
    ASSERT_TRUE(ui().tapText("1路"));
    EXPECT_EQ(records(), std::vector<std::string>{"SEBS-1路"});
    EXPECT_EQ(picked->names, std::vector<std::string>{"1路"});
}

}  // namespace
