// The channel screens a place's detail opens: dishes, menus, coupons, group purchases, shows,
// exhibitions and films.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/channel_records.h"
#include "kit/base/geometry.h"
#include "ui/base_view_controller.h"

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

class GroupPurchaseViewFromPoiController : public BaseViewController {
public:
    explicit GroupPurchaseViewFromPoiController(std::shared_ptr<ChannelRecord> groupPurchase)
        : groupPurchase(std::move(groupPurchase)) {}
    std::string className() const override { return "GroupPurchaseViewFromPoiController"; }
    std::shared_ptr<ChannelRecord> groupPurchase;
};

// Shows and exhibitions: the place and the index of the abstract.
class ShowDetailController : public BaseViewController {
public:
    ShowDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx) : poi(std::move(poi)), dyPoiIdx(dyPoiIdx) {}
    std::string className() const override { return "ShowDetailController"; }
    std::shared_ptr<Poi> poi;
    int dyPoiIdx;
};

class ExhibitionDetailController : public ShowDetailController {
public:
    using ShowDetailController::ShowDetailController;
    std::string className() const override { return "ExhibitionDetailController"; }
};

class FilmDetailController : public BaseViewController {
public:
    FilmDetailController(std::shared_ptr<Film> film, kit::Point location, std::string dsrc)
        : film(std::move(film)), location(location), dsrc(std::move(dsrc)) {}
    std::string className() const override { return "FilmDetailController"; }
    std::shared_ptr<Film> film;
    int timeIndex = 0;
    kit::Point location;
    std::string dsrc;
};
