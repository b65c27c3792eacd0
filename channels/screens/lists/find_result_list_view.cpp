/*
 * Builds a channel list screen: a three-button filter bar over a pull-to-refresh table, a dimmed
 * backdrop with an animated picker, and loading and no-result views. build() must run once the
 * view is owned by a shared_ptr, because it calls shared_from_this. Answers arrive through
 * setViewWithDataSource, which copies the data source's pickers, shows the bar when any picker has
 * rows, and reloads the table. A picker choice ends in finishFilter. That call titles the button,
 * sends getFltStr to the delegate, shows loading and resets the list for a new request. Scrolling
 * slides the bar in or out, and reaching the bottom asks the delegate for more.
 */
#include "channels/screens/lists/find_result_list_view.h"

#include <algorithm>
#include <unordered_set>

#include "channels/records/picker_object.h"
#include "channels/screens/default_picker_data_source.h"
#include "channels/screens/lists/find_result_table_data_source.h"
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "protocol/records/place_object.h"
#include "ui/base/shadow_view.h"
#include "ui/base/view_helper.h"
#include "ui/lists/floating_clearance.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/pickers/filter_bar_button.h"
#include "ui/pickers/picker_selection.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

// Each filter key is this value plus the picker type, so scope, type and sort use 11, 12 and 13.
constexpr int kScopeField = 11;

// A null picker or one with no main rows counts as having no rows.
bool hasRows(const std::shared_ptr<PickerObject>& picker) { return picker && !picker->mainPickerArray.empty(); }

// Looks up the text for key from the current Context.
std::string text(const char* key) { return Context::current().text(key); }

bool firstRowIsAllArea(const std::shared_ptr<PickerObject>& picker) {
    // Compares the first main row's name with the all-area text. An empty or null picker gives
    // false.
    return hasRows(picker) && picker->mainPickerArray.front()->name == text("allArea");
}

}  // namespace

FindResultListView::FindResultListView(const kit::Rect& frame, std::shared_ptr<ResultListDataSourceProtocol> dataSource,
                                       std::weak_ptr<ResultListActionProtocol> delegate, int cityId,
                                       FilterDictionary* filtersDic)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)), cityId_(cityId),
      filtersDic_(filtersDic) {}

FindResultListView::~FindResultListView() = default;

