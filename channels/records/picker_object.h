// The model of one filter button's two-level picker, built from an answer's index list.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/filter_option.h"

class Xarray;

// One entry of a picker: the text shown and the value index in the metadata list.
class FilterKeyValuePair {
public:
    void setName(std::optional<std::string> text) { name = std::move(text); }
    void setIndex(int value) { index = value; }

    std::optional<std::string> name;
    // -100 for a synthetic "all" entry.
    int index = 0;
};

class PickerObject {
public:
    enum Type { kScope = 0, kType = 1, kSort = 2 };
    // The value of a row's leading synthetic "all" entry.
    static constexpr int kAllIndex = -100;
    using Entries = std::vector<std::shared_ptr<FilterKeyValuePair>>;

    // Empty, rows -1, no button title.
    PickerObject(int cityId, int type);
    PickerObject(int cityId, int type, const std::vector<int64_t>& indexArray,
                 const std::optional<FilterOptionValueInfo::Items>& filterValueArray, bool noNeedAllField);

    // Empties both levels; components 0; all four rows -1. The button title stays.
    void reset();
    // Nothing for a missing array; else its integers as the index list.
    void parsePickerWithXarray(const Xarray* array, const FilterDictionary& filtersDic);
    // The items of the picker's kind from the store of its city in the dictionary.
    void setPickerObjectWithIndexArray(const std::vector<int64_t>& indexArray, const FilterDictionary& filtersDic);
    // The index list is [selected value, then the offered values in display order]; values
    // outside the items are skipped.
    void setPickerObjectWithIndexArray(const std::vector<int64_t>& indexArray,
                                       const std::optional<FilterOptionValueInfo::Items>& filterValueArray);
    // The value index of the current choice; -1 without items or a choice.
    int formatFilterOptionWithFilterOptionValueItemArray(
        const std::optional<FilterOptionValueInfo::Items>& items) const;

    // The items of this picker's kind in a store's metadata; nothing for a missing store.
    const std::optional<FilterOptionValueInfo::Items>* itemsOfKind(FilterOption* option) const;

    void setNumberOfComponents(int value) { numberOfComponents = value; }
    void setMainSelectedrow(int row) { mainSelectedrow = row; }
    void setSubSelectedRow(int row) { subSelectedRow = row; }
    void setLastMainSelectedrow(int row) { lastMainSelectedrow = row; }
    void setLastSubSelectedRow(int row) { lastSubSelectedRow = row; }
    void setButtonTitle(std::optional<std::string> title) { buttonTitle = std::move(title); }
    void setNoNeedAllField(bool value) { noNeedAllField = value; }

    Entries mainPickerArray;
    std::vector<Entries> subPickerArray;
    int numberOfComponents = 0;
    int mainSelectedrow = -1, subSelectedRow = -1;
    int lastMainSelectedrow = -1, lastSubSelectedRow = -1;
    int cityId;
    std::optional<std::string> buttonTitle;
    int type;
    bool noNeedAllField = false;
};
