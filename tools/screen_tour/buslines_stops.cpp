// Screen tour stops of the bus-line search: the input screen with its history, and the result
// lists of lines, of stops and of a place search's lines, a stop with the lines through it, an
// alarm added by station; and the search failing and finding nothing.
#include "context/kovra_map_init.h"
#include "engine/map_engine.h"
#include "search/stores/history_word_array.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "context/server_url_list.h"
#include "tests/support/route_answer_builder.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"
#include "transit/requests/bus_line_request.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "search/screens/results/poi_busline_result_controller.h"

namespace {

// Registers bus-line screen tour stops of two kinds. Some hand a BusLineRequest a BusLineResult
// built in memory through setResult. Others script the tour's protocol server so the screens' own
// requests get fixed answers. sampleLines and sampleStops build the in-memory results, and
// answerAll points every request on the traffic path at one answer. Each stop pushes a screen,
// drives it through the UI driver or its selection handlers, and waits for the expected controller
// to come on top. It returns true only when its checks and shots succeed.
std::shared_ptr<BusLineResult> sampleLines() {
    auto result = std::make_shared<BusLineResult>();
    result->type = BusLineResult::kLines;
    result->totalNum = 3;  // all on the list: a longer total would wait for a pull-up
    // Each row pairs a line name with its service hours, and the loop's structured binding unpacks
    // the two pointers.
    const char* names[][2] = {{"B1路(天河客运站-海心塔)", "06:00-23:00"},
                              {"B2路(体育中心-珠江新城)", "06:30-22:30"},
                              {"18路(五山-火车站)", "06:00-22:00"}};
    for (const auto& [name, hours] : names) {
        auto line = std::make_shared<BusLine>();
        line->lineName = name;
        line->totalLengthInfo = "全程18.2公里";
        line->serviceTime = hours;
        result->lineArray.push_back(line);
    }
    return result;
}

std::shared_ptr<BusLineResult> sampleStops() {
    auto result = std::make_shared<BusLineResult>();
    result->type = BusLineResult::kStops;
    result->totalNum = 3;
    // The three distances cover a fractional value, a whole value and zero, so the list is shot
    // with each.
    const std::pair<const char*, float> stops[] = {{"体育中心", 152.6f}, {"体育西路", 420}, {"榕汇城", 0}};
    for (const auto& [name, metres] : stops) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = name;
        // All three stops share one line summary, so the rows differ only in name and distance.
        stop->allLineInfo = "B1路，B2路，18路";
        stop->distance = metres;
        result->stopArray.push_back(stop);
    }
    return result;
}

// The input screen for an alarm by stop, over a history of three words.
bool busLineInput(Tour& tour) {
    // The shared context may be null or may lack a history store. The words are then skipped, and
    // the city below falls back to 0.
    KovraMapInit* context = KovraMapInit::shared();
    if (context && context->historyWord())
        for (const char* word : {"18路", "体育中心", "B1路"})
            context->historyWord()->addHistoryWordWithType(HistoryWordArray::kBusLine, word);
    const int city = context && context->mapEngine() ? context->mapEngine()->getCurrentCityId() : 0;
    tour.navigation->pushViewController(BuslineInputController::initWithCityId(city, 3, 1), false);
    return tour.shoot("908_bus_line_input.png");
}

bool busLineResults(Tour& tour) {
    auto lines = std::make_shared<BusLineRequest>();
    lines->k = "体育";
    // The result is attached to the request before the controller is built over it.
    lines->setResult(sampleLines());
    tour.navigation->pushViewController(BuslineResultController::initWithBusLineRequest(lines), false);
    bool ok = tour.shoot("909_bus_line_results.png");

    auto stops = std::make_shared<BusLineRequest>();
    stops->bty = BusLineRequest::kStopsNear;
    stops->setResult(sampleStops());
    // The stop list is pushed over the line list, so both stay on the navigation stack.
    tour.navigation->pushViewController(BuslineResultController::initWithBusLineRequest(stops), false);
    ok = tour.shoot("909_bus_stop_results.png") && ok;

    auto place = std::make_shared<PoiListRequest>();
    place->k = "B1";
    auto answer = std::make_shared<PoiSearchResult>(0);
    answer->busLineResult = sampleLines();
    answer->busLineResult->totalNum = 3;
    place->setResult(answer);
    tour.navigation->pushViewController(PoiBuslineResultController::initWithPoiListRequest(place, nullptr), false);
    // Each result screen stays pushed, and only the place-search lines screen is on top for this
    // last shot.
    return tour.shoot("909_place_search_lines.png") && ok;
}

TourStopRegistration busLineInputStop(908, "bus-line input", busLineInput);
TourStopRegistration busLineResultsStop(909, "bus-line result lists", busLineResults);