void FindResultListView::build() {
    Context& context = Context::current();
    const float w = context.screenWidth(), h = context.screenHeight();
    // Needed for button targets and delegates. It throws unless the view is already held by a
    // shared_ptr.
    auto self = std::static_pointer_cast<FindResultListView>(shared_from_this());

    // The bar sits at y = -1 when shown. moveFilterViewToHide returns it to -1 or lifts it by the
    // bar height.
    filterView_ = std::make_shared<ShadowView>(kit::Rect(0, -1, w, kBarHeight), 1);
    filterView_->backgroundColor = kit::Color::whiteColor();
    loadBgView_ = std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, frame().size.height));
    loadBgView_->backgroundColor = kit::Color::clear();
    addSubview(loadBgView_);

    const float third = std::floor(w / 3);
    // Three equal buttons with the leftover width split into four gaps. For tag t, x = (t-1)*third
    // + t*gap. With w = 320, third = 106 and gap = 0.5, so tag 1 starts at 0.5 and tag 2 at 107.
    const float gap = (w - 3 * third) / 4;
    for (int tag = kScopeTag; tag <= kSortTag; ++tag) {
        const float x = (tag - 1) * third + tag * gap;
        auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect(x, 0, third, kBarHeight));
        button->tag = tag;
        styleFilterButton(*button);
        button->addTarget(self, &FindResultListView::filterButtonClicked, kit::ControlEventTouchUpInside);
        filterView_->addSubview(button);
        (tag == kScopeTag ? scopeButton_ : tag == kTypeTag ? typeButton_ : sortButton_) = button;
    }

    baseTableView_ = std::make_shared<UITableViewPull>(kit::Rect(0, -1, w, frame().size.height));
    // An empty header as tall as the bar keeps the first row from sitting under the filter bar.
    baseTableView_->setTableHeaderView(std::make_shared<kit::View>(kit::Rect(0, 0, 10, kBarHeight)));
    baseTableView_->backgroundColor = kit::Color::clear();
    AuxiliaryFunc::setExtraCellLineHidden(baseTableView_.get());
    baseTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    // Calling tableDataSource() also pushes the current answer into the table before it is
    // installed.
    if (dataSource_) tableDataSource_ = dataSource_->tableDataSource();
    baseTableView_->dataSource = tableDataSource_;
    baseTableView_->setNeedFooterView(true);
    baseTableView_->scrollBottomDelegate = std::static_pointer_cast<UITableViewScrollDelegate>(self);
    baseTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    addSubview(baseTableView_);

    noResultLabel_ = std::make_shared<kit::Label>(kit::Rect(0, 100, w, 60));
    noResultLabel_->numberOfLines = 0;
    noResultLabel_->textAlignment = kit::TextAlignment::Center;
    noResultLabel_->hidden = true;
    addSubview(noResultLabel_);
    noResultView_ = std::make_shared<POINoResultView>(ViewHelper::getCommonPageFrame());
    noResultView_->hidden = true;
    std::weak_ptr<ResultListActionProtocol> weakDelegate = delegate_;
    // The tap holds the delegate weakly, so the no-result view does not keep it alive.
    noResultView_->setTapAction([weakDelegate] {
        if (auto d = weakDelegate.lock()) d->refreshButtonClicked();
    });
    addSubview(noResultView_);

    // Hook for subclasses. It runs before the backdrop and picker are added, so those cover
    // whatever it adds.
    addSubViewUnderPickView();

    // Dark backdrop under the bar. Its full-size clear button closes the picker on any tap outside
    // it.
    hideFilterView_ = std::make_shared<kit::View>(kit::Rect(0, kBarHeight, w, h));
    hideFilterView_->backgroundColor = kit::Color::black();
    hideFilterView_->setAlpha(0.3f);
    hideFilterView_->hidden = true;
    auto closer = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, 0, w, h));
    closer->backgroundColor = kit::Color::clear();
    closer->addTarget(self, &FindResultListView::hideFilterViewButtonClicked, kit::ControlEventTouchUpInside);
    hideFilterView_->addSubview(closer);
    addSubview(hideFilterView_);

    // Starts off screen at the hidden position. hidePickerView moves it in and out.
    pickerView_ = std::make_shared<CustomPickerView>(kit::Rect(0, kPickerHiddenY, w, kPickerHeight));
    pickerView_->setMaxHeight(kPickerHeight);
    pickerView_->setMainViewBackgroundColor(kit::Color::whiteColor());
    pickerView_->multipleTouchEnabled = false;
    pickerView_->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(self);
    if (dataSource_) pickerView_->dataSource = dataSource_->pickerViewDataSource();
    addSubview(pickerView_);

    // Added last so the bar stays above the table, backdrop and picker.
    addSubview(filterView_);
    // The bar stays hidden until an answer brings a picker with rows.
    setHideFilterViewLayout(true);
    cellClicked_ = false;
    showLoadingView();
}

const std::shared_ptr<kit::Button>& FindResultListView::filterButton(int tag) const {
    // A static empty pointer lets unknown tags still return a valid reference.
    static const std::shared_ptr<kit::Button> none;
    switch (tag) {
        case kScopeTag: return scopeButton_;
        case kTypeTag: return typeButton_;
        case kSortTag: return sortButton_;
        default: return none;
    }
}

std::shared_ptr<PickerObject> FindResultListView::pickerOfTag(int tag) const {
    switch (tag) {
        case kScopeTag: return scopePicker;
        case kTypeTag: return typePicker;
        case kSortTag: return sortPicker;
        default: return nullptr;
    }
}

bool FindResultListView::anyPickerHasRows() const {
    return hasRows(scopePicker) || hasRows(typePicker) || hasRows(sortPicker);
}

void FindResultListView::setbuttonBackgroundImage(kit::Button& button, bool reverse) {
    setFilterButtonBackground(button, reverse);
}

void FindResultListView::setHideFilterViewLayout(bool hide) { filterView_->hidden = hide; }

