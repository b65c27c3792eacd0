// The car detail content: the common detail view unchanged.
#pragma once

#include "transit/screens/routes/details/traffic_detail_view.h"

class CarDetailView : public TrafficDetailView {
public:
    using TrafficDetailView::TrafficDetailView;
    std::string className() const override { return "CarDetailView"; }
};
