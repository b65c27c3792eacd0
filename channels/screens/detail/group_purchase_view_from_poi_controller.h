// The detail screen of a deal opened from a place's detail.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/detail/group_purchase_view_base_controller.h"

class ChannelRecord;

class GroupPurchaseViewFromPoiController : public GroupPurchaseViewBaseController {
public:
    static constexpr const char* kGroupPurchaseFields = "0205090a0d0f15161718191d141e01212224252600200b0c101f";
    static constexpr const char* kShopFields = "50515253545558595a5b5657";

    // The place's deal record; a record of another kind shows nothing.
    explicit GroupPurchaseViewFromPoiController(const std::shared_ptr<ChannelRecord>& groupPurchase);
    std::string className() const override { return "GroupPurchaseViewFromPoiController"; }

    // The merchant map of the deal's shop.
    void rightButtonItemClicked(kit::Control* sender) override;

protected:
    void setGroupPurchaseShopRequestPar() override;
    void setGroupPurchaseRequestNF() override;
};
