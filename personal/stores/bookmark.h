// Bookmark lists kept as XML files in Documents: saved and recently viewed places and routes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Poi;

class Bookmark {
public:
    // One record: its fields by name.
    using Record = std::map<std::string, std::string>;
    static constexpr size_t kMaxFileSize = 8u << 20;

    // Reads Documents/<fileName>; a missing or damaged file gives an empty list.
    Bookmark(int type, std::string fileName);
    virtual ~Bookmark() = default;

    int type() const { return type_; }
    const std::string& fileName() const { return fileName_; }
    std::filesystem::path filePath() const;

    std::vector<Record>& records() { return records_; }
    const std::vector<Record>& records() const { return records_; }

    // Rewrites the file from the records in memory in one atomic step.
    bool writeAllRecordsToFile() const;

private:
    void readAllRecordsFromFile();

    int type_;
    std::string fileName_;
    std::vector<Record> records_;
};

// Places: type 0 bookmarks ("poibookmark.xml"), type 1 recently viewed ("recentbrowsepoi.xml").
class PoiBookMark : public Bookmark {
public:
    static std::shared_ptr<PoiBookMark> initWithType(int type, const std::string& fileName) {
        return std::make_shared<PoiBookMark>(type, fileName);
    }
    using Bookmark::Bookmark;

    // A place is one record, known by its uuid, kept as its stored text and data version.
    bool hasBookmarkRecord(const Poi& poi) const;
    // Appends the place, after removing a record of the same place; the file is written.
    void addRecord(const std::shared_ptr<Poi>& poi);
    void deleteRecord(const Poi& poi);
    // A complete place takes the place of a stored record of the same place.
    void shouldReplaceObject(const std::shared_ptr<Poi>& poi);

    // The place of a record, read from its stored bytes (not complete, so a detail screen asks
    // for it again); a record whose bytes do not read gives a place of its name alone.
    static std::shared_ptr<Poi> poiWithRecord(const Record& record);
    // The alias of a record when it has one, else the place's name.
    static std::string displayName(const Record& record);
};

class BusLine;
class TrafficPlan;

// Routes: type 2 bookmarks ("trafficbookmark.xml"), type 3 recently viewed
// ("recentbrowsetraffic.xml"). Each record is a bus line or a route plan.
class TrafficBookmark : public Bookmark {
public:
    static constexpr size_t kMaxBookmarks = 20;
    static constexpr size_t kMaxRecent = 100;
    static constexpr int kDataVersion = 13;

    // Keeps only records of the current data version that carry their record bytes; bus lines
    // come back without their line information.
    TrafficBookmark(int type, std::string fileName);
    static std::shared_ptr<TrafficBookmark> initWithType(int type, const std::string& fileName) {
        return std::make_shared<TrafficBookmark>(type, fileName);
    }

    // A bus line's record: its kind, name, end names, data version, line information and bytes.
    static Record writeRecord(const BusLine& line);
    // A plan's record: its kind, data version, record bytes and end names.
    static Record writeRecord(const TrafficPlan& plan);
    // An equal record already kept goes first (its alias carried over); beyond the list's limit
    // the oldest goes; the file is written.
    void addRecord(const Record& record);
    bool hasBookmarkRecord(const Record& record) const { return getRecordIndexWithObject(record) >= 0; }
    void deleteRecord(const Record& record);
    // Two lines of one name are one record when the new one starts where the kept one ends (and
    // the kept one has no other line information), or when both ends agree; two plans are one
    // when kind and record bytes agree.
    int getRecordIndexWithObject(const Record& record) const;

    void addRecord(const TrafficPlan& plan) { addRecord(writeRecord(plan)); }
    bool hasBookmarkRecord(const TrafficPlan& plan) const { return hasBookmarkRecord(writeRecord(plan)); }
    void deleteRecord(const TrafficPlan& plan) { deleteRecord(writeRecord(plan)); }

private:
    bool isRecentList() const { return type() == 1 || type() == 3; }
};
