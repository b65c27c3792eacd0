// The bus alarms: stations to be woken at, kept in Documents.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class AlarmManager {
public:
    static constexpr const char* kFileName = "busAlarm.plist";

    struct Alarm {
        std::string stationName;
        double longitude = 0, latitude = 0;
        bool enabled = false;
    };

    // Reads the saved list; a missing or damaged file gives an empty one.
    AlarmManager();

    std::vector<Alarm>& alarms() { return alarms_; }
    // Writes the list to its file in one atomic step.
    bool save() const;
    // At least one alarm is enabled.
    bool haveEnabledAlarm() const;

    static std::filesystem::path filePath();

private:
    std::vector<Alarm> alarms_;
};
