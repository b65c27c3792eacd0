/*
 * Lists a hotel's room packages in a non-scrolling table whose height equals its rows.
 * HotelTaoCanTableDataSourceImp reads each field from hotelPoi by index and gives empty values for
 * a missing entry. HotelTaoCanTableView builds one row view per package up front, records each
 * row's height, then serves those views and heights to the table. With more than kCollapsedRows
 * packages only the first ones show, followed by an expand row, until a tap on it sets showMore_
 * and refreshHoteDetailTable rebuilds, resizes and reloads. With no packages a single row shows a
 * reload prompt or an empty notice; taps reach the delegate as order or reload requests.
 */
#include "hotel/screens/hotel_tao_can_table_view.h"

#include <algorithm>
#include <cstdio>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

// ---- data ----

std::shared_ptr<FangXingTaoCan> HotelTaoCanTableDataSourceImp::at(int i) const {
    // A missing hotel or a negative index gives null, which every accessor below turns into its
    // empty result.
    return hotelPoi && i >= 0 ? hotelPoi->fangXingAt(static_cast<size_t>(i)) : nullptr;
}

int HotelTaoCanTableDataSourceImp::recordNum() const {
    return hotelPoi ? static_cast<int>(hotelPoi->fangXingCount()) : 0;
}

// Returns canBeOrderNum, the count the button title is built from; 0 marks the package as full
// throughout the view.
int HotelTaoCanTableDataSourceImp::isFull(int i) const {
    auto p = at(i);
    return p ? p->canBeOrderNum : 0;
}

std::optional<std::string> HotelTaoCanTableDataSourceImp::roomType(int i) const {
    auto p = at(i);
    return p ? p->mingCheng : std::nullopt;
}

std::optional<std::string> HotelTaoCanTableDataSourceImp::roomInfo(int i) const {
    auto p = at(i);
    if (!p) return std::nullopt;
    // Missing parts become empty text but their single-space separators stay, so a package with
    // only a bed type ends in four spaces.
    return p->chuangXing.value_or("") + " " + p->zaoCan.value_or("") + " " + p->daiKuan.value_or("") + " " +
           p->louCeng.value_or("") + " " + p->mianJi.value_or("");
}

std::optional<std::string> HotelTaoCanTableDataSourceImp::roomPrice(int i) const {
    auto p = at(i);
    return p ? p->jiaGe : std::nullopt;
}

bool HotelTaoCanTableDataSourceImp::needGuarantee(int i) const {
    auto p = at(i);
    return p && p->needGuarantee;
}

std::optional<std::string> HotelTaoCanTableDataSourceImp::briefDescription(int i) const {
    auto p = at(i);
    return p ? p->subTitle : std::nullopt;
}

std::optional<std::string> HotelTaoCanTableDataSourceImp::vendorName(int i) const {
    auto p = at(i);
    return p ? p->vendorName : std::nullopt;
}

// ---- view ----

namespace {

std::shared_ptr<kit::Label> label(const std::string& text, const kit::Font& font, kit::Color colour) {
    auto l = std::make_shared<kit::Label>();
    l->text = text;
    l->font = font;
    l->textColor = colour;
    return l;
}

float tableWidth() { return Context::current().screenWidth() - 16; }

}  // namespace

// Example: 0 or fewer gives 订满, 4 or more gives 预订, and 2 gives 仅剩2间.
std::string HotelTaoCanTableView::orderButtonTitle(int roomsLeft) {
    if (roomsLeft <= 0) return "订满";
    if (roomsLeft > 3) return "预订";
    char text[32];
    std::snprintf(text, sizeof text, "仅剩%d间", roomsLeft);
    return text;
}

std::shared_ptr<HotelTaoCanTableView> HotelTaoCanTableView::initWithDelegate(
    std::weak_ptr<HotelTaoCanTableViewDelegate> delegate, std::weak_ptr<HotelTaoCanTableDataSourceImp> dataSource) {
    auto view = std::make_shared<HotelTaoCanTableView>();
    view->delegate_ = std::move(delegate);
    view->dataSource_ = std::move(dataSource);
    view->build();
    return view;
}