// The backdrop's visibility tracks whether the picker is closed.
bool FindResultListView::filterViewIsHide() const { return hideFilterView_->hidden; }

// True while the filter bar itself is hidden.
bool FindResultListView::listIsNull() const { return filterView_->hidden; }

// ---- the picker ----

void FindResultListView::filterButtonClicked(kit::Control& control) {
    // Clears the search word on every tap. The tap is then ignored while loading or while the
    // picker animates, because animating_ is set until the animation completes.
    Context& context = Context::current();
    context.setInputSearchWord("");
    auto* button = dynamic_cast<kit::Button*>(&control);
    if (!button || (loadingView_ && loadingView_->isLoading()) || animating_) return;
    // Tapping the button of the picker already open closes it instead of reopening.
    if (button->tag == filterButtonTag_ && !filterViewIsHide()) {
        shouldSetHidePickerViewState(true);
        return;
    }
    setAllFilterButtonDeselected();
    static const char* const codes[] = {"", "FBD", "FBE", "FBF"};
    // The record code is picked by tag. The range check keeps other tags out of the array.
    if (button->tag >= kScopeTag && button->tag <= kSortTag) context.addRecord(codes[button->tag]);
    button->setHighlighted(true);
    filterButtonTag_ = button->tag;
    setbuttonBackgroundImage(*button, true);
    currentPicker_ = pickerOfTag(button->tag);
    scopeCellTapped_ = false;
    // Loads the tapped picker into the shared picker data source and marks its chosen rows before
    // the picker shows.
    if (currentPicker_ && dataSource_) {
        const PickerObject& picker = *currentPicker_;
        dataSource_->pickerViewDataSource()->setWithPickerObject(currentPicker_);
        selectChosenRows(*pickerView_, picker);
    }
    // If another button's picker was open, it stays open and only its content changes.
    if (filterViewIsHide()) shouldSetHidePickerViewState(false);
}

void FindResultListView::hideFilterViewButtonClicked() {
    Context::current().addRecord("HDC");
    shouldSetHidePickerViewState(true);
}

void FindResultListView::shouldSetHidePickerViewState(bool hide) {
    hidePickerView(hide);
    // Closing also clears every button's highlight and filterButtonTag_.
    if (hide) setAllFilterButtonDeselected();
}

void FindResultListView::setAllFilterButtonDeselected() {
    filterButtonTag_ = kNoFilter;
    for (int tag = kScopeTag; tag <= kSortTag; ++tag) {
        filterButton(tag)->setHighlighted(false);
        setbuttonBackgroundImage(*filterButton(tag), false);
    }
}

void FindResultListView::hidePickerView(bool hide) {
    // Stays true until a completion block runs, and blocks filter taps meanwhile.
    animating_ = true;
    // The animation blocks hold the view weakly. If the view is gone, they do nothing.
    std::weak_ptr<FindResultListView> weak = std::static_pointer_cast<FindResultListView>(shared_from_this());
    const float w = Context::current().screenWidth();
    // Closing fades the backdrop and picker over 0.2 s, then hides the backdrop and moves the
    // picker back to its off-screen position.
    if (hide) {
        kit::Animator::animate(
            0.2,
            [weak] {
                if (auto v = weak.lock()) {
                    v->hideFilterView_->setAlpha(0);
                    v->pickerView_->setAlpha(0);
                }
            },
            [weak, w](bool) {
                auto v = weak.lock();
                if (!v) return;
                v->hideFilterView_->hidden = true;
                v->pickerView_->setFrame(kit::Rect(0, kPickerHiddenY, w, v->pickerView_->frame().size.height));
                v->animating_ = false;
            });
        return;
    }
    // Opening first places the picker, transparent, at its start position. It then fades the
    // backdrop to 0.3 and the picker to 1 while sliding it to its shown position.
    pickerView_->setFrame(kit::Rect(0, kPickerStartY, w, pickerView_->frame().size.height));
    hideFilterView_->hidden = false;
    hideFilterView_->setAlpha(0);
    pickerView_->setAlpha(0);
    kit::Animator::animate(
        0.2,
        [weak, w] {
            auto v = weak.lock();
            if (!v) return;
            v->hideFilterView_->setAlpha(0.3f);
            v->pickerView_->setAlpha(1);
            v->pickerView_->setFrame(kit::Rect(0, kPickerShownY, w, v->pickerView_->frame().size.height));
        },
        [weak](bool) {
            if (auto v = weak.lock()) v->animating_ = false;
        });
}

