// The shape the tables of a place's detail share: an optional title row, then tappable rows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

// The table keeps the frame its owner gives it; totalHeight is the height that shows every row.
class DetailRowsTable : public kit::View {
public:
    explicit DetailRowsTable(const kit::Rect& frame) : kit::View(frame) { clipsToBounds = true; }
    float totalHeight() const { return totalHeight_; }
    // Rows after the title row, the expanding row included.
    int numberOfRows() const { return rowCount_; }
    // Shown-row reloads asked for, by row (a picture arrived).
    const std::vector<int>& reloadedRows() const { return reloadedRows_; }

protected:
    struct Row {
        std::string text;
        float height;
        std::function<void()> tap;
    };
    void layoutRows(float headerHeight, const std::string& headerText, const std::vector<Row>& rows);
    std::vector<int> reloadedRows_;

private:
    float totalHeight_ = 0;
    int rowCount_ = 0;
};

// A title row over the first three items and, while more are hidden, a row that shows them all
// (the films and the group purchases of a place).
class CollapsedRowsTable : public DetailRowsTable {
public:
    static constexpr float kHeaderHeight = 45, kRowHeight = 60, kMoreRowHeight = 45;
    static constexpr size_t kCollapsedRows = 3;
    using DetailRowsTable::DetailRowsTable;
    virtual void reloadData() = 0;

protected:
    // `itemRow(n)` makes the row of item n; the expanding row shows every item, then calls
    // `moreTapped`. Without items there is no title row either.
    void layoutItems(size_t count, const std::function<Row(size_t)>& itemRow, const std::string& title,
                     const std::string& moreText, std::function<void()> moreTapped);

private:
    bool expanded_ = false;
};
