/*
 * Keeps the frequent places archived in the Documents folder. PopularPlaceObject is registered
 * with the archiver so the list can be read back. After loading, the list holds at least one
 * place.
 */
#include "personal/stores/popular_place_object_manager.h"

#include <algorithm>

#include "kit/base/paths.h"

PopularPlaceObjectManager::PopularPlaceObjectManager() {
    kit::ArchiveClasses::add<PopularPlaceObject>(PopularPlaceObject::kArchiveClassName);
}

std::shared_ptr<PopularPlaceObjectManager> PopularPlaceObjectManager::sharedPopularPlaceObjectManager() {
    return sharedFor<PopularPlaceObjectManager>(kit::Paths::documents() / kFileName);
}

void PopularPlaceObjectManager::setDataPath() { objectDataPath = kit::Paths::documents() / kFileName; }

void PopularPlaceObjectManager::initializeDefaultDataList() {
    SingletonBaseManager::initializeDefaultDataList();
    // If any stored entry is not a PopularPlaceObject, the whole list is dropped. One empty place
    // is then added, so loading never leaves the list empty.
    if (std::any_of(objectArray.begin(), objectArray.end(),
                    [](const Record& r) { return !std::dynamic_pointer_cast<PopularPlaceObject>(r); }))
        objectArray.clear();
    if (objectArray.empty()) objectArray.push_back(std::make_shared<PopularPlaceObject>());
}