void FindResultListView::moveFilterViewToHide(bool hide) {
    std::weak_ptr<ShadowView> bar = filterView_;
    kit::Animator::animate(0.3, [bar, hide] {
        auto view = bar.lock();
        if (!view) return;
        kit::Rect frame = view->frame();
        // Hiding lifts the bar by its full height. Showing puts it back at -1, as in build.
        frame.origin.y = hide ? -kBarHeight : -1;
        view->setFrame(frame);
    });
}

void FindResultListView::customPickerViewSelectMainIndex(CustomPickerView&, int index) {
    // A new main row always resets the sub row to 0.
    mainSelectedRow_ = index;
    subSelectedRow_ = 0;
    if (!currentPicker_) return;
    const auto& groups = currentPicker_->subPickerArray;
    // A main row with no sub rows is a final choice, so the filter applies at once. An index out
    // of range only records the row.
    if (index >= 0 && static_cast<size_t>(index) < groups.size() && groups[static_cast<size_t>(index)].empty())
        finishFilter();
}

void FindResultListView::customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string& cellText) {
    didSelectTableCellText_ = cellText;
    // Marks that the tap came from the scope picker, so its title can use the tapped text.
    scopeCellTapped_ = filterButtonTag_ == kScopeTag;
}

void FindResultListView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int sub, int main) {
    static const std::vector<PickerObject::Entries> none;
    // pickerSelectionOfTap resolves the tap into a main and sub row from the tapped text, the
    // all-area text, the grouped index and the previous choice. With no current picker, it gets an
    // empty group list.
    const PickerSelection chosen = pickerSelectionOfTap(
        currentPicker_ ? currentPicker_->subPickerArray : none, didSelectTableCellText_.value_or(""), text("allArea"),
        main, sub, groupedMainIndex_, {mainSelectedRow_, subSelectedRow_});
    mainSelectedRow_ = chosen.main;
    subSelectedRow_ = chosen.sub;
    finishFilter();
}

int FindResultListView::mainIndexOfNeedGroupedSubTable() {
    // The grouped sub-table is the first one (0) only when the first main row is all-area and the
    // first sub group has entries. Otherwise it is -1. The result is cached for the tap handling
    // above.
    groupedMainIndex_ = firstRowIsAllArea(currentPicker_) && !currentPicker_->subPickerArray.empty() &&
                                !currentPicker_->subPickerArray.front().empty()
                            ? 0
                            : -1;
    return groupedMainIndex_;
}

std::optional<std::string> FindResultListView::addUngroupedItemOnGroupedSubTableTop() {
    // Same test as above. When it holds, the all-area text is put at the top of the grouped
    // sub-table.
    if (firstRowIsAllArea(currentPicker_) && !currentPicker_->subPickerArray.empty() &&
        !currentPicker_->subPickerArray.front().empty())
        return text("allArea");
    return std::nullopt;
}

void FindResultListView::finishFilter() {
    Context::current().addRecord("FBG");
    if (currentPicker_) {
        PickerObject& picker = *currentPicker_;
        picker.setMainSelectedrow(mainSelectedRow_);
        picker.setSubSelectedRow(subSelectedRow_);
        // A repeat of the last applied choice while rows are shown only closes the picker. If the
        // last choice was (2,1) and the user picks (2,1) again, no request goes out.
        const bool unchanged =
            mainSelectedRow_ == picker.lastMainSelectedrow && subSelectedRow_ == picker.lastSubSelectedRow;
        const bool hasRowsShown = tableDataSource_ && tableDataSource_->numberOfRows(*baseTableView_, 0) >= 1;
        if (!(unchanged && hasRowsShown)) {
            picker.setLastMainSelectedrow(mainSelectedRow_);
            picker.setLastSubSelectedRow(subSelectedRow_);
            setfilterButtonTitleOnceFilterOkClicked();
            // Order matters: the title and filter string use the new last rows, then the list is
            // emptied. resetForNewRequest also clears currentPicker_.
            if (auto d = delegate_.lock()) d->filterOkButtonClicked(getFltStr());
            hideErrorLabelAndShowTableView();
            showLoadingView();
            resetForNewRequest();
        }
    }
    shouldSetHidePickerViewState(true);
}

