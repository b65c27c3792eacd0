#include "ui/lists/default_table_data_source.h"

#include "context/skin_config_manage.h"
#include "context/context.h"

void DefaultTableDataSource::setAccessoryView(std::shared_ptr<kit::View> view, int row) {
    if (row < 0 || row > static_cast<int>(accessoryViews.size())) return;
    accessoryViews.insert(accessoryViews.begin() + row, std::move(view));
}

std::shared_ptr<kit::TableViewCell> DefaultTableDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = table.dequeueReusableCell(kReuseIdentifier);
    if (!cell) cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, kReuseIdentifier);
    cell->textLabel()->font = kit::Font::system(16);
    bool valid = path.row >= 0 && path.row < static_cast<int>(labelStringItems.size());
    cell->textLabel()->text = valid ? labelStringItems[static_cast<size_t>(path.row)] : std::string();
    auto selected = std::make_shared<kit::View>();
    if (SkinConfigManage* skin = Context::current().skin().get()) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);
    cell->indentationWidth = 0;
    bool hasAccessory = path.row >= 0 && path.row < static_cast<int>(accessoryViews.size());
    cell->setAccessoryView(hasAccessory ? accessoryViews[static_cast<size_t>(path.row)] : nullptr);
    return cell;
}