void HotelTaoCanTableView::build() {
    showMore_ = false;
    hasMore_ = cellCount() > kCollapsedRows;
    // Order matters: the row views and their heights come first, the total is summed from those
    // heights, and only then are the frame and the table sized.
    initRoomInfoViewArray();
    totalHeight_ = calculateTotalHeight();
    // Offset 8 from the left and 16 narrower than the screen, leaving an 8-point margin on each
    // side.
    setFrame(kit::Rect(8, 0, tableWidth(), totalHeight_));
    tableView_ = std::make_shared<kit::TableView>(kit::Rect(0, 0, tableWidth(), totalHeight_));
    tableView_->setScrollEnabled(false);
    tableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    tableView_->separatorInset = {0, 0, 0, 0};
    // The table holds this view as its data source and delegate, which needs the owning shared_ptr
    // that initWithDelegate provides.
    auto self = std::static_pointer_cast<HotelTaoCanTableView>(shared_from_this());
    tableView_->dataSource = self;
    tableView_->setDelegate(self);
    addSubview(tableView_);
    tableView_->reloadData();
}

int HotelTaoCanTableView::cellCount() const {
    auto ds = source();
    return ds ? ds->recordNum() : 0;
}

bool HotelTaoCanTableView::needRefresh() const {
    auto ds = source();
    return ds && ds->needReload();
}

bool HotelTaoCanTableView::expandRowShown() const { return cellCount() > kCollapsedRows && !showMore_; }

bool HotelTaoCanTableView::hasBriefDescriptionWithRow(int row) const {
    auto ds = source();
    auto brief = ds ? ds->briefDescription(row) : std::nullopt;
    return brief && !brief->empty();
}

void HotelTaoCanTableView::initRoomInfoViewArray() {
    const int count = cellCount();
    if (count == 0) return;
    roomInfoViewArray_.clear();
    cellHeightArray_.clear();
    for (int i = 0; i < count; ++i) {
        float height = 0;
        // Packages hidden behind the expand row are built too; views and heights line up by index.
        roomInfoViewArray_.push_back(createRoomInfoViewWithRect(tableWidth(), i, &height));
        cellHeightArray_.push_back(height);
    }
}

