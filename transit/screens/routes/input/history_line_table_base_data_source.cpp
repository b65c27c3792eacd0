/*
 * Builds the cells of the full recent-routes list. The row count and each route are read from the
 * shared history manager every time the table asks, so the rows follow the store without holding a
 * copy. plainCell hands out a cleared, reusable cell that subclasses fill in. cellForRow writes
 * "start → end" into it and applies the skin's colour.
 */
#include "transit/screens/routes/input/history_line_table_base_data_source.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

HistoryLineTableBaseDataSource::HistoryLineTableBaseDataSource() : font_(kit::Font::system(15)) {}

std::shared_ptr<HistoryLineObjectManager> HistoryLineTableBaseDataSource::historyLineObjectManager() const {
    return HistoryLineObjectManager::sharedHistoryLineObjectManager();
}

std::string HistoryLineTableBaseDataSource::routeText(const HistoryLineObject& route) {
    // Missing names become empty strings, so a route with only a start "A" shows "A → ".
    return route.startName.value_or("") + " → " + route.endName.value_or("");
}

int HistoryLineTableBaseDataSource::numberOfRows(kit::TableView&, int section) {
    // Only section 0 has rows.
    return section == 0 ? static_cast<int>(historyLineObjectManager()->getAllObjectCount()) : 0;
}

std::shared_ptr<kit::TableViewCell> HistoryLineTableBaseDataSource::plainCell(kit::TableView& table) const {
    auto cell = table.dequeueReusableCell(kReuseIdentifier);
    if (!cell) {
        cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, kReuseIdentifier);
        ViewHelper::setSelectedView(*cell);
    }
    // A reused cell keeps nothing of its former row.
    cell->setAccessoryView(nullptr);
    // Walks a copy of the subviews because removeFromSuperview changes the list being iterated.
    // The three standard subviews stay, and anything added earlier, such as a divider line, is
    // removed.
    for (const auto& extra : std::vector<std::shared_ptr<kit::View>>(cell->contentView()->subviews()))
        if (extra.get() != cell->textLabel() && extra.get() != cell->imageView() &&
            extra.get() != cell->detailTextLabel())
            extra->removeFromSuperview();
    cell->textLabel()->font = font_;
    // Black is the colour that remains when no skin is loaded.
    cell->textLabel()->textColor = kit::Color::black();
    cell->textLabel()->text.clear();
    return cell;
}

std::shared_ptr<kit::TableViewCell> HistoryLineTableBaseDataSource::cellForRow(kit::TableView& table,
                                                                              kit::IndexPath path) {
    auto cell = plainCell(table);
    auto route = historyLineObjectManager()->getHistoryLineObjectWithIndex(static_cast<size_t>(path.row));
    // A null route at that index leaves the cleared text empty.
    if (route) cell->textLabel()->text = routeText(*route);
    if (auto* skin = Context::current().skin().get()) cell->textLabel()->textColor = skin->boldContentFontColor();
    return cell;
}
