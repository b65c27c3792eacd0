// The array-backed data source of the pickers: main titles and, per main row, its sub titles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/pickers/custom_picker_view.h"

class FilterDataSource : public virtual CustomPickerViewDataSource {
public:
    FilterDataSource() = default;
    FilterDataSource(int subRow, int mainRow, std::vector<std::vector<std::string>> subArray,
                     std::vector<std::string> mainArray, int numberOfComponents);
    void setWithSubRow(int subRow, int mainRow, std::vector<std::vector<std::string>> subArray,
                       std::vector<std::string> mainArray, int numberOfComponents);
    void setWithSubRow(int subRow, int mainRow);

    // Rows that do not exist (negative ones too) give no title and no rows.
    std::optional<std::string> getMainTitleForRow(int row, int component) override;
    // Component 0: the main title; 1: the sub title under the committed main row.
    std::optional<std::string> getTitleForRow(int row, int component);
    std::optional<std::string> getSubTitleWithMainIndex(int mainIndex, int subIndex) override;
    int getNumberOfRowsSubComponentWithMainIndex(int mainIndex) override;
    int getNumberOfRowsMainComponent() override { return static_cast<int>(mainArray_.size()); }
    std::vector<std::string> getSubArrayWithMainIndex(int mainIndex) override;
    int numberOfComponentsInPickerView(CustomPickerView&) override { return numberOfComponents_; }
    int getDefaultSelectedForComponent(int component) override;
    bool shouldShowAccessoryDisclosureIndicatorForRow(int) override { return false; }

    int mainSelectedRow() const { return mainSelectedRow_; }
    int subSelectedRow() const { return subSelectedRow_; }

protected:
    int mainSelectedRow_ = 0;
    int subSelectedRow_ = -1;
    int numberOfComponents_ = 1;
    std::vector<std::string> mainArray_;
    std::vector<std::vector<std::string>> subArray_;
};
