// The filter half of the place result list: the bar of scope, type and sort buttons, the
// picker that slides down under it, and the flt parameter built from a choice.
#include <cstdio>
#include <set>

#include "context/auxiliary_func.h"
#include "channels/records/picker_object.h"
#include "channels/screens/default_picker_data_source.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "channels/records/filter_option.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "ui/base/shadow_view.h"
#include "ui/pickers/filter_bar_button.h"
#include "ui/pickers/picker_selection.h"
#include "context/context.h"

namespace {

constexpr float kPickerHiddenY = -361, kPickerStartY = -272, kPickerShownY = 44;
constexpr int kScopeKey = 11, kTypeKey = 12, kSortKey = 13;

bool hasFirstLevel(const std::shared_ptr<PickerObject>& picker) {
    return picker && !picker->mainPickerArray.empty();
}

std::optional<FilterOptionValueInfo::Items> storedValues(FilterDictionary& dictionary, const std::string& key,
                                                         int type) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second || !found->second->filterOptionValueInfo) return std::nullopt;
    const auto& info = *found->second->filterOptionValueInfo;
    switch (type) {
        case 0: return info.scopeFilterArray;
        case 1: return info.typeFilterArray;
        case 2: return info.sortFilterArray;
        default: return std::nullopt;
    }
}

}  // namespace

const std::shared_ptr<kit::Button>& PoiSearchResultView::filterButton(int tag) const {
    static const std::shared_ptr<kit::Button> none;
    switch (tag) {
        case kScopeTag: return scopeButton_;
        case kTypeTag: return typeButton_;
        case kSortTag: return sortButton_;
        default: return none;
    }
}

std::shared_ptr<PickerObject> PoiSearchResultView::pickerOfTag(int tag) const {
    switch (tag) {
        case kScopeTag: return scopePicker_;
        case kTypeTag: return typePicker_;
        case kSortTag: return sortPicker_;
        default: return nullptr;
    }
}

bool PoiSearchResultView::anyPickerHasRows() const {
    return hasFirstLevel(scopePicker_) || hasFirstLevel(typePicker_) || hasFirstLevel(sortPicker_);
}

bool PoiSearchResultView::pickerIsOpen() const { return hideFilterView_ && !hideFilterView_->hidden; }

// ---- the bar ----

void PoiSearchResultView::createFilterView() {
    const float width = Context::current().screenWidth();
    filterView_ = std::make_shared<ShadowView>(kit::Rect(0, -1, width, kFilterBarHeight), 1);
    filterView_->backgroundColor = kit::Color::whiteColor();
    const float third = width / 3;
    for (int tag = kScopeTag; tag <= kSortTag; ++tag) {
        auto button = kit::Button::create(kit::ButtonType::Custom,
                                          kit::Rect(third * static_cast<float>(tag - 1), 0, third, kFilterBarHeight));
        button->tag = tag;
        setFilterButtonProperty(*button);
        filterView_->addSubview(button);
        (tag == kScopeTag ? scopeButton_ : tag == kTypeTag ? typeButton_ : sortButton_) = button;
    }
    addFilterSeparateLineWithXvalue(third);
    addFilterSeparateLineWithXvalue(2 * third);

    hideFilterView_ = std::make_shared<kit::View>(kit::Rect(0, 0, width, Context::current().screenHeight()));
    hideFilterView_->backgroundColor = kit::Color::black();
    hideFilterView_->setAlpha(0.3f);
    hideFilterView_->hidden = true;
    auto closer = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, 0, width, Context::current().screenHeight()));
    closer->backgroundColor = kit::Color::clear();
    hideFilterView_->addSubview(closer);

    customPickerView_ = std::make_shared<CustomPickerView>(kit::Rect(0, kPickerHiddenY, width, kPickerHeight));
    customPickerView_->setMaxHeight(kPickerHeight);
    customPickerView_->setMainViewBackgroundColor(kit::Color::whiteColor());
    customPickerView_->setShouldShowLeftImage(true);
    customPickerView_->multipleTouchEnabled = false;
    pickerDataSource_ = std::make_shared<DefaultPickerDataSource>();
    customPickerView_->dataSource = pickerDataSource_;
}

void PoiSearchResultView::setFilterButtonProperty(kit::Button& button) { styleFilterButton(button); }

void PoiSearchResultView::setbuttonBackgroundImage(kit::Button& button, bool reverse) {
    setFilterButtonBackground(button, reverse);
}

