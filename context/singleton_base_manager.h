// An ordered list of small records kept in a keyed archive in Documents, saved after every change.
#pragma once

#include "context/context.h"
#include "context/kept_objects.h"
#include "kit/base/keyed_archive.h"

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

// A subclass names its file in setDataPath, registers its record classes with
// kit::ArchiveClasses, and keeps one shared instance made with make<>().
class SingletonBaseManager {
public:
    using Record = std::shared_ptr<kit::Archivable>;

    virtual ~SingletonBaseManager() = default;

    // Makes the manager and loads its list (the file's name comes from the subclass, so the
    // list cannot be loaded in the base's constructor).
    template <std::derived_from<SingletonBaseManager> T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto manager = std::make_shared<T>(std::forward<Args>(args)...);
        manager->initializeDefaultDataList();
        return manager;
    }

    // The context's one T, made again when its file is no longer the one at dataPath (the
    // documents folder moved in a test or tool).
    template <std::derived_from<SingletonBaseManager> T>
    static std::shared_ptr<T> sharedFor(const std::filesystem::path& dataPath) {
        return Context::current().keptObjects().get<T>(
            [&](const T& kept) { return kept.objectDataPath == dataPath; }, [] { return make<T>(); });
    }

    // Sets the path and reads the list; a missing, damaged or foreign file gives an empty list
    // (a damaged one is first moved aside as "<name>.damaged", since the next save replaces it).
    // Subclasses may add defaults after calling this.
    virtual void initializeDefaultDataList();
    // Sets objectDataPath.
    virtual void setDataPath() = 0;

    size_t getAllObjectCount() const { return objectArray.size(); }
    // Nothing when the index is not below the count.
    Record getObjectWithIndex(size_t index) const;
    // At the front, then saved; nothing is ignored.
    void addObject(const Record& object);
    // Every equal record goes, then the list is saved; nothing happens without one.
    void removeObject(const Record& object);
    void removeAllObject();
    // Archives the whole list atomically; a failed write leaves the old file. A subclass that
    // keeps a second file writes it here too.
    virtual bool save() const;

    std::vector<Record> objectArray;  // newest first
    std::filesystem::path objectDataPath;

protected:
    SingletonBaseManager() = default;
};
