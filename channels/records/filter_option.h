// The filter metadata of a city (or the whole country) and data type, cached in its own file.
#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/xobject.h"

class FilterOptionValueItem {
public:
    // Key 1 the name, key 2 the parent; other keys are skipped.
    void parseFilterOptionValueItemWithXmap(const Xmap* map);

    std::optional<std::string> name;
    // The index of the first-level value this one belongs to; negative for a first-level value.
    int parent = INT_MIN;
};

class FilterOptionValueInfo {
public:
    using Items = std::vector<std::shared_ptr<FilterOptionValueItem>>;

    // Key 1 the version, 17, 18, 19 the scope, type and sort values.
    void parseFilterOptionValueInfo(const Xmap* map);
    // One item per element; nothing without elements.
    static std::optional<Items> getFilterOptionValueItemArrayWithXarray(const Xarray* array);

    std::optional<std::string> filterOptionVersion;
    std::optional<Items> scopeFilterArray, typeFilterArray, sortFilterArray;
};

class FilterOption {
public:
    static constexpr int kWholeCountry = -3;

    // Nothing for a city id of 0 or less other than the whole country; nothing is read yet.
    static std::shared_ptr<FilterOption> initWithCityId(int cityId, int dty, int subty = 0);

    // Stores the city id and computes the file (creating its province folder); no file for a
    // city whose province the map engine does not know.
    void setFilePath(int cityId, int dty, int subty);
    // Writes the bytes in one atomic step and reloads: 0, or -1 (nothing written) for no
    // bytes, bytes that do not read as metadata with a version, no file or a failed write.
    int writeFilterMetaData(std::span<const uint8_t> bytes);
    // Reads the file; a missing or empty file changes nothing.
    void reloadFilterInfo();
    // The version held, reading the file first when none is held.
    std::optional<std::string> getFilterVersion();

    int cityId = 0;
    std::optional<std::filesystem::path> filePath;
    std::shared_ptr<FilterOptionValueInfo> filterOptionValueInfo;
};

// Filter metadata by city id written as decimal text ("-3" the whole country).
using FilterDictionary = std::map<std::string, std::shared_ptr<FilterOption>>;
