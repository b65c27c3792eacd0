#include "ui/mask_view_with_table.h"

#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "ui/ui_context.h"

// Holds one ready-made cell per item and serves them to the table.
class MaskViewWithTable::CellStore : public kit::TableViewDataSource {
public:
    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(cells.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override {
        return path.row >= 0 && path.row < static_cast<int>(cells.size()) ? cells[path.row] : nullptr;
    }
    std::vector<std::shared_ptr<kit::TableViewCell>> cells;
};

namespace {

kit::Color skinBgColor() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->skin() ? context->skin()->bgColor() : kit::Color::rgb(0xEBEBEB);
}

kit::Color skinCellSelectedColor() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->skin() ? context->skin()->cellSelectedColor()
                                      : kit::Color::rgb(0xF0F0F0);
}

// The bordered frame of an embedded table: the border picture lies under the view, which sits
// inside it at (left, top).
std::shared_ptr<kit::ImageView> borderViewForView(const std::shared_ptr<kit::View>& view,
                                                  kit::EdgeInsets insets) {
    kit::Rect f = view->frame();
    auto border = std::make_shared<kit::ImageView>(
        kit::Rect{f.origin.x - insets.left, f.origin.y - insets.top,
                  f.size.width + insets.left + insets.right,
                  f.size.height + insets.top + insets.bottom});
    if (auto image = UiContext::skinImage("borderImage"))
        border->image = image->stretchable(static_cast<int>(image->size().width / 2),
                                           static_cast<int>(image->size().height / 2));
    border->userInteractionEnabled = true;
    view->setFrame({insets.left, insets.top, f.size.width, f.size.height});
    border->addSubview(view);
    return border;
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
    selectedImageView_ = std::make_shared<kit::ImageView>(UiContext::skinImage("列表选中"));
    auto panel = std::make_shared<kit::View>(kit::Rect{0, 0, UiContext::screenWidth(), 0});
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
    cancel->setTitle(UiContext::languageText("cancel"));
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
    float cap = UiContext::screenHeight() - 61 - y;
    bool capped = full > cap;
    float height = capped ? cap : full;
    currentTableView_ = std::make_shared<kit::TableView>(
        kit::Rect{8, y, UiContext::screenWidth() - 16, height});
    currentTableView_->rowHeight = kRowHeight;
    currentTableView_->backgroundColor = kit::Color::clear();
    currentTableView_->layer.cornerRadius = 3;
    currentTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    currentTableView_->setScrollEnabled(true);
    p_createTableDataSource();
    currentTableView_->dataSource = cellStore_;
    currentTableView_->setDelegate(
        std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this()));
    view.addSubview(borderViewForView(currentTableView_, {4, 3, 3, 3}));
    currentTableView_->reloadData();
    return capped ? UiContext::screenHeight() - 45 : y + full + 8;
}

void MaskViewWithTable::p_createTableDataSource() {
    cellStore_ = std::make_shared<CellStore>();
    for (size_t i = 0; i < currentTableDataSource_.size(); ++i) {
        int row = static_cast<int>(i);
        auto cell = kit::TableViewCell::create();
        cell->setFrame({0, 0, UiContext::screenWidth() - 16, kRowHeight});
        setContentForCell(*cell, {0, row});
        if (row > 0) {
            auto line = std::make_shared<kit::ImageView>(kit::Rect{0, 0, UiContext::screenWidth(), 1});
            line->image = UiContext::skinImage("lineImage");
            cell->addSubview(line);
        }
        auto selected = std::make_shared<kit::View>(cell->bounds());
        selected->backgroundColor = skinCellSelectedColor();
        cell->setSelectedBackgroundView(selected);
        if (currentSelectedIndex_ != -1 && currentSelectedIndex_ == row) addSelectedImageToCell(*cell);
        cellStore_->cells.push_back(cell);
    }
}

void MaskViewWithTable::addSelectedImageToCell(kit::TableViewCell& cell) {
    kit::Size size = selectedImageView_->image ? selectedImageView_->image->size() : kit::Size{};
    selectedImageView_->setFrame({UiContext::screenWidth() - 20 - size.width,
                                  (cell.frame().size.height - size.height) / 2, size.width,
                                  size.height});
    cell.addSubview(selectedImageView_);
}

std::shared_ptr<kit::TableViewCell> MaskViewWithTable::cellAtRow(int row) const {
    if (!cellStore_ || row < 0 || row >= static_cast<int>(cellStore_->cells.size())) return nullptr;
    return cellStore_->cells[row];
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
