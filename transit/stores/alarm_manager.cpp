/*
 * Keeps the ordered list of alarm entries in memory and mirrors it to a keyed archive in the
 * Documents folder. The constructor loads the file once, and each add or remove rewrites the whole
 * file through save. The list is optional and has three states. No file gives an empty list. A
 * file that cannot be decoded, or whose root is not an array, leaves the list absent. An absent
 * list reports a count of 0, answers every lookup with null or kNotFound, and is never written
 * out.
 */
#include "transit/stores/alarm_manager.h"

#include <algorithm>

#include "context/auxiliary_func.h"
#include "kit/base/keyed_archive.h"
#include "kit/base/paths.h"
#include "transit/records/alarm_entry.h"

std::filesystem::path AlarmManager::filePath() { return kit::Paths::documents() / kFileName; }

AlarmManager::AlarmManager() {
    // Registration runs before load, because load decodes the file's records as AlarmEntry
    // objects.
    AlarmEntry::registerArchiveClass();
    load();
}

void AlarmManager::load() {
    auto bytes = kit::readFile(filePath());
    if (!bytes) {
        alarmEntryList_.emplace();
        return;
    }
    // The list is cleared before decoding, so any early return below leaves it absent rather than
    // empty.
    alarmEntryList_.reset();
    auto root = kit::unarchiveData(*bytes);
    const kit::ArchiveValue::Array* records = root ? root->array() : nullptr;
    if (!records) return;
    EntryList list;
    for (const kit::ArchiveValue& record : *records)
        if (auto entry = record.recordAs<AlarmEntry>()) list.push_back(std::move(entry));
    alarmEntryList_ = std::move(list);
}

void AlarmManager::addEntry(const std::shared_ptr<AlarmEntry>& entry) {
    if (!entry) return;
    if (!alarmEntryList_) alarmEntryList_.emplace();
    auto& list = *alarmEntryList_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const auto& old = *it;
        // An entry without a station is never replaced, and never replaces another entry.
        if (!old->station || !entry->station || old->station->name != entry->station->name) continue;
        const auto metres =
            static_cast<float>(AuxiliaryFunc::distanceFromLocation(old->station->latlon, entry->station->latlon));
        // For example, two entries with the same station name 150 m apart count as one place and
        // the old one is removed; at 250 m both are kept. Only the first match is erased, and the
        // break stops the loop before the erased iterator is used again.
        if (metres < kSameStationMetres) {
            list.erase(it);
            break;
        }
    }
    // A replacing entry also goes to the end, so the alarm it replaces changes index.
    list.push_back(entry);
    save();
}

void AlarmManager::removeEntry(const std::shared_ptr<AlarmEntry>& entry) {
    if (!alarmEntryList_) return;
    auto& list = *alarmEntryList_;
    // Matches by pointer identity, not by field values, and drops every copy of that pointer. The
    // file is saved even when nothing was removed.
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    save();
}

size_t AlarmManager::getEntryCount() const { return alarmEntryList_ ? alarmEntryList_->size() : 0; }

std::shared_ptr<AlarmEntry> AlarmManager::getEntryWithIndex(size_t index) const {
    // An out-of-range index, or an absent list (count 0), gives null.
    return index < getEntryCount() ? (*alarmEntryList_)[index] : nullptr;
}

std::shared_ptr<AlarmEntry> AlarmManager::getEntryWithId(const std::optional<std::string>& id) const {
    if (!alarmEntryList_ || !id) return nullptr;
    for (const auto& entry : *alarmEntryList_)
        if (entry->getId() == id) return entry;
    return nullptr;
}

size_t AlarmManager::indexOfEntry(const std::shared_ptr<AlarmEntry>& entry) const {
    if (!alarmEntryList_) return kNotFound;
    auto it = std::find(alarmEntryList_->begin(), alarmEntryList_->end(), entry);
    // A found entry gives its position; otherwise the result is kNotFound, which is the largest
    // size_t.
    return it == alarmEntryList_->end() ? kNotFound : static_cast<size_t>(it - alarmEntryList_->begin());
}

bool AlarmManager::haveEnabledAlarm() const {
    return alarmEntryList_ && std::any_of(alarmEntryList_->begin(), alarmEntryList_->end(),
                                          [](const auto& e) { return e->enabled; });
}

std::optional<AlarmManager::EntryList> AlarmManager::getEnabledEntries() const {
    if (!alarmEntryList_) return std::nullopt;
    std::optional<EntryList> enabled;
    for (const auto& e : *alarmEntryList_) {
        if (!e->enabled) continue;
        // The result stays nullopt until the first enabled entry. So nullopt means either an
        // absent list or no enabled alarm.
        if (!enabled) enabled.emplace().reserve(alarmEntryList_->size());
        enabled->push_back(e);
    }
    return enabled;
}

bool AlarmManager::save() const {
    // Returns true without touching the disk, so an undecodable file stays as it is.
    if (!alarmEntryList_) return true;
    kit::ArchiveValue::Array records;
    records.reserve(alarmEntryList_->size());
    for (const auto& e : *alarmEntryList_) records.emplace_back(e);
    return kit::archiveToFile(filePath(), kit::ArchiveValue(std::move(records)));
}
