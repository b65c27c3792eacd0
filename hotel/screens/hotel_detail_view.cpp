#include "hotel/screens/hotel_detail_view.h"

#include <cstdio>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_main_cell_view.h"
#include "hotel/screens/hotel_phase_view.h"
#include "kit/base/date_format.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/phone_caller.h"
#include "ui/images/image_view_animation.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/masks/mask_view.h"

namespace {

constexpr const char* kResizeAnimation = "refreshHoteDetailTable";

std::string day(kit::Date date) { return kit::formatDate(date, "yyyy-MM-dd"); }

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return pieces;
        from = at + 1;
    }
}

void setHeight(kit::View& view, float height) {
    kit::Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

}  // namespace

std::shared_ptr<HotelDetailView> HotelDetailView::initWithDataSource(std::shared_ptr<HotelDetailViewDataSourceImp> dataSource,
                                                                     std::weak_ptr<PoiDetailBaseViewDelegate> delegate,
                                                                     std::weak_ptr<HotelDetailViewDelegate> hotelDelegate) {
    auto view = std::make_shared<HotelDetailView>(Token{});
    view->hotelSource_ = dataSource;
    view->hotelDelegate_ = std::move(hotelDelegate);
    view->build(dataSource, std::move(delegate));
    return view;
}

std::shared_ptr<HotelDetailView> HotelDetailView::hotelSelf() {
    return std::static_pointer_cast<HotelDetailView>(shared_from_this());
}

std::optional<std::string> HotelDetailView::bookingNumberText() {
    const auto& vendors = Context::current().vendorList();
    if (!vendors) return std::nullopt;
    char key[16];
    std::snprintf(key, sizeof key, "%d", kBookingVendorId);
    auto vendor = vendors->getVendorWithKey(std::string(key));
    if (!vendor || !vendor->reservePhoneNum || vendor->reservePhoneNum->empty()) return std::nullopt;
    return vendor->reservePhoneNum;
}

void HotelDetailView::addDetailViewWithY(float y) {
    bookingButton.reset();
    if (bookingNumberText()) {
        Context& context = Context::current();
        bookingButton = LabelImgView::create(kit::Rect(5, y, frame().size.width - 10, 47), hotelSelf(), "拨打电话  免费预订", "",
                                             context.image("callImage"), LabelImgView::kCentredGroup, true, 8);
        bookingButton->setBgButtonImageName("borderImage", "buttonPressedImage");
        bookingButton->setContentEdgeInset(kit::EdgeInsets{0, 11, 0, 5});
        addBorderView(bookingButton);
        y += bookingButton->frame().size.height + 10;
    }
    const float block = addHotelRoomViewWithY(y);
    if (block > 0) y += block + kBlockGap;
    PoiDetailBaseView::addDetailViewWithY(y);
}

float HotelDetailView::addHotelRoomViewWithY(float y) {
    auto source = hotelSource_.lock();
    if (!source) return 0;
    auto blockView = getBorderViewWithY(y);
    blockView->userInteractionEnabled = true;
    hotelRoomBorderView = blockView;
    addBorderView(hotelRoomBorderView);
    const float width = hotelRoomBorderView->frame().size.width - 6;
    dateAndRoomTypeTable = std::make_shared<CellTableView>(kit::Rect(3, 4, width, 0));
    dateAndRoomTypeTable->separatorStyle = kit::TableViewSeparatorStyle::None;
    dateAndRoomTypeTable->setScrollEnabled(false);
    dateAndRoomTypeTable->tableDelegate = hotelSelf();
    dateAndRoomTypeTableDataSource = std::make_shared<TableCellViewDataSource>();
    dateAndRoomTypeTableDataSource->addCellView(makeStayCell());
    roomTypeView = HotelTaoCanTableView::initWithDelegate(hotelDelegate_, source->taoCanTableDataSource());
    roomTypeView->setResizeListener(hotelSelf());
    kit::Rect room = roomTypeView->frame();
    room.origin.x = 0;
    roomTypeView->setFrame(room);
    auto roomCell = std::make_shared<FitSizeTableViewCell>();
    roomCell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    roomCell->contentView()->addSubview(roomTypeView);
    roomCell->setAddedContentView(roomTypeView);
    dateAndRoomTypeTableDataSource->addCellView(roomCell);
    dateAndRoomTypeTable->dataSource = dateAndRoomTypeTableDataSource;
    dateAndRoomTypeTable->reloadData();
    fitDateAndRoomTypeTable();
    roomTypeViewOldHeight = roomTypeView->frame().size.height;
    hotelRoomBorderView->addSubview(dateAndRoomTypeTable);
    setHeight(*hotelRoomBorderView, dateAndRoomTypeTable->frame().size.height + 6);
    return hotelRoomBorderView->frame().size.height;
}

