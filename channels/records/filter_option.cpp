/*
 * Keeps one city's filter metadata in its own file under Documents/mapdata/<province> and parses
 * it into scope, type and sort value lists. initWithCityId chooses the file through setFilePath,
 * which asks the map engine for the province name. writeFilterMetaData parses incoming bytes as a
 * check, writes them atomically, then calls reloadFilterInfo, which re-reads the file into
 * filterOptionValueInfo. getFilterVersion also loads on demand, so a new option can be asked for
 * its version without an explicit load.
 */
#include "channels/records/filter_option.h"

#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "protocol/decode_xobject.h"

namespace {

// A province name from the engine's tables becomes a folder name only when it is one plain
// path component.
bool isPlainFolderName(const std::string& name) {
    // Rejects "", ".", "..", any slash and any NUL, so the name stays one component inside mapdata
    // and is not cut short when it becomes a path.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

void FilterOptionValueItem::parseFilterOptionValueItemWithXmap(const Xmap* map) {
    // A missing key 2 leaves parent at INT_MIN, which callers treat like any negative parent.
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        if (pair.key == 1) {
            if (auto v = xobject_cast<Xstring>(pair.xObject)) name = v->string;
        } else if (pair.key == 2) {
            if (auto v = xobject_cast<Xint>(pair.xObject)) parent = static_cast<int>(v->value);
        }
    }
}

std::optional<FilterOptionValueInfo::Items> FilterOptionValueInfo::getFilterOptionValueItemArrayWithXarray(
    const Xarray* array) {
    // Returns nothing, not an empty list; the caller assigns that result, so it clears a list read
    // earlier.
    if (!array || !array->elementArray) return std::nullopt;
    Items items;
    for (const auto& element : *array->elementArray) {
        auto item = std::make_shared<FilterOptionValueItem>();
        // An element that is not a map still adds an empty item, so each item's position stays
        // equal to its value index.
        item->parseFilterOptionValueItemWithXmap(xobject_cast<Xmap>(element).get());
        items.push_back(std::move(item));
    }
    return items;
}

void FilterOptionValueInfo::parseFilterOptionValueInfo(const Xmap* map) {
    if (!map || !map->xkeyValuePairArray) return;
    for (const XkeyValuePair& pair : *map->xkeyValuePairArray) {
        // Cast once per pair; it is null for anything but an array, and only keys 17 to 19 use it.
        auto array = xobject_cast<Xarray>(pair.xObject).get();
        switch (pair.key) {
            case 1:
                if (auto v = xobject_cast<Xstring>(pair.xObject)) filterOptionVersion = v->string;
                break;
            case 17: if (array) scopeFilterArray = getFilterOptionValueItemArrayWithXarray(array); break;
            case 18: if (array) typeFilterArray = getFilterOptionValueItemArrayWithXarray(array); break;
            case 19: if (array) sortFilterArray = getFilterOptionValueItemArrayWithXarray(array); break;
            default: break;
        }
    }
}

std::shared_ptr<FilterOption> FilterOption::initWithCityId(int cityId, int dty, int subty) {
    // Only positive ids and kWholeCountry (-3) are accepted.
    if (cityId <= 0 && cityId != kWholeCountry) return nullptr;
    auto option = std::make_shared<FilterOption>();
    option->setFilePath(cityId, dty, subty);
    return option;
}

void FilterOption::setFilePath(int cityId, int dty, int subty) {
    this->cityId = cityId;
    // Cleared first, so a failed province lookup leaves no path from an earlier city.
    filePath.reset();
    MapEngine* engine = Context::current().mapEngine().get();
    std::optional<std::string> province = engine ? engine->getProvincePinYinNameByCityId(cityId) : std::nullopt;
    if (!province || !isPlainFolderName(*province)) return;
    std::filesystem::path folder = kit::Paths::documents() / "mapdata" / *province;
    std::error_code error;
    // A non-directory in the folder's place, such as a plain file, is removed before the folders
    // are made; the error_code overloads keep both calls from throwing.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::remove(folder, error);
        kit::createDirectories(folder);
    }
    // For example, city 131 and dty 2 give "filterExt131_2", subty 5 gives "filterExt131_2_5", and
    // the whole country gives "filterExt-3_2".
    std::string name = "filterExt" + std::to_string(cityId) + "_" + std::to_string(dty);
    if (subty != 0) name += "_" + std::to_string(subty);
    filePath = folder / name;
}

int FilterOption::writeFilterMetaData(std::span<const uint8_t> bytes) {
    if (bytes.empty() || !filePath) return -1;
    // Only a block the reader takes, one that names its version, replaces the stored list: a
    // damaged one keeps the old list and its version.
    FilterOptionValueInfo check;
    check.parseFilterOptionValueInfo(DecodeXobject::getXmapWithData(bytes).get());
    if (!check.filterOptionVersion) return -1;
    // The atomic write leaves either the old file or the new one, never a partial file.
    if (!kit::writeFileAtomically(*filePath, bytes)) return -1;
    reloadFilterInfo();
    return 0;
}

void FilterOption::reloadFilterInfo() {
    if (!filePath) return;
    std::optional<std::vector<uint8_t>> bytes = kit::readFile(*filePath);
    // A missing or empty file keeps the info already held.
    if (!bytes || bytes->empty()) return;
    auto info = std::make_shared<FilterOptionValueInfo>();
    info->parseFilterOptionValueInfo(DecodeXobject::getXmapWithData(*bytes).get());
    // Replaced as a whole, so values from an older file never mix with new ones.
    filterOptionValueInfo = std::move(info);
}

std::optional<std::string> FilterOption::getFilterVersion() {
    // Also reloads when the held info has no version.
    if (!filterOptionValueInfo || !filterOptionValueInfo->filterOptionVersion) reloadFilterInfo();
    return filterOptionValueInfo ? filterOptionValueInfo->filterOptionVersion : std::nullopt;
}
