#include "channels/screens/default_picker_data_source.h"

void DefaultPickerDataSource::setWithPickerObject(const std::shared_ptr<PickerObject>& picker) {
    mainTitles.clear();
    subTitles.clear();
    if (!picker) {
        setWithSubRow(-1, 0, {}, {}, 1);
        return;
    }
    for (const auto& main : picker->mainPickerArray) mainTitles.push_back(main->name.value_or(""));
    for (const auto& subs : picker->subPickerArray) {
        subTitles.emplace_back();
        for (const auto& sub : subs) subTitles.back().push_back(sub->name.value_or(""));
    }
    mainSelectedRow = picker->mainSelectedrow;
    subSelectedRow = picker->subSelectedRow;
    numberOfComponents = picker->numberOfComponents;
    setWithSubRow(subSelectedRow, mainSelectedRow, subTitles, mainTitles, numberOfComponents);
}
