// The channel screens a place's detail opens: dishes, menus, coupons and group purchases.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"
#include "ui/base/base_view_controller.h"

class Poi;

class DishesMainViewController : public BaseViewController {
public:
    DishesMainViewController(std::shared_ptr<Poi> poi, bool directShowRecommand)
        : poi(std::move(poi)), directShowRecommand(directShowRecommand) {}
    std::string className() const override { return "DishesMainViewController"; }
    std::shared_ptr<Poi> poi;
    bool directShowRecommand;
};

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
