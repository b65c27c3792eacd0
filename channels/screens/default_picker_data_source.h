// The pickers' rows over a filter button's picker model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/picker_object.h"
#include "ui/pickers/filter_data_source.h"

// The picker view's rows over a picker model: the titles and chosen rows, also served to a
// CustomPickerView as its data source.
class DefaultPickerDataSource : public FilterDataSource {
public:
    void setWithPickerObject(const std::shared_ptr<PickerObject>& picker);

    std::vector<std::string> mainTitles;
    std::vector<std::vector<std::string>> subTitles;
    int mainSelectedRow = 0, subSelectedRow = 0;
    int numberOfComponents = 1;
};
