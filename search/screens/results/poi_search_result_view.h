// The place result list: filter bar, base-place row, place rows, add-merchant row and a footer
// that loads the next page; it owns the place request its creator hands over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "protocol/records/place_object.h"
#include "search/screens/results/search_title_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/lists/scroll_hiding_bar.h"
#include "ui/lists/ui_table_view_pull.h"

class DefaultPickerDataSource;
class LoadingAnimationView;
class POINoResultView;
class PickerObject;
class Poi;
class PoiListRequest;
class PoiSearchResult;
class RequestResult;
class ShadowView;

class PoiSearchResultView : public BaseViewController,
                            public UITableViewScrollDelegate,
                            public SearchTitleDelegate,
                            public CustomPickerViewDelegate {
public:
    static constexpr float kBaseRowHeight = 30;
    static constexpr float kFilterBarHeight = 45;
    static constexpr float kPickerHeight = 317;
    enum FilterTag { kNoFilter = 0, kScopeTag = 1, kTypeTag = 2, kSortTag = 3 };

    static std::shared_ptr<PoiSearchResultView> initWithPoiSearchRequest(std::shared_ptr<PoiListRequest> request,
                                                                         std::shared_ptr<PlaceObject> specifyPlace);
    ~PoiSearchResultView() override;
    std::string className() const override { return "PoiSearchResultView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The finish action of every fetch (first page, filtered first page, next page).
    void setViewWithPoiSearchResult(const std::shared_ptr<RequestResult>& result);
    void hasScrolledToBottom(UITableViewPull& table) override;
    void sendFilterRequest();
    void sendNewRequest();
    void resetForNewRequest();
    void resetForFilterRequest();
    void popViewAndsendFilterRequest();
    void onSearchTitleClicked() override;

    // The table.
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) override;

    void didSelectedPoiCellView(const std::shared_ptr<Poi>& poi, int row);
    static int getPoiSubType(const Poi& poi);
    void navigatePoiDetailViewWithPoi(const std::shared_ptr<Poi>& poi);
    void navigateHotelPoiDetailViewWithPoi(const std::shared_ptr<Poi>& poi);
    void showErrorLabel(bool show, bool noResult);
    static bool isValidateResult(const PoiSearchResult* result);
    static bool isValidPosition(kit::Point location);

    // The map button, back and the alerts.
    void rightButtonItemClicked(kit::Control* sender) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    bool popOverLocalMerchantTypeController();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    // The places shown on the map for a first visible list index: (start, length). The index
    // is clamped to the last place.
    static std::pair<int, int> mapWindow(int count, int firstVisibleIndex);

    // ---- filters ----
    void filterButtonClicked(kit::Control& button);
    void hideFilterViewButtonClicked();
    void shouldSetHidePickerViewState(bool hide);
    void hidePickerView(bool hide);
    void setAllFilterButtonDeselected();
    void setHideFilterViewLayout(bool hide);
    void moveFilterViewToHide(bool hide);
    void setFilterData(const PoiSearchResult& result);
    void setScopePickerWithPoiSearchResult(const PoiSearchResult& result);
    void finishFilter();
    void setfilterButtonTitleOnceFilterOkClicked();
    // One "key:value" part of flt: 0 scope, 1 type, 2 sort.
    std::string setFltStrWithType(int type);
    int formatFilterOptionWithtype(int type);
    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;
    void customPickerViewDidSelectedTableCell(CustomPickerView& picker, const std::string& text) override;
    int mainIndexOfNeedGroupedSubTable() override;
    std::optional<std::string> addUngroupedItemOnGroupedSubTableTop() override;

    // For screens and tests.
    const std::shared_ptr<PoiListRequest>& poiListRequest() const { return poiListRequest_; }
    const std::shared_ptr<PlaceObject>& basePlace() const { return basePlace_; }
    const std::shared_ptr<UITableViewPull>& tableView() const { return tableViewPull_; }
    const std::shared_ptr<ShadowView>& filterView() const { return filterView_; }
    const std::shared_ptr<kit::Button>& filterButton(int tag) const;
    const std::shared_ptr<CustomPickerView>& customPickerView() const { return customPickerView_; }
    const std::shared_ptr<kit::View>& hideFilterView() const { return hideFilterView_; }
    const std::shared_ptr<SearchTitleView>& searchTitleView() const { return searchTitleView_; }
    const std::shared_ptr<POINoResultView>& noResultView() const { return noResultView_; }
    const std::shared_ptr<PickerObject>& scopePicker() const { return scopePicker_; }
    int64_t numAllResultOnServer() const { return numAllResultOnServer_; }
    bool isLoading() const { return isLoading_; }
    bool pickerIsOpen() const;
    bool needSendNewRequestWhenAppear = false;

private:
    std::shared_ptr<PoiSearchResultView> self();
    std::shared_ptr<PoiSearchResult> currentResult() const;
    int listCount() const;
    std::shared_ptr<Poi> placeAt(int listIndex) const;
    void setTableWithPoiSearchResult(const PoiSearchResult& result);
    void setBasePlaceWithPoiSearchResult(const PoiSearchResult& result);
    void setTableHeaderView();
    std::shared_ptr<kit::View> addCellView(const std::shared_ptr<Poi>& poi);
    std::shared_ptr<kit::View> addMerchantCellView();
    void updateMapButton(bool validAnswer);
    void createFilterView();
    void addFilterView();
    void setFilterButtonProperty(kit::Button& button);
    static void setbuttonBackgroundImage(kit::Button& button, bool reverse);
    void addFilterSeparateLineWithXvalue(float x);
    std::shared_ptr<PickerObject> pickerOfTag(int tag) const;
    bool anyPickerHasRows() const;

    std::shared_ptr<PoiListRequest> poiListRequest_;
    std::shared_ptr<PlaceObject> specifyPlace_;
    std::shared_ptr<PlaceObject> basePlace_;
    // The result's places (not copied: the list follows the result); null after a reset.
    std::shared_ptr<PoiSearchResult> shownResult_;
    int64_t numAllResultOnServer_ = 0;
    bool isLoading_ = false;
    bool cellClicked_ = false;
    ScrollHidingBar barHiding_;
    bool animating_ = false;

    std::shared_ptr<PickerObject> scopePicker_, typePicker_, sortPicker_;
    std::shared_ptr<PickerObject> currentPicker_;
    int mainSelectedRow_ = 0, subSelectedRow_ = 0;
    int filterButtonTag_ = kNoFilter;
    int groupedMainIndex_ = -1;
    std::string didSelectTableCellText_;

    std::shared_ptr<UITableViewPull> tableViewPull_;
    std::shared_ptr<ShadowView> filterView_;
    std::shared_ptr<kit::Button> scopeButton_, typeButton_, sortButton_;
    std::shared_ptr<CustomPickerView> customPickerView_;
    std::shared_ptr<kit::View> hideFilterView_;
    std::shared_ptr<DefaultPickerDataSource> pickerDataSource_;
    std::shared_ptr<POINoResultView> noResultView_;
    std::shared_ptr<SearchTitleView> searchTitleView_;
    std::shared_ptr<LoadingAnimationView> loadingAnimationView_;
};
