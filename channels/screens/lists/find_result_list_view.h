// The view of every channel result list: the filter bar of scope, type and sort buttons with
// their two-level picker, the result table that loads more when pulled up, the no-result view
// and the loading animation. It turns a picker choice into the list's filter string.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/filter_option.h"
#include "channels/screens/lists/result_list_protocols.h"
#include "kit/ui/base/view.h"
#include "ui/lists/ui_table_view_pull.h"
#include "ui/pickers/custom_picker_view.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit
class LoadingAnimationView;
class PlaceObject;
class POINoResultView;
class ShadowView;

class FindResultListView : public kit::View,
                           public CustomPickerViewDelegate,
                           public kit::TableViewDelegate,
                           public UITableViewScrollDelegate {
public:
    static constexpr float kBarHeight = 45;
    static constexpr float kPickerHeight = 317;
    static constexpr float kPickerHiddenY = -361, kPickerStartY = -272, kPickerShownY = 44;
    enum Tag { kNoFilter = 0, kScopeTag = 1, kTypeTag = 2, kSortTag = 3 };
    enum class BarMove { Keep, Show, Hide };

    // The filter bar for a scroll of the result table to offset y (last decided at lastY),
    // with the table's height h and content height H: a small move in the middle of the list
    // keeps it; scrolling down through the middle hides it unless a picker is open; anything
    // else shows it.
    static BarMove filterBarMoveForScroll(float y, float lastY, float h, float H, bool pickerOpen);

    // Builds the view (of this class or a subclass): the parts need the view shared.
    template <class T = FindResultListView>
    static std::shared_ptr<T> initWithFrame(const kit::Rect& frame,
                                            std::shared_ptr<ResultListDataSourceProtocol> dataSource,
                                            std::weak_ptr<ResultListActionProtocol> delegate, int cityId,
                                            FilterDictionary* filtersDic) {
        auto view = std::make_shared<T>(frame, std::move(dataSource), std::move(delegate), cityId, filtersDic);
        view->build();
        return view;
    }
    FindResultListView(const kit::Rect& frame, std::shared_ptr<ResultListDataSourceProtocol> dataSource,
                       std::weak_ptr<ResultListActionProtocol> delegate, int cityId, FilterDictionary* filtersDic);
    ~FindResultListView() override;
    std::string className() const override { return "FindResultListView"; }

    // After a list answer.
    virtual void setViewWithDataSource();
    void setViewWithBasePlace(std::shared_ptr<PlaceObject> place);
    // "11:%d;12:%d;13:%d" of the current choices, -1 where a kind has no metadata.
    std::string getFltStr();
    std::string setFltStrWithType(int type);
    int formatFilterOptionWithtype(int type, const std::optional<FilterOptionValueInfo::Items>& items);
    // Up to 20 results around the first visible one, and their start index.
    std::vector<std::shared_ptr<DataListItem>> getVisibleCellObject(int* startIndex);
    std::vector<int> getVisibleRows();
    void reloadCellWithRow(int row);
    void reloadTableView();
    void resetForNewRequest();
    void showLoadingView();
    void hideLoadingView();
    void showNetFailPromptAndHideTableView(const std::string& text);
    void showErrorLabel(bool show, bool noResult);
    void hideErrorLabelAndShowTableView();
    void shouldSetHidePickerViewState(bool hide);
    void setAllFilterButtonDeselected();
    bool filterViewIsHide() const;
    bool listIsNull() const;
    void moveFilterViewToHide(bool hide);
    void hidePickerView(bool hide);
    void resetViewStateFlag() { cellClicked_ = false; }
    int getIndexViewClickNum() const;
    // The showing day the type choice names: 1 "明", 2 "后", else 0.
    int getTimeIndex() const;
    void setNetErrorStatusWithText(const std::string& text);
    void finishLoad();
    void refreshScrollViewDataSourceDidFinishedLoading();
    void addFooterViewIfNeededOrSetFooterViewFrameY();
    void removeFooterView();

    // Picker.
    void customPickerViewSelectMainIndex(CustomPickerView&, int index) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int sub, int main) override;
    void customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string& text) override;
    int mainIndexOfNeedGroupedSubTable() override;
    std::optional<std::string> addUngroupedItemOnGroupedSubTableTop() override;
    // Table.
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;
    void hasScrolledToBottom(UITableViewPull&) override;

    // The buttons' actions, public so tests and the tour tap them as a person would.
    void filterButtonClicked(kit::Control& control);
    void hideFilterViewButtonClicked();

    std::optional<std::string> scopeButtonLalelText;
    std::optional<std::string> typeMainFilterStr;
    std::shared_ptr<PickerObject> scopePicker, typePicker, sortPicker;
    int firstVisibleIndex = 0;

    const std::shared_ptr<ShadowView>& filterView() const { return filterView_; }
    const std::shared_ptr<CustomPickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<UITableViewPull>& baseTableView() const { return baseTableView_; }
    const std::shared_ptr<kit::Button>& filterButton(int tag) const;
    const std::shared_ptr<kit::View>& hideFilterView() const { return hideFilterView_; }
    const std::shared_ptr<POINoResultView>& noResultView() const { return noResultView_; }
    const std::shared_ptr<LoadingAnimationView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<PickerObject>& currentPicker() const { return currentPicker_; }
    bool animating() const { return animating_; }

