/*
 * Shows group-purchase offers on the shared map. The data source places each pin at the offer's
 * shop. The controller turns each offer into a price bubble and a chosen place, and opens the
 * offer's detail screen. initWithResultArray stores flt, scope and the location on the screen,
 * which detailScreen later hands to the offer screen, and only then builds the results view
 * through setUpResultView.
 */
#include "search/screens/onmap/group_purchase_result_on_map_controller.h"

#include "channels/screens/group_purchase_view_controller.h"
#include "search/screens/onmap/find_pin_info_views.h"

MapPoint GroupPurchaseResultOnMapViewDataSource::location(int index) const {
    // An out-of-range index and an offer without a shop both give the default point.
    if (index < 0 || index >= resultCount()) return {};
    const auto& shop = resultArray[static_cast<size_t>(index)]->groupPurchaseShop;
    if (!shop) return {};
    return {shop->location.x, shop->location.y};
}

namespace {
// Picks the log codes for list mode or single-offer mode. The two sets differ only in their first
// five codes.
ChannelResultCodes groupPurchaseCodes(bool list) {
    if (list) return {"FD", "FDC", "FDA", "FDD", "FDB", "FDE", "FDF", "GroupPurchaseListController", ""};
    return {"FF", "FFC", "FFA", "FFD", "FFB", "FDE", "FDF", "GroupPurchaseListController", ""};
}

// Keeps an absent amount absent so the bubble can skip the price; "30" becomes "30元".
std::optional<std::string> yuan(const std::optional<std::string>& amount) {
    if (!amount) return std::nullopt;
    return *amount + "元";
}
}  // namespace

GroupPurchaseResultOnMapController::GroupPurchaseResultOnMapController(
    const std::vector<std::shared_ptr<GroupPurchase>>& results, int baseIndex, bool isList, int firstIndexInArray,
    std::shared_ptr<PlaceObject> specifyPlace)
    : ChannelResultOnMapController(channelValues(results), baseIndex, isList, firstIndexInArray,
                                   std::move(specifyPlace), groupPurchaseCodes(isList)) {}

std::shared_ptr<GroupPurchaseResultOnMapController> GroupPurchaseResultOnMapController::initWithResultArray(
    std::vector<std::shared_ptr<GroupPurchase>> results, int baseIndex, bool isList, std::string flt,
    std::string scope, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace) {
    // results is copied into the base values here because it is moved into the data source below.
    auto screen = std::make_shared<GroupPurchaseResultOnMapController>(results, baseIndex, isList, firstIndexInArray,
                                                                       std::move(specifyPlace));
    screen->scope = std::move(scope);
    screen->flt = std::move(flt);
    screen->location_ = location;
    screen->setUpResultView(std::make_shared<GroupPurchaseResultOnMapViewDataSource>(baseIndex, std::move(results),
                                                                                    isList, firstIndexInArray),
                            isList ? screen->basePlace : nullptr);
    return screen;
}

std::shared_ptr<MapPinInfoView> GroupPurchaseResultOnMapController::getCurrentPinInfoView(int index) {
    auto offer = recordAt<GroupPurchase>(index);
    if (!offer) return nullptr;
    return ownBubble(
        GroupPurchasePinInfoView::initWithName(offer->introduction, yuan(offer->price), yuan(offer->originalPrice)),
        index);
}

std::shared_ptr<PlaceObject> GroupPurchaseResultOnMapController::getCurrentPlaceObject(int index) {
    auto offer = recordAt<GroupPurchase>(index);
    // An offer without a shop gives no place, whatever its other fields hold.
    if (!offer || !offer->groupPurchaseShop) return nullptr;
    const auto& shop = *offer->groupPurchaseShop;
    return chosenPlace(shop.branchName, shop.location, shop.addressText());
}

std::shared_ptr<kit::ViewController> GroupPurchaseResultOnMapController::detailScreen(const kit::Value& result) {
    auto offer = result.object<GroupPurchase>();
    // An offer with no uuid, or an empty one, opens no detail screen, so the tap stays on the map.
    if (!offer || !offer->uuid || offer->uuid->empty()) return nullptr;
    return std::make_shared<GroupPurchaseViewController>(offer, flt, scope, location_, basePlace);
}
