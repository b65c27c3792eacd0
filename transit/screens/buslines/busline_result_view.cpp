/*
 * Holds the pull-to-load table that shows a bus-line result list. The table takes its rows and
 * heights from the data source and reports scroll-to-bottom to the delegate, both held weakly.
 * This view maps tapped rows to result indexes and passes scrolling to the table's refresh
 * handling.
 */
#include "transit/screens/buslines/busline_result_view.h"

#include "context/context.h"

std::shared_ptr<BuslineResultView> BuslineResultView::initWithFrame(
    const kit::Rect& frame, std::weak_ptr<BuslineResultViewDelegate> delegate,
    std::weak_ptr<BuslineResultViewDataSourceProtocol> dataSource) {
    // Both are set before addTableViewPull, which copies them into the table.
    auto view = std::make_shared<BuslineResultView>(Token{}, frame);
    view->delegate_ = std::move(delegate);
    view->dataSource_ = std::move(dataSource);
    view->addTableViewPull();
    return view;
}

void BuslineResultView::addTableViewPull() {
    // The table ignores the frame passed in: it spans the screen width and the screen height less
    // 45.
    tableViewPull_ = std::make_shared<UITableViewPull>(
        kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45));
    tableViewPull_->setDelegate(std::static_pointer_cast<BuslineResultView>(shared_from_this()));
    tableViewPull_->dataSource = dataSource_;
    tableViewPull_->scrollBottomDelegate = delegate_;
    tableViewPull_->setNeedFooterView(true);
    tableViewPull_->backgroundColor = kit::Color::whiteColor();
    tableViewPull_->separatorStyle = kit::TableViewSeparatorStyle::None;
    addSubview(tableViewPull_);
}

void BuslineResultView::refreshTableView() {
    tableViewPull_->reloadData();
    tableViewPull_->egoRefreshScrollViewDataSourceDidFinishedLoading();
    tableViewPull_->layoutIfNeeded();
    auto source = dataSource_.lock();
    // The footer stays only while results remain to be fetched: 20 of 35 obtained keeps it, while
    // 35 of 35, or no data source, removes it.
    if (!source || source->resultObtainedCount() >= source->totalResultCount())
        tableViewPull_->removeFooterView();
    else
        tableViewPull_->addFooterViewIfNeededOrSetFooterViewFrameY();
}

void BuslineResultView::finishLoad() { tableViewPull_->finishLoad(); }

void BuslineResultView::setNetErrorStatusWithText() {
    tableViewPull_->setNetErrorStatusWithText(Context::current().text("xuNetError"));
}

int BuslineResultView::getObjectIndexWithRow(int row) const {
    if (row < 0) return -1;
    auto source = dataSource_.lock();
    // With a result label in the first row, every row shifts by one: row 0 gives -1 and row 3
    // gives index 2.
    return source && source->hasResultLabelCell() ? row - 1 : row;
}

std::optional<float> BuslineResultView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    auto source = dataSource_.lock();
    if (!source) return std::nullopt;
    return source->heightForRow(table, path);
}

void BuslineResultView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    const int index = getObjectIndexWithRow(path.row);
    // A negative index, such as the label row's, is ignored.
    if (index < 0) return;
    if (auto delegate = delegate_.lock()) delegate->didSelectObjectAtIndex(index);
}

void BuslineResultView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView == tableViewPull_.get()) tableViewPull_->egoRefreshScrollViewDidScroll();
}

void BuslineResultView::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool) {
    if (&scrollView == tableViewPull_.get()) tableViewPull_->egoRefreshScrollViewDidEndDragging();
}
