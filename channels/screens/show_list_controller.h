// The show list screen: show rows, the map of the visible shows, a show's detail.
#pragma once

#include <memory>

#include "channels/screens/lists/find_result_list_controller.h"

class ShowListController : public FindResultListController {
public:
    // A new show list of the selected city.
    ShowListController();
    // A request prepared by another screen (its first page may be in) and the place it was
    // searched around.
    ShowListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "ShowListController"; }

    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;

protected:
    void createResultListView() override;
    void showResultOnMap() override;
    std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) override;
};
