#include "channels/screens/default_picker_data_source.h"

void DefaultPickerDataSource::setWithPickerObject(const std::shared_ptr<PickerObject>& picker) {
    mainTitles.clear();
    subTitles.clear();
    if (!picker) {
        setWithSubRow(-1, -1, {}, {}, 0);
        return;
    }
    for (const auto& main : picker->mainPickerArray)
        if (main && main->name) mainTitles.push_back(*main->name);
    for (const auto& subs : picker->subPickerArray) {
        subTitles.emplace_back();
        for (const auto& sub : subs)
            if (sub && sub->name) subTitles.back().push_back(*sub->name);
    }
    setWithSubRow(picker->subSelectedRow, picker->mainSelectedrow, subTitles, mainTitles, picker->numberOfComponents);
}

bool DefaultPickerDataSource::shouldShowAccessoryDisclosureIndicatorForRow(int row) {
    if (row < 0) return true;
    if (static_cast<size_t>(row) < subTitles.size()) return !subTitles[static_cast<size_t>(row)].empty();
    return true;
}
