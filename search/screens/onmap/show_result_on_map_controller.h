// Shows on the shared map, from the show list or one show's detail screen.
#pragma once

#include "channels/screens/show_detail_controller.h"
#include "search/screens/onmap/placed_event_result_on_map.h"

using ShowResultOnMapViewDataSource = PlacedEventResultOnMapViewDataSource<Show>;

// Ties the placed-event map screen to Show, with ShowDetailController as its detail screen type.
class ShowResultOnMapController
    : public PlacedEventResultOnMapController<Show, ShowDetailController> {
public:
    // Use this rather than the constructor, because it also calls setUp on the shared screen.
    static std::shared_ptr<ShowResultOnMapController> initWithResultArray(
        std::vector<std::shared_ptr<Show>> results, int baseIndex, bool isList, int firstIndexInArray,
        std::shared_ptr<PlaceObject> basePlace);
    // Public so that make_shared can reach it; it hands the base the code set picked by isList.
    ShowResultOnMapController(const std::vector<std::shared_ptr<Show>>& results, int baseIndex, bool isList,
                                    int firstIndexInArray, std::shared_ptr<PlaceObject> basePlace);
    std::string className() const override { return "ShowResultOnMapController"; }
};
