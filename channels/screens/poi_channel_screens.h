// The channel screens a place's detail opens: dishes, menus, coupons and group purchases.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/coupons/coupon_detail_controller.h"
#include "channels/screens/coupons/coupon_list_controller.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "ui/base/base_view_controller.h"

class Poi;

class AddMenuInfoController : public BaseViewController {
public:
    std::string className() const override { return "AddMenuInfoController"; }
};

class GroupPurchaseViewFromPoiController : public BaseViewController {
public:
    explicit GroupPurchaseViewFromPoiController(std::shared_ptr<ChannelRecord> groupPurchase)
        : groupPurchase(std::move(groupPurchase)) {}
    std::string className() const override { return "GroupPurchaseViewFromPoiController"; }
    std::shared_ptr<ChannelRecord> groupPurchase;
};
