/*
 * Exhibitions on the shared channel result map: picks the action codes for list or detail mode,
 * and leaves the data source and pins to the placed-event base.
 */
#include "search/screens/onmap/exhibition_result_on_map_controller.h"

namespace {
// The two sets differ in their first five codes. The slide codes and the class names are shared.
ChannelResultCodes exhibitionCodes(bool list) {
    if (list)
        return {"FO", "FOC", "FOA", "FOD", "FOB", "FOE", "FOF", "ExhibitionListController", "ExhibitionDetailController"};
    return {"FQ", "FQC", "FQA", "FQD", "FQB", "FOE", "FOF", "ExhibitionListController", "ExhibitionDetailController"};
}
}  // namespace

ExhibitionResultOnMapController::ExhibitionResultOnMapController(
    const std::vector<std::shared_ptr<Exhibition>>& results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> basePlace)
    : PlacedEventResultOnMapController(results, baseIndex, isList, firstIndexInArray, std::move(basePlace),
                                       exhibitionCodes(isList)) {}

std::shared_ptr<ExhibitionResultOnMapController> ExhibitionResultOnMapController::initWithResultArray(
    std::vector<std::shared_ptr<Exhibition>> results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> basePlace) {
    // The constructor only reads results, so the move into setUp after it is valid.
    auto screen = std::make_shared<ExhibitionResultOnMapController>(results, baseIndex, isList, firstIndexInArray,
                                                                    std::move(basePlace));
    screen->setUp(std::move(results), baseIndex, firstIndexInArray);
    return screen;
}
