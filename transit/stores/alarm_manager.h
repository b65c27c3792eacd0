// The bus alarms: the ordered list of alarms, kept as a keyed archive in Documents.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AlarmEntry;

class AlarmManager {
public:
    static constexpr const char* kFileName = "alarmDataFile";
    static constexpr size_t kNotFound = static_cast<size_t>(-1);
    static constexpr float kSameStationMetres = 200.0f;

    using EntryList = std::vector<std::shared_ptr<AlarmEntry>>;

    // Reads the saved list. No file gives an empty list; a file that does not decode leaves
    // the list absent (count 0) and untouched on disk until the first add writes a good one.
    AlarmManager();

    // Adds last, replacing a stored alarm of the same station name within 200 m; saves.
    void addEntry(const std::shared_ptr<AlarmEntry>& entry);
    // Removes that very entry and saves; nothing when the list is absent.
    void removeEntry(const std::shared_ptr<AlarmEntry>& entry);
    size_t getEntryCount() const;
    std::shared_ptr<AlarmEntry> getEntryWithIndex(size_t index) const;
    std::shared_ptr<AlarmEntry> getEntryWithId(const std::optional<std::string>& id) const;
    size_t indexOfEntry(const std::shared_ptr<AlarmEntry>& entry) const;
    bool haveEnabledAlarm() const;
    // The enabled entries in list order; nothing when none is on.
    std::optional<EntryList> getEnabledEntries() const;

    // Writes the whole list to its file in one atomic step; false when the write failed. An
    // absent list writes nothing.
    bool save() const;

    const std::optional<EntryList>& alarmEntryList() const { return alarmEntryList_; }

    static std::filesystem::path filePath();

private:
    void load();

    std::optional<EntryList> alarmEntryList_;
};
