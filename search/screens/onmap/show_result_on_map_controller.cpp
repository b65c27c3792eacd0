/*
 * Builds the show results map screen on the shared placed-event controller. Its code set is chosen
 * by whether the screen opened from the list or from a detail screen. The two sets differ only in
 * their first five codes.
 */
#include "search/screens/onmap/show_result_on_map_controller.h"

namespace {
ChannelResultCodes showCodes(bool list) {
    if (list)
        return {"FK", "FKC", "FKA", "FKD", "FKB", "FKE", "FKF", "ShowListController", "ShowDetailController"};
    return {"FM", "FMC", "FMA", "FMD", "FMB", "FKE", "FKF", "ShowListController", "ShowDetailController"};
}
}  // namespace

ShowResultOnMapController::ShowResultOnMapController(
    const std::vector<std::shared_ptr<Show>>& results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> basePlace)
    : PlacedEventResultOnMapController(results, baseIndex, isList, firstIndexInArray, std::move(basePlace),
                                       showCodes(isList)) {}

std::shared_ptr<ShowResultOnMapController> ShowResultOnMapController::initWithResultArray(
    std::vector<std::shared_ptr<Show>> results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> basePlace) {
    auto screen = std::make_shared<ShowResultOnMapController>(results, baseIndex, isList, firstIndexInArray,
                                                                    std::move(basePlace));
    // setUp runs after make_shared, once the screen is owned by a shared_ptr. It receives the
    // results moved in, after the constructor has taken its copy.
    screen->setUp(std::move(results), baseIndex, firstIndexInArray);
    return screen;
}
