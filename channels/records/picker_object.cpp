/*
 * Builds a two-level filter picker from an index list, which holds the chosen value first and then
 * the offered values. Each value is a position in the metadata list of the picker's kind. An item
 * with a negative parent opens a main row with its own sub list; later items with a parent of 0 or
 * more go into the latest sub list. The dictionary overload finds the city's FilterOption and
 * loads its file when no info is held. formatFilterOptionWithFilterOptionValueItemArray turns the
 * selected rows back into a value index.
 */
#include "channels/records/picker_object.h"

#include "context/auxiliary_func_alerts.h"
#include "protocol/auxiliary_func_arrays.h"

namespace {

std::shared_ptr<FilterKeyValuePair> entry(std::optional<std::string> name, int index) {
    auto pair = std::make_shared<FilterKeyValuePair>();
    pair->name = std::move(name);
    pair->index = index;
    return pair;
}

bool isAllText(const std::optional<std::string>& name) {
    // Compares with the localized "all" text, so the result follows the current language.
    return name && *name == AuxiliaryFunc::languageText("all");
}

// The item at a value index, null outside the list (metadata read back from a file is not
// trusted to index itself).
const FilterOptionValueItem* itemAt(const FilterOptionValueInfo::Items& items, int64_t index) {
    // The sign is checked before the unsigned cast, so negative indexes and INT_MIN parents give
    // null.
    if (index < 0 || static_cast<uint64_t>(index) >= items.size()) return nullptr;
    return items[static_cast<size_t>(index)].get();
}

}  // namespace

PickerObject::PickerObject(int cityId, int type) : cityId(cityId), type(type) { reset(); }

PickerObject::PickerObject(int cityId, int type, const std::vector<int64_t>& indexArray,
                           const std::optional<FilterOptionValueInfo::Items>& filterValueArray, bool noNeedAllField)
    : PickerObject(cityId, type) {
    this->noNeedAllField = noNeedAllField;
    setPickerObjectWithIndexArray(indexArray, filterValueArray);
}

void PickerObject::reset() {
    mainPickerArray.clear();
    subPickerArray.clear();
    numberOfComponents = 0;
    mainSelectedrow = subSelectedRow = lastMainSelectedrow = lastSubSelectedRow = -1;
}

void PickerObject::parsePickerWithXarray(const Xarray* array, const FilterDictionary& filtersDic) {
    if (!array) return;
    std::vector<int64_t> indexes;
    AuxiliaryFunc::parseIntArray(indexes, array);
    setPickerObjectWithIndexArray(indexes, filtersDic);
}

const std::optional<FilterOptionValueInfo::Items>* PickerObject::itemsOfKind(FilterOption* option) const {
    if (!option) return nullptr;
    // Loads the file on demand when the store holds no info.
    if (!option->filterOptionValueInfo) option->reloadFilterInfo();
    const auto& info = option->filterOptionValueInfo;
    if (!info) return nullptr;
    switch (type) {
        case kScope: return &info->scopeFilterArray;
        case kType: return &info->typeFilterArray;
        case kSort: return &info->sortFilterArray;
        default: return nullptr;
    }
}

void PickerObject::setPickerObjectWithIndexArray(const std::vector<int64_t>& indexArray,
                                                 const FilterDictionary& filtersDic) {
    if (indexArray.empty()) return;
    // Looks up the key as the decimal city id, the key form FilterDictionary uses.
    auto found = filtersDic.find(std::to_string(cityId));
    const auto* items = itemsOfKind(found == filtersDic.end() ? nullptr : found->second.get());
    setPickerObjectWithIndexArray(indexArray, items ? *items : std::nullopt);
}

