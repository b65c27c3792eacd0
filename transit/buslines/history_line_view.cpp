/*
 * Builds a white view whose only child is a table the size of its frame, fed by the given data
 * source. The view is also that table's delegate, so row heights and taps come back here, and taps
 * go on to a weakly held delegate. clearAllHistoryLineObject replaces the table with a centred
 * text; after it, tableView() returns null.
 */
#include "transit/buslines/history_line_view.h"

#include "ui/ui_context.h"

std::shared_ptr<HistoryLineView> HistoryLineView::initWithFrame(const kit::Rect& frame,
                                                                std::shared_ptr<kit::TableViewDataSource> dataSource,
                                                                std::weak_ptr<HistoryLineViewDelegate> delegate) {
    auto view = std::make_shared<HistoryLineView>(frame);
    view->backgroundColor = kit::Color::whiteColor();
    view->dataSource_ = std::move(dataSource);
    view->delegate_ = std::move(delegate);
    view->tableView_ = std::make_shared<kit::TableView>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    view->tableView_->rowHeight = 45;
    view->tableView_->dataSource = view->dataSource_;
    // Registering the view itself as table delegate is what routes row heights to heightForRow and
    // taps to didSelectRow.
    view->tableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(view));
    view->addSubview(view->tableView_);
    return view;
}

void HistoryLineView::clearAllHistoryLineObject() {
    if (tableView_) tableView_->removeFromSuperview();
    // Dropping the pointer after detaching frees the table unless something else owns it;
    // tableView() then returns null.
    tableView_.reset();
    noRecordLabel_ = std::make_shared<kit::Label>();
    noRecordLabel_->text = UiContext::text("noBookmarkRecord");
    noRecordLabel_->font = kit::Font::system(13);
    noRecordLabel_->sizeToFit();
    kit::Size size = noRecordLabel_->frame().size;
    // Centred in the bounds: in a 320×200 view a 100×16 label gets its origin at (110, 92).
    noRecordLabel_->setFrame({(bounds().size.width - size.width) / 2, (bounds().size.height - size.height) / 2,
                              size.width, size.height});
    addSubview(noRecordLabel_);
}

void HistoryLineView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    // The delegate is held weakly; if it is gone, the row is only deselected and the tap goes
    // nowhere.
    if (auto d = delegate_.lock()) d->didSelectHistoryTableCellWithIndex(path);
}
