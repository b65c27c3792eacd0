// The paging table of a bus-line result list.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"
#include "transit/screens/buslines/busline_result_view_data_source.h"
#include "ui/lists/ui_table_view_pull.h"

class BuslineResultViewDelegate : public UITableViewScrollDelegate {
public:
    // The index of the line or stop tapped (past them for a row below the results).
    virtual void didSelectObjectAtIndex(int index) = 0;
};

class BuslineResultView : public kit::View, public kit::TableViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<BuslineResultView> initWithFrame(const kit::Rect& frame,
                                                            std::weak_ptr<BuslineResultViewDelegate> delegate,
                                                            std::weak_ptr<BuslineResultViewDataSourceProtocol> dataSource);
    BuslineResultView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "BuslineResultView"; }

    // Reloads; the footer stays only while results are still to come.
    void refreshTableView();
    void finishLoad();
    // The footer shows the network-error text.
    void setNetErrorStatusWithText();
    // -1 for the label row or a negative row.
    int getObjectIndexWithRow(int row) const;

    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<UITableViewPull>& tableViewPull() const { return tableViewPull_; }

private:
    void addTableViewPull();

    std::shared_ptr<UITableViewPull> tableViewPull_;
    std::weak_ptr<BuslineResultViewDelegate> delegate_;
    std::weak_ptr<BuslineResultViewDataSourceProtocol> dataSource_;
};
