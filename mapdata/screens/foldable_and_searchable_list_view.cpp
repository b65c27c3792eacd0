/*
 * Shows a search bar over one table that lists either a foldable main list or search results. The
 * main list comes from dataSource_ and is served through this view, which replaces one expanded
 * row with a nested SubTableCell. A search swaps the table's own data source for one built from
 * the typed text, and showsSearchResults tells the two modes apart by comparing pointers. Typed
 * edits are mirrored into searchText_, row picks go to delegate_, and initialize() must run once
 * the view is held by a shared pointer.
 */
#include "mapdata/screens/foldable_and_searchable_list_view.h"

#include <mutex>

#include "kit/base/utf16.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_input.h"
#include "kit/ui/base/view_factory.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// call_once registers the layout a single time, however many views are loaded and from however
// many threads.
void registerLayout() {
    static std::once_flag once;
    std::call_once(once, [] {
        kit::ViewFactory::registerLayout("FoldableAndSearchableListView",
                                         [](void*) -> std::vector<std::shared_ptr<kit::View>> {
                                             return {std::make_shared<FoldableAndSearchableListView>()};
                                         });
    });
}

}  // namespace

// Starts at a fixed 320 by 460 frame; layoutSubviews later fits each part to the real bounds.
FoldableAndSearchableListView::FoldableAndSearchableListView() : kit::View({0, 0, 320, 460}) {
    topSearchBar_ = kit::SearchBar::create({0, 0, 320, kSearchBarHeight});
    addSubview(topSearchBar_);
    provinceCityTableView_ = std::make_shared<kit::TableView>(kit::Rect{0, kSearchBarHeight, 320, 460 - kSearchBarHeight});
    provinceCityTableView_->rowHeight = kRowHeight;
    addSubview(provinceCityTableView_);
    noResultLabel_ = std::make_shared<kit::Label>(kit::Rect{0, kSearchBarHeight, 320, 100});
    noResultLabel_->textAlignment = kit::TextAlignment::Center;
    noResultLabel_->font = kit::Font::system(15);
    noResultLabel_->textColor = kit::Color::rgb(0x999999);
    addSubview(noResultLabel_);
}

std::shared_ptr<FoldableAndSearchableListView> FoldableAndSearchableListView::loadFromXIB() {
    registerLayout();
    return kit::ViewFactory::loadFirst<FoldableAndSearchableListView>("FoldableAndSearchableListView");
}

// Needs shared_from_this(), so it works only on a view already owned by a shared pointer; it makes
// this view the table's data source and delegate and the bar's delegate.
void FoldableAndSearchableListView::initialize() {
    auto self = std::static_pointer_cast<FoldableAndSearchableListView>(shared_from_this());
    // Also resets the search state, so a reused view starts with no search.
    noResultLabel_->hidden = true;
    searchText_.clear();
    provinceCityTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    provinceCityTableView_->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    provinceCityTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    topSearchBar_->delegate = std::static_pointer_cast<kit::SearchBarDelegate>(self);
    ViewHelper::decorateSearchBar(*topSearchBar_);
}

// The no-result label overlays the top 100 points of the table instead of sitting beside it.
void FoldableAndSearchableListView::layoutSubviews() {
    const kit::Rect b = bounds();
    topSearchBar_->setFrame({0, 0, b.size.width, kSearchBarHeight});
    provinceCityTableView_->setFrame({0, kSearchBarHeight, b.size.width, b.size.height - kSearchBarHeight});
    noResultLabel_->setFrame({0, kSearchBarHeight, b.size.width, 100});
}

void FoldableAndSearchableListView::setDataSource(std::shared_ptr<FoldableAndSearchableTableDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    provinceCityTableView_->reloadData();
}

void FoldableAndSearchableListView::setSearchBarPlaceHolder(const std::string& text) {
    topSearchBar_->setPlaceholder(text);
}

void FoldableAndSearchableListView::setNoResultLabelText(const std::string& text) { noResultLabel_->text = text; }

bool FoldableAndSearchableListView::showsSearchResults() const {
    // Search mode means the table's current data source is exactly the search result source; a
    // leftover search source while the main list is shown does not count.
    return searchResultDataSource_ && provinceCityTableView_->dataSource.lock() == searchResultDataSource_;
}

