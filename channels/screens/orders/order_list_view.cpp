#include "channels/screens/orders/order_list_view.h"

#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "ui/lists/text.h"
#include "ui/base/view_helper.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"

namespace {

// Red 254, green 254, blue 252: the header rows' background.
constexpr uint32_t kHeaderBackground = 16711420;
// Red, green and blue 246: the partner rows' background.
constexpr uint32_t kRowBackground = 16185078;

float rowWidth() { return Context::current().screenWidth() - 16; }

std::shared_ptr<FitSizeTableViewCell> headerCell(const std::string& text, const std::shared_ptr<kit::Image>& image) {
    return ViewHelper::getMultiLineCellViewWithWidth(
        rowWidth(), Text(text, kit::Font::boldSystem(15), channelSkinColor(&SkinConfigManage::titleFontColor)), image,
        kit::Color::rgb(kHeaderBackground));
}

}  // namespace

std::shared_ptr<OrderListView> OrderListView::initWithDataSource(std::weak_ptr<OrderListViewDataSource> dataSource,
                                                                 std::weak_ptr<OrderListViewDelegate> delegate,
                                                                 bool showHotelOrderEntry) {
    auto view = std::make_shared<OrderListView>(std::move(dataSource), std::move(delegate));
    auto first = view->getFirstViewWithY(9);
    view->addSubview(first);
    if (showHotelOrderEntry) view->addSubview(view->getSecondViewWithY(first->frame().maxY() + 9));
    // One point taller than the bounds, so that the list always bounces.
    view->setContentSize({view->bounds().size.width, view->bounds().size.height + 1});
    return view;
}

OrderListView::OrderListView(std::weak_ptr<OrderListViewDataSource> dataSource,
                             std::weak_ptr<OrderListViewDelegate> delegate)
    : kit::ScrollView(kit::Rect{0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45}),
      dataSource_(std::move(dataSource)),
      delegate_(std::move(delegate)) {
    directionalLockEnabled = true;
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    backgroundColor = kit::Color::clear();
}

OrderListView::~OrderListView() {
    if (table1_) table1_->tableDelegate.reset();
    if (table2_) table2_->tableDelegate.reset();
}

std::shared_ptr<CellTableView> OrderListView::makeTable(int tag, const std::shared_ptr<TableCellViewDataSource>& rows) {
    const kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    auto table = std::make_shared<CellTableView>(kit::Rect{8 - insets.left, 0, rowWidth(), 0});
    table->tag = tag;
    table->setScrollEnabled(false);
    table->separatorStyle = kit::TableViewSeparatorStyle::None;
    table->dataSource = rows;
    table->tableDelegate = std::static_pointer_cast<OrderListView>(shared_from_this());
    table->reloadData();
    table->sizeToFit();
    return table;
}

std::shared_ptr<kit::View> OrderListView::border(const std::shared_ptr<CellTableView>& table, float y) {
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 1;
    auto bordered = ViewHelper::getBorderedViewOf(table, insets);
    kit::Rect frame = bordered->frame();
    frame.origin = {8 - ViewHelper::getCommonEdgeInsets().left, y};
    bordered->setFrame(frame);
    return bordered;
}

std::shared_ptr<kit::View> OrderListView::getFirstViewWithY(float y) {
    table1DataSource_ = std::make_shared<TableCellViewDataSource>();
    auto header = headerCell("团购订单", nullptr);
    header->selectionStyle = kit::TableViewCellSelectionStyle::None;
    ViewHelper::addHLineImageViewToBottom(*header, rowWidth());
    table1DataSource_->addCellView(header);
    auto source = dataSource_.lock();
    const int count = source ? source->getGroupPurchaseCorpEntryCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto row = getGroupCorpCellViewWithImage(source->getLongLogoEntryTitleIndex(i),
                                                 source->getGroupPurchaseCorpEntryTitleIndex(i));
        if (i + 1 < count) ViewHelper::addHLineImageViewToBottom(*row, rowWidth());
        table1DataSource_->addCellView(row);
    }
    table1_ = makeTable(kPartnerTableTag, table1DataSource_);
    firstBlock_ = border(table1_, y);
    return firstBlock_;
}

std::shared_ptr<kit::View> OrderListView::getSecondViewWithY(float y) {
    table2DataSource_ = std::make_shared<TableCellViewDataSource>();
    auto row = headerCell("酒店订单", Context::current().image("rightChevronImage"));
    ViewHelper::setBgView(*row, kit::Color::rgb(kHeaderBackground));
    ViewHelper::setSelectedView(*row);
    table2DataSource_->addCellView(row);
    table2_ = makeTable(kHotelTableTag, table2DataSource_);
    secondBlock_ = border(table2_, y);
    return secondBlock_;
}

std::shared_ptr<kit::TableViewCell> OrderListView::getGroupCorpCellViewWithImage(
    const std::shared_ptr<kit::Image>& image, const std::optional<std::string>& title) {
    const float a = rowWidth();
    auto chevron = Context::current().image("rightChevronImage");
    const float c = (chevron ? chevron->size().width : 0) + 10;
    const kit::Font font = kit::Font::system(13);
    const std::string text = title.value_or("");
    const float textHeight =
        kit::Application::shared().textMeasurer().measureInBox(text, font, {a - c - 10, 0}).height;
    const float h = textHeight + 28;

    auto content = std::make_shared<kit::View>(kit::Rect{0, 0, a, h});
    content->backgroundColor = kit::Color::rgb(kRowBackground);
    const kit::Size imageSize = image ? image->size() : kit::Size{};
    auto logo = std::make_shared<kit::ImageView>(kit::Rect{8, (h - imageSize.height) / 2, imageSize.width, imageSize.height});
    logo->image = image;
    content->addSubview(logo);
    auto label = std::make_shared<kit::Label>(kit::Rect{logo->frame().maxX() + 8, 0, a - c - 10, h});
    label->text = text;
    label->font = font;
    label->textColor = channelSkinColor(&SkinConfigManage::boldContentFontColor);
    label->backgroundColor = kit::Color::clear();
    label->numberOfLines = 0;
    content->addSubview(label);
    const kit::Size chevronSize = chevron ? chevron->size() : kit::Size{};
    auto arrow = std::make_shared<kit::ImageView>(kit::Rect{a - c, (h - chevronSize.height) / 2, chevronSize.width, chevronSize.height});
    arrow->image = chevron;
    content->addSubview(arrow);

    auto cell = TableCellViewFactory::createCellViewWithContentView(content);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    ViewHelper::setBgView(*cell);
    ViewHelper::setSelectedView(*cell);
    return cell;
}

std::optional<float> OrderListView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    auto* cells = dynamic_cast<CellTableView*>(&table);
    return cells ? cells->heightOfCellAtIndexPath(path) : 0.f;
}

void OrderListView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (table.tag == kHotelTableTag) {
        delegate->hotelEntryClicked();
        return;
    }
    if (table.tag == kPartnerTableTag && path.row > 0) {
        table.deselectRow(path, false);
        delegate->groupPurchaseCorpEntryClickedWithIndex(path.row - 1);
    }
}