void FindResultListView::setfilterButtonTitleOnceFilterOkClicked() {
    if (!currentPicker_) return;
    const PickerObject& picker = *currentPicker_;
    const int main = picker.lastMainSelectedrow, sub = picker.lastSubSelectedRow;
    std::optional<std::string> mainName, subName;
    if (main >= 0 && static_cast<size_t>(main) < picker.mainPickerArray.size()) {
        mainName = picker.mainPickerArray[static_cast<size_t>(main)]->name;
        const auto& subs = picker.subPickerArray;
        if (sub >= 0 && static_cast<size_t>(main) < subs.size() && static_cast<size_t>(sub) < subs[main].size())
            subName = subs[static_cast<size_t>(main)][static_cast<size_t>(sub)]->name;
    }
    std::optional<std::string> title = subName;
    // The sub row's name is the title unless it is missing, empty or the "all" text, in which case
    // the main row's name is used. An invalid main row leaves the title unchanged.
    if (!title || title->empty() || *title == text("all")) title = mainName;
    if (!title) return;
    if (currentPicker_ == typePicker) {
        // The type picker's main name is kept for getTimeIndex.
        typeMainFilterStr = mainName;
        typeButton_->setTitle(*title);
    } else if (currentPicker_ == sortPicker) {
        sortButton_->setTitle(*title);
    } else if (currentPicker_ == scopePicker) {
        // After a tap in the scope picker, the button shows the tapped cell's text instead.
        if (scopeCellTapped_ && didSelectTableCellText_) title = didSelectTableCellText_;
        scopeButton_->setTitle(*title);
        scopeButtonLalelText = title;
    }
}

// ---- the filter string ----

const std::optional<FilterOptionValueInfo::Items>* FindResultListView::itemsOfType(int type) const {
    // Type 0 reads the city filters under the city id. The other types read filtersDic_ under
    // "-3". A missing dictionary, key or value gives null.
    FilterDictionary* dic = type == 0 ? Context::current().cityFilters() : filtersDic_;
    if (!dic) return nullptr;
    auto found = dic->find(type == 0 ? std::to_string(cityId_) : "-3");
    if (found == dic->end() || !found->second) return nullptr;
    PickerObject kind(0, type);
    return kind.itemsOfKind(found->second.get());
}

int FindResultListView::formatFilterOptionWithtype(int type, const std::optional<FilterOptionValueInfo::Items>& items) {
    // No items or no picker gives -1.
    if (!items) return -1;
    auto picker = type == 0 ? scopePicker : type == 1 ? typePicker : sortPicker;
    if (!picker) return -1;
    // A scope still on its first row and first sub row, where the first row is all-area, sends 0
    // without formatting.
    if (type == 0 && picker->lastMainSelectedrow == 0 && picker->lastSubSelectedRow == 0 && firstRowIsAllArea(picker))
        return 0;
    return picker->formatFilterOptionWithFilterOptionValueItemArray(items);
}

std::string FindResultListView::setFltStrWithType(int type) {
    const auto* items = itemsOfType(type);
    int value = formatFilterOptionWithtype(type, items ? *items : std::nullopt);
    // Gives "key:value", for example "12:3" for type 1 with value 3, or "13:-1" when sort has no
    // items.
    return std::to_string(kScopeField + type) + ":" + std::to_string(value);
}

std::string FindResultListView::getFltStr() {
    // Scope, type and sort joined by ";", as in "11:0;12:-1;13:2".
    return setFltStrWithType(0) + ";" + setFltStrWithType(1) + ";" + setFltStrWithType(2);
}

// ---- answers ----

