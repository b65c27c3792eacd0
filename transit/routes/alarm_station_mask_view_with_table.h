// The station list of a bus-arrival alarm, titled "设置闹铃站点", one row per station name.
#pragma once

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "ui/mask_view_with_table.h"

class AlarmStationMaskViewWithTable : public MaskViewWithTable {
public:
    std::string className() const override { return "AlarmStationMaskViewWithTable"; }
    std::string getTitleString() override { return "设置闹铃站点"; }
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) override {
        const auto& rows = currentTableDataSource();
        if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size()) return;
        if (const std::string* name = rows[indexPath.row].string()) cell.textLabel()->text = *name;
    }
};
