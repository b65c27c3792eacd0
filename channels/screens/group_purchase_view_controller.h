// The detail screen of a group-purchase offer; so far only what opens it.
#pragma once

#include <memory>
#include <string>

#include "channels/records/channel_records.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

class GroupPurchaseViewController : public BaseViewController {
public:
    GroupPurchaseViewController(std::shared_ptr<GroupPurchase> findResult, std::string flt, std::string scope,
                                kit::Point location, std::shared_ptr<PlaceObject> specifyPlace)
        : findResult(std::move(findResult)), flt(std::move(flt)), scope(std::move(scope)), location(location),
          specifyPlace(std::move(specifyPlace)) {}
    std::string className() const override { return "GroupPurchaseViewController"; }

    std::shared_ptr<GroupPurchase> findResult;
    std::string flt, scope;
    kit::Point location;
    std::shared_ptr<PlaceObject> specifyPlace;
};