std::shared_ptr<kit::View> HotelTaoCanTableView::createRoomInfoViewWithRect(float width, int i, float* heightOut) {
    Context& context = Context::current();
    auto ds = source();
    // The row starts at the brief or plain height and can only grow once its laid-out content is
    // measured.
    float height = hasBriefDescriptionWithRow(i) ? kBriefRowHeight : kPlainRowHeight;
    auto row = std::make_shared<kit::View>(kit::Rect(0, 0, width, height));
    row->backgroundColor = kit::Color::whiteColor();

    auto sign = std::make_shared<kit::ImageView>(context.image("renMinBiImage"));
    const kit::Size signSize = sign->image ? sign->image->size() : kit::Size{8, 12};
    // The sign sits 8 from the right edge at y 16; without the image it takes 8 by 12.
    sign->setFrame(kit::Rect(width - 8 - signSize.width, 16, signSize.width, signSize.height));
    row->addSubview(sign);
    auto price = label(ds->roomPrice(i).value_or(""), kit::Font::boldSystem(19), kit::Color::orange());
    price->sizeToFit();
    const kit::Size priceSize = price->frame().size;
    // Ends where the sign begins, bottoms aligned.
    price->setFrame(kit::Rect(sign->frame().origin.x - priceSize.width, ViewHelper::getBottomY(sign->frame()) - priceSize.height,
                              priceSize.width, priceSize.height));
    row->addSubview(price);

    const int left = ds->isFull(i);
    const std::string title = orderButtonTitle(left);
    // The picture is looked up by the title text itself, such as 仅剩2间; without a match the title
    // is drawn as words.
    auto image = context.image(title);
    const kit::Size buttonSize = image ? image->size() : kit::Size{64, 28};
    // The button's right edge lines up with the sign's right edge, 4 below the sign.
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      kit::Rect(ViewHelper::getRightX(sign->frame()) - buttonSize.width,
                                                ViewHelper::getBottomY(sign->frame()) + 4, buttonSize.width, buttonSize.height));
    // The tag carries the package index to orderButtonClicked.
    button->tag = i;
    if (image) {
        button->setBackgroundImage(image, left == 0 ? kit::ControlStateDisabled : kit::ControlStateNormal);
    } else {
        // Without the skin's picture the button says it in words.
        button->setTitle(title);
        button->setTitleFont(kit::Font::system(13));
        button->setTitleColor(kit::Color::whiteColor());
        button->backgroundColor = left == 0 ? kit::Color::gray() : kit::Color::orange();
    }
    if (left == 0) button->setEnabled(false);
    button->addTarget(std::static_pointer_cast<HotelTaoCanTableView>(shared_from_this()),
                      &HotelTaoCanTableView::orderButtonClicked, kit::ControlEventTouchUpInside);
    row->addSubview(button);

    // limit is the free width left of the button less an 8 gap; the name and mark, the brief, the
    // info and the vendor lines all fit inside it.
    const float limit = button->frame().origin.x - 8;
    auto type = label(ds->roomType(i).value_or(""), kit::Font::system(15), kit::Color::black());
    type->sizeToFit();
    float typeWidth = std::min(type->frame().size.width, limit - 8);
    std::shared_ptr<kit::ImageView> mark;
    if (ds->needGuarantee(i)) {
        mark = std::make_shared<kit::ImageView>(context.image("需担保"));
        const float markWidth = mark->image ? mark->image->size().width : 0;
        // The name gives way to the mark.
        if (8 + typeWidth + 8 + markWidth > limit) typeWidth = std::max(0.0f, limit - markWidth - 8 - 8);
    }
    type->setFrame(kit::Rect(8, 15, typeWidth, type->frame().size.height));
    row->addSubview(type);
    if (mark) {
        const kit::Size size = mark->image ? mark->image->size() : kit::Size{0, 0};
        mark->setFrame(kit::Rect(ViewHelper::getRightX(type->frame()) + 8, 16, size.width, size.height));
        row->addSubview(mark);
    }
    // y tracks the bottom of the last line placed, and each next line sits 4 below it.
    float y = ViewHelper::getBottomY(type->frame());
    const kit::Color gray = kit::Color::gray();
    if (hasBriefDescriptionWithRow(i)) {
        auto brief = label(*ds->briefDescription(i), kit::Font::system(13), gray);
        brief->sizeToFit();
        brief->setFrame(kit::Rect(8, y + 4, limit - 4 - 8, brief->frame().size.height));
        row->addSubview(brief);
        y = ViewHelper::getBottomY(brief->frame());
    }
    auto info = label(ds->roomInfo(i).value_or(""), kit::Font::system(13), gray);
    info->numberOfLines = 0;
    // A fit height of 0 leaves the height open, so the wrapped text takes as many lines as it
    // needs.
    const kit::Size infoSize = info->sizeThatFits({limit - 4 - 8, 0});
    info->setFrame(kit::Rect(8, y + 4, limit - 4 - 8, infoSize.height));
    row->addSubview(info);
    y = ViewHelper::getBottomY(info->frame());
    auto vendor = ds->vendorName(i);
    if (vendor && !vendor->empty()) {
        const kit::Color colour = context.skin() ? context.skin()->vendorInfoColor() : gray;
        auto line = label(context.text("vendorInfoPrefix") + *vendor, kit::Font::system(11), colour);
        line->numberOfLines = 0;
        const kit::Size size = line->sizeThatFits({limit - 4 - 8, 0});
        line->setFrame(kit::Rect(8, y + 4, limit - 4 - 8, size.height));
        row->addSubview(line);
        y = ViewHelper::getBottomY(line->frame());
    }
    // The row grows to its content plus 8 when that passes kSmallRowHeight, and never drops below
    // its starting height.
    if (y + 8 > kSmallRowHeight) height = std::max(height, y + 8);
    kit::Rect frame = row->frame();
    frame.size.height = height;
    row->setFrame(frame);
    // The separator goes only between rows; the last package gets none.
    if (i + 1 < cellCount()) {
        // 1 point only on a non-iPad from iOS 7 on, and 2 in every other case.
        const float line = context.isIpad() && !context.belowIos7() ? 2 : (context.belowIos7() ? 2 : 1);
        auto bottomLine = std::make_shared<kit::ImageView>(kit::Rect(0, height - line, width, line));
        bottomLine->image = context.image("lineImage");
        row->addSubview(bottomLine);
    }
    *heightOut = height;
    return row;
}

