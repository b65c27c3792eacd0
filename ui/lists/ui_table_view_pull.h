// A list that asks its owner for the next page when its end is pulled up.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/containers/table_view.h"
#include "ui/lists/ego_refresh_table_footer_view.h"

class UITableViewPull;

class UITableViewScrollDelegate {
public:
    virtual ~UITableViewScrollDelegate() = default;
    // Send the request for the next page; report back with finishLoad.
    virtual void hasScrolledToBottom(UITableViewPull& table) = 0;
};

class UITableViewPull : public kit::TableView, public EGORefreshTableDelegate {
public:
    static constexpr float kFooterHeight = 100;

    // Short lists bounce too, so that their end can be pulled.
    explicit UITableViewPull(const kit::Rect& frame = kit::Rect()) : kit::TableView(frame) {
        alwaysBounceVertical = true;
    }
    std::string className() const override { return "UITableViewPull"; }

    // The owner wants the footer: more pages exist.
    bool needFooterView = false;
    void setNeedFooterView(bool need) { needFooterView = need; }
    // YES from a page load's trigger until finishLoad.
    bool reloading = false;
    std::weak_ptr<UITableViewScrollDelegate> scrollBottomDelegate;
    const std::shared_ptr<EGORefreshTableFooterView>& refreshFooterView() const { return refreshFooterView_; }

    void addFooterViewIfNeededOrSetFooterViewFrameY();
    void addFooterView();
    void setFooterViewFrameY();
    void setFrame(const kit::Rect& frame) override;
    void removeFooterView();
    void finishLoad() { reloading = false; }
    void setNetErrorStatusWithText(const std::string& text);
    void egoRefreshScrollViewDidScroll();
    void egoRefreshScrollViewDidEndDragging();
    void egoRefreshScrollViewDataSourceDidFinishedLoading();
    void loadMoreTableViewDataSource();

    void egoRefreshTableDidTriggerRefresh(int direction) override;
    bool egoRefreshTableDataSourceIsLoading(EGORefreshTableFooterView& footer) override;

private:
    kit::Rect footerFrame() const;
    std::shared_ptr<EGORefreshTableFooterView> refreshFooterView_;
};
