// The block of a stop's place detail that lists the bus lines through it: a title row and one
// row per line.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/containers/table_view.h"
#include "transit/records/bus_line.h"

class BusLineTableDelegate {
public:
    virtual ~BusLineTableDelegate() = default;
    virtual void busLineClicked(const std::shared_ptr<BusLine>& busLine) = 0;
};

class BusLineTableView : public kit::TableView {
public:
    static constexpr float kRowHeight = 45, kHeaderHeight = 45;
    static constexpr const char* kTitle = "途经本站点线路";

    BusLineTableView(const kit::Rect& frame, std::vector<std::shared_ptr<BusLine>> dataSource,
                     std::weak_ptr<BusLineTableDelegate> delegate);
    std::string className() const override { return "BusLineTableView"; }

    void setDataSource(std::vector<std::shared_ptr<BusLine>> dataSource) { cellDataSource_ = std::move(dataSource); }
    // 45 per line plus the title row; 0 without lines.
    float calculateTotalHeight() const;

private:
    // The table's own rows and taps, kept by the table.
    class Rows;

    std::vector<std::shared_ptr<BusLine>> cellDataSource_;
    std::weak_ptr<BusLineTableDelegate> busLineTableDelegate_;
    std::shared_ptr<Rows> rows_;
};