std::shared_ptr<kit::View> HotelTaoCanTableView::createMoreViewWithRect(const kit::Rect& rect) {
    auto more = std::make_shared<kit::View>(rect);
    more->backgroundColor = kit::Color::whiteColor();
    auto text = label("展开全部房型", kit::Font::system(16), kit::Color::gray());
    text->sizeToFit();
    auto arrow = std::make_shared<kit::ImageView>(Context::current().image("downDragImage"));
    const kit::Size arrowSize = arrow->image ? arrow->image->size() : kit::Size{0, 0};
    // Text and arrow are centred as one group with 8 between them: width 320, text 96 and arrow 12
    // give x = (320-116)/2 = 102.
    const float together = text->frame().size.width + 8 + arrowSize.width;
    const float x = (rect.size.width - together) / 2;
    text->setFrame(kit::Rect(x, (rect.size.height - text->frame().size.height) / 2, text->frame().size.width,
                             text->frame().size.height));
    arrow->setFrame(kit::Rect(ViewHelper::getRightX(text->frame()) + 8, (rect.size.height - arrowSize.height) / 2,
                              arrowSize.width, arrowSize.height));
    more->addSubview(text);
    more->addSubview(arrow);
    return more;
}

float HotelTaoCanTableView::getCellHeightWithRow(int row) const {
    // The empty list, the expand row and any row without a stored height all take kSmallRowHeight.
    if (cellCount() == 0) return kSmallRowHeight;
    if (row == kCollapsedRows && expandRowShown()) return kSmallRowHeight;
    if (row < 0 || static_cast<size_t>(row) >= cellHeightArray_.size()) return kSmallRowHeight;
    return cellHeightArray_[static_cast<size_t>(row)];
}

float HotelTaoCanTableView::getTotalCellHeightWithCellCount(int n) const {
    // Zero unless 1 ≤ n ≤ cellCount; the loop also stops at the stored heights, so it never reads
    // past them.
    if (n < 1 || n > cellCount()) return 0;
    float sum = 0;
    for (int row = 0; row < n && static_cast<size_t>(row) < cellHeightArray_.size(); ++row) sum += cellHeightArray_[static_cast<size_t>(row)];
    return sum;
}

float HotelTaoCanTableView::calculateTotalHeight() const {
    if (cellCount() == 0) return kSmallRowHeight;
    // Collapsed height is the first kCollapsedRows packages plus one expand row.
    if (expandRowShown()) return getTotalCellHeightWithCellCount(kCollapsedRows) + kSmallRowHeight;
    return getTotalCellHeightWithCellCount(cellCount());
}

int HotelTaoCanTableView::numberOfRows(kit::TableView&, int) {
    // An empty list still shows one row, for the reload prompt or the empty notice.
    if (cellCount() == 0) return 1;
    if (expandRowShown()) return kCollapsedRows + 1;
    return cellCount();
}

std::optional<float> HotelTaoCanTableView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return getCellHeightWithRow(path.row);
}

