/*
 * Loads, edits and saves the manager's record list: initializeDefaultDataList reads the archive at
 * objectDataPath, and each change through addObject, removeObject or removeAllObject writes the
 * whole list back through save.
 */
#include "context/singleton_base_manager.h"

#include "context/coder_base_class.h"

#include <algorithm>
#include <system_error>

namespace {

bool equalRecords(const SingletonBaseManager::Record& a, const SingletonBaseManager::Record& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // Distinct pointers are equal only when the first is a CoderBaseClass whose isEqual accepts
    // the second; other records match only by identity.
    if (auto coder = std::dynamic_pointer_cast<CoderBaseClass>(a)) return coder->isEqual(*b);
    return false;
}

}  // namespace

void SingletonBaseManager::initializeDefaultDataList() {
    setDataPath();
    objectArray.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (objectDataPath.empty() || !fs::exists(objectDataPath, ec)) return;
    auto root = kit::unarchiveFile(objectDataPath);
    const auto* list = root ? root->array() : nullptr;
    if (!list) {
        // Only a non-empty file whose root is not an array is moved aside; an empty file is left
        // in place and loads as an empty list.
        if (fs::file_size(objectDataPath, ec) > 0 && !ec) {
            fs::path aside = objectDataPath;
            aside += ".damaged";
            fs::rename(objectDataPath, aside, ec);
        }
        return;
    }
    for (const auto& item : *list)
        if (auto record = item.record()) objectArray.push_back(std::move(record));
}

SingletonBaseManager::Record SingletonBaseManager::getObjectWithIndex(size_t index) const {
    return index < objectArray.size() ? objectArray[index] : nullptr;
}

void SingletonBaseManager::addObject(const Record& object) {
    if (!object) return;
    objectArray.insert(objectArray.begin(), object);
    save();
}

void SingletonBaseManager::removeObject(const Record& object) {
    if (!object) return;
    auto removed = std::erase_if(objectArray, [&](const Record& r) { return equalRecords(r, object); });
    // Saving only when something was erased means removing an absent record leaves the file
    // untouched.
    if (removed > 0) save();
}

void SingletonBaseManager::removeAllObject() {
    objectArray.clear();
    save();
}

bool SingletonBaseManager::save() const {
    if (objectDataPath.empty()) return false;
    kit::ArchiveValue::Array list;
    list.reserve(objectArray.size());
    for (const auto& record : objectArray) list.emplace_back(record);
    return kit::archiveToFile(objectDataPath, kit::ArchiveValue(std::move(list)));
}