void FoldableAndSearchableListView::syncReloadTableAtIndexpathes(const std::vector<kit::IndexPath>& paths) {
    // The paths refer to the main list, so they are ignored while search results are shown.
    if (showsSearchResults()) return;
    provinceCityTableView_->reloadRows(paths);
}

// ---- main list ----

int FoldableAndSearchableListView::numberOfSections(kit::TableView& table) {
    // With no data source, the main list has no sections.
    return dataSource_ ? dataSource_->numberOfSections(table) : 0;
}

int FoldableAndSearchableListView::numberOfRows(kit::TableView& table, int section) {
    return dataSource_ ? dataSource_->numberOfRows(table, section) : 0;
}

std::shared_ptr<kit::TableViewCell> FoldableAndSearchableListView::cellForRow(kit::TableView& table,
                                                                             kit::IndexPath path) {
    // The expanded row gets a SubTableCell as tall as heightForRow makes it; every other row comes
    // from dataSource_, which must be set.
    if (expandedIndex_ == path) {
        auto cell = std::dynamic_pointer_cast<SubTableCell>(table.dequeueReusableCell(SubTableCell::kReuseIdentifier));
        if (!cell) cell = SubTableCell::loadFromXIB();
        cell->delegate = std::static_pointer_cast<SubTableViewDelegate>(
            std::static_pointer_cast<FoldableAndSearchableListView>(shared_from_this()));
        cell->setFrame({0, 0, table.bounds().size.width, *heightForRow(table, path)});
        cell->setSubDataSource(dataSource_->getSubDataSourceAtIndexPath(path));
        return cell;
    }
    return dataSource_->cellForRow(table, path);
}

std::optional<float> FoldableAndSearchableListView::heightForRow(kit::TableView&, kit::IndexPath path) {
    // The expanded row makes room for itself plus its sub items: 3 sub items give 4 times
    // kRowHeight.
    if (!showsSearchResults() && expandedIndex_ == path && dataSource_)
        return kRowHeight * float(dataSource_->getSubItemCount(path) + 1);
    return kRowHeight;
}

std::optional<float> FoldableAndSearchableListView::heightForHeader(kit::TableView& table, int section) {
    // Search results have no section headers; otherwise, nullopt lets the table use its default
    // when no delegate is set.
    if (showsSearchResults()) return 0.f;
    if (auto d = delegate_.lock()) return d->heightForHeader(table, section);
    return std::nullopt;
}

std::shared_ptr<kit::View> FoldableAndSearchableListView::viewForHeader(kit::TableView& table, int section) {
    if (showsSearchResults()) return nullptr;
    if (auto d = delegate_.lock()) return d->viewForHeader(table, section);
    return nullptr;
}

void FoldableAndSearchableListView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // Keeps the view alive while delegate callbacks run.
    auto keep = shared_from_this();
    table.deselectRow(path, false);
    auto d = delegate_.lock();
    if (showsSearchResults()) {
        // Once a search row is picked, searchBarShouldChangeTextInRange refuses all further edits.
        isSearchResultSelected_ = true;
        if (d) d->searchableListViewDidSelectSearchTableRow(*this, path);
        return;
    }
    // Only rows in section 1 that have a sub list expand; every other row goes to the delegate.
    if (path.section == 1 && dataSource_ && dataSource_->getSubDataSourceAtIndexPath(path)) {
        const auto previous = expandedIndex_;
        expandedIndex_ = path;
        // Expanding a new row also reloads the old one so that it folds; picking the open row
        // again only reloads it, and it stays open.
        if (previous && *previous != path)
            table.reloadRows({*previous, path});
        else
            table.reloadRows({path});
        table.scrollToRow(path, kit::TableViewScrollPosition::Top, true);
        return;
    }
    if (d) d->listViewDidSelectRow(*this, path);
}

void FoldableAndSearchableListView::scrollViewWillBeginDragging(kit::ScrollView&) {
    // Skipped while the bar is starting to edit, so the scroll that triggers does not dismiss the
    // keyboard.
    if (!isBeginEditing_) topSearchBar_->resignFirstResponder();
}

// ---- nested lists ----

float FoldableAndSearchableListView::subTableViewHeightForRow(kit::TableView& table, kit::IndexPath path) {
    if (auto d = delegate_.lock()) return d->subTableViewHeightForRow(table, path);
    return kRowHeight;
}

