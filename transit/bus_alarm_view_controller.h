// The bus-alarm list screen.
#pragma once

#include "ui/base_view_controller.h"

class BusAlarmViewController : public BaseViewController {
public:
    std::string className() const override { return "BusAlarmViewController"; }
    // A flag kept only for callers to set and read; nothing in this class changes it by itself.
    bool alarmAddedJustNow() const { return alarmAddedJustNow_; }
    void setAlarmAddedJustNow(bool added) { alarmAddedJustNow_ = added; }

private:
    bool alarmAddedJustNow_ = false;
};
