// The hotel list: bookable hotels of a search page by page, with the channel filter bar, the
// map of the visible hotels and a hotel's detail for the stay.
#pragma once

#include <memory>

#include "channels/screens/lists/find_result_list_controller.h"
#include "channels/screens/lists/find_result_list_data_source.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "channels/screens/lists/find_result_table_data_source.h"
#include "kit/base/date.h"

class HotelListRequest;
class HotelPhaseView;

// Hotel rows, 90 high on a phone and 110 on a tablet, under the place searched around.
class HotelTabelDataSource : public FindResultTableDataSource {
public:
    explicit HotelTabelDataSource(std::shared_ptr<PlaceObject> specifyPlace = nullptr);
    // A hotel row with its distance; nothing for anything but a place with a name.
    std::shared_ptr<kit::View> getCellView(const std::shared_ptr<DataListItem>& item) override;
};

class HotelListDataSource : public FindResultListDataSource {
public:
    HotelListDataSource(std::function<void()> sendRetriveMoreRequest, std::shared_ptr<PlaceObject> specifyPlace);
    std::shared_ptr<PlaceObject> specifyPlace;
};

// The channel list view with the place searched around and the step band under a table 25
// shorter.
class HotelListView : public FindResultListView {
public:
    using FindResultListView::FindResultListView;
    std::string className() const override { return "HotelListView"; }
    std::shared_ptr<PlaceObject> specifyPlace;
    const std::shared_ptr<HotelPhaseView>& phaseView() const { return phaseView_; }
    // Public: the base's maker builds the view it makes.
    void build() override;

private:
    std::shared_ptr<HotelPhaseView> phaseView_;
};

class HotelListController : public FindResultListController {
public:
    HotelListController(std::shared_ptr<HotelListRequest> request, std::shared_ptr<PlaceObject> specifyPlace,
                        kit::Date checkInDate, kit::Date checkOutDate);
    std::string className() const override { return "HotelListController"; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;
    std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) override;

    kit::Date checkInDate, checkOutDate;

protected:
    void createResultListView() override;
    void showResultOnMap() override;
    void filterWithoutResult() override {}
    void returnPrevView() override {}
};
