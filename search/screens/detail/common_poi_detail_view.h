// The place detail view of ordinary places: bottom bar, ratings and price, description fields.
#pragma once

#include "search/screens/detail/poi_detail_base_view.h"

class CommonPoiDetailView : public PoiDetailBaseView {
public:
    using PoiDetailBaseView::PoiDetailBaseView;
    std::string className() const override { return "CommonPoiDetailView"; }
    std::shared_ptr<kit::View> getBottomToolBtnView() override { return getBottomButtonsView(); }
    bool showPriceField() override { return true; }
    float addDescriptionViewToView(kit::View& block) override;
};
