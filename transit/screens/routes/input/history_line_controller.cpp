/*
 * Runs the full recent-routes screen. On load it creates a data source and a HistoryLineView the
 * size of the view, with this controller as that view's delegate, and enables the clear button
 * only when the shared manager holds routes. Clearing empties the manager, then the view, then
 * tells the delegate. A tapped row is looked up by its index and handed on.
 */
#include "transit/screens/routes/input/history_line_controller.h"

void HistoryLineController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    dataSource_ = std::make_shared<HistoryLineTableBaseDataSource>();
    // With a count of 0 the clear button is shown disabled; any stored route enables it.
    bool empty = HistoryLineObjectManager::sharedHistoryLineObjectManager()->getAllObjectCount() == 0;
    setRightCancelButtonWithTitle(kClear, !empty);
    historyLineView_ = HistoryLineView::initWithFrame(
        view()->bounds(), dataSource_,
        std::static_pointer_cast<HistoryLineController>(shared_from_this()));
    view()->addSubview(historyLineView_);
}

void HistoryLineController::rightButtonItemClicked(kit::Control*) {
    // The store is emptied before the view, so any reload made while the view clears reads an
    // empty list.
    HistoryLineObjectManager::sharedHistoryLineObjectManager()->removeAllObject();
    historyLineView_->clearAllHistoryLineObject();
    if (auto d = delegate.lock()) d->clickRightButtonItem();
}

void HistoryLineController::didSelectHistoryTableCellWithIndex(kit::IndexPath path) {
    // Rows map straight to manager indexes here, with no header row in front of them.
    auto route = HistoryLineObjectManager::sharedHistoryLineObjectManager()->getHistoryLineObjectWithIndex(
        static_cast<size_t>(path.row));
    if (auto d = delegate.lock()) d->didSelectHistoryLineObject(route);
}