void FoldableAndSearchableListView::subTableViewDidSelectRow(kit::TableView&, kit::IndexPath path) {
    if (!expandedIndex_) return;
    auto keep = shared_from_this();
    const kit::IndexPath expanded = *expandedIndex_;
    if (path.row == 0) {
        // The province row folds its list back.
        expandedIndex_.reset();
        provinceCityTableView_->reloadRows({expanded});
        return;
    }
    // Row 0 of the sub list is the province row itself, so sub row 3 reaches the delegate as item
    // 2.
    if (auto d = delegate_.lock()) d->foldableListViewDidSelectRow(*this, expanded, path.row - 1);
}

// ---- search ----

void FoldableAndSearchableListView::showSearchList(const std::string& text) {
    // With no main data source, the table is left with no data source at all.
    searchResultDataSource_ = dataSource_ ? dataSource_->getDataSourceBySearchText(text) : nullptr;
    provinceCityTableView_->dataSource = searchResultDataSource_;
    provinceCityTableView_->reloadData();
}

void FoldableAndSearchableListView::showMainList() {
    // Restores this view as the data source when search results were showing or the table's weak
    // data source has expired.
    if (showsSearchResults() || provinceCityTableView_->dataSource.expired())
        provinceCityTableView_->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(
            std::static_pointer_cast<FoldableAndSearchableListView>(shared_from_this()));
    provinceCityTableView_->reloadData();
}

std::optional<bool> FoldableAndSearchableListView::searchBarShouldBeginEditing(kit::SearchBar&) {
    Context::current().addRecord("MBA");
    // Counts as an empty search only when search results are shown and their first section has no
    // rows.
    const bool emptySearch = showsSearchResults() && provinceCityTableView_->numberOfSections() > 0 &&
                             provinceCityTableView_->numberOfRows(0) == 0;
    // Set before the scroll, so scrollViewWillBeginDragging keeps the keyboard up; it is cleared
    // again when editing begins.
    isBeginEditing_ = true;
    if (!emptySearch && provinceCityTableView_->numberOfSections() > 0 && provinceCityTableView_->numberOfRows(0) > 0)
        provinceCityTableView_->scrollToRow({0, 0}, kit::TableViewScrollPosition::Top, false);
    return true;
}

void FoldableAndSearchableListView::searchBarTextDidBeginEditing(kit::SearchBar&) { isBeginEditing_ = false; }

std::optional<bool> FoldableAndSearchableListView::searchBarShouldChangeTextInRange(kit::SearchBar&, kit::Range range,
                                                                                    const std::string& text) {
    if (isSearchResultSelected_) return false;
    // The mirror takes the same edit; its range is clamped into the mirror so that an edit the
    // bar reports past its text never reads beyond it. The search key changes nothing.
    if (text != "\n") {
        // A missing range, or one past the end, becomes an append: with mirror "ab" (length 2),
        // location 5 becomes an insert at 2.
        if (!range.found() || range.location > kit::utf16Length(searchText_))
            range = kit::Range{kit::utf16Length(searchText_), 0};
        kit::applyEdit(searchText_, kit::clampRange(searchText_, range), text);
    }
    // Searches again only when the text differs from the text the current results were built from.
    if (!searchText_.empty() &&
        !(showsSearchResults() && searchResultDataSource_->getSearchText() == searchText_)) {
        showSearchList(searchText_);
        noResultLabel_->hidden = true;
    }
    return true;
}

void FoldableAndSearchableListView::searchBarTextDidChange(kit::SearchBar&, const std::string& text) {
    // The bar's full text replaces the mirror, so any drift from tracking single edits is
    // corrected here.
    searchText_ = text;
    if (searchText_.empty()) {
        showMainList();
        noResultLabel_->hidden = true;
        return;
    }
    if (!showsSearchResults() || searchResultDataSource_->getSearchText() != searchText_) showSearchList(searchText_);
    // No sections, or an empty first section, brings the no-result label in front of the table.
    const bool empty = provinceCityTableView_->numberOfSections() == 0 || provinceCityTableView_->numberOfRows(0) == 0;
    noResultLabel_->hidden = !empty;
    if (empty) bringSubviewToFront(noResultLabel_.get());
}

void FoldableAndSearchableListView::searchBarSearchButtonClicked(kit::SearchBar&) {
    // Results already update while typing, so the search key only dismisses the keyboard.
    topSearchBar_->resignFirstResponder();
}
