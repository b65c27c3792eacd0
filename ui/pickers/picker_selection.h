// Where a tap in a two-column filter picker lands, for the list screens whose pickers group a
// column's entries under headings (a city's areas).
#pragma once

#include <cstddef>
#include <string>

#include "ui/pickers/custom_picker_view.h"

struct PickerSelection {
    int main = 0;
    int sub = 0;
};

// The "all areas" text tapped: the first entry of the first row. A tap in the grouped list
// (shown for main row groupedMainIndex, -1 for none) names an entry: the first of that name among
// the entries of the rows after the first, each row's own first entry (its "all") skipped; none
// of that name keeps `current`. Any other tap: the rows tapped. `groups[row][entry]->name` is
// the entry's optional name.
template <class Groups>
PickerSelection pickerSelectionOfTap(const Groups& groups, const std::string& tappedText, const std::string& allAreaText,
                                     int main, int sub, int groupedMainIndex, PickerSelection current) {
    if (tappedText == allAreaText) return {0, 0};
    if (groupedMainIndex < 0 || main != groupedMainIndex) return {main, sub};
    for (size_t row = 1; row < groups.size(); ++row)
        for (size_t entry = 1; entry < groups[row].size(); ++entry)
            if (groups[row][entry] && groups[row][entry]->name.value_or("") == tappedText)
                return {static_cast<int>(row), static_cast<int>(entry)};
    return current;
}

// Turns the view, its rows just loaded from the model, to the model's chosen first-level row and,
// with two columns, its chosen second-level row.
template <class Picker>
void selectChosenRows(CustomPickerView& view, const Picker& picker) {
    view.reloadAllComponents();
    if (picker.mainSelectedrow >= 0 && !picker.mainPickerArray.empty()) {
        view.selectRow(picker.mainSelectedrow, 0, false);
        view.reloadAllComponents();
    }
    if (picker.subSelectedRow >= 0 && picker.numberOfComponents == 2 && !picker.subPickerArray.empty()) {
        view.selectRow(picker.subSelectedRow, 1, false);
        view.reloadAllComponents();
    }
}
