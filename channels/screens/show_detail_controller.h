// The detail screen of a show; so far only what opens it.
#pragma once

#include <memory>

#include "channels/records/channel_records.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"

class ShowDetailController : public BaseViewController {
public:
    explicit ShowDetailController(std::shared_ptr<Show> findResult) : findResult(std::move(findResult)) {}
    // From a place's detail: the place and the index of the abstract in its list.
    ShowDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx) : poi(std::move(poi)), dyPoiIdx(dyPoiIdx) {}
    std::string className() const override { return "ShowDetailController"; }
    std::shared_ptr<Show> findResult;
    std::shared_ptr<Poi> poi;
    int dyPoiIdx = -1;
};
