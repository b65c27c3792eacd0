// The table of a channel list: one row per result, an optional leading row naming the place the
// list was searched around; each channel makes its own row views.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/data_list_item.h"
#include "kit/ui/containers/table_view.h"

class PlaceObject;
class ResultCellViewDataSourceProtocol;
namespace kit {
class View;
}

class FindResultTableDataSource : public kit::TableViewDataSource {
public:
    static constexpr float kBasePlaceRowHeight = 30;

    explicit FindResultTableDataSource(std::vector<std::shared_ptr<DataListItem>> items = {});

    void setLabelStringItems(std::vector<std::shared_ptr<DataListItem>> items) { labelStringItems = std::move(items); }
    void setNumAllResultOnServer(int number) { numAllResultOnServer = number; }
    // With a place, row 0 names it and the results follow.
    void setBasePlace(std::shared_ptr<PlaceObject> place) { basePlace = std::move(place); }
    // The next cell is made for a reload: its picture fades in.
    void setWillReloadCell(bool will) { willReloadCell = will; }
    void hideLoadingView() {}

    // What a row of the channel shows for a record of its class; nothing in the base and for
    // any other object.
    virtual std::shared_ptr<ResultCellViewDataSourceProtocol> getCellViewDataSource(const std::shared_ptr<DataListItem>& item);
    // The channel row with the distance, its picture faded in for a reload; nothing without data.
    std::shared_ptr<kit::View> getCellViewWithDataSource(std::shared_ptr<ResultCellViewDataSourceProtocol> data);
    // The row view of a result: the channel row of its cell data.
    virtual std::shared_ptr<kit::View> getCellView(const std::shared_ptr<DataListItem>& item);

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    std::vector<std::shared_ptr<DataListItem>> labelStringItems;
    int numAllResultOnServer = 0;
    float cellHeight = 0;
    std::shared_ptr<PlaceObject> basePlace;
    bool willReloadCell = false;
};
