// The channel screens a place's detail opens: dishes, menus, coupons and group purchases.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "ui/base/base_view_controller.h"

class Poi;

class AddMenuInfoController : public BaseViewController {
public:
    std::string className() const override { return "AddMenuInfoController"; }
};

class CouponDetailController : public BaseViewController {
public:
    explicit CouponDetailController(std::shared_ptr<Coupon> coupon) : coupon(std::move(coupon)) {}
    std::string className() const override { return "CouponDetailController"; }
    std::shared_ptr<Coupon> coupon;
};

class CouponListController : public BaseViewController {
public:
    explicit CouponListController(std::shared_ptr<Poi> poi) : poi(std::move(poi)) {}
    std::string className() const override { return "CouponListController"; }
    std::shared_ptr<Poi> poi;
};

class GroupPurchaseViewFromPoiController : public BaseViewController {
public:
    explicit GroupPurchaseViewFromPoiController(std::shared_ptr<ChannelRecord> groupPurchase)
        : groupPurchase(std::move(groupPurchase)) {}
    std::string className() const override { return "GroupPurchaseViewFromPoiController"; }
    std::shared_ptr<ChannelRecord> groupPurchase;
};