void PoiSearchResultView::addFilterSeparateLineWithXvalue(float x) {
    auto image = Context::current().image("filterSeparateLineImage");
    const float h = image ? image->size().height : kFilterBarHeight;
    auto line = std::make_shared<kit::ImageView>(image);
    line->setFrame(kit::Rect(x, (kFilterBarHeight - h) / 2, 1, h));
    filterView_->addSubview(line);
}

void PoiSearchResultView::addFilterView() {
    auto screen = self();
    for (int tag = kScopeTag; tag <= kSortTag; ++tag)
        filterButton(tag)->addTarget(screen, &PoiSearchResultView::filterButtonClicked, kit::ControlEventTouchUpInside);
    if (auto closer = std::dynamic_pointer_cast<kit::Button>(hideFilterView_->subviews().front()))
        closer->addTarget(screen, &PoiSearchResultView::hideFilterViewButtonClicked, kit::ControlEventTouchUpInside);
    customPickerView_->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(screen);
    view()->addSubview(hideFilterView_);
    view()->addSubview(customPickerView_);
    view()->addSubview(filterView_);
    setHideFilterViewLayout(true);
}

void PoiSearchResultView::setHideFilterViewLayout(bool hide) {
    if (tableViewPull_) {
        kit::Rect frame = tableViewPull_->frame();
        frame.origin.y = hide ? -44 : -1;
        tableViewPull_->setFrame(frame);
    }
    filterView_->hidden = hide;
}

void PoiSearchResultView::moveFilterViewToHide(bool hide) {
    std::weak_ptr<ShadowView> bar = filterView_;
    kit::Animator::animate(0.3, [bar, hide] {
        auto view = bar.lock();
        if (!view) return;
        kit::Rect frame = view->frame();
        frame.origin.y = hide ? -kFilterBarHeight : -1;
        view->setFrame(frame);
    });
}

void PoiSearchResultView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // The bar stays while a picker is open over the list.
    if (auto hide = barHiding_.scrolled(scrollView)) moveFilterViewToHide(*hide && !pickerIsOpen());
    tableViewPull_->egoRefreshScrollViewDidScroll();
}

void PoiSearchResultView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    tableViewPull_->egoRefreshScrollViewDidEndDragging();
}

// ---- the picker ----

void PoiSearchResultView::filterButtonClicked(kit::Control& control) {
    Context::current().setInputSearchWord("");
    auto* button = dynamic_cast<kit::Button*>(&control);
    if (!button || isLoading_ || animating_) return;
    if (button->tag == filterButtonTag_ && pickerIsOpen()) {
        shouldSetHidePickerViewState(true);
        return;
    }
    setAllFilterButtonDeselected();
    if (button->tag == kScopeTag) Context::current().addRecord("SCC");
    else if (button->tag == kTypeTag) Context::current().addRecord("SCD");
    else if (button->tag == kSortTag) Context::current().addRecord("SCE");
    button->setHighlighted(true);
    filterButtonTag_ = button->tag;
    setbuttonBackgroundImage(*button, true);
    currentPicker_ = pickerOfTag(button->tag);
    if (!currentPicker_) return;
    pickerDataSource_->setWithPickerObject(currentPicker_);
    selectChosenRows(*customPickerView_, *currentPicker_);
    if (!pickerIsOpen()) shouldSetHidePickerViewState(false);
}

void PoiSearchResultView::hideFilterViewButtonClicked() {
    Context::current().addRecord("SCL");
    shouldSetHidePickerViewState(true);
}

void PoiSearchResultView::shouldSetHidePickerViewState(bool hide) {
    hidePickerView(hide);
    if (hide) setAllFilterButtonDeselected();
}

void PoiSearchResultView::setAllFilterButtonDeselected() {
    filterButtonTag_ = kNoFilter;
    for (int tag = kScopeTag; tag <= kSortTag; ++tag) {
        if (!filterButton(tag)) continue;
        filterButton(tag)->setHighlighted(false);
        setbuttonBackgroundImage(*filterButton(tag), false);
    }
}

