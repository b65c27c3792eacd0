/*
 * Shapes the recent-routes box on the search screen. Row 0 is a header with a "更多" accessory, and
 * each later row shows a stored route shifted down by one, capped at kMaxCellCount. Cells come
 * from the base class's plainCell. Every row except the last gets a one-point divider image along
 * its bottom.
 */
#include "transit/screens/routes/input/history_line_table_data_source.h"

#include <algorithm>

#include "context/image_often_used.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"
#include "ui/base/view_generator.h"

int HistoryLineTableDataSource::numberOfRows(kit::TableView&, int section) {
    if (section != 0) return 0;
    size_t count = historyLineObjectManager()->getAllObjectCount();
    if (count == 0) return 0;
    // For example, 3 stored routes give 4 rows, and 25 give 11: the header plus ten routes.
    return static_cast<int>(std::min<size_t>(kMaxCellCount, count)) + 1;
}

std::shared_ptr<kit::TableViewCell> HistoryLineTableDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = plainCell(table);
    if (path.row == 0) {
        cell->textLabel()->text = kHeader;
        cell->setAccessoryView(getRightAccessoryView());
    } else {
        // Row n shows the manager's route at index n - 1, so row 1 shows index 0.
        auto route = historyLineObjectManager()->getHistoryLineObjectWithIndex(static_cast<size_t>(path.row - 1));
        if (route) cell->textLabel()->text = routeText(*route);
        if (auto* skin = Context::current().skin().get()) cell->textLabel()->textColor = skin->boldContentFontColor();
    }
    // A divider is added only when another row follows. With 4 rows, rows 0 to 2 get one and row 3
    // does not. It sits at y 44 across the screen width, and plainCell strips it again when the
    // cell is reused.
    if (path.row + 1 < numberOfRows(table, 0)) {
        Context& context = Context::current();
        auto line = std::make_shared<kit::ImageView>(kit::Rect{0, 44, Context::current().screenWidth(), 1});
        if (context.imageOftenUsed()) line->image = context.imageOftenUsed()->lineImage;
        cell->contentView()->addSubview(line);
    }
    return cell;
}

std::shared_ptr<kit::View> HistoryLineTableDataSource::getRightAccessoryView() const {
    auto more = std::make_shared<kit::Label>();
    more->text = kMore;
    more->font = kit::Font::system(12);
    if (auto* skin = Context::current().skin().get()) more->textColor = skin->grayColor();
    more->sizeToFit();
    auto chevron = std::make_shared<kit::ImageView>(Context::current().image("rightChevronImage"));
    kit::Size textSize = more->frame().size, imageSize = chevron->frame().size;
    // Both parts are centred vertically in the taller one. For example, text 15 high beside an
    // image 20 high puts the text at y 2.5 and the image at y 0.
    float height = std::max(textSize.height, imageSize.height);
    more->setFrame({0, (height - textSize.height) / 2, textSize.width, textSize.height});
    chevron->setFrame({textSize.width, (height - imageSize.height) / 2, imageSize.width, imageSize.height});
    // The container is exactly as wide as the text and the chevron placed side by side.
    auto accessory = std::make_shared<kit::View>(kit::Rect{0, 0, textSize.width + imageSize.width, height});
    accessory->addSubview(more);
    accessory->addSubview(chevron);
    return accessory;
}