std::shared_ptr<kit::TableViewCell> HotelDetailView::makeStayCell() {
    auto source = hotelSource_.lock();
    Context& context = Context::current();
    const float width = commonWidth();
    auto content = kit::make<kit::View>(kit::Rect(0, 0, width, kStayRowHeight));
    content->backgroundColor = kit::Color::whiteColor();
    checkDateView = CheckDateView::initWithFrame(kit::Rect(0, 0, width, kStayRowHeight),
                                                 source ? source->checkInDate : kit::Date{},
                                                 source ? source->checkOutDate : kit::Date{});
    content->addSubview(checkDateView);
    if (auto chevron = context.image("rightChevronImage")) {
        auto view = kit::make<kit::ImageView>(chevron);
        // The chevron has the row's last 20 points: a wider picture is drawn fitted into them
        // instead of running past the card's edge.
        kit::Size size = chevron->size();
        if (size.width > kChevronRoom) size = {kChevronRoom, size.height * kChevronRoom / size.width};
        view->contentMode = kit::ContentMode::ScaleAspectFit;
        view->setFrame(kit::Rect(width - kChevronRoom, (kStayRowHeight - size.height) / 2, size.width, size.height));
        content->addSubview(view);
    }
    // The separator is thicker on a tablet.
    const float line = context.isIpad() ? 2 : 1;
    auto separator = kit::make<kit::ImageView>(kit::Rect(0, kStayRowHeight - line, width, line));
    separator->image = context.image("lineImage");
    content->addSubview(separator);
    auto cell = std::make_shared<FitSizeTableViewCell>();
    cell->backgroundColor = kit::Color::whiteColor();
    cell->contentView()->addSubview(content);
    cell->setAddedContentView(content);
    return cell;
}

void HotelDetailView::fitDateAndRoomTypeTable() {
    if (!dateAndRoomTypeTable) return;
    dateAndRoomTypeTable->reloadData();
    dateAndRoomTypeTable->sizeToFit();
}

