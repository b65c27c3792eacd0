/*
 * Shows the list of similar places. initWithFrame makes the table its own data source and
 * delegate, stores the places and a weak delegate, then loads the rows. Each row shows the name, a
 * heat image from the description score, and an optional price, under a titled header. Selecting a
 * row hands its Poi to the delegate. calculateTotalHeight gives the full height of the header plus
 * the rows.
 */
#include "search/screens/detail/recommand_poi_table_view.h"

#include <algorithm>

#include "context/context.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

std::shared_ptr<RecommandPoiTableView> RecommandPoiTableView::initWithFrame(
    const kit::Rect& frame, std::vector<std::shared_ptr<Poi>> dataSource, std::weak_ptr<RecommandPoiTableDelegate> delegate) {
    auto table = std::make_shared<RecommandPoiTableView>(frame);
    table->recommandPoiTableDataSource = std::move(dataSource);
    table->recommandPoiTableDelegate = std::move(delegate);
    table->dataSource = table;
    table->setDelegate(table);
    ViewGenerator::setAttributesForTableView(*table, false);
    table->reloadData();
    return table;
}

// Example: 3 places give 3 × 55 + 45 = 210.
float RecommandPoiTableView::calculateTotalHeight() const {
    if (recommandPoiTableDataSource.empty()) return 0;
    return static_cast<float>(recommandPoiTableDataSource.size()) * kRowHeight + kHeaderHeight;
}

int RecommandPoiTableView::getHotWithPoi(const Poi& poi) {
    int score = poi.description ? poi.description->score : 0;
    // Example: a score of 14 gives 10 and 7 gives 7; -2, or no description, gives 0.
    return score > 0 ? std::min(score, 10) : 0;
}

std::shared_ptr<kit::View> RecommandPoiTableView::viewForHeader(kit::TableView&, int) {
    // Screen width minus 16, the same width the cells use.
    float width = Context::current().screenWidth() - 16;
    auto header = kit::make<kit::View>(kit::Rect{0, 0, width, kHeaderHeight});
    auto label = kit::make<kit::Label>();
    label->text = "同类推荐";
    label->font = kit::Font::boldSystem(15);
    label->sizeToFit();
    kit::Size size = label->frame().size;
    label->setFrame({8, (kHeaderHeight - size.height) / 2, size.width, size.height});
    header->addSubview(label);
    ViewHelper::addHLineImageViewToBottom(*header, width);
    return header;
}

std::shared_ptr<kit::TableViewCell> RecommandPoiTableView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    float width = Context::current().screenWidth() - 16;
    cell->setFrame({0, 0, width, kRowHeight});
    // An out-of-range row gets a blank cell of the right size instead of indexing past the list.
    if (path.row < 0 || path.row >= static_cast<int>(recommandPoiTableDataSource.size())) return cell;
    const auto& poi = recommandPoiTableDataSource[path.row];
    auto name = kit::make<kit::Label>();
    name->font = kit::Font::system(13);
    name->lineBreakMode = kit::LineBreakMode::TruncateTail;
    name->text = poi ? poi->name : "";
    name->sizeToFit();
    kit::Size size = name->frame().size;
    // Capped at the screen width minus 32, so a long name is cut at the tail.
    name->setFrame({8, 8, std::min(size.width, Context::current().screenWidth() - 32), size.height});
    cell->contentView()->addSubview(name);
    // The second line starts 8 points below the bottom of the name, which begins at y 8.
    float rowY = size.height + 16;
    if (auto heat = FindViewHelper::getHotLevelImageWithHot(poi ? getHotWithPoi(*poi) : 0, {8, rowY}))
        cell->contentView()->addSubview(heat);
    if (poi && poi->priceDesc) {
        auto price = kit::make<kit::Label>();
        price->font = kit::Font::system(13);
        price->text = *poi->priceDesc;
        price->sizeToFit();
        kit::Size p = price->frame().size;
        // Right-aligned 8 points from the cell's right edge.
        price->setFrame({width - 8 - p.width, rowY, p.width, p.height});
        cell->contentView()->addSubview(price);
    }
    // Every row but the last gets a separator at y 54, one point above the 55-point row height.
    if (path.row + 1 < static_cast<int>(recommandPoiTableDataSource.size()))
        cell->contentView()->addSubview(ViewHelper::getImageViewWithName("lineImage", {0, 54, width, 1}));
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void RecommandPoiTableView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<int>(recommandPoiTableDataSource.size())) return;
    // The delegate is weak, so no call is made once it is gone.
    if (auto d = recommandPoiTableDelegate.lock()) d->recommandPoiClicked(recommandPoiTableDataSource[path.row]);
}
