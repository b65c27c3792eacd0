#include "ui/lists/table_cell_view_factory.h"

#include "context/skin_config_manage.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/text.h"
#include "context/context.h"

namespace {

std::shared_ptr<kit::View> selectionView() {
    auto view = std::make_shared<kit::View>();
    if (SkinConfigManage* skin = Context::current().skin().get()) view->backgroundColor = skin->cellSelectedColor();
    return view;
}

}  // namespace

std::shared_ptr<kit::TableViewCell> TableCellViewFactory::createDefaultCellViewWithFontSize(float size) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default);
    cell->textLabel()->font = kit::Font::system(size);
    cell->setSelectedBackgroundView(selectionView());
    cell->indentationWidth = 0;
    return cell;
}

std::shared_ptr<kit::TableViewCell> TableCellViewFactory::createCellViewWithTitle(
    const std::string& title, float titleFontSize, std::shared_ptr<kit::View> accessoryView) {
    auto cell = createDefaultCellViewWithFontSize(titleFontSize);
    cell->textLabel()->text = title;
    cell->setAccessoryView(std::move(accessoryView));
    return cell;
}

std::shared_ptr<kit::TableViewCell> TableCellViewFactory::createCellViewWithTitleText(
    const Text& text, std::shared_ptr<kit::View> accessoryView) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default);
    cell->textLabel()->font = text.font();
    cell->textLabel()->text = text.text();
    cell->textLabel()->textColor = text.color();
    cell->setAccessoryView(std::move(accessoryView));
    return cell;
}

namespace {

std::shared_ptr<FitSizeTableViewCell> hostingCell(const std::shared_ptr<kit::View>& view, const kit::Rect& frame) {
    auto cell = std::make_shared<FitSizeTableViewCell>(kit::TableViewCellStyle::Default);
    cell->setFrame(frame);
    cell->contentView()->setFrame(frame);
    if (view) cell->contentView()->addSubview(view);
    cell->setAddedContentView(view);
    return cell;
}

}  // namespace

std::shared_ptr<FitSizeTableViewCell> TableCellViewFactory::createCellViewWithContentView(
    const std::shared_ptr<kit::View>& view) {
    return hostingCell(view, view ? view->frame() : kit::Rect{});
}

std::shared_ptr<FitSizeTableViewCell> TableCellViewFactory::createCellViewWithContentView(
    const std::shared_ptr<kit::View>& view, const kit::Rect& frame) {
    auto cell = hostingCell(view, frame);
    cell->contentView()->backgroundColor = kit::Color::clear();
    return cell;
}
