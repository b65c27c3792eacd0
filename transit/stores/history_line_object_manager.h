// The recent routes, newest first and at most 50, kept in Documents/"historyLineObjectListData".
#pragma once

#include <memory>

#include "context/singleton_base_manager.h"
#include "transit/records/history_line_object.h"

class HistoryLineObjectManager : public SingletonBaseManager {
public:
    static constexpr const char* kFileName = "historyLineObjectListData";
    static constexpr size_t kMaxCount = 50;

    HistoryLineObjectManager();

    // The one list of the running context, read from its Documents folder on first use; a new
    // context (or another Documents folder) reads the file again.
    static std::shared_ptr<HistoryLineObjectManager> sharedHistoryLineObjectManager();

    void setDataPath() override;
    // A file that is not a list of recent routes (cut short, another layout, records of another
    // class) gives an empty list; the next save replaces it.
    void initializeDefaultDataList() override;
    // Drops every equal route, then the oldest while 50 or more remain, then puts the route
    // first and saves.
    void addObject(const std::shared_ptr<HistoryLineObject>& object);

    std::shared_ptr<HistoryLineObject> getHistoryLineObjectWithIndex(size_t index) const;
};
