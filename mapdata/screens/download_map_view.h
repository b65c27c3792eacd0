// The offline map screen: the download list of added cities by province with batch buttons,
// and the add-city page (province list that opens into cities, or city search results).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/controls/search_bar.h"
#include "mapdata/requests/map_region_vd_request.h"
#include "mapdata/screens/download_map_item.h"
#include "mapdata/screens/province.h"
#include "ui/base/base_view_controller.h"
#include "ui/buttons/buttons_view.h"

class CustomSegmentedControl;
namespace kit {
class Button;
class Label;
}  // namespace kit

// One controller serves both pages, and it receives the callbacks of its rows, the batch buttons
// and the search bar.
class DownloadMapView : public BaseViewController,
                        public DownloadMapItemDelegate,
                        public ButtonsViewDelegate,
                        public kit::SearchBarDelegate {
public:
    // Kept in the documents folder; it is read on every appearance and rewritten on every
    // disappearance.
    static constexpr const char* kCityListFileName = "allUndownloadCityName.txt";
    static constexpr float kAddCityRowHeight = 45;
    static constexpr float kHeaderHeight = 22;
    // Serve both as button tags in the batch callback and as button indexes when enabling, so the
    // button order built in buildDownloadPage must follow them.
    enum BatchButton { kDownloadAll = 0, kPauseAll = 1, kUpdateAll = 2 };

    // Rows read and write their regions through the context's engine, server list and folder.
    static std::shared_ptr<DownloadMapView> init(MapDataContext context);
    // Public so make_shared can reach it, but a screen built this way has no version request;
    // create screens with init.
    explicit DownloadMapView(MapDataContext context);
    ~DownloadMapView() override;
    std::string className() const override { return "DownloadMapView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // Rebuilds the city list from the rows and writes it; nothing before the list exists.
    void writeAllUndownloadCityNameToFile();
    // False adds a row without starting it, which is how rows loaded from disk are added;
    // whole-province adds pass true.
    void addDownloadMapItemWithCityName(const std::string& cityName, bool shouldDownload);
    void addAllDownloadMapItemWithProvinceName(const std::string& provinceName);
    // Each of these three acts only on rows in the matching states and leaves all other rows as
    // they are.
    void downloadAllMap();
    void pauseAllMap();
    void updateAllMap();
    // Recomputes which batch buttons are enabled from the current row states; does nothing before
    // the buttons exist.
    void setBatchOperationButtonState();
    // Asks the versions of every region of the rows not downloading or waiting.
    void getAllDownloadItemInfo();
    // One row (not started) for each city whose region files lie in the folder.
    void setAllProvinceCityNameArrayInDir(const std::string& folder);
    // Reached through a province's delete callback; it drops the province once it is empty, then
    // refreshes the list, the label and the buttons.
    void deleteMapAction(Province& province);
    void segmentAction(CustomSegmentedControl& control);
    // The add-city page back to its province list (no search, nothing open).
    void reloadSearchCityTableView();

    // DownloadMapItemDelegate
    void itemReceiveAllData() override;
    void itemOperationBegin() override;
    // ButtonsViewDelegate
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    // SearchBarDelegate
    std::optional<bool> searchBarShouldBeginEditing(kit::SearchBar& bar) override;
    void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
    void searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(kit::SearchBar& bar) override;

    // Both lists.
    int numberOfSections(kit::TableView& table) override;
    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& table, int section) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The groups of the download list, by province position.
    const std::vector<std::shared_ptr<Province>>& provinces() const { return provinces_; }
    // Null when no province has a row for that city.
    std::shared_ptr<DownloadMapItem> itemWithCityName(const std::string& cityName) const;
    const std::shared_ptr<DownloadMapItem::OperationArray>& operationArray() const { return operationArray_; }
    // Never null, since the constructor points it at the default list.
    const std::vector<std::string>& addCityTableDataSource() const { return *addCityTableDataSource_; }
    int32_t subCellNumber() const { return subCellNumber_; }
    int32_t subCellStartIndex() const { return subCellStartIndex_; }
    // The query built by the last getAllDownloadItemInfo call; empty when no row was idle.
    const std::string& allRidStr() const { return allRidStr_; }
    const std::vector<std::string>& undownloadCityNameArray() const { return undownloadCityNameArray_; }
    const std::shared_ptr<CustomSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<kit::TableView>& searchCityTableView() const { return searchCityTableView_; }
    const std::shared_ptr<kit::SearchBar>& searchCityBar() const { return searchCityBar_; }
    const std::shared_ptr<ButtonsView>& buttonsView() const { return buttonsView_; }
    const std::shared_ptr<kit::Label>& noRecordLabel() const { return noRecordLabel_; }
    const std::shared_ptr<kit::Label>& noCityLabel() const { return noCityLabel_; }
    const std::shared_ptr<kit::View>& coverView() const { return coverView_; }
    const std::shared_ptr<kit::View>& downloadBackground() const { return downloadBackgroud_; }
    const std::shared_ptr<kit::View>& searchBackground() const { return searchBackground_; }
    // The batch button's enabled state.
    bool batchButtonEnabled(int index) const;
    // The accessory text of an add-city row ("已添加" or empty).
    std::string addCityAccessoryText(int row) const;
    // Dereferences the request, so it is valid only for screens made with init.
    MapRegionVdRequest& mapRegionVdRequest() { return *mapRegionVdRequest_; }

private:
    void buildDownloadPage();
    void buildAddCityPage();
    // Receives the version reply; the response code is not used.
    void setDownloadItemStateWithRidInfoDic(const std::optional<MapRegionVdRequest::VersionDictionary>& ridInfoDic,
                                            int responseCode);
    void showCover();
    void removeCover();
    void showBatchViewOrEmptyLabel();
    std::shared_ptr<Province> provinceNamed(const std::string& name) const;
    std::vector<std::string> citiesOfProvince(const std::string& provinceName) const;
    bool isMunicipality(const std::string& name) const;
    // Rows 0 of the default list and the municipalities are cities, the others provinces.
    bool isCityRowOfDefaultList(int row) const;
    bool isInsertedRow(int row) const;
    void openProvinceAtRow(int row);
    void closeOpenProvince();
    void didSelectAddCityRow(int row);
    bool checkNetwork();
    void addCityFromPage(const std::string& cityName);
    void reloadDownloadList();
    void showNoCityResult(bool show);
    void hideKeyboard();

    // Supplies the engine and the map folder; with no engine, every list-building step adds
    // nothing.
    MapDataContext context_;
    // Kept sorted by each province's index in provinceNameArray_.
    std::vector<std::shared_ptr<Province>> provinces_;
    // Set on the first viewDidAppear once the rows are loaded; it guards the list file against a
    // partial write.
    bool groupsExist_ = false;
    std::shared_ptr<CustomSegmentedControl> segmentedControl_;
    // Points into a list owned by this screen, starting at defaultAddCityTableDataSource_.
    const std::vector<std::string>* addCityTableDataSource_ = nullptr;
    std::vector<std::string> defaultAddCityTableDataSource_;
    std::vector<std::string> searchAddCityTableDataSource_;
    std::shared_ptr<kit::TableView> searchCityTableView_;
    std::shared_ptr<kit::View> downloadBackgroud_, searchBackground_;
    std::shared_ptr<kit::SearchBar> searchCityBar_;
    int32_t subCellNumber_ = 0, subCellStartIndex_ = 0;
    // The "quanGuo" text comes first, then the engine provinces; positions in this vector are the
    // province indexes.
    std::vector<std::string> provinceNameArray_;
    std::vector<std::string> municipalityArray_;
    // Shared with every Province, so all queued operations land in one array.
    std::shared_ptr<DownloadMapItem::OperationArray> operationArray_;
    // Set only by init.
    std::unique_ptr<MapRegionVdRequest> mapRegionVdRequest_;
    // Reset first in the destructor, which cuts off request callbacks before the object goes away.
    std::shared_ptr<int> requestToken_ = std::make_shared<int>(0);
    std::string allRidStr_;
    std::shared_ptr<kit::Label> noCityLabel_, noRecordLabel_;
    // Created in viewDidLoad and attached only while the version lookup runs.
    std::shared_ptr<kit::View> coverView_;
    std::shared_ptr<kit::Button> hideKeyboardButton_;
    std::shared_ptr<kit::View> batchOperationView_;
    std::shared_ptr<ButtonsView> buttonsView_;
    // The list last read from or written to the city list file.
    std::vector<std::string> undownloadCityNameArray_;
    bool isBeginEditing_ = false;
    // Keeps the network error alert referenced after it is shown.
    std::shared_ptr<kit::AlertView> netErrorAlert_;
};