void PickerObject::setPickerObjectWithIndexArray(const std::vector<int64_t>& indexArray,
                                                 const std::optional<FilterOptionValueInfo::Items>& filterValueArray) {
    if (indexArray.empty() || !filterValueArray) return;
    const FilterOptionValueInfo::Items& items = *filterValueArray;
    // Reset only after both inputs are checked, so an empty list or missing items keeps the old
    // picker.
    reset();
    numberOfComponents = 1;
    // Entries before any first-level entry land in a list nobody shows.
    Entries stray;
    Entries* current = &stray;

    // The chosen value itself need not be offered. If it is in the items, all rows start at 0 and
    // are moved below if it appears in the list.
    const int64_t selected = indexArray.front();
    if (const FilterOptionValueItem* chosen = itemAt(items, selected)) {
        mainSelectedrow = subSelectedRow = lastMainSelectedrow = lastSubSelectedRow = 0;
        // The title is the chosen item's name, or its parent's name when that name is missing or
        // is the "all" text.
        if (chosen->name && !isAllText(chosen->name)) {
            buttonTitle = chosen->name;
        } else if (const FilterOptionValueItem* parent = itemAt(items, chosen->parent); parent && parent->name) {
            buttonTitle = parent->name;
        }
    }
    for (size_t n = 1; n < indexArray.size(); ++n) {
        const int64_t value = indexArray[n];
        const FilterOptionValueItem* item = itemAt(items, value);
        if (!item || !item->name) continue;
        // Only a parent of exactly -1 gets a leading "all" entry; other negative parents, such as
        // -2, open a row without one.
        if (item->parent < 0) {
            mainPickerArray.push_back(entry(item->name, static_cast<int>(value)));
            subPickerArray.emplace_back();
            current = &subPickerArray.back();
            if (item->parent == -1 && !noNeedAllField)
                current->push_back(entry(AuxiliaryFunc::languageText("all"), kAllIndex));
        } else {
            // Any second-level item makes the picker two columns.
            numberOfComponents = 2;
            current->push_back(entry(item->name, static_cast<int>(value)));
        }
        // For example, [7, 3, 7, 8], where 3 has parent -1 and 7 and 8 are its children, gives
        // main [3] and subs [[all, 7, 8]], with main row 0 and sub row 1. When the chosen value is
        // a first-level item, the sub row is its "all" entry (0), or -1 without one.
        if (value == selected) {
            mainSelectedrow = lastMainSelectedrow = static_cast<int>(mainPickerArray.size()) - 1;
            subSelectedRow = lastSubSelectedRow = static_cast<int>(current->size()) - 1;
        }
    }
    // A row whose only entry is the synthetic "all" entry is emptied, so it shows no second
    // column.
    for (Entries& subs : subPickerArray)
        if (subs.size() == 1 && subs.front()->index == kAllIndex && isAllText(subs.front()->name)) subs.clear();
}

int PickerObject::formatFilterOptionWithFilterOptionValueItemArray(
    const std::optional<FilterOptionValueInfo::Items>& items) const {
    if (!items) return -1;
    const bool mainValid = mainSelectedrow >= 0 && static_cast<size_t>(mainSelectedrow) < mainPickerArray.size();
    // A real sub entry gives its own index.
    if (mainValid && subSelectedRow >= 0 && static_cast<size_t>(mainSelectedrow) < subPickerArray.size()) {
        const Entries& subs = subPickerArray[static_cast<size_t>(mainSelectedrow)];
        if (static_cast<size_t>(subSelectedRow) < subs.size()) {
            const FilterKeyValuePair& sub = *subs[static_cast<size_t>(subSelectedRow)];
            const bool allOrEmpty = !sub.name || sub.name->empty() || isAllText(sub.name);
            if (!allOrEmpty && sub.index != -1) return sub.index;
            // An "all" or empty sub entry gives its own index only when the main item's parent is
            // -2 (such rows get no synthetic "all"). Otherwise the main row's index is used below.
            if (allOrEmpty) {
                const FilterOptionValueItem* mainItem =
                    itemAt(*items, mainPickerArray[static_cast<size_t>(mainSelectedrow)]->index);
                if (mainItem && mainItem->parent == -2 && sub.index != -1) return sub.index;
            }
        }
    }
    if (mainValid) return mainPickerArray[static_cast<size_t>(mainSelectedrow)]->index;
    return -1;
}
