// The bus lines that pass a place, in its detail: a title row and one row per line.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/view.h"
#include "transit/bus_line.h"

class BusLineTableDelegate {
public:
    virtual ~BusLineTableDelegate() = default;
    virtual void busLineClicked(const std::shared_ptr<BusLine>& busLine) = 0;
};

class BusLineTableView : public kit::View {
public:
    static constexpr float kRowHeight = 45, kHeaderHeight = 45;
    BusLineTableView(const kit::Rect& frame, std::vector<std::shared_ptr<BusLine>> dataSource,
                     std::weak_ptr<BusLineTableDelegate> delegate);
    std::string className() const override { return "BusLineTableView"; }
    void setDataSource(std::vector<std::shared_ptr<BusLine>> dataSource) { dataSource_ = std::move(dataSource); }
    // 45 per line plus the title row; 0 without lines.
    float calculateTotalHeight() const;
    void reloadData();

private:
    std::vector<std::shared_ptr<BusLine>> dataSource_;
    std::weak_ptr<BusLineTableDelegate> delegate_;
};
