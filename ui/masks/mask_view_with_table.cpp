#include "ui/masks/mask_view_with_table.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {

kit::Color skinBgColor() {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? skin->bgColor() : kit::Color::rgb(0xEBEBEB);
}

}  // namespace

void MaskViewWithTable::setUpWithDelegate(std::weak_ptr<MaskViewWithTableDelegate> delegate,
                                          std::vector<kit::Value> dataSource, int selectedIndex) {
    currentDelegate_ = std::move(delegate);
    currentTableDataSource_ = std::move(dataSource);
    currentSelectedIndex_ = selectedIndex;
    setUpWithContentView(getContentView(), 1, 1);
}

std::string MaskViewWithTable::getTitleString() { return "请在此处输入标题"; }

void MaskViewWithTable::setContentForCell(kit::TableViewCell&, kit::IndexPath) {}

std::shared_ptr<kit::View> MaskViewWithTable::getContentView() {
    selectedImageView_ = std::make_shared<kit::ImageView>(Context::current().image("列表选中"));
    auto panel = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 0});
    panel->backgroundColor = skinBgColor();
    addCancelButtonToContentView(*panel);
    float titleBottom = addTitleLabelToContentView(*panel);
    float height = addTableViewToContentView(*panel, titleBottom + 11);
    kit::Rect frame = panel->frame();
    frame.size.height = height;
    panel->setFrame(frame);
    return panel;
}

void MaskViewWithTable::addCancelButtonToContentView(kit::View& view) {
    auto cancel = kit::Button::create(kit::ButtonType::Custom, {8, 8, 30, 30});
    cancel->setTitle(Context::current().text("cancel"));
    cancel->setTitleColor(kit::Color::orange());
    cancel->setTitleFont(kit::Font::system(15));
    std::weak_ptr<MaskViewWithTable> weak =
        std::static_pointer_cast<MaskViewWithTable>(shared_from_this());
    cancel->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto mask = weak.lock()) mask->cancelButtonClicked();
    });
    view.addSubview(cancel);
}

float MaskViewWithTable::addTitleLabelToContentView(kit::View& view) {
    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->text = getTitleString();
    titleLabel_->textColor = kit::Color::gray();
    titleLabel_->font = kit::Font::system(15);
    titleLabel_->backgroundColor = kit::Color::clear();
    titleLabel_->sizeToFit();
    float width = titleLabel_->frame().size.width;
    titleLabel_->setFrame({(view.frame().size.width - width) / 2, 8, width, 30});
    view.addSubview(titleLabel_);
    return 38;
}

float MaskViewWithTable::addTableViewToContentView(kit::View& view, float y) {
    float full = kRowHeight * static_cast<float>(currentTableDataSource_.size());
    float cap = Context::current().screenHeight() - 61 - y;
    bool capped = full > cap;
    float height = capped ? cap : full;
    currentTableView_ = std::make_shared<kit::TableView>(
        kit::Rect{8, y, Context::current().screenWidth() - 16, height});
    currentTableView_->rowHeight = kRowHeight;
    ViewGenerator::setAttributesForTableView(*currentTableView_, false);
    currentTableView_->setScrollEnabled(true);
    p_createTableDataSource();
    currentTableView_->dataSource = cellStore_;
    currentTableView_->setDelegate(
        std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this()));
    view.addSubview(
        ViewGenerator::getBorderViewForView(currentTableView_, ViewGenerator::getCommonTableEdgeInsets()));
    currentTableView_->reloadData();
    return capped ? Context::current().screenHeight() - 45 : y + full + 8;
}

void MaskViewWithTable::p_createTableDataSource() {
    cellStore_ = std::make_shared<TableCellViewDataSource>();
    for (size_t i = 0; i < currentTableDataSource_.size(); ++i) {
        int row = static_cast<int>(i);
        auto cell = kit::TableViewCell::create();
        cell->setFrame({0, 0, Context::current().screenWidth() - 16, kRowHeight});
        setContentForCell(*cell, {0, row});
        if (row > 0) ViewHelper::addTopSeparatorLineToView(*cell, Context::current().screenWidth());
        ViewHelper::setSelectedView(*cell);
        if (currentSelectedIndex_ != -1 && currentSelectedIndex_ == row) addSelectedImageToCell(*cell);
        cellStore_->addCellView(cell);
    }
}

void MaskViewWithTable::addSelectedImageToCell(kit::TableViewCell& cell) {
    kit::Size size = selectedImageView_->image ? selectedImageView_->image->size() : kit::Size{};
    selectedImageView_->setFrame({Context::current().screenWidth() - 20 - size.width,
                                  (cell.frame().size.height - size.height) / 2, size.width,
                                  size.height});
    cell.addSubview(selectedImageView_);
}

std::shared_ptr<kit::TableViewCell> MaskViewWithTable::cellAtRow(int row) const {
    if (!cellStore_ || row < 0) return nullptr;
    return cellStore_->cellAtIndex(static_cast<size_t>(row));
}

void MaskViewWithTable::didSelectRow(kit::TableView& tableView, kit::IndexPath indexPath) {
    auto keep = shared_from_this();
    if (currentSelectedIndex_ != -1) {
        currentSelectedIndex_ = indexPath.row;
        if (auto cell = cellAtRow(indexPath.row)) addSelectedImageToCell(*cell);
    }
    tableView.deselectRow(indexPath, false);
    hide();
    if (auto delegate = currentDelegate_.lock()) delegate->maskTableCellClicked(indexPath.row);
}

void MaskViewWithTable::cancelButtonClicked() {
    auto keep = shared_from_this();
    hide();
    if (auto delegate = currentDelegate_.lock()) delegate->leftButtonClicked();
}
