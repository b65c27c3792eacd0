/*
 * Keeps the latest list answer and mirrors it into one channel's table data source for the list
 * view. The answer is set from outside through setDataListResult and is null until then.
 * updateTableDataSource copies its items and server total into the table data source. Every getter
 * falls back to null, zero or an empty list while no answer is held. resetForNewRequest drops the
 * answer and empties the table. The four subclasses differ only in which table data source they
 * build.
 */
#include "channels/screens/lists/find_result_list_data_source.h"

#include "channels/screens/default_picker_data_source.h"
#include "channels/screens/lists/channel_table_data_sources.h"

FindResultListDataSource::FindResultListDataSource(std::shared_ptr<FindResultTableDataSource> tableDataSource,
                                                   std::function<void()> sendRetriveMoreRequest)
    : sendRetriveMoreRequest(std::move(sendRetriveMoreRequest)), tableDataSource_(std::move(tableDataSource)),
      defaultPickerDataSource_(std::make_shared<DefaultPickerDataSource>()) {}

FindResultListDataSource::~FindResultListDataSource() = default;

std::vector<std::shared_ptr<DataListItem>> FindResultListDataSource::getSubResultArray(size_t location,
                                                                                       size_t length) {
    // No answer yet gives an empty slice, not an error.
    if (!dataListResult) return {};
    const auto& items = dataListResult->dataListArray;
    if (location >= items.size()) return {};
    const size_t end = location + std::min(length, items.size() - location);
    return {items.begin() + static_cast<std::ptrdiff_t>(location), items.begin() + static_cast<std::ptrdiff_t>(end)};
}

void FindResultListDataSource::resetForNewRequest() {
    dataListResult.reset();
    updateTableDataSource();
}

bool FindResultListDataSource::isValidateResult() {
    // A 200 answer with no items also counts as invalid, so callers treat an empty page like a
    // failed one.
    return dataListResult && dataListResult->responseCode == 200 && !dataListResult->dataListArray.empty();
}

void FindResultListDataSource::updateTableDataSource() {
    if (!tableDataSource_) return;
    // With no answer, the table is set to an empty list and a total of 0, which clears what it
    // showed before.
    tableDataSource_->setLabelStringItems(dataListResult ? dataListResult->dataListArray
                                                         : std::vector<std::shared_ptr<DataListItem>>{});
    // The 64-bit server total is narrowed to int for the table.
    tableDataSource_->setNumAllResultOnServer(dataListResult ? static_cast<int>(dataListResult->totalNumberOnServer) : 0);
}

std::shared_ptr<DataListItem> FindResultListDataSource::getObjectWithRow(int row) {
    // Reads the table data source's copy, not dataListResult. The row therefore matches what the
    // last updateTableDataSource pushed, even if a newer answer was set after that.
    if (!tableDataSource_ || row < 0 || static_cast<size_t>(row) >= tableDataSource_->labelStringItems.size())
        return nullptr;
    return tableDataSource_->labelStringItems[static_cast<size_t>(row)];
}

std::shared_ptr<PickerObject> FindResultListDataSource::scopePicker() {
    return dataListResult ? dataListResult->scopePicker : nullptr;
}
std::shared_ptr<PickerObject> FindResultListDataSource::typePicker() {
    return dataListResult ? dataListResult->typePicker : nullptr;
}
std::shared_ptr<PickerObject> FindResultListDataSource::sortPicker() {
    return dataListResult ? dataListResult->sortPicker : nullptr;
}

// Each call refreshes the table from the current answer before handing it out, so the caller gets
// it up to date.
std::shared_ptr<FindResultTableDataSource> FindResultListDataSource::tableDataSource() {
    updateTableDataSource();
    return tableDataSource_;
}

int64_t FindResultListDataSource::totalNumberOnServer() {
    return dataListResult ? dataListResult->totalNumberOnServer : 0;
}

int FindResultListDataSource::numResultObtained() {
    return dataListResult ? static_cast<int>(dataListResult->dataListArray.size()) : 0;
}

// Gives 0 when no table data source was supplied.
float FindResultListDataSource::cellHeight() { return tableDataSource_ ? tableDataSource_->cellHeight : 0; }

void FindResultListDataSource::hideLoadingView() {
    if (tableDataSource_) tableDataSource_->hideLoadingView();
}

// Each channel subclass only chooses its table data source and passes the next-page action
// through.
GroupPurchaseListDataSource::GroupPurchaseListDataSource(std::function<void()> sendRetriveMoreRequest)
    : FindResultListDataSource(std::make_shared<GroupPurchaseTableDataSource>(), std::move(sendRetriveMoreRequest)) {}

FilmListDataSource::FilmListDataSource(std::function<void()> sendRetriveMoreRequest)
    : FindResultListDataSource(std::make_shared<FilmTableDataSource>(), std::move(sendRetriveMoreRequest)) {}

ShowListDataSource::ShowListDataSource(std::function<void()> sendRetriveMoreRequest)
    : FindResultListDataSource(std::make_shared<ShowTableDataSource>(), std::move(sendRetriveMoreRequest)) {}

ExhibitionListDataSource::ExhibitionListDataSource(std::function<void()> sendRetriveMoreRequest)
    : FindResultListDataSource(std::make_shared<ExhibitionTableDataSource>(), std::move(sendRetriveMoreRequest)) {}
