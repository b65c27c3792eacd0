// The branches of a group purchase; so far only what opens it.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"
#include "ui/base/base_view_controller.h"

// Carries what opens the branch list of a group purchase and nothing else.
class MerchantListController : public BaseViewController {
public:
    // Every value is moved or copied into a field, and the place may be null.
    MerchantListController(std::string tuid, std::string flt, std::string titleText, kit::Point location,
                           std::shared_ptr<PlaceObject> specifyPlace)
        : tuid(std::move(tuid)), flt(std::move(flt)), titleText(std::move(titleText)), location(location),
          specifyPlace(std::move(specifyPlace)) {}
    std::string className() const override { return "MerchantListController"; }

    // These fields are public and set only by the constructor. Nothing shown here reads them.
    std::string tuid, flt, titleText;
    kit::Point location;
    std::shared_ptr<PlaceObject> specifyPlace;
};
