#include "hotel/screens/orders/hotel_order_detail_view.h"

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_phase_view.h"
#include "hotel/screens/orders/order_text.h"
#include "hotel/stores/hotel_order_local.h"
#include "kit/base/date_format.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"
#include "ui/labels/label_img_view.h"
#include "ui/labels/rt_label.h"

namespace {

using OrderText::hasText;

std::optional<std::string> prefixed(const char* prefix, const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return std::string(prefix) + *value;
}

std::optional<std::string> formatted(const std::optional<kit::Date>& date, const char* pattern) {
    if (!date) return std::nullopt;
    return kit::formatDate(*date, pattern);
}

}  // namespace

HotelOrderDetailDataSource::HotelOrderDetailDataSource(std::shared_ptr<HotelOrderLocal> record)
    : hotelOrderLocal(std::move(record)) {
    checkInDateStr = formatted(hotelOrderLocal->checkInDate, "yyyy-MM-dd");
    checkOutDateStr = formatted(hotelOrderLocal->checkOutDate, "yyyy-MM-dd");
    orderDateStr = formatted(hotelOrderLocal->orderDate, "yyyy-MM-dd");
    orderReservedDateStr = formatted(hotelOrderLocal->orderReservedDate, "yyyy-MM-dd HH:mm");
}

std::optional<std::string> HotelOrderDetailDataSource::getHotelOrderId() const {
    return prefixed("订  单  号：", hotelOrderLocal->orderId);
}

std::optional<std::string> HotelOrderDetailDataSource::getHotelOrderStatusStr() const {
    return prefixed("订单状态：", HotelOrderLocal::statusText(getHotelOrderStatus()));
}

std::optional<std::string> HotelOrderDetailDataSource::getHotelOrderDate() const {
    return prefixed("预定日期：", orderDateStr);
}

std::optional<std::string> HotelOrderDetailDataSource::getPriceText() const {
    if (!hotelOrderLocal->price) return std::nullopt;
    return "预定总额：" + *hotelOrderLocal->price + "元";
}

std::optional<std::string> HotelOrderDetailDataSource::getHotelOrderReservedDateStr() const {
    return prefixed("保留时间：", orderReservedDateStr);
}

std::optional<std::string> HotelOrderDetailDataSource::getCheckInDate() const { return prefixed("入住日期：", checkInDateStr); }
std::optional<std::string> HotelOrderDetailDataSource::getCheckOutDate() const {
    return prefixed("离店日期：", checkOutDateStr);
}
std::optional<std::string> HotelOrderDetailDataSource::getRoomType() const {
    return prefixed("入住房型：", hotelOrderLocal->roomType);
}
std::optional<std::string> HotelOrderDetailDataSource::getPeopleName() const { return hotelOrderLocal->peopleName; }
std::optional<std::string> HotelOrderDetailDataSource::getHotelPoiId() const { return hotelOrderLocal->hotelPoiId; }
int64_t HotelOrderDetailDataSource::getHotelOrderStatus() const { return hotelOrderLocal->getOrderStatus(); }
int64_t HotelOrderDetailDataSource::getHotelPoiStatus() const { return hotelOrderLocal->hotelPoiStatus.value_or(0); }
int64_t HotelOrderDetailDataSource::getHotelPoiProperty() const { return hotelOrderLocal->hotelPoiProperty.value_or(0); }
int64_t HotelOrderDetailDataSource::getHotelPoiRuzaRaduMode() const {
    return hotelOrderLocal->hotelPoiRuzaRaduMode.value_or(0);
}
int64_t HotelOrderDetailDataSource::getVendorId() const { return hotelOrderLocal->getVendorId(); }
double HotelOrderDetailDataSource::getLocationX() const { return hotelOrderLocal->locationX.value_or(0); }
double HotelOrderDetailDataSource::getLocationY() const { return hotelOrderLocal->locationY.value_or(0); }
std::optional<std::string> HotelOrderDetailDataSource::getHotelName() const { return hotelOrderLocal->hotelName; }
std::optional<std::string> HotelOrderDetailDataSource::getHotelAddress() const { return hotelOrderLocal->hotelAddr; }
std::optional<std::string> HotelOrderDetailDataSource::telText() const { return hotelOrderLocal->hotelPhone; }
std::optional<kit::Font> HotelOrderDetailDataSource::shopNameFont() const { return kit::Font::system(15); }

bool HotelOrderDetailDataSource::shouldShowCancelButton() const {
    const auto status = getHotelOrderStatus();
    if (status != HotelOrderLocal::processing && status != HotelOrderLocal::booked) return false;
    if (hotelOrderLocal->orderReservedDate && kit::Date::now().seconds >= hotelOrderLocal->orderReservedDate->seconds)
        return false;
    return !hotelOrderLocal->canNotBeCancel.value_or(false);
}

