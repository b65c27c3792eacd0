// The picker view's rows over a filter button's picker model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/picker_object.h"
#include "ui/pickers/filter_data_source.h"

class DefaultPickerDataSource : public FilterDataSource {
public:
    DefaultPickerDataSource() = default;
    explicit DefaultPickerDataSource(const std::shared_ptr<PickerObject>& picker) { setWithPickerObject(picker); }

    // The names of the entries (unnamed ones skipped) and the model's current rows.
    void setWithPickerObject(const std::shared_ptr<PickerObject>& picker);
    // The arrow of first-level rows that open a second level.
    bool shouldShowAccessoryDisclosureIndicatorForRow(int row) override;

    std::vector<std::string> mainTitles;
    std::vector<std::vector<std::string>> subTitles;
};