void FindResultListView::setViewWithDataSource() {
    // A valid answer hides the no-result view, shows the table, copies the pickers and reloads.
    // The bar shows only when some picker has rows.
    if (dataSource_ && dataSource_->isValidateResult()) {
        showErrorLabel(false, false);
        baseTableView_->hidden = false;
        setFilterData();
        setHideFilterViewLayout(!anyPickerHasRows());
        reloadTableView();
        baseTableView_->egoRefreshScrollViewDataSourceDidFinishedLoading();
    } else if (!dataSource_ || dataSource_->numResultObtained() == 0) {
        if (!anyPickerHasRows()) setHideFilterViewLayout(true);
    }
    // Loading is hidden in every case.
    hideLoadingView();
}

void FindResultListView::setFilterData() {
    if (!dataSource_) return;
    auto scope = dataSource_->scopePicker(), type = dataSource_->typePicker(), sort = dataSource_->sortPicker();
    // Only pickers with rows replace the stored ones, and each keeps its own button title when it
    // has one.
    if (!scope && !type && !sort) return;
    if (hasRows(scope)) {
        // The merge runs before the scope picker is stored and shown.
        setScopePickerWithPickerObject(scope);
        scopePicker = scope;
        if (scope->buttonTitle) {
            scopeButton_->setTitle(*scope->buttonTitle);
            scopeButtonLalelText = scope->buttonTitle;
        }
    }
    if (hasRows(type)) {
        typePicker = type;
        if (type->buttonTitle) typeButton_->setTitle(*type->buttonTitle);
    }
    if (hasRows(sort)) {
        sortPicker = sort;
        if (sort->buttonTitle) sortButton_->setTitle(*sort->buttonTitle);
    }
}

void FindResultListView::setScopePickerWithPickerObject(const std::shared_ptr<PickerObject>& picker) {
    // Skipped when the first main row is the specific-position text or there are no sub groups.
    // Entries whose index is below 12 and nearby names are never copied. The held set copies a
    // name found in several groups only once. Groups [[], [X:20, Y:5], [X:30]] add a single X copy
    // to group 0.
    if (!hasRows(picker) || picker->mainPickerArray.front()->name == text("specificPosition")) return;
    auto& groups = picker->subPickerArray;
    if (groups.empty()) return;
    // Every area once under the first row. A reused model already holds its copies (index
    // -100 in group 0): those names are not copied again, so applying the merge twice changes
    // nothing.
    std::unordered_set<std::string> held;
    for (const auto& entry : groups.front())
        if (entry->index == PickerObject::kAllIndex && entry->name) held.insert(*entry->name);
    const size_t groupCount = groups.size();
    std::vector<std::shared_ptr<FilterKeyValuePair>> copies;
    for (size_t g = 0; g < groupCount; ++g) {
        for (const auto& entry : groups[g]) {
            if (entry->index == PickerObject::kAllIndex || entry->index < 12) continue;
            const std::string name = entry->name.value_or("");
            if (AuxiliaryFunc::isNearbyString(name)) continue;
            if (!held.insert(name).second) continue;
            auto copy = std::make_shared<FilterKeyValuePair>();
            copy->setName(entry->name);
            copy->setIndex(PickerObject::kAllIndex);
            copies.push_back(std::move(copy));
        }
    }
    groups.front().insert(groups.front().end(), copies.begin(), copies.end());
    // The picker becomes two-column only when at least one copy was added.
    if (!copies.empty()) picker->numberOfComponents = 2;
}

void FindResultListView::setViewWithBasePlace(std::shared_ptr<PlaceObject> place) {
    basePlace_ = std::move(place);
    // With a base place set, row 0 of the table is that place. Row heights and taps shift by one.
    if (tableDataSource_) tableDataSource_->setBasePlace(basePlace_);
}

void FindResultListView::reloadTableView() {
    if (dataSource_) dataSource_->updateTableDataSource();
    baseTableView_->reloadData();
}

void FindResultListView::resetForNewRequest() {
    if (dataSource_) dataSource_->resetForNewRequest();
    baseTableView_->reloadData();
    // Scrolls back to the top without animation, so the next answer starts from the first row.
    baseTableView_->setContentOffset({0, 0}, false);
    currentPicker_.reset();
}