protected:
    // Builds the parts (needs shared_from_this).
    virtual void build();
    // Views under the dim mask and the picker; empty here.
    virtual void addSubViewUnderPickView() {}
    std::shared_ptr<ResultListDataSourceProtocol> dataSource_;
    std::weak_ptr<ResultListActionProtocol> delegate_;

private:
    void setbuttonBackgroundImage(kit::Button& button, bool reverse);
    void setHideFilterViewLayout(bool hide);
    void finishFilter();
    void setfilterButtonTitleOnceFilterOkClicked();
    void setFilterData();
    void setScopePickerWithPickerObject(const std::shared_ptr<PickerObject>& picker);
    std::shared_ptr<PickerObject> pickerOfTag(int tag) const;
    const std::optional<FilterOptionValueInfo::Items>* itemsOfType(int type) const;
    bool anyPickerHasRows() const;

    std::shared_ptr<ShadowView> filterView_;
    std::shared_ptr<CustomPickerView> pickerView_;
    std::shared_ptr<UITableViewPull> baseTableView_;
    std::shared_ptr<kit::Button> scopeButton_, typeButton_, sortButton_;
    std::shared_ptr<kit::Label> noResultLabel_;
    std::shared_ptr<PickerObject> currentPicker_;
    int mainSelectedRow_ = 0, subSelectedRow_ = 0;
    std::shared_ptr<LoadingAnimationView> loadingView_;
    int cityId_;
    FilterDictionary* filtersDic_;
    std::shared_ptr<kit::View> hideFilterView_;
    float tableContentOff_ = 0;
    std::shared_ptr<kit::View> loadBgView_;
    bool animating_ = false;
    bool cellClicked_ = false;
    std::shared_ptr<FindResultTableDataSource> tableDataSource_;
    int filterButtonTag_ = kNoFilter;
    std::shared_ptr<POINoResultView> noResultView_;
    int groupedMainIndex_ = -1;
    std::optional<std::string> didSelectTableCellText_;
    // Set by a second-level tap in the scope picker since it opened: only such a tap may title
    // the scope button.
    bool scopeCellTapped_ = false;
    std::shared_ptr<PlaceObject> basePlace_;
};

// The group-purchase list adds the order button under the picker.
class GroupPurchaseListView : public FindResultListView {
public:
    using FindResultListView::FindResultListView;
    std::string className() const override { return "GroupPurchaseListView"; }
    const std::shared_ptr<kit::Button>& orderButton() const { return orderButton_; }
    // The order button shows exactly while the list holds a valid result.
    void setViewWithDataSource() override;

protected:
    void addSubViewUnderPickView() override;

private:
    std::shared_ptr<kit::Button> orderButton_;
};
