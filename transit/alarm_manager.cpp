/*
 * Keeps the bus alarm entries in one list, read from a property list in Documents when the manager
 * is built and written back whole after every add or remove. Each saved record holds the keys
 * station, lon, lat, enabled, alarmDistance and soundIndex, and save() writes the same keys the
 * constructor reads. addEntry swaps out an older entry for the same station. Lookups go by
 * position, by id or by pointer identity.
 */
#include "transit/alarm_manager.h"

#include <algorithm>

#include "app/auxiliary_func.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "transit/alarms/alarm_entry.h"

std::filesystem::path AlarmManager::filePath() { return kit::Paths::documents() / kFileName; }

AlarmManager::AlarmManager() {
    // The list is made before the file is read, so a missing or unreadable file still leaves a
    // present but empty list.
    alarmEntryList_.emplace();
    auto list = kit::readPropertyList(filePath());
    if (!list || !list->array()) return;
    for (const kit::PlistValue& record : *list->array()) {
        const kit::PlistValue* name = record.find("station");
        // A record without a string station is skipped. Any other missing key keeps the entry's
        // default value, while an alarmDistance of the wrong type becomes 1000.
        if (!name || !name->string()) continue;
        auto entry = std::make_shared<AlarmEntry>();
        kit::Point latlon;
        // Coordinates are stored as doubles but narrowed to float here.
        if (const kit::PlistValue* v = record.find("lon")) latlon.x = static_cast<float>(v->real().value_or(0));
        if (const kit::PlistValue* v = record.find("lat")) latlon.y = static_cast<float>(v->real().value_or(0));
        entry->station = std::make_shared<Place>(*name->string(), latlon);
        if (const kit::PlistValue* v = record.find("enabled")) entry->enabled = v->boolean().value_or(false);
        if (const kit::PlistValue* v = record.find("alarmDistance"))
            entry->alarmDistance = static_cast<uint32_t>(v->integer().value_or(1000));
        if (const kit::PlistValue* v = record.find("soundIndex"))
            entry->soundIndex = static_cast<uint32_t>(v->integer().value_or(0));
        alarmEntryList_->push_back(std::move(entry));
    }
}

// A null entry is ignored. If an old entry has the same station name and lies closer than
// kSameStationMetres, the first such entry is dropped and the new one is appended at the end.
// Entries without a station never count as a match.
void AlarmManager::addEntry(const std::shared_ptr<AlarmEntry>& entry) {
    if (!entry) return;
    if (!alarmEntryList_) alarmEntryList_.emplace();
    auto& list = *alarmEntryList_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const auto& old = *it;
        if (!old->station || !entry->station || old->station->name != entry->station->name) continue;
        if (AuxiliaryFunc::distanceFromLocation(old->station->latlon, entry->station->latlon) < kSameStationMetres) {
            list.erase(it);
            break;
        }
    }
    list.push_back(entry);
    save();
}

void AlarmManager::removeEntry(const std::shared_ptr<AlarmEntry>& entry) {
    if (!alarmEntryList_) return;
    auto& list = *alarmEntryList_;
    // Removes every copy of this same pointer, compared by identity and not by content. The list
    // is saved even when nothing was removed.
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    save();
}

size_t AlarmManager::getEntryCount() const { return alarmEntryList_ ? alarmEntryList_->size() : 0; }

std::shared_ptr<AlarmEntry> AlarmManager::getEntryWithIndex(size_t index) const {
    // Gives null when the index is out of range, including when there is no list.
    return index < getEntryCount() ? (*alarmEntryList_)[index] : nullptr;
}

std::shared_ptr<AlarmEntry> AlarmManager::getEntryWithId(const std::optional<std::string>& id) const {
    // With no id the result is null; otherwise it is the first entry whose id matches.
    if (!alarmEntryList_ || !id) return nullptr;
    for (const auto& entry : *alarmEntryList_)
        if (entry->getId() == id) return entry;
    return nullptr;
}

size_t AlarmManager::indexOfEntry(const std::shared_ptr<AlarmEntry>& entry) const {
    if (!alarmEntryList_) return kNotFound;
    auto it = std::find(alarmEntryList_->begin(), alarmEntryList_->end(), entry);
    // kNotFound when there is no list or the pointer is absent. Otherwise it is the offset from
    // the start of the list.
    return it == alarmEntryList_->end() ? kNotFound : static_cast<size_t>(it - alarmEntryList_->begin());
}

bool AlarmManager::haveEnabledAlarm() const {
    return alarmEntryList_ && std::any_of(alarmEntryList_->begin(), alarmEntryList_->end(),
                                          [](const auto& e) { return e->enabled; });
}

std::optional<AlarmManager::EntryList> AlarmManager::getEnabledEntries() const {
    EntryList enabled;
    if (alarmEntryList_)
        for (const auto& e : *alarmEntryList_)
            if (e->enabled) enabled.push_back(e);
    // With no enabled entry this gives nullopt rather than an empty list.
    if (enabled.empty()) return std::nullopt;
    return enabled;
}

bool AlarmManager::save() const {
    kit::PlistValue::Array records;
    if (alarmEntryList_) {
        for (const auto& e : *alarmEntryList_) {
            kit::PlistValue record;
            // An entry without a station is written with an empty name at 0,0. It is read back
            // later, because the empty name is still a string.
            record.set("station", e->station ? e->station->name : std::string());
            record.set("lon", static_cast<double>(e->station ? e->station->latlon.x : 0));
            record.set("lat", static_cast<double>(e->station ? e->station->latlon.y : 0));
            record.set("enabled", e->enabled);
            record.set("alarmDistance", static_cast<int64_t>(e->alarmDistance));
            record.set("soundIndex", static_cast<int64_t>(e->soundIndex));
            records.push_back(std::move(record));
        }
    }
    // The result is the file write's result. The in-memory list stays as it is when the write
    // fails.
    return kit::writePropertyListXml(filePath(), kit::PlistValue(std::move(records)));
}