void FindResultListView::showLoadingView() {
    // Created on first use. Its spinner view is put on loadBgView_.
    if (!loadingView_) loadingView_ = std::make_shared<LoadingAnimationView>();
    loadingView_->showLoadingViewWithText(text("isLoading"));
    if (loadingView_->aiv()) loadBgView_->addSubview(loadingView_->aiv());
}

void FindResultListView::hideLoadingView() {
    if (loadingView_) loadingView_->hideLoadingView();
}

void FindResultListView::showNetFailPromptAndHideTableView(const std::string& prompt) {
    // Makes sure a loading view exists before its prompt is shown.
    if (!loadingView_) showLoadingView();
    loadingView_->showFailPrompt(prompt);
}

void FindResultListView::showErrorLabel(bool show, bool noResult) {
    noResultView_->hidden = !show;
    // The noResult flag chooses what the view shows, and only when showing.
    if (show) noResultView_->showView(noResult);
}

void FindResultListView::hideErrorLabelAndShowTableView() {
    hideLoadingView();
    noResultView_->hidden = true;
    baseTableView_->hidden = false;
}

// ---- the table ----

std::optional<float> FindResultListView::heightForRow(kit::TableView&, kit::IndexPath path) {
    // The base place row has its own height. Every other row uses the data source's cell height,
    // or 0 without one.
    if (basePlace_ && path.row == 0) return FindResultTableDataSource::kBasePlaceRowHeight;
    return dataSource_ ? dataSource_->cellHeight() : 0;
}

void FindResultListView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    hidePickerView(true);
    table.deselectRow(path, false);
    // Blocks repeat taps. Only the base place row clears the flag here, while a list row leaves it
    // set after it is handed to the delegate.
    if (cellClicked_) return;
    cellClicked_ = true;
    int row = path.row;
    if (basePlace_) {
        if (row == 0) {
            cellClicked_ = false;
            return;
        }
        // With a base place, table row 3 is item 2.
        --row;
    }
    Context::current().addRecord("FBH");
    auto object = dataSource_ ? dataSource_->getObjectWithRow(row) : nullptr;
    if (auto d = delegate_.lock()) d->tableCellClicked(object);
}

void FindResultListView::reloadCellWithRow(int row) {
    auto rows = getVisibleRows();
    if (std::find(rows.begin(), rows.end(), row) != rows.end() && tableDataSource_)
        tableDataSource_->setWillReloadCell(true);
    baseTableView_->reloadRows({kit::IndexPath{0, row}});
}

std::vector<int> FindResultListView::getVisibleRows() {
    std::vector<int> rows;
    for (const auto& path : baseTableView_->indexPathsForVisibleRows()) rows.push_back(path.row);
    return rows;
}

std::vector<std::shared_ptr<DataListItem>> FindResultListView::getVisibleCellObject(int* startIndex) {
    const int count = dataSource_ ? dataSource_->numResultObtained() : 0;
    auto rows = getVisibleRows();
    if (count < 1 || rows.empty()) return {};
    // The window starts at the first visible item, rounded down to a multiple of 10, and holds at
    // most 20 items. With 35 items and first row 27, the start is 20, the offset is 7 and the
    // length is 15. With 25 items and row 22, only 5 remain (under 11), so the start steps back to
    // 10 and the length is 15.
    int r = *std::min_element(rows.begin(), rows.end());
    if (basePlace_ && r > 0) --r;
    firstVisibleIndex = r;
    int s = r / 10 * 10;
    if (s >= 10 && count - s < 11) s -= 10;
    if (startIndex) *startIndex = s;
    // firstVisibleIndex ends up relative to the returned window.
    firstVisibleIndex -= s;
    const int length = std::min(20, count - s);
    return dataSource_->getSubResultArray(static_cast<size_t>(s), static_cast<size_t>(std::max(0, length)));
}

int FindResultListView::getIndexViewClickNum() const { return pickerView_->indexViewClickNum; }