std::vector<std::shared_ptr<ButtonProperty>> HotelOrderDetailDataSource::getButtonPropretyArray() const {
    return {ButtonProperty::buttonPropertyWithTitle("发表点评", "publishRuzaRaduImage", "blackBgImage", ""),
            ButtonProperty::buttonPropertyWithTitle("再订一单", "orderOnceMoreImage", "blackBgImage", ""),
            ButtonProperty::buttonPropertyWithTitle("删除订单", "deleteHotelOrderImage", "blackBgImage", "")};
}

std::shared_ptr<HotelOrderDetailView> HotelOrderDetailView::create(const kit::Rect& frame, bool hidePhaseView,
                                                                   std::weak_ptr<HotelOrderDetailViewDelegate> delegate,
                                                                   std::shared_ptr<HotelOrderDetailDataSource> dataSource) {
    auto view = std::make_shared<HotelOrderDetailView>(frame);
    view->delegate = std::move(delegate);
    view->dataSource = std::move(dataSource);
    view->build(hidePhaseView);
    return view;
}

void HotelOrderDetailView::build(bool hidePhaseView) {
    Context& context = Context::current();
    const float screenWidth = context.screenWidth();
    auto self = std::static_pointer_cast<HotelOrderDetailView>(shared_from_this());
    const kit::Rect rowFrame{0, context.screenHeight() - 89, screenWidth, 45};
    buttonsView = ButtonsView::create(rowFrame, std::static_pointer_cast<ButtonsViewDelegate>(self),
                                      dataSource->getButtonPropretyArray(), kit::Color::whiteColor());
    addSubview(buttonsView);
    float scrollBottom = rowFrame.origin.y;
    if (!hidePhaseView) {
        auto phase = HotelPhaseView::initWithPhaseIndex(3);
        const float height = phase->frame().size.height;
        phase->setFrame({rowFrame.origin.x, rowFrame.origin.y - height, rowFrame.size.width, height});
        addSubview(phase);
        phaseView = phase;
        scrollBottom = rowFrame.origin.y - height;
    }
    scrollView = std::make_shared<kit::ScrollView>(kit::Rect{rowFrame.origin.x, 0, rowFrame.size.width, scrollBottom});
    scrollView->directionalLockEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    addSubview(scrollView);

    const float viewWidth = frame().size.width;
    auto notice = LabelImgView::create(kit::Rect{8, yOff, viewWidth - 16, 45}, {}, "入住时请告知酒店前台入住人姓名", "",
                                       context.image("ganTanHaoImage"), LabelImgView::kImageLeftTextRight, false, 8);
    scrollView->addSubview(notice);
    yOff += 45;

    const kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    kit::EdgeInsets noBottom = insets;
    noBottom.bottom = 0;
    auto merchant = std::make_shared<MerchantInfoView>(kit::Rect{0, 0, screenWidth - 22, 0}, dataSource,
                                                       std::weak_ptr<MerchantInfoViewDelegate>(delegate), true);
    auto hotelBlock = ViewHelper::getBorderedViewOf(merchant, noBottom);
    kit::Rect h = hotelBlock->frame();
    hotelBlock->setFrame({8, yOff, h.size.width, h.size.height});
    scrollView->addSubview(hotelBlock);
    yOff += h.size.height;

    yOff += 8;
    auto block = buildOrderBlock(screenWidth - 22);
    auto orderBlock = ViewHelper::getBorderedViewOf(block, insets);
    kit::Rect o = orderBlock->frame();
    orderBlock->setFrame({8, yOff, o.size.width, o.size.height});
    scrollView->addSubview(orderBlock);
    yOff += o.size.height;
    yOff += 8;
    scrollView->setContentSize({screenWidth, yOff});
}

void HotelOrderDetailView::addPlainLine(kit::View& block, const std::optional<std::string>& text) {
    if (!hasText(text)) return;
    auto label = std::make_shared<kit::Label>();
    label->text = *text;
    label->font = kit::Font::system(13);
    label->setBackgroundColor(kit::Color::clear());
    const kit::Size fit = label->sizeThatFits({10000, 10000});
    label->setFrame({8, detailInfoYoff + 8, fit.width, fit.height});
    block.addSubview(label);
    detailInfoYoff = ViewHelper::getBottomY(label->frame());
}