float HotelDetailView::addDescriptionViewToView(kit::View& block) {
    auto source = hotelSource_.lock();
    if (!source) return 0;
    std::optional<std::string> text = source->hotelDescription();
    const bool hasIntroduction = text.has_value();
    if (!text) {
        // Before the retrieve answers, a missing introduction is only not known yet.
        if (!source->hotelPoiRequestSuccessed) return 0;
        text = "暂无简介";
    }
    Context& context = Context::current();
    const bool tablet = context.isIpad();
    const float h = tablet ? 106 : 72, side = tablet ? 90 : 56;
    const float width = commonWidth();
    block.userInteractionEnabled = true;
    descriptionView = kit::make<kit::View>(kit::Rect(3, 5, block.frame().size.width - 6, h));
    block.addSubview(descriptionView);
    auto content = kit::make<kit::View>(kit::Rect(0, 0, width, h));
    content->backgroundColor = kit::Color::whiteColor();
    descriptionView->addSubview(content);
    desImageView = kit::make<kit::ImageView>(kit::Rect(8, 8, side, side));
    desImageView->image = source->hotelPicture();
    content->addSubview(desImageView);
    const int count = source->hotelPictureCount();
    char countText[32];
    std::snprintf(countText, sizeof countText, "%d张 ", count);
    auto caption = kit::make<kit::Label>();
    caption->text = countText;
    caption->font = kit::Font::system(13);
    caption->textColor = kit::Color::whiteColor();
    caption->backgroundColor = kit::Color::black().withAlpha(0.6f);
    caption->textAlignment = kit::TextAlignment::Right;
    const float captionHeight = caption->sizeThatFits({side, 100}).height;
    caption->setFrame(kit::Rect(8, 8 + side - captionHeight, side, captionHeight));
    content->addSubview(caption);
    std::weak_ptr<HotelDetailView> weak = hotelSelf();
    if (count != 0) {
        auto pictureTap = kit::Button::create(kit::ButtonType::Custom, desImageView->frame());
        pictureTap->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
            if (auto view = weak.lock())
                if (auto delegate = view->hotelDelegate_.lock()) delegate->hotelPictureClicked();
        });
        content->addSubview(pictureTap);
    }
    const float x = desImageView->frame().maxX() + 10;
    auto title = kit::make<kit::Label>();
    title->text = "简介";
    title->font = kit::Font::boldSystem(15);
    title->sizeToFit();
    title->setFrame(kit::Rect(x, 8, title->frame().size.width, title->frame().size.height));
    content->addSubview(title);
    auto chevron = context.image("rightChevronImage");
    const float chevronWidth = chevron ? chevron->size().width : 0;
    auto introduction = kit::make<kit::Label>();
    introduction->text = *text;
    introduction->font = kit::Font::system(13);
    introduction->textColor = context.skin() ? context.skin()->contentFontColor() : kit::Color::gray();
    introduction->numberOfLines = tablet ? 4 : 2;
    introduction->lineBreakMode = kit::LineBreakMode::TruncateTail;
    introduction->setFrame(
        kit::Rect(x, title->frame().maxY() + 6, width - x - 10 - chevronWidth, tablet ? 64 : 32));
    content->addSubview(introduction);
    if (hasIntroduction) {
        auto textTap = kit::Button::create(kit::ButtonType::Custom, introduction->frame());
        textTap->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
            if (auto view = weak.lock())
                if (auto delegate = view->hotelDelegate_.lock()) delegate->descriptionClicked();
        });
        content->addSubview(textTap);
    }
    if (chevron) {
        auto view = kit::make<kit::ImageView>(chevron);
        view->setFrame(kit::Rect(introduction->frame().maxX(), introduction->frame().origin.y + 5, chevron->size().width,
                                 chevron->size().height));
        content->addSubview(view);
    }
    return h + 9;
}

std::shared_ptr<kit::View> HotelDetailView::getBottomToolBtnView() {
    const float width = Context::current().screenWidth();
    auto bar = kit::make<kit::View>(kit::Rect(0, 0, width, 0));
    auto steps = HotelPhaseView::initWithPhaseIndexTopY(1, 0);
    bar->addSubview(steps);
    float height = steps->frame().size.height;
    if (auto buttons = getBottomButtonsView()) {
        kit::Rect frame = buttons->frame();
        frame.origin.y = height;
        buttons->setFrame(frame);
        bar->addSubview(buttons);
        height += frame.size.height;
    }
    setHeight(*bar, height);
    return bar;
}

void HotelDetailView::refresFangXingTaoCanView() {
    if (!dateAndRoomTypeTableDataSource || !roomTypeView) return;
    dateAndRoomTypeTableDataSource->replaceCellViewAtIndex(0, makeStayCell());
    roomTypeView->refreshHoteDetailTable();
    fitDateAndRoomTypeTable();
}

