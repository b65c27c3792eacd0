// The data of a channel list for its view: one list result and one table data source.
#pragma once

#include <functional>
#include <memory>

#include "channels/records/data_list_result.h"
#include "channels/screens/lists/result_list_protocols.h"

// Base data source for a channel list. The view reads answers, pickers and rows through the
// protocol methods.
class FindResultListDataSource : public ResultListDataSourceProtocol {
public:
    // The controller's next-page action; the table data source comes from each channel.
    FindResultListDataSource(std::shared_ptr<FindResultTableDataSource> tableDataSource,
                             std::function<void()> sendRetriveMoreRequest);
    ~FindResultListDataSource() override;

    // Returns at most length items starting at location. It returns empty when there is no answer
    // or location is past the end.
    std::vector<std::shared_ptr<DataListItem>> getSubResultArray(size_t location, size_t length) override;
    void resetForNewRequest() override;
    // True only for a held answer with code 200 and at least one item.
    bool isValidateResult() override;
    // Pushes the current answer, or an empty state, into the table data source.
    void updateTableDataSource() override;
    // Row indexes the table's item list. Out-of-range or negative rows give null.
    std::shared_ptr<DataListItem> getObjectWithRow(int row) override;
    std::shared_ptr<PickerObject> scopePicker() override;
    std::shared_ptr<PickerObject> typePicker() override;
    std::shared_ptr<PickerObject> sortPicker() override;
    // Also refreshes the table before returning it.
    std::shared_ptr<FindResultTableDataSource> tableDataSource() override;
    std::shared_ptr<DefaultPickerDataSource> pickerViewDataSource() override { return defaultPickerDataSource_; }
    int64_t totalNumberOnServer() override;
    // Counts the items held, not the server total.
    int numResultObtained() override;
    float cellHeight() override;
    // Not part of the protocol. It only forwards to the table data source when there is one.
    void hideLoadingView();

    // Only stores the answer. The table keeps its old rows until updateTableDataSource or
    // tableDataSource() runs.
    void setDataListResult(std::shared_ptr<DataListResult> result) { dataListResult = std::move(result); }
    // Public and shared. resetForNewRequest sets it back to null.
    std::shared_ptr<DataListResult> dataListResult;
    std::function<void()> sendRetriveMoreRequest;

private:
    // The same table data source that the view installs on its table, so both see the rows pushed
    // here.
    std::shared_ptr<FindResultTableDataSource> tableDataSource_;
    // Created once in the constructor. Every pickerViewDataSource call returns this instance,
    // which the view refills with whichever picker is open.
    std::shared_ptr<DefaultPickerDataSource> defaultPickerDataSource_;
};

// The group-purchase and film lists, each with its own table data source.
class GroupPurchaseListDataSource : public FindResultListDataSource {
public:
    // Builds the group-purchase table data source.
    explicit GroupPurchaseListDataSource(std::function<void()> sendRetriveMoreRequest);
};
class FilmListDataSource : public FindResultListDataSource {
public:
    // Builds the film table data source.
    explicit FilmListDataSource(std::function<void()> sendRetriveMoreRequest);
};
class ShowListDataSource : public FindResultListDataSource {
public:
    // Same pattern, with the show table data source.
    explicit ShowListDataSource(std::function<void()> sendRetriveMoreRequest);
};
class ExhibitionListDataSource : public FindResultListDataSource {
public:
    // Same pattern, with the exhibition table data source.
    explicit ExhibitionListDataSource(std::function<void()> sendRetriveMoreRequest);
};