std::shared_ptr<kit::TableViewCell> HotelTaoCanTableView::cellForRow(kit::TableView&, kit::IndexPath path) {
    // Reset by every cell, so didSelectRow sees it set only while the reload prompt is the row
    // last built.
    isShowingReload_ = false;
    auto cell = std::make_shared<kit::TableViewCell>();
    ViewHelper::setSelectedView(*cell);
    const float width = tableWidth();
    const int row = path.row;
    if (cellCount() == 0) {
        auto empty = std::make_shared<kit::View>(kit::Rect(0, 0, width, kSmallRowHeight));
        empty->backgroundColor = kit::Color::whiteColor();
        std::shared_ptr<kit::Label> text;
        if (needRefresh()) {
            auto attributed = std::make_shared<kit::AttributedLabel>();
            kit::AttributedString shown("戳这里，", kit::Font::system(16), kit::Color::gray());
            shown.append("重新加载", kit::Font::system(16), kit::Color::orange());
            attributed->setAttributedText(shown);
            attributed->text = "戳这里，重新加载";
            text = attributed;
            isShowingReload_ = true;
        } else {
            text = label("暂无房型信息", kit::Font::system(16), kit::Color::gray());
        }
        text->setFrame(kit::Rect(0, 0, width, kSmallRowHeight));
        text->textAlignment = kit::TextAlignment::Center;
        empty->addSubview(text);
        cell->contentView()->addSubview(empty);
        return cell;
    }
    // Checked before the package range, since row kCollapsedRows also has a built view while
    // collapsed.
    if (row == kCollapsedRows && expandRowShown()) {
        cell->contentView()->addSubview(createMoreViewWithRect(kit::Rect(0, 0, width, kSmallRowHeight)));
        return cell;
    }
    if (row >= 0 && static_cast<size_t>(row) < roomInfoViewArray_.size()) {
        // The row view built in initRoomInfoViewArray is placed into each new cell.
        cell->contentView()->addSubview(roomInfoViewArray_[static_cast<size_t>(row)]);
        auto ds = source();
        // Full packages show no highlight, matching didSelectRow ignoring taps on them.
        if (ds && ds->isFull(row) == 0) cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    return cell;
}

void HotelTaoCanTableView::refreshHoteDetailTable() {
    hasMore_ = cellCount() > kCollapsedRows;
    initRoomInfoViewArray();
    // Recomputes in the same order as build, then changes the frame and table heights inside one
    // animation.
    totalHeight_ = calculateTotalHeight();
    // The listener commits the animation, so that what it moves runs together with the table.
    const size_t opened = kit::Animator::openAnimationCount();
    kit::Animator::beginAnimations("refreshHoteDetailTable", 0.5);
    kit::Rect frame = this->frame();
    frame.size.height = totalHeight_;
    setFrame(frame);
    kit::Rect table = tableView_->frame();
    table.size.height = totalHeight_;
    tableView_->setFrame(table);
    tableView_->reloadData();
    if (auto listener = resizeListener_.lock()) listener->resized(*this);
    // Without a listener that took it, the table closes its own animation.
    while (kit::Animator::openAnimationCount() > opened) kit::Animator::commitAnimations();
}

void HotelTaoCanTableView::orderButtonClicked(kit::Control& button) {
    Context::current().addRecord("SEBF");
    // button.tag is the package index set when the row was built.
    if (auto delegate = delegate_.lock()) delegate->orderBtnClicked(button.tag);
}

void HotelTaoCanTableView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    const int row = path.row;
    Context& context = Context::current();
    auto delegate = delegate_.lock();
    // While the reload prompt shows, a tap on its only row asks the delegate for a reload.
    if (isShowingReload_) {
        context.addRecord("SEBJ");
        if (delegate) delegate->reloadCellClicked();
        return;
    }
    auto ds = source();
    const int count = cellCount();
    const bool packageRow = showMore_ || row != kCollapsedRows;
    // Taps on full packages do nothing, and neither does the empty notice: at(0) is null there, so
    // isFull gives 0. Only the expand row skips this check.
    if (packageRow && (!ds || ds->isFull(row) == 0)) return;
    // Collapsed, rows 0 to kCollapsedRows-1 order; expanded, any package row does.
    if ((showMore_ && row < count) || (count > 0 && row <= kCollapsedRows - 1)) {
        context.addRecord("SEBE");
        if (delegate) delegate->orderBtnClicked(row);
        return;
    }
    // The expand row sets showMore_, and nothing in this code sets it back while the view lives.
    if (row == kCollapsedRows && count > kCollapsedRows && !showMore_) {
        context.addRecord("SEBG");
        showMore_ = true;
        refreshHoteDetailTable();
    }
}
