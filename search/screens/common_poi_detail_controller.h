// The detail screen of an ordinary place: the place detail controller with the common detail
// view and its data source.
#pragma once

#include <memory>

#include "search/screens/poi_detail_base_controller.h"

class CommonPoiDetailView;
class PoiDetailBaseViewDataSourceImp;

class CommonPoiDetailController : public PoiDetailBaseController {
public:
    CommonPoiDetailController(std::shared_ptr<Poi> poi, bool shouldReplace, bool showRightButton)
        : PoiDetailBaseController(std::move(poi), shouldReplace, showRightButton) {}
    std::string className() const override { return "CommonPoiDetailController"; }

    // Set and complete: a place opened directly while incomplete shows nothing.
    bool poiRequestIsSuccess() override { return poi && poi->isNewwest; }
    void addPoiDetailBaseView() override;
    PoiDetailBaseView* getPoiDetailBaseView() override;
    void viewWillAppear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    std::shared_ptr<CommonPoiDetailView> commonPoiDetailView;
    std::shared_ptr<PoiDetailBaseViewDataSourceImp> dataSource;
};
