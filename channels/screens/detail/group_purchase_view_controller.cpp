#include "channels/screens/group_purchase_view_controller.h"

#include "channels/screens/merchants/merchant_list_controller.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/data_operate_request.h"
#include "ui/base/screen_openers.h"

GroupPurchaseViewController::GroupPurchaseViewController(std::shared_ptr<GroupPurchase> findResult, std::string flt,
                                                         std::string scope, kit::Point location,
                                                         std::shared_ptr<PlaceObject> specifyPlace)
    : GroupPurchaseViewBaseController(findResult), findResult(std::move(findResult)), flt(std::move(flt)),
      scope(std::move(scope)), location(location), specifyPlace(std::move(specifyPlace)) {
    dataSource_->scope = this->scope;
}

void GroupPurchaseViewController::setGroupPurchaseRequestNF() {
    groupPurchaseRequest_->setNf("0205090a0d0f15161718191d141e0121222425" "26");
}

void GroupPurchaseViewController::setGroupPurchaseShopRequestPar() { makeShopRequest("505152535455595a5b"); }

void GroupPurchaseViewController::rightButtonItemClicked(kit::Control* sender) {
    GroupPurchaseViewBaseController::rightButtonItemClicked(sender);
    Context& context = Context::current();
    const auto& openers = context.screenOpeners();
    if (!result_ || !openers || !openers->makeGroupPurchaseResultOnMap) return;
    auto screen = openers->makeGroupPurchaseResultOnMap({result_}, 0, false, flt, scope, location, 0, specifyPlace,
                                                        "商户地图", "GroupPurchaseViewController");
    context.setNeedRemoveLocationPinView(true);
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void GroupPurchaseViewController::allShopTableItemClicked() {
    if (!result_ || result_->numBranch < 2) return;
    GroupPurchaseViewBaseController::allShopTableItemClicked();
    auto list = std::make_shared<MerchantListController>(result_->uuid.value_or(""), flt,
                                                         scope + std::to_string(result_->numBranch) + "家分店",
                                                         location, specifyPlace);
    if (navigationController()) navigationController()->pushViewController(list, true);
}
