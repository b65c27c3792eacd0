// The detail screen of an exhibition; so far only what opens it.
#pragma once

#include <memory>

#include "channels/records/channel_records.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"

class ExhibitionDetailController : public BaseViewController {
public:
    explicit ExhibitionDetailController(std::shared_ptr<Exhibition> findResult) : findResult(std::move(findResult)) {}
    // From a place's detail: the place and the index of the abstract in its list.
    ExhibitionDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx) : poi(std::move(poi)), dyPoiIdx(dyPoiIdx) {}
    std::string className() const override { return "ExhibitionDetailController"; }
    std::shared_ptr<Exhibition> findResult;
    std::shared_ptr<Poi> poi;
    int dyPoiIdx = -1;
};
