// A plain-style table: sections, headers, row heights, cells made on demand and reused by identifier.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/controls/button.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view_cell.h"

namespace kit {

class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath&) const = default;
    auto operator<=>(const IndexPath&) const = default;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath path) = 0;
    virtual std::optional<std::string> titleForHeader(TableView&, int) { return std::nullopt; }
    // Swipe-to-delete: answer true to allow it for the row.
    virtual bool canEditRow(TableView&, IndexPath) { return false; }
    virtual void commitDelete(TableView&, IndexPath) {}
};

// Optional answers: std::nullopt means "not answered", and the table's own value is used.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<float> heightForRow(TableView&, IndexPath) { return std::nullopt; }
    virtual std::optional<float> heightForHeader(TableView&, int) { return std::nullopt; }
    virtual std::optional<float> heightForFooter(TableView&, int) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    // Return another path to select that row instead, or std::nullopt to select nothing.
    virtual std::optional<IndexPath> willSelectRow(TableView&, IndexPath path) { return path; }
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
    virtual std::optional<std::string> titleForDeleteConfirmation(TableView&, IndexPath) { return std::nullopt; }
};

enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };

// Every row's frame is laid out (lists here are short); cells exist only for rows in view and
// go back to the reuse queue when they leave it.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = Rect());
    ~TableView() override;
    std::string className() const override { return "TableView"; }

    std::weak_ptr<TableViewDataSource> dataSource;
    std::weak_ptr<TableViewDelegate> tableDelegate;  // also receives the scroll callbacks
    void setDelegate(const std::shared_ptr<TableViewDelegate>& d);

    float rowHeight = 44;
    float sectionHeaderHeight = 22;
    float sectionFooterHeight = 0;
    TableViewSeparatorStyle separatorStyle = TableViewSeparatorStyle::SingleLine;
    Color separatorColor = Color::white(0.88f);
    EdgeInsets separatorInset{0, 15, 0, 0};
    bool allowsSelection = true;

    void setTableHeaderView(std::shared_ptr<View> v);
    void setTableFooterView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& tableHeaderView() const { return header_; }
    const std::shared_ptr<View>& tableFooterView() const { return footer_; }
    void setBackgroundView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& backgroundView() const { return background_; }

    void reloadData();
    void reloadRows(const std::vector<IndexPath>& paths);
    void reloadSection(int section);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    Rect rectForRow(IndexPath path) const;  // content coordinates; empty for a bad path
    Rect rectForHeader(int section) const;
    Rect rectForSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;

    std::shared_ptr<TableViewCell> cellForRow(IndexPath path) const;  // only rows in view
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    void selectRow(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position);
    void deselectRow(IndexPath path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void scrollToRow(IndexPath path, TableViewScrollPosition position, bool animated);

    // Swipe-to-delete: a left swipe on a row the data source lets edit shows a delete button
    // titled by the delegate ("Delete" without an answer); its tap commits the deletion.
    std::optional<IndexPath> rowShowingDelete() const { return deletePath_; }
    Button* deleteButton() const { return deleteButton_.get(); }
    void hideDeleteConfirmation();

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    void offsetChanged() override;

private:
    struct Section {
        float headerY = 0, headerHeight = 0, footerHeight = 0;
        std::vector<float> rowY, rowHeight;
        std::shared_ptr<View> headerView;
    };
    void computeLayout();
    void updateVisibleCells();
    std::shared_ptr<TableViewCell> makeCell(IndexPath path);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    bool validPath(IndexPath p) const;
    void onSwipe(GestureRecognizer& g);

    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuse_;
    std::vector<std::shared_ptr<View>> headerViews_;
    std::shared_ptr<View> header_, footer_, background_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> touched_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
    std::optional<IndexPath> deletePath_;
    std::shared_ptr<Button> deleteButton_;
    bool loaded_ = false;
    bool updating_ = false;
};

}  // namespace kit