std::shared_ptr<kit::View> HotelOrderDetailView::buildOrderBlock(float width) {
    Context& context = Context::current();
    auto block = std::make_shared<kit::View>(kit::Rect{0, 0, width, 0});
    block->setBackgroundColor(kit::Color::whiteColor());
    detailInfoYoff = 0;

    // The id as the user knows it: the part before the last "$".
    auto id = dataSource->getHotelOrderId();
    if (id) {
        if (auto dollar = id->rfind('$'); dollar != std::string::npos) id = id->substr(0, dollar);
    }
    addPlainLine(*block, id);

    if (dataSource->shouldShowCancelButton()) {
        auto image = context.image("cancelOrderImage");
        const kit::Size size = image ? image->size() : kit::Size{60, 30};
        cancelOrderButton = kit::Button::create(kit::ButtonType::Custom, {width - size.width - 8, 8, size.width, size.height});
        if (image) cancelOrderButton->setImage(image);
        cancelOrderButton->addTarget(std::static_pointer_cast<HotelOrderDetailView>(shared_from_this()),
                                     &HotelOrderDetailView::cancelOrderButtonClicked, kit::ControlEventTouchUpInside);
        block->addSubview(cancelOrderButton);
    }

    statusLabel = std::make_shared<RTLabel>(kit::Rect{8, detailInfoYoff + 8, width - 16, 20});
    statusLabel->setBackgroundColor(kit::Color::clear());
    statusLabel->font = kit::Font::system(13);
    block->addSubview(statusLabel);
    updateStatusInfo();
    detailInfoYoff = statusLabel->frame().origin.y + statusLabel->frame().size.height - 8;

    addPlainLine(*block, dataSource->getHotelOrderDate());
    addPlainLine(*block, dataSource->getPriceText());
    addPlainLine(*block, dataSource->getPayType());
    addPlainLine(*block, dataSource->getHotelOrderReservedDateStr());
    addPlainLine(*block, dataSource->getCheckInDate());
    addPlainLine(*block, dataSource->getCheckOutDate());
    addPlainLine(*block, dataSource->getRoomType());

    detailInfoYoff += 8;
    auto prefix = std::make_shared<kit::Label>();
    prefix->text = dataSource->getPeopleNamePrefix();
    prefix->font = kit::Font::system(13);
    const kit::Size prefixSize = prefix->sizeThatFits({10000, 10000});
    prefix->setFrame({8, detailInfoYoff, prefixSize.width, prefixSize.height});
    block->addSubview(prefix);
    auto names = std::make_shared<kit::Label>();
    names->text = dataSource->getPeopleName().value_or("");
    names->font = kit::Font::system(13);
    names->numberOfLines = 0;
    const float namesX = 8 + prefixSize.width;
    const float namesWidth = width - 8 - namesX;
    const float namesHeight = names->text.empty() ? prefixSize.height : names->sizeThatFits({namesWidth, 10000}).height;
    names->setFrame({namesX, detailInfoYoff, namesWidth, namesHeight});
    block->addSubview(names);
    detailInfoYoff += namesHeight;

    if (auto& vendors = context.vendorList()) {
        auto vendor = vendors->getVendorWithKey(std::to_string(dataSource->getVendorId()));
        if (vendor && hasText(vendor->vendorName)) {
            auto label = std::make_shared<kit::Label>();
            label->text = context.text("vendorInfoPrefix") + *vendor->vendorName;
            label->font = kit::Font::system(11);
            if (context.skin()) label->textColor = context.skin()->vendorInfoColor();
            const kit::Size fit = label->sizeThatFits({10000, 10000});
            label->setFrame({8, detailInfoYoff + 8, fit.width, fit.height});
            block->addSubview(label);
            detailInfoYoff = ViewHelper::getBottomY(label->frame());
        }
    }
    block->setFrame({0, 0, width, detailInfoYoff + 8});
    return block;
}

void HotelOrderDetailView::updateStatusInfo() {
    const std::string text = dataSource->getHotelOrderStatusStr().value_or("");
    statusLabel->setText(text, kit::Font::system(13), kit::Color::orange());
    statusLabel->setKeyWordText("订单状态：", kit::Font::system(13), kit::Color::black());
    const kit::Rect f = statusLabel->frame();
    const kit::Size fit = statusLabel->sizeThatFits({f.size.width, 1000});
    statusLabel->setFrame({f.origin.x, f.origin.y, fit.width, fit.height});
    if (cancelOrderButton && !dataSource->shouldShowCancelButton()) {
        cancelOrderButton->removeFromSuperview();
        cancelOrderButton.reset();
    }
}

void HotelOrderDetailView::scrollToTop() { scrollView->setContentOffset({0, 0}); }

void HotelOrderDetailView::cancelOrderButtonClicked() {
    if (auto d = delegate.lock()) d->cancelOrderButtonClicked();
}

void HotelOrderDetailView::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    auto d = delegate.lock();
    if (!d) return;
    switch (view.tag) {
        case 0: d->publishRuzaRaduButtonClicked(); break;
        case 1: d->createNewOrderButtonClicked(); break;
        case 2: d->deleteOrderButtonClicked(); break;
        default: break;
    }
}
