/*
 * Implements what the route search view reads. Both table sources are made once in the constructor
 * and handed out as the same objects each time. Indexed lookups go to the shared frequent-place
 * and recent-route managers. The bottom bar gets a fixed list of buttons.
 */
#include "transit/screens/routes/input/traffic_search_view_data_source_imp.h"

#include "personal/stores/popular_place_object_manager.h"
#include "personal/screens/popular_place_view_data_source.h"
#include "transit/screens/routes/input/history_line_table_data_source.h"

TrafficSearchViewDataSourceImp::TrafficSearchViewDataSourceImp(std::shared_ptr<PlaceObject> startPlace,
                                                               std::shared_ptr<PlaceObject> endPlace)
    : popularPlaceTableDataSource_(PopularPlaceViewDataSource::initWithRightViewImageName(std::nullopt, {})),
      historyLineTableDataSource_(std::make_shared<HistoryLineTableDataSource>()),
      startPlace_(std::move(startPlace)),
      endPlace_(std::move(endPlace)) {}

std::shared_ptr<PopularPlaceObject> TrafficSearchViewDataSourceImp::getPopularPlaceObjectWithIndex(size_t index) {
    return PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(index);
}

std::shared_ptr<HistoryLineObject> TrafficSearchViewDataSourceImp::getHistoryLineObjectWithIndex(size_t index) {
    // Returns whatever the manager gives for the index; there is no bounds check here.
    return HistoryLineObjectManager::sharedHistoryLineObjectManager()->getHistoryLineObjectWithIndex(index);
}

std::vector<std::shared_ptr<ButtonProperty>> TrafficSearchViewDataSourceImp::bottomButtonPropertyArray() {
    // Four buttons in this fixed order, each with the same background image and an empty last
    // argument.
    return {ButtonProperty::buttonPropertyWithTitle("闹铃", "alarmImage", "blackBgImage", ""),
            ButtonProperty::buttonPropertyWithTitle("线路", "busLineSearchImage", "blackBgImage", ""),
            ButtonProperty::buttonPropertyWithTitle("站点", "busStopSearchImage", "blackBgImage", ""),
            ButtonProperty::buttonPropertyWithTitle("地铁图", "subwayOrangeImage", "blackBgImage", "")};
}
