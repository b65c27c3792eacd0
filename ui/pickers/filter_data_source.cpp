/*
 * Keeps the main titles, one sub-title list per main row, the component count and the committed
 * main and sub rows, and answers the picker's questions from them with bounds checks.
 */
#include "ui/pickers/filter_data_source.h"

// Forwards to the full setter, so the constructor and a later reset fill the same fields.
FilterDataSource::FilterDataSource(int subRow, int mainRow, std::vector<std::vector<std::string>> subArray,
                                   std::vector<std::string> mainArray, int numberOfComponents) {
    setWithSubRow(subRow, mainRow, std::move(subArray), std::move(mainArray), numberOfComponents);
}

void FilterDataSource::setWithSubRow(int subRow, int mainRow, std::vector<std::vector<std::string>> subArray,
                                     std::vector<std::string> mainArray, int numberOfComponents) {
    // The two-argument form sets only the committed rows; the arrays and the component count are
    // replaced right after it.
    setWithSubRow(subRow, mainRow);
    subArray_ = std::move(subArray);
    mainArray_ = std::move(mainArray);
    numberOfComponents_ = numberOfComponents;
}

void FilterDataSource::setWithSubRow(int subRow, int mainRow) {
    subSelectedRow_ = subRow;
    mainSelectedRow_ = mainRow;
}

// The component is ignored. With 3 titles, rows 0 to 2 answer, and -1 or 3 give nullopt.
std::optional<std::string> FilterDataSource::getMainTitleForRow(int row, int) {
    if (row < 0 || row >= int(mainArray_.size())) return std::nullopt;
    return mainArray_[size_t(row)];
}

// Component 1 reads under mainSelectedRow_, the committed main row, not the row the picker is
// showing. Any other component gives nothing.
std::optional<std::string> FilterDataSource::getTitleForRow(int row, int component) {
    if (component == 0) return getMainTitleForRow(row, 0);
    if (component == 1) return getSubTitleWithMainIndex(mainSelectedRow_, row);
    return std::nullopt;
}

// Both indices are checked, so main 1 with sub 4, where that list holds 3 titles, gives nullopt.
std::optional<std::string> FilterDataSource::getSubTitleWithMainIndex(int mainIndex, int subIndex) {
    if (mainIndex < 0 || mainIndex >= int(subArray_.size())) return std::nullopt;
    const auto& subs = subArray_[size_t(mainIndex)];
    if (subIndex < 0 || subIndex >= int(subs.size())) return std::nullopt;
    return subs[size_t(subIndex)];
}

int FilterDataSource::getNumberOfRowsSubComponentWithMainIndex(int mainIndex) {
    if (mainIndex < 0 || mainIndex >= int(subArray_.size())) return 0;
    return int(subArray_[size_t(mainIndex)].size());
}

// Returns the row's list by value, so the caller's grouping works on its own copy.
std::vector<std::string> FilterDataSource::getSubArrayWithMainIndex(int mainIndex) {
    if (mainIndex < 0 || mainIndex >= int(subArray_.size())) return {};
    return subArray_[size_t(mainIndex)];
}

// Returns the stored rows unchecked. The sub row is -1 when it was never set, and other components
// give 0.
int FilterDataSource::getDefaultSelectedForComponent(int component) {
    if (component == 0) return mainSelectedRow_;
    if (component == 1) return subSelectedRow_;
    return 0;
}
