// The bus-line search screen.
#pragma once

#include <memory>
#include <string>

#include "ui/base_view_controller.h"

class BuslineInputController : public BaseViewController {
public:
    // The result-list kinds; initWithCityId treats any value other than 0, not only 1, as a reason
    // to keep the search type.
    enum ResultListType : unsigned { kCommonList = 0, kBusAlarmList = 1 };

    // The search type is kept only for a result-list type other than 0 (else 0).
    static std::shared_ptr<BuslineInputController> initWithCityId(int cityId, int buslineSearchType,
                                                                  unsigned busLineResultControllertype) {
        auto controller = std::make_shared<BuslineInputController>();
        controller->cityId_ = cityId;
        controller->busLineResultControllertype_ = busLineResultControllertype;
        // Example: result-list type 1 with search type 3 stores 3, while type 0 with search type 3
        // stores 0, so buslineSearchType() reads 0 for a common list.
        controller->buslineSearchType_ = busLineResultControllertype != 0 ? buslineSearchType : 0;
        return controller;
    }
    std::string className() const override { return "BuslineInputController"; }

    int buslineSearchType() const { return buslineSearchType_; }
    unsigned busLineResultControllertype() const { return busLineResultControllertype_; }

private:
    // The city id is stored but this class offers no accessor for it.
    int cityId_ = 0;
    int buslineSearchType_ = 0;
    unsigned busLineResultControllertype_ = 0;
};
