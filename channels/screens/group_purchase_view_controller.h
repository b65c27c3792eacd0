// The detail screen of a group-purchase offer.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/detail/group_purchase_view_base_controller.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"

class GroupPurchaseViewController : public GroupPurchaseViewBaseController {
public:
    // The offer, the list's filter and scope texts, the list request's position and the place
    // the list was searched around.
    GroupPurchaseViewController(std::shared_ptr<GroupPurchase> findResult, std::string flt, std::string scope,
                                kit::Point location, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "GroupPurchaseViewController"; }

    void rightButtonItemClicked(kit::Control* sender) override;
    void allShopTableItemClicked() override;

    std::shared_ptr<GroupPurchase> findResult;
    std::string flt, scope;
    kit::Point location;
    std::shared_ptr<PlaceObject> specifyPlace;

protected:
    void setGroupPurchaseRequestNF() override;
    void setGroupPurchaseShopRequestPar() override;
};
