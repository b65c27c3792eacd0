#include "ui/lists/cell_table_view.h"

#include <typeinfo>

#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/layer_border_delegate.h"

CellTableView::~CellTableView() = default;

int CellTableView::rowCount() const {
    auto source = dataSource.lock();
    if (!source) return 0;
    return std::max(0, source->numberOfRows(const_cast<CellTableView&>(*this), 0));
}

kit::Size CellTableView::sizeThatFits(kit::Size size) const {
    auto& self = const_cast<CellTableView&>(*this);
    auto delegate = tableDelegate.lock();
    float height = 0;
    int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        std::optional<float> h = delegate ? delegate->heightForRow(self, {0, row}) : std::nullopt;
        height += h.value_or(rowHeight);
    }
    return {size.width, height + 2};
}

void CellTableView::sizeToFit() {
    allCellsSizeToFit();
    // Rows laid out before their cells were fitted keep the old heights until laid out again; the
    // cells stay, so nothing shown is made anew.
    reloadRows({});
    UITableViewPull::sizeToFit();
}

void CellTableView::allCellsSizeToFit() {
    int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        auto cell = getCellAtIndex(row);
        if (!cell) continue;
        const auto& shown = *cell;
        if (typeid(shown) == typeid(FitSizeTableViewCell)) cell->sizeToFit();
    }
}

float CellTableView::heightOfCellAtIndexPath(kit::IndexPath path) {
    // The owner answers its height question with this, so its delegate stays out of it.
    auto delegate = tableDelegate;
    tableDelegate.reset();
    auto source = dataSource.lock();
    std::shared_ptr<kit::TableViewCell> cell = source ? source->cellForRow(*this, path) : nullptr;
    tableDelegate = delegate;
    return cell ? cell->frame().size.height : 0;
}

std::shared_ptr<kit::TableViewCell> CellTableView::getCellAtIndex(int row) {
    auto source = dataSource.lock();
    return source ? source->cellForRow(*this, {0, row}) : nullptr;
}

std::shared_ptr<kit::SubLayer> CellTableView::getLayerWithBorderDelegate(const kit::TableViewCell& cell) {
    for (const auto& sub : cell.layer.sublayers)
        if (sub && sub->painter) {
            const auto& painter = *sub->painter;
            if (typeid(painter) == typeid(LayerBorderDelegate)) return sub;
        }
    return nullptr;
}

void CellTableView::initShowBorderFlagArrayIfNesessary() {
    if (!showBorderFlagArray_) showBorderFlagArray_ = std::vector<bool>(static_cast<size_t>(rowCount()), false);
}

void CellTableView::setFlag(int row, bool flag) {
    initShowBorderFlagArrayIfNesessary();
    if (row < 0 || row >= static_cast<int>(showBorderFlagArray_->size())) return;
    (*showBorderFlagArray_)[static_cast<size_t>(row)] = flag;
}

void CellTableView::addShowBorderRow(int row) { setFlag(row, true); }
void CellTableView::removeShowBorderRow(int row) { setFlag(row, false); }

void CellTableView::clearRedBorderRows() {
    if (showBorderFlagArray_) std::fill(showBorderFlagArray_->begin(), showBorderFlagArray_->end(), false);
}

void CellTableView::resetBorders() { showBorderFlagArray_.reset(); }

void CellTableView::refreshBorders() {
    if (!showBorderFlagArray_) return;
    if (!showAllBorderDelegate_) {
        showAllBorderDelegate_ = std::make_shared<LayerBorderDelegate>();
        showAllBorderDelegate_->showAllBorder();
        showAllBorderExceptTopDelegate_ = std::make_shared<LayerBorderDelegate>();
        showAllBorderExceptTopDelegate_->showAllBorderExceptTop();
    }
    const std::vector<bool>& flags = *showBorderFlagArray_;
    for (size_t i = 0; i < flags.size(); ++i) {
        auto cell = getCellAtIndex(static_cast<int>(i));
        if (!cell) continue;
        std::shared_ptr<LayerBorderDelegate> wanted;
        if (flags[i]) wanted = (i > 0 && flags[i - 1]) ? showAllBorderExceptTopDelegate_ : showAllBorderDelegate_;
        auto layer = getLayerWithBorderDelegate(*cell);
        // An unflagged row without a border layer needs none: no empty layers pile up.
        if (!layer && !wanted) continue;
        if (!layer) {
            layer = std::make_shared<kit::SubLayer>();
            layer->frame = {{0, 0}, cell->frame().size};
            layer->painter = nullptr;
            cell->layer.sublayers.push_back(layer);
        }
        if (layer->painter != wanted) {
            layer->painter = wanted;
            layer->needsDisplay = true;
            cell->setNeedsDisplay();
        }
    }
}

void CellTableView::setAllAddedLayerDelegateToNil() {
    if (!showBorderFlagArray_) return;
    for (size_t i = 0; i < showBorderFlagArray_->size(); ++i) {
        auto cell = getCellAtIndex(static_cast<int>(i));
        if (!cell) continue;
        if (auto layer = getLayerWithBorderDelegate(*cell)) layer->painter = nullptr;
    }
}
