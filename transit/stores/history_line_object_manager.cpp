/*
 * Keeps the recent routes in the shared list and the data path that SingletonBaseManager holds.
 * The shared instance is looked up by file path. The constructor registers the record class that
 * loading decodes. addObject removes duplicates, trims the list to the cap, puts the new route
 * first and saves.
 */
#include "transit/stores/history_line_object_manager.h"

#include <algorithm>

#include "kit/base/paths.h"

HistoryLineObjectManager::HistoryLineObjectManager() {
    kit::ArchiveClasses::add<HistoryLineObject>(HistoryLineObject::kArchiveClassName);
}

std::shared_ptr<HistoryLineObjectManager> HistoryLineObjectManager::sharedHistoryLineObjectManager() {
    return sharedFor<HistoryLineObjectManager>(kit::Paths::documents() / kFileName);
}

void HistoryLineObjectManager::setDataPath() { objectDataPath = kit::Paths::documents() / kFileName; }

void HistoryLineObjectManager::initializeDefaultDataList() {
    SingletonBaseManager::initializeDefaultDataList();
    // A null record also fails the cast, so it counts as foreign. One bad record discards the
    // whole loaded list.
    bool foreign = std::any_of(objectArray.begin(), objectArray.end(), [](const Record& r) {
        return !std::dynamic_pointer_cast<HistoryLineObject>(r);
    });
    if (foreign) objectArray.clear();
}

void HistoryLineObjectManager::addObject(const std::shared_ptr<HistoryLineObject>& object) {
    if (!object) return;
    std::erase_if(objectArray, [&](const Record& r) { return r && object->isEqual(*r); });
    while (objectArray.size() >= kMaxCount) objectArray.pop_back();
    objectArray.insert(objectArray.begin(), object);
    save();
}

std::shared_ptr<HistoryLineObject> HistoryLineObjectManager::getHistoryLineObjectWithIndex(size_t index) const {
    // Gives null when the stored record is not a HistoryLineObject.
    return std::dynamic_pointer_cast<HistoryLineObject>(getObjectWithIndex(index));
}
