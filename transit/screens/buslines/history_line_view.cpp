/*
 * Builds the body of the route history screen and replaces its table with a no-record label once
 * the history is cleared. initWithFrame sets the data source and delegate before it builds the
 * table, because the table takes the data source and a shared pointer to the view. Row taps pass
 * the index path to the delegate.
 */
#include "transit/screens/buslines/history_line_view.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

std::shared_ptr<HistoryLineView> HistoryLineView::initWithFrame(const kit::Rect& frame,
                                                                std::weak_ptr<kit::TableViewDataSource> dataSource,
                                                                std::weak_ptr<HistoryLineViewDelegate> delegate) {
    auto view = std::make_shared<HistoryLineView>(Token{}, frame);
    view->backgroundColor = kit::Color::whiteColor();
    view->dataSource_ = std::move(dataSource);
    view->delegate_ = std::move(delegate);
    // This must come after dataSource_ is set, since the table copies it, and after the view is
    // owned by a shared_ptr, since shared_from_this needs one.
    view->addHistoryLineTable();
    return view;
}

void HistoryLineView::addHistoryLineTable() {
    // The table leaves 45 points free at the bottom of the view's height.
    historyLineTable_ =
        std::make_shared<kit::TableView>(kit::Rect{0, 0, Context::current().screenWidth(), frame().size.height - 45});
    historyLineTable_->setBackgroundView(nullptr);
    historyLineTable_->setDelegate(std::static_pointer_cast<HistoryLineView>(shared_from_this()));
    historyLineTable_->dataSource = dataSource_;
    AuxiliaryFunc::setExtraCellLineHidden(historyLineTable_.get());
    // Edge-to-edge separators are set only on version 7 or later.
    if (Context::current().iosVersion() >= 7) historyLineTable_->separatorInset = {0, 0, 0, 0};
    addSubview(historyLineTable_);
}

void HistoryLineView::didSelectRow(kit::TableView&, kit::IndexPath path) {
    // A tap does nothing once the delegate is gone.
    if (auto delegate = delegate_.lock()) delegate->didSelectHistoryTableCellWithIndex(path);
}

void HistoryLineView::clearAllHistoryLineObject() {
    if (historyLineTable_) {
        historyLineTable_->removeFromSuperview();
        historyLineTable_.reset();
    }
    // Repeated calls keep a single label.
    if (noRecordLabel_) return;
    const kit::Rect own = frame();
    noRecordLabel_ = std::make_shared<kit::Label>(
        kit::Rect{own.origin.x, own.origin.y, own.size.width, own.size.height - 45});
    noRecordLabel_->backgroundColor = kit::Color::clear();
    noRecordLabel_->text = Context::current().text("noBookmarkRecord");
    noRecordLabel_->textAlignment = kit::TextAlignment::Center;
    noRecordLabel_->font = kit::Font::system(13);
    addSubview(noRecordLabel_);
}
