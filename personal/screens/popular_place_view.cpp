/*
 * Builds the frequent places view around one table. The view is the table's delegate and forwards
 * each row tap, after deselecting the row, to its own weak delegate. The given data source
 * supplies the rows and is kept alive here.
 */
#include "personal/screens/popular_place_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"

PopularPlaceView::PopularPlaceView(const kit::Rect& frame, std::weak_ptr<PopularPlaceViewDelegate> delegate)
    : kit::View(frame), delegate_(std::move(delegate)) {}

std::shared_ptr<PopularPlaceView> PopularPlaceView::initWithFrame(const kit::Rect& frame,
                                                                  std::weak_ptr<PopularPlaceViewDelegate> delegate,
                                                                  std::shared_ptr<kit::TableViewDataSource> dataSource) {
    auto view = std::make_shared<PopularPlaceView>(frame, std::move(delegate));
    // The table's height is the screen height less 45, not the frame's, whatever frame is passed.
    view->tableView_ =
        kit::make<kit::TableView>(kit::Rect(0, 0, frame.size.width, Context::current().screenHeight() - 45));
    view->tableView_->separatorInset = {0, 0, 0, 0};
    view->tableView_->setDelegate(view);
    view->dataSource_ = std::move(dataSource);
    view->tableView_->dataSource = view->dataSource_;
    AuxiliaryFunc::setExtraCellLineHidden(view->tableView_.get());
    view->addSubview(view->tableView_);
    return view;
}

// Only section 0 is addressed, the single section the data source fills.
void PopularPlaceView::reloadCellWithRow(int row) { tableView_->reloadRows({kit::IndexPath{0, row}}); }

void PopularPlaceView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (auto delegate = delegate_.lock()) delegate->didSelectRowAtIndexPath(path);
}
