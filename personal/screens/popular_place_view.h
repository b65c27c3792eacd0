// The list of frequent places: a plain table whose rows report taps to the delegate.
#pragma once

#include <memory>

#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"

// Told of a row tap after the table has cleared the row's selection.
class PopularPlaceViewDelegate {
public:
    virtual ~PopularPlaceViewDelegate() = default;
    virtual void didSelectRowAtIndexPath(kit::IndexPath path) = 0;
};

// A view that is also its own table's delegate, giving every row a fixed height of 45.
class PopularPlaceView : public kit::View, public kit::TableViewDelegate {
public:
    static std::shared_ptr<PopularPlaceView> initWithFrame(const kit::Rect& frame,
                                                           std::weak_ptr<PopularPlaceViewDelegate> delegate,
                                                           std::shared_ptr<kit::TableViewDataSource> dataSource);
    PopularPlaceView(const kit::Rect& frame, std::weak_ptr<PopularPlaceViewDelegate> delegate);
    std::string className() const override { return "PopularPlaceView"; }

    // Redraws one row of section 0, as after a place is set or cleared.
    void reloadCellWithRow(int row);
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return 45; }

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

private:
    // Weak, so the view does not keep its controller alive.
    std::weak_ptr<PopularPlaceViewDelegate> delegate_;
    std::shared_ptr<kit::TableView> tableView_;
    // The table holds its data source weakly.
    std::shared_ptr<kit::TableViewDataSource> dataSource_;
};