int FindResultListView::getTimeIndex() const {
    // Returns 1 or 2 depending on which marker character the stored type main name contains,
    // checked in that order. Otherwise it returns 0.
    if (!typeMainFilterStr) return 0;
    if (typeMainFilterStr->find("明") != std::string::npos) return 1;
    if (typeMainFilterStr->find("后") != std::string::npos) return 2;
    return 0;
}

// ---- scrolling and the footer ----

FindResultListView::BarMove FindResultListView::filterBarMoveForScroll(float y, float lastY, float h, float H,
                                                                     bool pickerOpen) {
    // Keep: moved 15 points or less, below the bar height and not near the end. Scrolling up shows
    // the bar. Scrolling down in the middle hides it, unless the picker is open. Near the top or
    // end it shows. For y = 200, lastY = 150, h = 600 and H = 2000, d = 50 and the bar hides.
    const float d = y - lastY;
    const bool middle = y + h + kBarHeight < H;
    if (d >= -15 && d <= 15 && y >= kBarHeight && middle) return BarMove::Keep;
    if (d <= 0) return BarMove::Show;
    if (y > kBarHeight && middle) return pickerOpen ? BarMove::Show : BarMove::Hide;
    return BarMove::Show;
}

void FindResultListView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != baseTableView_.get()) return;
    const float y = scrollView.contentOffset().y;
    const BarMove move = filterBarMoveForScroll(y, tableContentOff_, scrollView.frame().size.height,
                                                scrollView.contentSize().height, !filterViewIsHide());
    if (move != BarMove::Keep) {
        // The baseline moves only on a move, so small drifts add up until they pass 15 points.
        tableContentOff_ = y;
        moveFilterViewToHide(move == BarMove::Hide);
    }
    baseTableView_->egoRefreshScrollViewDidScroll();
}

void FindResultListView::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool) {
    if (&scrollView != baseTableView_.get()) return;
    baseTableView_->egoRefreshScrollViewDidEndDragging();
}

void FindResultListView::hasScrolledToBottom(UITableViewPull&) {
    // Reaching the bottom asks the delegate for the next page.
    if (auto d = delegate_.lock()) d->requestMore();
}

void FindResultListView::setNetErrorStatusWithText(const std::string& message) {
    baseTableView_->setNetErrorStatusWithText(message);
}

void FindResultListView::finishLoad() { baseTableView_->finishLoad(); }

void FindResultListView::refreshScrollViewDataSourceDidFinishedLoading() {
    baseTableView_->egoRefreshScrollViewDataSourceDidFinishedLoading();
}

void FindResultListView::addFooterViewIfNeededOrSetFooterViewFrameY() {
    baseTableView_->addFooterViewIfNeededOrSetFooterViewFrameY();
}

void FindResultListView::removeFooterView() { baseTableView_->removeFooterView(); }

// ---- the group-purchase list ----

void GroupPurchaseListView::addSubViewUnderPickView() {
    Context& context = Context::current();
    // The order button sits 8 points from the right and 8 points above a 45-point bottom strip. It
    // is 44×44 when there is no image.
    auto image = context.image("orderImage");
    const kit::Size size = image ? image->size() : kit::Size{44, 44};
    orderButton_ = kit::Button::create(
        kit::ButtonType::Custom, kit::Rect(context.screenWidth() - 8 - size.width,
                                           context.screenHeight() - 45 - 8 - size.height, size.width, size.height));
    orderButton_->setImage(image);
    std::weak_ptr<ResultListActionProtocol> weak = delegate_;
    orderButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto d = weak.lock()) d->orderButtonClicked();
    });
    // Hidden until setViewWithDataSource sees a valid answer.
    orderButton_->hidden = true;
    addSubview(orderButton_);
}

void GroupPurchaseListView::setViewWithDataSource() {
    // The base updates the list first, so the button follows the same validity check.
    FindResultListView::setViewWithDataSource();
    orderButton_->hidden = !(dataSource_ && dataSource_->isValidateResult());
    // The last row's distance and prices scroll up clear of the button.
    if (!orderButton_->hidden) FloatingClearance::keepEndClear(*baseTableView(), *orderButton_);
}
