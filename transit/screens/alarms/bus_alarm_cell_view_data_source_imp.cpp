/*
 * Answers the alarm cell's texts and picker contents from one alarm entry and the shared location
 * manager. Each getter tolerates a missing alarm or station and then answers empty text, nullopt,
 * false, 0 or -1. The distance text is computed fresh from the current position on every call,
 * while the sound names are built once and cached.
 */
#include "transit/screens/alarms/bus_alarm_cell_view_data_source_imp.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "transit/records/alarm_entry.h"

std::string BusAlarmCellViewDataSourceImp::poiName() {
    return alarm_ && alarm_->station ? alarm_->station->name : std::string();
}

// Under 1000 the metres are truncated (999.6 gives "距离999米"); from 1000 up they show as kilometres
// to one decimal (1234 gives "距离1.2千米").
std::string BusAlarmCellViewDataSourceImp::distanceText(float metres) {
    char text[64];
    if (metres < 1000) {
        std::snprintf(text, sizeof text, "距离%d米", static_cast<int>(metres));
    } else {
        std::snprintf(text, sizeof text, "距离%.1f千米", static_cast<double>(metres) / 1000);
    }
    return text;
}

std::optional<std::string> BusAlarmCellViewDataSourceImp::betweenDistanceDescription() {
    Context& context = Context::current();
    if (!context.locationManager() || !alarm_ || !alarm_->station) return std::nullopt;
    const MapPoint here = context.locationManager()->location();
    // Without a positive fix in both coordinates there is no text, and the cell hides its distance
    // label.
    if (!(here.x > 0 && here.y > 0)) return std::nullopt;
    const auto metres =
        static_cast<float>(AuxiliaryFunc::distanceFromLocation({here.x, here.y}, alarm_->station->latlon));
    return distanceText(metres);
}

std::string BusAlarmCellViewDataSourceImp::distanceDescription() {
    return std::to_string(alarm_ ? alarm_->alarmDistance : 0) + "米响铃";
}

std::optional<std::string> BusAlarmCellViewDataSourceImp::soundName() {
    const auto& sounds = AlarmEntry::getSoundList();
    // An out-of-range sound index gives nullopt, which the cell shows as an empty title.
    if (!alarm_ || alarm_->soundIndex >= sounds.size()) return std::nullopt;
    return sounds[alarm_->soundIndex].first;
}

bool BusAlarmCellViewDataSourceImp::enabled() { return alarm_ && alarm_->enabled; }

std::vector<unsigned> BusAlarmCellViewDataSourceImp::distanceArray() {
    const auto& list = AlarmEntry::getDistanceList();
    return std::vector<unsigned>(list.begin(), list.end());
}

int BusAlarmCellViewDataSourceImp::selectedDistanceIndex() {
    const auto& list = AlarmEntry::getDistanceList();
    // Answers -1 when there is no alarm or its distance is not one of the listed values.
    for (size_t i = 0; alarm_ && i < list.size(); ++i)
        if (list[i] == alarm_->alarmDistance) return static_cast<int>(i);
    return -1;
}

unsigned BusAlarmCellViewDataSourceImp::selectedSoundIndex() { return alarm_ ? alarm_->soundIndex : 0; }

const std::vector<std::string>& BusAlarmCellViewDataSourceImp::soundNameArray() {
    // Built on the first call and reused after that, so later changes to the sound list are not
    // seen.
    if (!soundNameArray_) {
        soundNameArray_.emplace();
        for (const auto& sound : AlarmEntry::getSoundList()) soundNameArray_->push_back(sound.first);
    }
    return *soundNameArray_;
}
