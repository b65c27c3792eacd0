#include "transit/alarm_manager.h"

#include <algorithm>

#include "kit/base/paths.h"
#include "kit/base/plist.h"

std::filesystem::path AlarmManager::filePath() { return kit::Paths::documents() / kFileName; }

AlarmManager::AlarmManager() {
    auto list = kit::readPropertyList(filePath());
    if (!list || !list->array()) return;
    for (const kit::PlistValue& entry : *list->array()) {
        const kit::PlistValue* name = entry.find("station");
        if (!name || !name->string()) continue;
        Alarm alarm;
        alarm.stationName = *name->string();
        if (const kit::PlistValue* v = entry.find("lon")) alarm.longitude = v->real().value_or(0);
        if (const kit::PlistValue* v = entry.find("lat")) alarm.latitude = v->real().value_or(0);
        if (const kit::PlistValue* v = entry.find("enabled")) alarm.enabled = v->boolean().value_or(false);
        alarms_.push_back(std::move(alarm));
    }
}

bool AlarmManager::save() const {
    kit::PlistValue::Array entries;
    for (const Alarm& alarm : alarms_) {
        kit::PlistValue entry;
        entry.set("station", alarm.stationName);
        entry.set("lon", alarm.longitude);
        entry.set("lat", alarm.latitude);
        entry.set("enabled", alarm.enabled);
        entries.push_back(std::move(entry));
    }
    return kit::writePropertyListXml(filePath(), kit::PlistValue(std::move(entries)));
}

bool AlarmManager::haveEnabledAlarm() const {
    return std::any_of(alarms_.begin(), alarms_.end(), [](const Alarm& a) { return a.enabled; });
}