bool busLineSearchFailures(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    // The city is read as in busLineInput, falling back to 0 when there is no context or map
    // engine.
    const int city = context && context->mapEngine() ? context->mapEngine()->getCurrentCityId() : 0;
    using Answer = testing_support::ProtocolServer::Answer;
    // Shots take the 912_bus_line_results prefix. The first item goes through failOrAnswer with
    // the traffic path and a busLineAnswer holding an empty line list. The second opens the input
    // screen, types a line number and submits the search.
    return shootListFailures(tour, "912_bus_line_results",
                             {failOrAnswer(tour, ServerUrlList::kNewPoiTrafficPath,
                                           Answer::map(testing_support::busLineAnswer(0, 0, {}))),
                              [&] {
                                  tour.navigation->pushViewController(BuslineInputController::initWithCityId(city, 0, 0), false);
                                  tour.ui.settle(1);
                                  tour.ui.type("999路");
                                  tour.ui.pressReturn();
                                  tour.ui.settle(1);
                                  // The lambda always returns true, so it reports no failure of
                                  // its own.
                                  return true;
                              }});
}

using testing_support::StopSpec;

// The search server answers every question of the stop with the same answer.
void answerAll(Tour& tour, const testing_support::XValue& answer) {
    // The stop-detail and alarm stops both request only this path, so one answer has to serve
    // every request they make.
    tour.server.script(ServerUrlList::kNewPoiTrafficPath, testing_support::ProtocolServer::Answer::map(answer));
}

// A stop of the nearby stops opened: the lines that serve it.
bool busStopDetail(Tour& tour) {
    // The stops carry empty line lists. All three lines below share this stop list and differ only
    // in name and length.
    const std::vector<StopSpec> stops = {{"天河客运站", 113.2955, 23.2050, {}}, {"体育中心", 113.3035, 23.2005, {}},
                                         {"海心塔", 113.2965, 23.1950, {}}};
    answerAll(tour, testing_support::busLineAnswer(1, 3,
                                                   {testing_support::busLineMap("B1路(天河客运站-海心塔)", 18200, stops),
                                                    testing_support::busLineMap("B2路(体育中心-珠江新城)", 9600, stops),
                                                    testing_support::busLineMap("18路(五山-火车站)", 12400, stops)}));
    auto nearby = std::make_shared<BusLineRequest>();
    nearby->bty = BusLineRequest::kStopsNear;
    // The nearby list is built in memory from sampleStops, so only the opened stop goes through
    // the scripted server.
    nearby->setResult(sampleStops());
    auto list = BuslineResultController::initWithBusLineRequest(nearby);
    tour.navigation->pushViewController(list, false);
    tour.ui.settle(1);
    // Selecting the first stop, 体育中心, starts the detail. waitFor polls until some other controller
    // replaces the list on top.
    list->didSelectObjectAtIndex(0);
    tour.waitFor([&] { return tour.navigation->topViewController() != list; });
    tour.ui.settle(1);
    // The top is checked again because waitFor's result is not used. The shot is taken only if the
    // list was replaced.
    return tour.navigation->topViewController() != list && tour.shoot("911_bus_stop_detail.png");
}

// An alarm added by station: the stops found for the typed name, then the alarm list with it.
bool alarmByStation(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    // Without a context or its alarm view controller, the stop fails at once and takes no shot.
    if (!context || !context->busAlarmViewController()) return false;
    answerAll(tour, testing_support::busLineAnswer(
                        2, 3, {},
                        {testing_support::stopMap({"体育中心", 113.3035, 23.2005, {"B1路", "B2路", "18路"}}, 0),
                         testing_support::stopMap({"体育西路", 113.3035, 23.1970, {"B1路", "41路"}}, 1),
                         testing_support::stopMap({"体育中心南", 113.3040, 23.1990, {"B2路"}}, 2)}));
    // The alarm list sits under the add screen. The final check expects it back on top once a stop
    // has been chosen.
    tour.navigation->pushViewController(context->busAlarmViewController(), false);
    tour.navigation->pushViewController(std::make_shared<BusAlarmAddViewController>(), false);
    tour.ui.settle(1);
    // If the by-station label is not found, the stop ends false before anything is typed.
    if (!tour.ui.tapText(BusAlarmAddViewController::kByStation)) return false;
    tour.ui.settle(1);
    tour.ui.type("体育");
    tour.ui.pressReturn();
    // Waits until the top controller is a BuslineResultController. The cast is repeated because
    // the wait may end without one.
    tour.waitFor([&] { return dynamic_cast<BuslineResultController*>(tour.navigation->topViewController().get()); });
    auto* results = dynamic_cast<BuslineResultController*>(tour.navigation->topViewController().get());
    if (!results) return false;
    bool ok = tour.shoot("910_alarm_by_station_results.png");
    // Choosing the first found stop, 体育中心, is expected to add the alarm and return to the alarm
    // list.
    results->didSelectObjectAtIndex(0);
    tour.ui.settle(1);
    // The added shot is taken only when the alarm list is on top, and both shots must succeed.
    return tour.navigation->topViewController() == context->busAlarmViewController() &&
           tour.shoot("910_alarm_by_station_added.png") && ok;
}

TourStopRegistration alarmByStationStop(910, "an alarm added by station", alarmByStation);
TourStopRegistration busStopDetailStop(911, "a bus stop's lines", busStopDetail);
TourStopRegistration busLineSearchFailuresStop(912, "bus-line search failing and finding nothing", busLineSearchFailures);

}  // namespace
