// The error report screen for a place.
#pragma once

#include <memory>

#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"

class ReportErrorViewController : public BaseViewController {
public:
    explicit ReportErrorViewController(std::shared_ptr<Poi> poi) : poi(std::move(poi)) {}
    std::string className() const override { return "ReportErrorViewController"; }
    std::shared_ptr<Poi> poi;
};
