// The exhibition list screen: exhibition rows, the map of the visible ones, an exhibition's detail.
#pragma once

#include <memory>

#include "channels/screens/lists/find_result_list_controller.h"

class ExhibitionListController : public FindResultListController {
public:
    ExhibitionListController();
    // Builds the list from a given request and place; the default constructor starts without
    // either.
    ExhibitionListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "ExhibitionListController"; }

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;

protected:
    // These three hooks are where the exhibition list differs from the generic result list: its
    // rows, its map of the visible exhibitions and the picture shown on each row.
    void createResultListView() override;
    void showResultOnMap() override;
    std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) override;
};
