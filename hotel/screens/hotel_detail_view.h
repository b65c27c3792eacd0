// The detail view of a hotel: the place detail view with the bottom bar and the hotel summary.
#pragma once

#include "search/screens/detail/poi_detail_base_view.h"

class HotelDetailView : public PoiDetailBaseView {
public:
    using PoiDetailBaseView::PoiDetailBaseView;
    std::string className() const override { return "HotelDetailView"; }
    std::shared_ptr<kit::View> getBottomToolBtnView() override { return getBottomButtonsView(); }
};
