/*
 * Serves one section of titled option rows to a table view. Each cell is built from a
 * BuslineOptionTableCellDataSourceObject with the shared font, the skin's bold text color and an
 * optional image. A one-point line image is drawn under every row but the last. Any other section
 * has no rows.
 */
#include "transit/screens/routes/plans/busline_option_table_data_source.h"

#include "context/image_often_used.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

int BuslineOptionTableDataSource::numberOfRows(kit::TableView&, int section) {
    return section == 0 ? static_cast<int>(dataSourceArray.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> BuslineOptionTableDataSource::cellForRow(kit::TableView& table,
                                                                            kit::IndexPath path) {
    auto cell = table.dequeueReusableCell(kReuseIdentifier);
    if (!cell) {
        cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, kReuseIdentifier);
        ViewHelper::setSelectedView(*cell);
    }
    // A reused cell may still carry the separator of an earlier row. The subview list is copied
    // into a vector first, so removing views does not disturb the loop.
    for (const auto& extra : std::vector<std::shared_ptr<kit::View>>(cell->contentView()->subviews()))
        if (extra->tag == kSeparatorTag) extra->removeFromSuperview();
    if (path.row < 0 || static_cast<size_t>(path.row) >= dataSourceArray.size()) return cell;
    const auto& row = dataSourceArray[path.row];
    cell->textLabel()->text = row ? row->cellTitle : std::string();
    cell->textLabel()->font = font;
    if (auto* skin = Context::current().skin().get()) cell->textLabel()->textColor = skin->boldContentFontColor();
    cell->imageView()->image = row && row->imgName ? Context::current().image(*row->imgName) : nullptr;
    // Only rows before the last get a line. With three rows, rows 0 and 1 get one, at y 44 just
    // under the row.
    if (static_cast<size_t>(path.row) + 1 < dataSourceArray.size()) {
        auto line = std::make_shared<kit::ImageView>(kit::Rect{0, 44, Context::current().screenWidth(), 1});
        Context& context = Context::current();
        if (context.imageOftenUsed()) line->image = context.imageOftenUsed()->lineImage;
        line->tag = kSeparatorTag;
        cell->contentView()->addSubview(line);
    }
    return cell;
}
