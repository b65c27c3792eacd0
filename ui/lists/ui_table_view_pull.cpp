#include "ui/lists/ui_table_view_pull.h"

#include <algorithm>

kit::Rect UITableViewPull::footerFrame() const {
    float y = std::max(contentSize().height, frame().size.height);
    return {0, y, frame().size.width, kFooterHeight};
}

void UITableViewPull::addFooterViewIfNeededOrSetFooterViewFrameY() {
    if (!needFooterView) return;
    if (refreshFooterView_ && refreshFooterView_->superview() == this)
        setFooterViewFrameY();
    else
        addFooterView();
}

void UITableViewPull::addFooterView() {
    if (!needFooterView || refreshFooterView_) return;
    refreshFooterView_ = std::make_shared<EGORefreshTableFooterView>(footerFrame());
    refreshFooterView_->setDelegate(
        std::weak_ptr<EGORefreshTableDelegate>(std::static_pointer_cast<UITableViewPull>(shared_from_this())));
    addSubview(refreshFooterView_);
}

void UITableViewPull::setFooterViewFrameY() {
    if (!needFooterView || !refreshFooterView_ || refreshFooterView_->superview() != this) return;
    refreshFooterView_->setFrame(footerFrame());
}

void UITableViewPull::setFrame(const kit::Rect& frame) {
    kit::TableView::setFrame(frame);
    setFooterViewFrameY();
}

void UITableViewPull::removeFooterView() {
    if (!refreshFooterView_) return;
    refreshFooterView_->removeFromSuperview();
    refreshFooterView_.reset();
}

void UITableViewPull::setNetErrorStatusWithText(const std::string& text) {
    if (refreshFooterView_) refreshFooterView_->setNetErrorStatusWithText(text);
}

void UITableViewPull::egoRefreshScrollViewDidScroll() {
    if (refreshFooterView_) refreshFooterView_->egoRefreshScrollViewDidScroll(*this);
}

void UITableViewPull::egoRefreshScrollViewDidEndDragging() {
    if (refreshFooterView_) refreshFooterView_->egoRefreshScrollViewDidEndDragging(*this);
}

void UITableViewPull::egoRefreshScrollViewDataSourceDidFinishedLoading() {
    if (refreshFooterView_) refreshFooterView_->egoRefreshScrollViewDataSourceDidFinishedLoading(*this);
}

void UITableViewPull::loadMoreTableViewDataSource() {
    if (reloading) return;
    reloading = true;
    if (auto owner = scrollBottomDelegate.lock()) owner->hasScrolledToBottom(*this);
}

void UITableViewPull::egoRefreshTableDidTriggerRefresh(int) { loadMoreTableViewDataSource(); }

bool UITableViewPull::egoRefreshTableDataSourceIsLoading(EGORefreshTableFooterView&) { return reloading; }
