// The group-purchase list screen: deal rows, the map button and the order button.
#pragma once

#include <memory>

#include "channels/screens/lists/find_result_list_controller.h"

class GroupPurchaseListController : public FindResultListController {
public:
    // A new group-purchase list of the selected city.
    GroupPurchaseListController();
    // A request prepared by another screen (its first page may be in) and the place it was
    // searched around.
    GroupPurchaseListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "GroupPurchaseListController"; }

    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;
    void orderButtonClicked() override;
    void pushOrderListViewWithAnimated(bool animated);

protected:
    void createResultListView() override;
    void showResultOnMap() override;
    std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) override;
};
