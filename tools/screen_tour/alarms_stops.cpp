// Screen tour stops of the alarm list and the subway station block.
#include "context/kovra_map_init.h"
#include "protocol/decode_xobject.h"
#include "tools/screen_tour/tour.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/subway/subway_view.h"
#include "ui/base/base_view_controller.h"

namespace {

// Null when there is no shared context.
AlarmManager* store() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->alarmManager().get() : nullptr;
}

void clearStore() {
    // Keeps removing the entry at index 0 until none is returned. Does nothing without a store.
    if (AlarmManager* alarms = store())
        while (auto entry = alarms->getEntryWithIndex(0)) alarms->removeEntry(entry);
}

// The alarm list without alarms: the picture and the two hints.
bool emptyAlarmList(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return false;
    clearStore();
    // The context hands out the alarm list controller, which alarmList below pushes again.
    tour.navigation->pushViewController(context->busAlarmViewController(), false);
    return tour.shoot("801_alarm_list_empty.png");
}

// Three alarms newest first, the middle one switched off; then the question before deleting one.
bool alarmList(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return false;
    clearStore();
    const std::pair<const char*, kit::Point> stations[] = {
        {"天河客运站", {113.34f, 23.17f}}, {"体育西路", {113.32f, 23.13f}}, {"珠江新城", {113.32f, 23.12f}}};
    for (const auto& [name, point] : stations)
        context->alarmManager()->addEntry(AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, point)));
    context->alarmManager()->getEntryWithIndex(1)->enabled = false;
    auto list = context->busAlarmViewController();
    tour.navigation->pushViewController(list, false);
    bool ok = tour.shoot("802_alarm_list.png");
    // The cells may be missing, in which case only the list picture is taken.
    if (!list->busAlarmCellViewArray().empty()) {
        tour.ui.tap(*list->busAlarmCellViewArray()[0]->alarmDeleteButton());
        ok = tour.shoot("803_alarm_delete_question.png") && ok;
        tour.ui.tapAlertButton(0);
        // After the question is answered, the distance button of the first cell opens the picker,
        // which 取消 then closes.
        tour.ui.tap(*list->busAlarmCellViewArray()[0]->alarmDistanceButton());
        ok = tour.shoot("804_alarm_distance_picker.png") && ok;
        tour.ui.tapText("取消");
    }
    tour.ui.settle();
    // Emptied again so that later stops find no alarms.
    clearStore();
    return ok;
}

// Builds an Xmap of text values under the given keys, in the given order. emplace makes the pair
// array present even when no texts are given.
std::shared_ptr<Xmap> mapOf(std::vector<std::pair<uint8_t, std::string>> texts) {
    auto map = std::make_shared<Xmap>();
    map->xkeyValuePairArray.emplace();
    for (auto& [key, text] : texts) {
        auto value = std::make_shared<Xstring>();
        value->string = text;
        map->xkeyValuePairArray->push_back({key, value});
    }
    return map;
}

// A station's first and last trains and its exits, as the place detail shows them.
bool subwayStationBlock(Tour& tour) {
    auto line = std::make_shared<SubwayTime>();
    line->subway = "1号线";
    // The second direction has no last train. Its end is an empty string, so the *end test below
    // leaves endTime as the parse set it.
    for (auto [to, start, end] : {std::tuple{"苹果园", "05:10", "22:55"}, std::tuple{"四惠东", "05:05", ""}}) {
        auto direction = std::make_shared<SubwayDirection>();
        direction->parseSubwayDirectionWithXmap(mapOf({{1, to}, {2, start}}).get());
        if (*end) direction->endTime = end;
        line->directions.push_back(direction);
    }
    std::vector<std::shared_ptr<SubwayExitInfo>> exits;
    for (auto [name, mark, station] : {std::tuple{"A口", "东篱广场、王府井大街", "王府井"}, std::tuple{"B口", "长庚百货", ""}}) {
        auto exit = std::make_shared<SubwayExitInfo>();
        exit->parseSubWayExitInfoWithXmap(mapOf({{1, name}, {2, mark}}).get());
        // Only the first exit names a nearby station.
        if (*station) {
            auto nearby = std::make_shared<NearbyStation>();
            nearby->station = station;
            exit->stations.push_back(nearby);
        }
        exits.push_back(exit);
    }
    auto screen = std::make_shared<BaseViewController>();
    screen->setTitle("王府井");
    tour.navigation->pushViewController(screen, false);
    // The view is 320 wide and starts 0 high. The empty weak_ptr means there is no search
    // delegate.
    screen->view()->addSubview(std::make_shared<SubwayView>(kit::Rect{0, 0, 320, 0},
                                                            std::vector<std::shared_ptr<SubwayTime>>{line}, exits,
                                                            std::weak_ptr<SubwayStationSearchDelegate>()));
    return tour.shoot("805_subway_station_block.png");
}

// Each stop's number is the prefix of its first picture's name.
TourStopRegistration emptyAlarmListStop(801, "alarm list, empty", emptyAlarmList);
TourStopRegistration alarmListStop(802, "alarm list", alarmList);
TourStopRegistration subwayStationBlockStop(805, "subway station block", subwayStationBlock);

}  // namespace
