// How the channel list view meets its list data source and its list controller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class TableViewDataSource;
}
class DataListItem;
class DefaultPickerDataSource;
class FindResultTableDataSource;
class PickerObject;

// What the list view asks of the list's data: its pickers, results and row height.
class ResultListDataSourceProtocol {
public:
    virtual ~ResultListDataSourceProtocol() = default;
    // The results from `location`, cut to those that exist.
    virtual std::vector<std::shared_ptr<DataListItem>> getSubResultArray(size_t location, size_t length) = 0;
    virtual void resetForNewRequest() = 0;
    virtual bool isValidateResult() = 0;
    virtual void updateTableDataSource() = 0;
    virtual std::shared_ptr<DataListItem> getObjectWithRow(int row) = 0;
    virtual std::shared_ptr<PickerObject> scopePicker() = 0;
    virtual std::shared_ptr<PickerObject> typePicker() = 0;
    virtual std::shared_ptr<PickerObject> sortPicker() = 0;
    virtual std::shared_ptr<FindResultTableDataSource> tableDataSource() = 0;
    virtual std::shared_ptr<DefaultPickerDataSource> pickerViewDataSource() = 0;
    virtual int64_t totalNumberOnServer() = 0;
    virtual int numResultObtained() = 0;
    virtual float cellHeight() = 0;
};

// What the list view tells its controller.
class ResultListActionProtocol {
public:
    virtual ~ResultListActionProtocol() = default;
    virtual void filterOkButtonClicked(const std::string& flt) = 0;
    virtual void tableCellClicked(const std::shared_ptr<DataListItem>& object) = 0;
    virtual void refreshButtonClicked() = 0;
    virtual void requestMore() = 0;
    // The group-purchase list view's order button.
    virtual void orderButtonClicked() {}
};
