// The film list screen: film rows, no map button.
#pragma once

#include <memory>

#include "channels/screens/lists/find_result_list_controller.h"

// Unlike the exhibition list, it overrides neither the map hook nor the right-button handler,
// which matches this screen having no map button.
class FilmListController : public FindResultListController {
public:
    FilmListController();
    FilmListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "FilmListController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void tableCellClicked(const std::shared_ptr<DataListItem>& object) override;

protected:
    void createResultListView() override;
    // Supplies the picture shown for a film row.
    std::shared_ptr<Picture> getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) override;
};
