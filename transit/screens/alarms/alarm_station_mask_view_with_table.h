// The station picker of the bus-line screens: one row per stop name of a line; a tapped stop
// becomes an alarm. Made with MaskViewWithTable::initWithDelegate over the names.
#pragma once

#include <string>

#include "ui/masks/mask_view_with_table.h"

class AlarmStationMaskViewWithTable : public MaskViewWithTable {
public:
    std::string className() const override { return "AlarmStationMaskViewWithTable"; }

    std::string getTitleString() override { return "设置闹铃站点"; }
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) override;
};
