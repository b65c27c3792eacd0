// A list under a search bar whose rows unfold in place into nested lists, and which a typed
// text replaces by search results.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/controls/search_bar.h"
#include "kit/ui/containers/table_view.h"
#include "mapdata/screens/province_city_data_source.h"
#include "mapdata/screens/sub_table_cell.h"

namespace kit {
class Label;
}

class FoldableAndSearchableListView;

// Selections and the looks the list leaves to its owner.
class FoldableAndSearchableTableDelegate : public kit::TableViewDelegate {
public:
    virtual float subTableViewHeightForRow(kit::TableView& table, kit::IndexPath path) = 0;
    virtual void searchableListViewDidSelectSearchTableRow(FoldableAndSearchableListView& list,
                                                          kit::IndexPath path) = 0;
    virtual void listViewDidSelectRow(FoldableAndSearchableListView& list, kit::IndexPath path) = 0;
    virtual void foldableListViewDidSelectRow(FoldableAndSearchableListView& list, kit::IndexPath path,
                                              int subIndex) = 0;
};

class FoldableAndSearchableListView : public kit::View,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::SearchBarDelegate,
                                      public SubTableViewDelegate {
public:
    static constexpr float kRowHeight = 45;
    static constexpr float kSearchBarHeight = 45;

    FoldableAndSearchableListView();
    // The view as the layout registered under its class name builds it (registered on first use).
    static std::shared_ptr<FoldableAndSearchableListView> loadFromXIB();
    std::string className() const override { return "FoldableAndSearchableListView"; }

    // Hides the no-result label, empties the mirror, no separators, the search bar styled.
    void initialize();
    void setDataSource(std::shared_ptr<FoldableAndSearchableTableDataSource> dataSource);
    void setDelegate(std::weak_ptr<FoldableAndSearchableTableDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSearchBarPlaceHolder(const std::string& text);
    void setNoResultLabelText(const std::string& text);
    // Reloads those rows without animation, only while the main list shows.
    void syncReloadTableAtIndexpathes(const std::vector<kit::IndexPath>& paths);
    // A screen shown again accepts edits again.
    void resetSearchResultSelected() { isSearchResultSelected_ = false; }

    const std::shared_ptr<kit::SearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::shared_ptr<kit::TableView>& provinceCityTableView() const { return provinceCityTableView_; }
    const std::shared_ptr<kit::Label>& noResultLabel() const { return noResultLabel_; }
    const std::string& searchText() const { return searchText_; }
    const std::optional<kit::IndexPath>& expandedIndex() const { return expandedIndex_; }
    bool showsSearchResults() const;
    bool isSearchResultSelected() const { return isSearchResultSelected_; }

    // Main list (rows of the data source, the unfolded row as a nested table).
    int numberOfSections(kit::TableView& table) override;
    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& table, int section) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    // Nested lists.
    float subTableViewHeightForRow(kit::TableView& table, kit::IndexPath path) override;
    void subTableViewDidSelectRow(kit::TableView& table, kit::IndexPath path) override;

    // The search bar; the mirror follows its text.
    std::optional<bool> searchBarShouldBeginEditing(kit::SearchBar& bar) override;
    void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
    std::optional<bool> searchBarShouldChangeTextInRange(kit::SearchBar& bar, kit::Range range,
                                                         const std::string& text) override;
    void searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(kit::SearchBar& bar) override;

    void layoutSubviews() override;

private:
    void showSearchList(const std::string& text);
    void showMainList();

    std::shared_ptr<FoldableAndSearchableTableDataSource> dataSource_;
    std::weak_ptr<FoldableAndSearchableTableDelegate> delegate_;
    std::string searchText_;
    std::optional<kit::IndexPath> expandedIndex_;
    bool isBeginEditing_ = false;
    std::shared_ptr<SearchTableDataSource> searchResultDataSource_;
    bool isSearchResultSelected_ = false;
    std::shared_ptr<kit::SearchBar> topSearchBar_;
    std::shared_ptr<kit::TableView> provinceCityTableView_;
    std::shared_ptr<kit::Label> noResultLabel_;
};
