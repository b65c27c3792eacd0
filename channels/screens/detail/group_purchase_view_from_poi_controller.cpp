#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"

#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/data_operate_request.h"
#include "ui/base/screen_openers.h"

GroupPurchaseViewFromPoiController::GroupPurchaseViewFromPoiController(const std::shared_ptr<ChannelRecord>& groupPurchase)
    : GroupPurchaseViewBaseController(std::dynamic_pointer_cast<GroupPurchase>(groupPurchase)) {}

void GroupPurchaseViewFromPoiController::setGroupPurchaseRequestNF() { groupPurchaseRequest_->setNf(kGroupPurchaseFields); }

void GroupPurchaseViewFromPoiController::setGroupPurchaseShopRequestPar() { makeShopRequest(kShopFields); }

void GroupPurchaseViewFromPoiController::rightButtonItemClicked(kit::Control* sender) {
    GroupPurchaseViewBaseController::rightButtonItemClicked(sender);
    Context& context = Context::current();
    const auto& openers = context.screenOpeners();
    if (!result_ || !shop_ || !openers || !openers->makeGroupPurchaseResultOnMap) return;
    auto screen = openers->makeGroupPurchaseResultOnMap({result_}, 0, false, "", "", kit::Point{0, 0}, 0, nullptr,
                                                        "商户地图", "GroupPurchaseViewFromPoiController");
    context.setNeedRemoveLocationPinView(true);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}
