// Exhibitions on the shared map, from the exhibition list or one exhibition's detail screen.
#pragma once

#include "channels/screens/exhibition_detail_controller.h"
#include "search/screens/onmap/placed_event_result_on_map.h"

using ExhibitionResultOnMapViewDataSource = PlacedEventResultOnMapViewDataSource<Exhibition>;

// Pairs the Exhibition record with ExhibitionDetailController through the placed-event template.
class ExhibitionResultOnMapController
    : public PlacedEventResultOnMapController<Exhibition, ExhibitionDetailController> {
public:
    // Returns a screen that has already been through setUp.
    static std::shared_ptr<ExhibitionResultOnMapController> initWithResultArray(
        std::vector<std::shared_ptr<Exhibition>> results, int baseIndex, bool isList, int firstIndexInArray,
        std::shared_ptr<PlaceObject> basePlace);
    // Public so make_shared can reach it. Its body is empty and it does not call setUp.
    ExhibitionResultOnMapController(const std::vector<std::shared_ptr<Exhibition>>& results, int baseIndex, bool isList,
                                    int firstIndexInArray, std::shared_ptr<PlaceObject> basePlace);
    std::string className() const override { return "ExhibitionResultOnMapController"; }
};