void PoiSearchResultView::hidePickerView(bool hide) {
    if (hide && !pickerIsOpen()) return;
    animating_ = true;
    std::weak_ptr<PoiSearchResultView> weak = self();
    if (hide) {
        kit::Animator::animate(
            0.2,
            [weak] {
                if (auto screen = weak.lock()) {
                    screen->hideFilterView_->setAlpha(0);
                    screen->customPickerView_->setAlpha(0);
                }
            },
            [weak](bool) {
                auto screen = weak.lock();
                if (!screen) return;
                screen->hideFilterView_->hidden = true;
                kit::Rect frame = screen->customPickerView_->frame();
                frame.origin.y = kPickerHiddenY;
                screen->customPickerView_->setFrame(frame);
                screen->animating_ = false;
            });
        return;
    }
    kit::Rect frame = customPickerView_->frame();
    frame.origin.y = kPickerStartY;
    customPickerView_->setFrame(frame);
    customPickerView_->setAlpha(0);
    hideFilterView_->hidden = false;
    hideFilterView_->setAlpha(0);
    kit::Animator::animate(
        0.2,
        [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->hideFilterView_->setAlpha(0.3f);
            screen->customPickerView_->setAlpha(1);
            kit::Rect shown = screen->customPickerView_->frame();
            shown.origin.y = kPickerShownY;
            screen->customPickerView_->setFrame(shown);
        },
        [weak](bool) {
            if (auto screen = weak.lock()) screen->animating_ = false;
        });
}

// ---- data from an answer ----

void PoiSearchResultView::setFilterData(const PoiSearchResult& result) {
    if (!result.scopePicker && !result.typePicker && !result.sortPicker) return;
    if (hasFirstLevel(result.scopePicker)) {
        setScopePickerWithPoiSearchResult(result);
        if (result.scopePicker->buttonTitle) scopeButton_->setTitle(*result.scopePicker->buttonTitle);
    }
    if (hasFirstLevel(result.typePicker)) {
        typePicker_ = result.typePicker;
        if (typePicker_->buttonTitle) typeButton_->setTitle(*typePicker_->buttonTitle);
    }
    if (hasFirstLevel(result.sortPicker)) {
        sortPicker_ = result.sortPicker;
        if (sortPicker_->buttonTitle) sortButton_->setTitle(*sortPicker_->buttonTitle);
    }
}

void PoiSearchResultView::setScopePickerWithPoiSearchResult(const PoiSearchResult& result) {
    auto picker = result.scopePicker;
    const bool specificPosition =
        picker->mainPickerArray.front()->name.value_or("") == Context::current().text("specificPosition");
    if (!specificPosition && !picker->subPickerArray.empty()) {
        // An area already gathered (an answer may hand over the same picker again) is not
        // added twice: the districts' own entries would otherwise be copied on every answer.
        std::set<std::string> held;
        for (const auto& entry : picker->subPickerArray.front()) held.insert(entry->name.value_or(""));
        std::vector<std::shared_ptr<FilterKeyValuePair>> gathered;
        for (const auto& subs : picker->subPickerArray) {
            for (const auto& entry : subs) {
                if (entry->index == PickerObject::kAllIndex || entry->index <= 11) continue;
                if (AuxiliaryFunc::isNearbyString(entry->name.value_or(""))) continue;
                if (!held.insert(entry->name.value_or("")).second) continue;
                auto copy = std::make_shared<FilterKeyValuePair>();
                copy->setName(entry->name);
                copy->setIndex(PickerObject::kAllIndex);
                gathered.push_back(copy);
            }
        }
        auto& first = picker->subPickerArray.front();
        first.insert(first.end(), gathered.begin(), gathered.end());
    }
    scopePicker_ = picker;
}

int PoiSearchResultView::mainIndexOfNeedGroupedSubTable() {
    groupedMainIndex_ = -1;
    if (currentPicker_ && !currentPicker_->mainPickerArray.empty() &&
        currentPicker_->mainPickerArray.front()->name.value_or("") == Context::current().text("allArea") &&
        !currentPicker_->subPickerArray.empty() && !currentPicker_->subPickerArray.front().empty())
        groupedMainIndex_ = 0;
    return groupedMainIndex_;
}

std::optional<std::string> PoiSearchResultView::addUngroupedItemOnGroupedSubTableTop() {
    if (mainIndexOfNeedGroupedSubTable() == 0) return Context::current().text("allArea");
    return std::nullopt;
}

// ---- choosing ----

void PoiSearchResultView::customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string& text) {
    didSelectTableCellText_ = text;
}

void PoiSearchResultView::customPickerViewSelectMainIndex(CustomPickerView&, int mainIndex) {
    mainSelectedRow_ = mainIndex;
    subSelectedRow_ = 0;
    if (!currentPicker_) return;
    const auto& subs = currentPicker_->subPickerArray;
    if (mainIndex >= 0 && mainIndex < static_cast<int>(subs.size()) && subs[static_cast<size_t>(mainIndex)].empty())
        finishFilter();
}

