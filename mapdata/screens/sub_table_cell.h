// An unfolded province row: a cell holding a nested table of the province and its cities.
#pragma once

#include <memory>

#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"

class SubTableViewDelegate {
public:
    virtual ~SubTableViewDelegate() = default;
    virtual float subTableViewHeightForRow(kit::TableView& table, kit::IndexPath path) = 0;
    virtual void subTableViewDidSelectRow(kit::TableView& table, kit::IndexPath path) = 0;
};

class SubTableCell : public kit::TableViewCell, public kit::TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "SubTableCell";

    SubTableCell();
    // The cell as the layout registered under its class name builds it (registered on first use).
    static std::shared_ptr<SubTableCell> loadFromXIB();
    std::string className() const override { return "SubTableCell"; }

    // The nested table shows the list; the cell answers for its rows.
    void setSubDataSource(std::shared_ptr<kit::TableViewDataSource> dataSource);
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    std::weak_ptr<SubTableViewDelegate> delegate;

    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::TableViewDataSource> dataSource_;
};
