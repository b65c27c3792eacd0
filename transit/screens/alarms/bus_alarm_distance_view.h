// The choice list of an alarm's ring distance.
#pragma once

#include <string>

#include "ui/masks/mask_view_with_table.h"

class BusAlarmDistanceView : public MaskViewWithTable {
public:
    static constexpr const char* kTitle = "设置响铃距离";

    std::string className() const override { return "BusAlarmDistanceView"; }
    std::string getTitleString() override { return kTitle; }
    // "%d米" of the row's number, left-aligned, 15 pt.
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) override;
};
