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
    int index = 0;
};

class PickerObject {
public:
    enum Type { kScope = 0, kType = 1, kSort = 2 };
    // The value of a row's leading "all" entry.
    static constexpr int kAllIndex = -100;

    PickerObject(int cityId, int type, bool wantsAllRows = true)
        : cityId(cityId), type(type), wantsAllRows(wantsAllRows) {}

    // Builds the two levels from the index list and the metadata of the picker's city in the
    // dictionary; nothing for a missing list. Indexes outside the metadata are skipped.
    void parsePickerWithXarray(const Xarray* array, const FilterDictionary& filtersDic);
    // The server value of the current choice; -1 when nothing applies or there is no list.
    int formatFilterOptionWithFilterOptionValueItemArray(
        const std::optional<FilterOptionValueInfo::Items>& items) const;

    void setMainSelectedrow(int row) { mainSelectedrow = row; }
    void setSubSelectedRow(int row) { subSelectedRow = row; }
    void setLastMainSelectedrow(int row) { lastMainSelectedrow = row; }
    void setLastSubSelectedRow(int row) { lastSubSelectedRow = row; }

    int cityId;
    int type;
    bool wantsAllRows;
    std::vector<std::shared_ptr<FilterKeyValuePair>> mainPickerArray;
    std::vector<std::vector<std::shared_ptr<FilterKeyValuePair>>> subPickerArray;
    int numberOfComponents = 1;
    int mainSelectedrow = 0, subSelectedRow = 0;
    int lastMainSelectedrow = 0, lastSubSelectedRow = 0;
    std::optional<std::string> buttonTitle;
};