void HotelDetailView::refreshBottomDesImageView() {
    auto source = hotelSource_.lock();
    if (!source || !desImageView) return;
    setImageWithCurveEaseInAnimation(*desImageView, source->hotelPicture());
}

void HotelDetailView::refreshFangXingAndDescriptonView() {
    // Before the second part exists there is nothing to rebuild: it is built whole later.
    if (!secondPartViewAdded()) return;
    removeBorderViewsBelowTopView();
    descriptionView.reset();
    desImageView.reset();
    addDetailViewWithY(secondPartY());
    setScrollViewContentSize();
}

void HotelDetailView::resized(kit::View& view) {
    if (!roomTypeView || &view != roomTypeView.get()) return;
    const float height = roomTypeView->frame().size.height;
    const float delta = height - roomTypeViewOldHeight;
    roomTypeViewOldHeight = height;
    if (dateAndRoomTypeTable) setHeight(*dateAndRoomTypeTable, dateAndRoomTypeTable->frame().size.height + delta);
    if (hotelRoomBorderView) {
        setHeight(*hotelRoomBorderView, hotelRoomBorderView->frame().size.height + delta);
        refreshBorderViews(hotelRoomBorderView.get(), delta);
    }
    std::weak_ptr<HotelDetailView> weak = hotelSelf();
    kit::Animator::setAnimationDidStop([weak](const std::string& name, bool finished) {
        if (auto self = weak.lock()) self->animationDidStop(name, finished);
    });
    kit::Animator::commitAnimations();
    kit::Size content = scrollView()->contentSize();
    content.height += delta;
    scrollView()->setContentSize(content);
}

void HotelDetailView::animationDidStop(const std::string&, bool) { fitDateAndRoomTypeTable(); }

std::optional<float> HotelDetailView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    if (auto* cells = dynamic_cast<CellTableView*>(&table)) return cells->heightOfCellAtIndexPath(path);
    return std::nullopt;
}

std::shared_ptr<kit::View> HotelDetailView::viewForHeader(kit::TableView&, int) { return kit::make<kit::View>(); }

std::shared_ptr<kit::View> HotelDetailView::viewForFooter(kit::TableView& table, int) {
    if (auto* pull = dynamic_cast<CellTableView*>(&table)) pull->removeFooterView();
    return kit::make<kit::View>();
}

void HotelDetailView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (path.row == 0) showSelectDateView();
}

void HotelDetailView::showSelectDateView() {
    auto source = hotelSource_.lock();
    if (!source) return;
    Context::current().addRecord("SEBA");
    auto rows = std::make_shared<SelectTimeDataSource>(source->checkInDate, source->checkOutDate);
    auto panel = SelectTimeView::initWithDelegate(hotelSelf(), rows);
    selectTimeMaskView = MaskView::initWithContentView(panel, 1, 0);
    selectTimeMaskView->show();
}

void HotelDetailView::hideSelectDateViewIfNecessary() {
    if (selectTimeMaskView && selectTimeMaskView->isShowing()) selectTimeMaskView->hide();
    selectTimeMaskView.reset();
}

void HotelDetailView::okButtonClickedWithCheckInDate(kit::Date in, kit::Date out) {
    auto source = hotelSource_.lock();
    if (!source) return;
    if (day(in) == day(source->checkInDate) && day(out) == day(source->checkOutDate)) return;
    if (auto delegate = hotelDelegate_.lock()) delegate->dateChangedWithCheckInDate(in, out);
}

void HotelDetailView::labelImgViewButtonClicked(kit::Button&, LabelImgView&) {
    auto text = bookingNumberText();
    if (!text) return;
    const std::vector<std::string> parts = split(*text, '$');
    Context& context = Context::current();
    context.addRecord("SEBO-" + parts.front());
    std::string numbers = parts.back();
    for (char& c : numbers)
        if (c == '|') c = '/';
    if (const auto& caller = context.phoneCaller()) caller->showCallerWithPhoneNumbers(split(numbers, '/'), {});
}
