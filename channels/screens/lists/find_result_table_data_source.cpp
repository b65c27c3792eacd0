#include "channels/screens/lists/find_result_table_data_source.h"

#include "channels/screens/lists/find_result_cell_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "protocol/records/place_object.h"
#include "ui/base/view_helper.h"
#include "ui/lists/specify_place_cell_view.h"

FindResultTableDataSource::FindResultTableDataSource(std::vector<std::shared_ptr<DataListItem>> items)
    : labelStringItems(std::move(items)) {}

std::shared_ptr<ResultCellViewDataSourceProtocol> FindResultTableDataSource::getCellViewDataSource(
    const std::shared_ptr<DataListItem>&) {
    return nullptr;
}

std::shared_ptr<kit::View> FindResultTableDataSource::getCellViewWithDataSource(
    std::shared_ptr<ResultCellViewDataSourceProtocol> data) {
    auto cell = FindResultCellView::initWithDataSource(std::move(data), true);
    if (cell) cell->setImageWithAnimation(willReloadCell);
    return cell;
}

std::shared_ptr<kit::View> FindResultTableDataSource::getCellView(const std::shared_ptr<DataListItem>& item) {
    return getCellViewWithDataSource(getCellViewDataSource(item));
}

int FindResultTableDataSource::numberOfRows(kit::TableView&, int) {
    return static_cast<int>(labelStringItems.size()) + (basePlace ? 1 : 0);
}

std::shared_ptr<kit::TableViewCell> FindResultTableDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    // Rows are rebuilt, not reused: a row's picture view belongs to its result.
    auto cell = std::make_shared<kit::TableViewCell>();
    const float width = table.frame().size.width;
    int row = path.row;
    if (basePlace) {
        if (row == 0) {
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            cell->contentView()->addSubview(SpecifyPlaceCellView::initWithSpecifyPlace(*basePlace));
            return cell;
        }
        --row;
    }
    if (row < 0 || static_cast<size_t>(row) >= labelStringItems.size()) {
        willReloadCell = false;
        return cell;
    }
    if (auto view = getCellView(labelStringItems[static_cast<size_t>(row)])) {
        cell->contentView()->addSubview(view);
        ViewHelper::addHLineImageViewToBottom(*view, width);
    }
    willReloadCell = false;
    ViewHelper::setSelectedView(*cell);
    return cell;
}
