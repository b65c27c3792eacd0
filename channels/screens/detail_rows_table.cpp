#include "channels/screens/detail_rows_table.h"

#include <algorithm>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

void DetailRowsTable::layoutRows(float headerHeight, const std::string& headerText, const std::vector<Row>& rows) {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    float width = frame().size.width, y = 0;
    if (headerHeight > 0) {
        auto title = kit::make<kit::Label>(kit::Rect{8, 0, width - 16, headerHeight});
        title->text = headerText;
        title->font = kit::Font::boldSystem(15);
        addSubview(title);
        y = headerHeight;
    }
    for (const Row& row : rows) {
        auto tap = row.tap;
        auto button = ViewHelper::getCellClickEffectTextRow({0, y, width, row.height}, row.text, [tap](kit::Button&) {
            if (tap) tap();
        });
        addSubview(button);
        y += row.height;
    }
    rowCount_ = static_cast<int>(rows.size());
    totalHeight_ = rows.empty() && headerHeight == 0 ? 0 : y;
}

void CollapsedRowsTable::layoutItems(size_t count, const std::function<Row(size_t)>& itemRow,
                                     const std::string& title, const std::string& moreText,
                                     std::function<void()> moreTapped) {
    std::vector<Row> rows;
    const size_t shown = expanded_ ? count : std::min(count, kCollapsedRows);
    for (size_t n = 0; n < shown; ++n) rows.push_back(itemRow(n));
    if (shown < count) {
        // Raw pointer: the row lives inside this table.
        rows.push_back({moreText, kMoreRowHeight, [this, moreTapped = std::move(moreTapped)] {
                            expanded_ = true;
                            reloadData();
                            if (moreTapped) moreTapped();
                        }});
    }
    layoutRows(count == 0 ? 0 : kHeaderHeight, title, rows);
}
