// The record list of a bookmark store: oldest first, newest last, shared live with the screens.
#pragma once

#include <vector>

#include "personal/stores/bookmark.h"

template <class Record>
class BookmarkList : public Bookmark {
public:
    // The live list: screens keep it as their table data and see every change.
    std::vector<Record>& recordArray() { return recordArray_; }
    const std::vector<Record>& recordArray() const { return recordArray_; }
    size_t count() const override { return recordArray_.size(); }

    // Index of the first equal record, oldest first; -1 for none and for a null record.
    virtual int getRecordIndexWithObject(const Record& record) const = 0;
    bool hasBookmarkRecord(const Record& record) const { return getRecordIndexWithObject(record) >= 0; }

    // Null is ignored. A recent store first takes out an equal record (its alias carried over);
    // a bookmark store leaves that check to its callers.
    void addRecord(const Record& record) {
        if (isNull(record)) return;
        if (!isBookmarkStore()) {
            const int index = getRecordIndexWithObject(record);
            if (index >= 0) {
                setAliasForObject(record, recordArray_[static_cast<size_t>(index)]);
                recordArray_.erase(recordArray_.begin() + index);
            }
        }
        recordArray_.push_back(record);
        didAppendRecord();
    }

    // The first equal record goes, its alias cleared; a bookmark store rewrites its file even
    // when nothing was found.
    void deleteRecord(const Record& record) {
        const int index = getRecordIndexWithObject(record);
        if (index >= 0) {
            clearAliasAt(static_cast<size_t>(index));
            recordArray_.erase(recordArray_.begin() + index);
        }
        if (isBookmarkStore()) writeAllRecordsToFile();
    }

protected:
    using Bookmark::Bookmark;

    virtual bool isNull(const Record& record) const = 0;
    virtual void setAliasForObject(const Record& /*fresh*/, const Record& /*stored*/) {}
    void eraseAt(size_t index) override { recordArray_.erase(recordArray_.begin() + static_cast<long>(index)); }

    std::vector<Record> recordArray_;
};
