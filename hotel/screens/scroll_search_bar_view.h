// A search bar over two pages: the owner's view, and a table of history words, suggestions for
// the typed text, or candidate places the owner hands in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/search_bar.h"
#include "search/records/poi.h"

namespace kit {
class Button;
class Control;
class ImageView;
}  // namespace kit

class ScrollSearchBarViewDelegate {
public:
    virtual ~ScrollSearchBarViewDelegate() = default;
    virtual void searchButtonClicked(const std::string& text) = 0;
    virtual void historyTableCellSelected(const std::string& word) = 0;
    // Only owners that take candidate places answer it.
    virtual bool respondsToSelectSpecificPosition() const { return false; }
    virtual void selectSpecificPositionFinishedWithPoi(const std::shared_ptr<Poi>&) {}
};

class ScrollSearchBarView : public kit::View,
                            public kit::SearchBarDelegate,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public kit::AlertViewDelegate {
public:
    enum class ListKind { History, Suggestion, Candidate };
    static constexpr float kCandidateRowHeight = 70, kAddressRowHeight = 60, kWordRowHeight = 45;
    static constexpr float kIndicatorGap = 4;  // between the page dots and the first row

    static std::shared_ptr<ScrollSearchBarView> initWithCityId(int cityId, std::shared_ptr<kit::View> leftView,
                                                               std::weak_ptr<ScrollSearchBarViewDelegate> delegate,
                                                               int historyWordType, int suggestWordType);
    std::string className() const override { return "ScrollSearchBarView"; }

    // Shows the places as the table's list.
    void reloadSearchTableViewWithDataSource(std::vector<std::shared_ptr<Poi>> places);
    void scrollToTop();
    // The pager's scrolls move the indicators; any other scroll view's second scroll after
    // editing began ends editing.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;

    std::optional<bool> searchBarShouldBeginEditing(kit::SearchBar& bar) override;
    void searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(kit::SearchBar& bar) override;

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void inputButtonClicked(int row);

    bool isHistoryWordWithRow(int row) const;
    bool isCellWithAddress(int row) const;
    float p_getCellHeightAtRow(int row) const;
    ListKind listKind() const { return listKind_; }
    size_t listCount() const;
    // The text of a word row: the word part of a history entry, or the suggestion.
    std::string wordAt(int row) const;

    const std::shared_ptr<kit::View>& leftView() const { return leftView_; }
    const std::shared_ptr<kit::SearchBar>& searchPoiBar() const { return searchPoiBar_; }
    const std::shared_ptr<kit::ScrollView>& searchBackground() const { return searchBackground_; }
    const std::shared_ptr<kit::TableView>& searchTableView() const { return searchTableView_; }
    const std::shared_ptr<kit::ImageView>& indicate1Image() const { return indicate1Image_; }
    const std::shared_ptr<kit::ImageView>& indicate2Image() const { return indicate2Image_; }

private:
    void build(std::shared_ptr<kit::View> leftView);
    void showPage2();
    void changeIndicateImageViewImage();
    void showHistory();
    void showSuggestionsFor(const std::string& text);
    std::vector<std::string> historyList() const;
    void endEditing();
    std::shared_ptr<kit::View> wordRowView(int row, float width, float height);

    int cityId_ = -1;
    std::weak_ptr<ScrollSearchBarViewDelegate> delegate_;
    int historyWordType_ = 1, suggestWordType_ = 0;
    ListKind listKind_ = ListKind::History;
    std::vector<std::string> suggestWordArray_;
    int historyWordCount_ = 0;
    std::vector<std::shared_ptr<Poi>> specificPositionArray_;
    std::shared_ptr<kit::SearchBar> searchPoiBar_;
    std::shared_ptr<kit::ScrollView> searchBackground_;
    std::shared_ptr<kit::TableView> searchTableView_;
    std::shared_ptr<kit::View> leftView_;
    std::shared_ptr<kit::ImageView> indicate1Image_, indicate2Image_;
    bool hideKeyPad_ = false;
};