void PoiSearchResultView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int subIndex, int mainIndex) {
    static const std::vector<PickerObject::Entries> none;
    const PickerSelection chosen = pickerSelectionOfTap(
        currentPicker_ ? currentPicker_->subPickerArray : none, didSelectTableCellText_,
        Context::current().text("allArea"), mainIndex, subIndex, groupedMainIndex_, {mainSelectedRow_, subSelectedRow_});
    mainSelectedRow_ = chosen.main;
    subSelectedRow_ = chosen.sub;
    finishFilter();
}

void PoiSearchResultView::finishFilter() {
    if (!currentPicker_) {
        shouldSetHidePickerViewState(true);
        return;
    }
    auto& picker = *currentPicker_;
    picker.setMainSelectedrow(mainSelectedRow_);
    picker.setSubSelectedRow(subSelectedRow_);
    if (mainSelectedRow_ == picker.lastMainSelectedrow && subSelectedRow_ == picker.lastSubSelectedRow &&
        listCount() > 0) {
        shouldSetHidePickerViewState(true);
        return;
    }
    picker.setLastMainSelectedrow(mainSelectedRow_);
    picker.setLastSubSelectedRow(subSelectedRow_);
    setfilterButtonTitleOnceFilterOkClicked();
    Context::current().addRecord("SCF-" + scopeButton_->currentTitle() + ", " + typeButton_->currentTitle() + ", " +
                         sortButton_->currentTitle());
    const std::string flt = setFltStrWithType(0) + ";" + setFltStrWithType(1) + ";" + setFltStrWithType(2);
    if (!navigationItem().rightBarButtonItems().empty()) setRightButtonItemEnabled(false);
    if (poiListRequest_) poiListRequest_->flt = flt;
    Context::current().addRecord("SCN");
    sendFilterRequest();
    shouldSetHidePickerViewState(true);
}

void PoiSearchResultView::setfilterButtonTitleOnceFilterOkClicked() {
    if (!currentPicker_) return;
    const auto& picker = *currentPicker_;
    std::optional<std::string> title;
    const int main = picker.mainSelectedrow, sub = picker.subSelectedRow;
    if (main >= 0 && main < static_cast<int>(picker.subPickerArray.size()) && sub >= 0 &&
        sub < static_cast<int>(picker.subPickerArray[static_cast<size_t>(main)].size()))
        title = picker.subPickerArray[static_cast<size_t>(main)][static_cast<size_t>(sub)]->name;
    if (!title || title->empty() || *title == Context::current().text("all")) {
        title.reset();
        if (main >= 0 && main < static_cast<int>(picker.mainPickerArray.size()))
            title = picker.mainPickerArray[static_cast<size_t>(main)]->name;
    }
    if (!title) return;
    for (int tag = kScopeTag; tag <= kSortTag; ++tag)
        if (pickerOfTag(tag) == currentPicker_) filterButton(tag)->setTitle(*title);
}

std::string PoiSearchResultView::setFltStrWithType(int type) {
    const int key = type == 0 ? kScopeKey : type == 1 ? kTypeKey : kSortKey;
    int value;
    if (type == 0 && scopePicker_ && scopePicker_->mainSelectedrow == 0 && scopePicker_->subSelectedRow == 0 &&
        !scopePicker_->mainPickerArray.empty() &&
        scopePicker_->mainPickerArray.front()->name.value_or("") == Context::current().text("allArea"))
        value = 0;
    else
        value = formatFilterOptionWithtype(type);
    char part[32];
    std::snprintf(part, sizeof part, "%d:%d", key, value);
    return part;
}

int PoiSearchResultView::formatFilterOptionWithtype(int type) {
    if (type < 0 || type > 2) return -1;
    Context& context = Context::current();
    FilterDictionary* dictionary = type == 0 ? context.cityFilters() : context.placeFilters();
    if (!dictionary) return -1;
    std::optional<FilterOptionValueInfo::Items> values;
    if (type == 0)
        values = storedValues(*dictionary, std::to_string(poiListRequest_ ? poiListRequest_->c : 0), 0);
    else
        values = storedValues(*dictionary, std::to_string(FilterOption::kWholeCountry), type);
    if (!values) return -1;
    auto picker = type == 0 ? scopePicker_ : type == 1 ? typePicker_ : sortPicker_;
    return picker ? picker->formatFilterOptionWithFilterOptionValueItemArray(values) : -1;
}
