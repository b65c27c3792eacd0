// A table that sizes itself to its rows and outlines form rows that failed validation in red.
#pragma once

#include <memory>
#include <vector>

#include "ui/lists/ui_table_view_pull.h"

class LayerBorderDelegate;

class CellTableView : public UITableViewPull {
public:
    using UITableViewPull::UITableViewPull;
    ~CellTableView() override;
    std::string className() const override { return "CellTableView"; }

    // The given width; the rows' heights summed, plus 2.
    kit::Size sizeThatFits(kit::Size size) const override;
    // Sizes every FitSizeTableViewCell to its content first.
    void sizeToFit() override;
    void allCellsSizeToFit();
    // The data source's cell's height, 0 without a cell; owners answer their row heights with it.
    float heightOfCellAtIndexPath(kit::IndexPath path);
    std::shared_ptr<kit::TableViewCell> getCellAtIndex(int row);
    // The first extra layer of the cell drawn by a border painter.
    static std::shared_ptr<kit::SubLayer> getLayerWithBorderDelegate(const kit::TableViewCell& cell);

    // One flag per row, made from the row count when first needed; rows outside it are ignored.
    void addShowBorderRow(int row);
    void removeShowBorderRow(int row);
    void clearRedBorderRows();
    void resetBorders();
    void initShowBorderFlagArrayIfNesessary();
    // Outlines the flagged rows; a flagged row below another shares its top line.
    void refreshBorders();
    void setAllAddedLayerDelegateToNil();

    const std::optional<std::vector<bool>>& showBorderFlagArray() const { return showBorderFlagArray_; }

private:
    void setFlag(int row, bool flag);
    int rowCount() const;
    std::optional<std::vector<bool>> showBorderFlagArray_;
    std::shared_ptr<LayerBorderDelegate> showAllBorderDelegate_;
    std::shared_ptr<LayerBorderDelegate> showAllBorderExceptTopDelegate_;
};
