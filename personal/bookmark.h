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
};

class BusLine;

// Routes: type 2 bookmarks ("trafficbookmark.xml"), type 3 recently viewed
// ("recentbrowsetraffic.xml").
class TrafficBookmark : public Bookmark {
public:
    static std::shared_ptr<TrafficBookmark> initWithType(int type, const std::string& fileName) {
        return std::make_shared<TrafficBookmark>(type, fileName);
    }
    using Bookmark::Bookmark;

    // A bus line's record: its kind, name, end names, data version, line information and bytes.
    static Record writeRecord(const BusLine& line);
    // A line is kept once, by its name and ends; adding writes the file.
    void addRecord(const Record& record);
    bool hasBookmarkRecord(const Record& record) const { return getRecordIndexWithObject(record) >= 0; }
    void deleteRecord(const Record& record);
    int getRecordIndexWithObject(const Record& record) const;
};
