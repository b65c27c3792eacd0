/*
 * A table listing the lines that pass a stop. A nested Rows object is both data source and
 * delegate. It reads the owning table's line list by reference, and on a tap it records the line
 * and forwards it to the weakly held delegate. The title header appears only when there are lines,
 * which matches calculateTotalHeight.
 */
#include "transit/screens/buslines/bus_line_table_view.h"

#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

// Holds a reference to its table and is owned by the table's rows_.
class BusLineTableView::Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit Rows(BusLineTableView& table) : table_(table) {}

    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(table_.cellDataSource_.size()); }
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    std::optional<float> heightForHeader(kit::TableView&, int) override {
        // Zero height without lines, so an empty list shows no title.
        return table_.cellDataSource_.empty() ? 0 : kHeaderHeight;
    }

    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override {
        if (table_.cellDataSource_.empty()) return nullptr;
        const float width = Context::current().screenWidth() - 16;
        auto header = std::make_shared<kit::View>(kit::Rect(0, 0, width, kHeaderHeight));
        auto title = std::make_shared<kit::Label>();
        title->text = kTitle;
        title->font = kit::Font::boldSystem(13);
        title->backgroundColor = kit::Color::clear();
        const kit::Size size = title->sizeThatFits({0, 0});
        // Indent of 15 on system version 7 and later, 10 before.
        const float x = Context::current().iosVersion() >= 7 ? 15 : 10;
        title->setFrame(kit::Rect(x, (kHeaderHeight - size.height) / 2, size.width, size.height));
        header->addSubview(title);
        ViewHelper::addHLineImageViewToBottom(*header, width);
        return header;
    }

    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        const float width = Context::current().screenWidth() - 16;
        auto cell = kit::TableViewCell::create();
        cell->setFrame(kit::Rect(0, 0, width, kRowHeight));
        const auto& lines = table_.cellDataSource_;
        // An out-of-range row gets a blank cell instead of failing.
        if (path.row < 0 || path.row >= static_cast<int>(lines.size())) return cell;
        cell->textLabel()->text = lines[static_cast<size_t>(path.row)]->lineName;
        cell->textLabel()->font = kit::Font::system(13);
        // Every row except the last gets a bottom line.
        if (path.row + 1 < static_cast<int>(lines.size())) ViewHelper::addHLineImageViewToBottom(*cell, width);
        ViewHelper::setAccessoryView(*cell);
        ViewHelper::setSelectedView(*cell);
        return cell;
    }

    void didSelectRow(kit::TableView& table, kit::IndexPath path) override {
        table.deselectRow(path, true);
        const auto& lines = table_.cellDataSource_;
        if (path.row < 0 || path.row >= static_cast<int>(lines.size())) return;
        auto line = lines[static_cast<size_t>(path.row)];
        // The record key is the prefix plus the line's name.
        Context::current().addRecord("SEBS-" + line->lineName);
        if (auto delegate = table_.busLineTableDelegate_.lock()) delegate->busLineClicked(line);
    }

private:
    BusLineTableView& table_;
};

BusLineTableView::BusLineTableView(const kit::Rect& frame, std::vector<std::shared_ptr<BusLine>> dataSource,
                                   std::weak_ptr<BusLineTableDelegate> delegate)
    : kit::TableView(frame), cellDataSource_(std::move(dataSource)), busLineTableDelegate_(std::move(delegate)) {
    rows_ = std::make_shared<Rows>(*this);
    // rows_ keeps the single Rows object alive for as long as the table.
    this->dataSource = rows_;
    setDelegate(rows_);
    ViewGenerator::setAttributesForTableView(*this, false);
    reloadData();
}

float BusLineTableView::calculateTotalHeight() const {
    // With 3 lines: 45 + 45 × 3 = 180.
    return cellDataSource_.empty() ? 0 : kHeaderHeight + kRowHeight * static_cast<float>(cellDataSource_.size());
}
