// What the route search view reads: the two places of the screen, the frequent place and the
// recent routes, and the bottom bar's buttons.
#pragma once

#include <memory>

#include "protocol/records/place_object.h"
#include "transit/screens/routes/input/traffic_search_view.h"

class TrafficSearchViewDataSourceImp : public TrafficSearchViewDataSource {
public:
    // Keeps the very objects of the screen: edits reach both at once.
    TrafficSearchViewDataSourceImp(std::shared_ptr<PlaceObject> startPlace, std::shared_ptr<PlaceObject> endPlace);

    std::shared_ptr<kit::TableViewDataSource> getPopularPlaceTableDataSource() override {
        return popularPlaceTableDataSource_;
    }
    std::shared_ptr<kit::TableViewDataSource> getHistoryLineTableDataSource() override {
        return historyLineTableDataSource_;
    }
    std::shared_ptr<PopularPlaceObject> getPopularPlaceObjectWithIndex(size_t index) override;
    std::shared_ptr<HistoryLineObject> getHistoryLineObjectWithIndex(size_t index) override;
    std::string getStartText() override { return startPlace_ ? startPlace_->name : std::string(); }
    std::string getEndText() override { return endPlace_ ? endPlace_->name : std::string(); }
    std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray() override;
    void swapStartEndPlace() override { startPlace_.swap(endPlace_); }

private:
    std::shared_ptr<kit::TableViewDataSource> popularPlaceTableDataSource_;
    std::shared_ptr<kit::TableViewDataSource> historyLineTableDataSource_;
    std::shared_ptr<PlaceObject> startPlace_, endPlace_;
};
