// Screen tour stops of the nearby search (failing and finding nothing too), the bus-alarm pieces
// and the subway city list.
#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "kit/ui/controls/button.h"
#include "search/screens/local_search_controller.h"
#include "context/server_url_list.h"
#include "tests/support/place_answer_builder.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"
#include "transit/screens/alarms/bus_alarm_cell_view.h"
#include "transit/screens/alarms/bus_alarm_cell_view_data_source_imp.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "ui/base/base_view_controller.h"

namespace {

// Two alarm cells as the alarm list shows them (one on, one off), then the ring picker of the
// first, and the add-alarm screen with its tips.
bool busAlarmPieces(Tour& tour) {
    // A bare screen with only a title hosts the cells, which are added straight onto its view.
    auto screen = std::make_shared<BaseViewController>();
    screen->setTitle("公交闹铃");
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle();
    std::vector<std::shared_ptr<BusAlarmCellView>> cells;
    // The cells start 16 points down and step 116 points, so the second one sits at y=132. The
    // step is fixed, not taken from kCellHeight.
    float y = 16;
    for (auto [name, on] : {std::pair{"体育西路", true}, std::pair{"天河客运站（往番禺方向）", false}}) {
        // Both alarms share one point, so only their names and on/off state differ.
        auto alarm = AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, kit::Point{113.32f, 23.13f}));
        alarm->enabled = on;
        auto cell = BusAlarmCellView::initWithFrame({0, y, 320, BusAlarmCellView::kCellHeight},
                                                    BusAlarmCellViewDataSourceImp::initWithAlarm(alarm), {});
        screen->view()->addSubview(cell);
        cells.push_back(cell);
        y += 116;
    }
    bool ok = tour.shoot("901_bus_alarm_cells.png");
    // The ring picker opens from the first cell's ring button. Its cancel text is tapped
    // afterwards so the add-alarm picture is taken without it.
    tour.ui.tap(*cells[0]->alarmRingButton());
    ok = tour.shoot("902_bus_alarm_ring_picker.png") && ok;
    tour.ui.tapText("取消");
    tour.ui.settle();
    tour.navigation->pushViewController(std::make_shared<BusAlarmAddViewController>(), false);
    return tour.shoot("903_bus_alarm_add.png") && ok;
}

bool subwayCityList(Tour& tour) {
    tour.navigation->pushViewController(std::make_shared<SubwayCityListViewController>(false), false);
    return tour.shoot("904_subway_city_list.png");
}

// The nearby page around a chosen place, then with its grid folded to one row.
bool nearbyPage(Tour& tour) {
    // The prompt setting is turned off before the screen is created.
    if (KovraMapInit* context = KovraMapInit::shared())
        context->softSettingConfig()->setValue(std::string("NO"), LocalSearchController::kPromptSetting);
    auto screen = LocalSearchController::initWithPlaceObject(
        std::make_shared<PlaceObject>("天河体育中心", kit::Point{113.32f, 23.13f}), false);
    tour.navigation->pushViewController(screen, false);
    bool ok = tour.shoot("905_nearby_page.png");
    // The unfold button toggles: the first tap folds the grid for the second picture, and the
    // second tap unfolds it again.
    tour.ui.tap(*screen->localSearchView()->unfoldButton());
    ok = tour.shoot("906_nearby_folded.png") && ok;
    tour.ui.tap(*screen->localSearchView()->unfoldButton());
    return ok;
}

// A bus line's stops with the searched stop marked in red.
bool busLineDetail(Tour& tour) {
    auto line = std::make_shared<BusLine>();
    line->lineName = "B1路(天河客运站-海心塔)";
    line->serviceTime = "06:00-23:00";
    line->totalLengthInfo = "全程18.2公里";
    // Eight stops are listed in the line's order, and only their names are set.
    for (const char* name : {"天河客运站", "岗顶", "石牌桥", "体育中心", "体育西路", "珠江新城", "花城大道", "海心塔"}) {
        auto stop = std::make_shared<BusStop>();
        stop->stopName = name;
        line->stopArray.push_back(stop);
    }
    auto screen = BuslineDetailView::initWithBusline(line);
    screen->setDefaultHightlightIndexWithStopName("体育中心(公交站)");
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("907_bus_line_detail.png");
}

// A category searched around the place: the server failing, then nothing found.
bool nearbyFailures(Tour& tour) {
    if (KovraMapInit* context = KovraMapInit::shared())
        context->softSettingConfig()->setValue(std::string("NO"), LocalSearchController::kPromptSetting);
    // A result group with total 0 for the category stands for the nothing-found answer. It is
    // wrapped as the page's b part.
    testing_support::ResultGroup nothing;
    nothing.total = 0;
    nothing.keyInfo = "火锅";
    testing_support::ListPage none;
    none.b = nothing;
    using Answer = testing_support::ProtocolServer::Answer;
    // Pictures are named from the 913_nearby_results prefix. The step opens the nearby page and
    // taps the category, and it returns false when the category text cannot be tapped.
    return shootListFailures(tour, "913_nearby_results",
                             {failOrAnswer(tour, ServerUrlList::kNewPoiTrafficPath, Answer::map(testing_support::listPage(none))),
                              [&] {
                                  auto screen = LocalSearchController::initWithPlaceObject(
                                      std::make_shared<PlaceObject>("天河体育中心", kit::Point{113.32f, 23.13f}), false);
                                  tour.navigation->pushViewController(screen, false);
                                  tour.ui.settle(1);
                                  if (!tour.ui.tapText("火锅")) return false;
                                  tour.ui.settle(1);
                                  return true;
                              }});
}

// Registration order in this file does not matter, because the stops multimap sorts by order
// number, so 901 still runs first.
TourStopRegistration nearbyFailuresStop(913, "nearby search failing and finding nothing", nearbyFailures);
TourStopRegistration busLineDetailStop(907, "bus line detail", busLineDetail);
TourStopRegistration nearbyStop(905, "nearby page", nearbyPage);
TourStopRegistration busAlarmStop(901, "bus alarm pieces", busAlarmPieces);
TourStopRegistration subwayListStop(904, "subway city list", subwayCityList);

}  // namespace
