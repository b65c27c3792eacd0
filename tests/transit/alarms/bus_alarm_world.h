// A phone world for the bus alarm screens, with recorded system sounds in place of the device's
// and a tap on a row of a picker's table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/app_delegate.h"
#include "kit/device/system_sounds.h"
#include "kit/ui/containers/table_view.h"
#include "tests/support/map_screen_world.h"
#include "ui/masks/mask_view_with_table.h"

namespace transit_testing {

class BusAlarmWorld : public ::testing::Test {
protected:
    BusAlarmWorld() : world(phone()) {}
    static testing_support::MapScreenWorld::Setup phone() {
        testing_support::MapScreenWorld::Setup s;
        s.profile.screenSize = {320, 568};
        return s;
    }
    void SetUp() override {
        AppDelegate::Environment environment;
        environment.sounds = sounds;
        standIns.emplace(environment);
    }
    void TearDown() override { standIns.reset(); }

    bool tapPickerRow(MaskViewWithTable& picker, int row) {
        kit::TableView& table = *picker.currentTableView();
        return world.driver.tap(table.convertRectTo(table.rectForRow({0, row}), nullptr).center());
    }

    testing_support::MapScreenWorld world;
    std::shared_ptr<kit::RecordingSystemSounds> sounds = std::make_shared<kit::RecordingSystemSounds>();
    std::optional<AppDelegate::StandIns> standIns;
};

}  // namespace transit_testing
