// One tab of the all-reviews screen: a load-more list of reviews, or the no-record picture when
// the tab has none.
#pragma once

#include <memory>

#include "account/screens/all_ruza_radu_data_source.h"
#include "kit/ui/containers/table_view.h"
#include "ui/lists/ui_table_view_pull.h"

class AllRuzaRaduView;
class NoRecordView;

class AllRuzaRaduViewDelegate : public UITableViewScrollDelegate {
public:
    virtual void didSelectIndexPath(kit::IndexPath path, kit::TableView& table, AllRuzaRaduView& view) = 0;
};

class AllRuzaRaduView : public kit::View, public kit::TableViewDelegate {
public:
    // The choice between list and picture is made once, here.
    static std::shared_ptr<AllRuzaRaduView> create(const kit::Rect& frame, std::weak_ptr<AllRuzaRaduViewDelegate> delegate,
                                                   std::shared_ptr<AllRuzaRaduDataSource> dataSource);
    explicit AllRuzaRaduView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "AllRuzaRaduView"; }

    void resetTable();

    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return AllRuzaRaduDataSource::kHeaderHeight; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int section) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;

    std::shared_ptr<UITableViewPull> tableViewPull;
    std::shared_ptr<NoRecordView> noRecordView;
    std::shared_ptr<AllRuzaRaduDataSource> dataSource;  // kept here: the table holds it weakly
    std::weak_ptr<AllRuzaRaduViewDelegate> delegate;
};
