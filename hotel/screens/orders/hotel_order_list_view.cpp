#include "hotel/screens/orders/hotel_order_list_view.h"

#include <cstdlib>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/date_format.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "hotel/screens/orders/order_text.h"
#include "ui/lists/no_record_view.h"

namespace {

using OrderText::hasText;

constexpr float kCardLeft = 11;

std::optional<std::string> monthDay(const char* prefix, const std::optional<kit::Date>& date) {
    if (!date) return std::nullopt;
    const int month = std::atoi(kit::formatDate(*date, "M").c_str());
    const int day = std::atoi(kit::formatDate(*date, "d").c_str());
    return std::string(prefix) + std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::shared_ptr<kit::Label> sizedLabel(const std::string& text, float size, kit::Color color) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(size);
    label->textColor = color;
    label->setBackgroundColor(kit::Color::clear());
    const kit::Size fit = label->sizeThatFits({10000, 10000});
    label->setFrame({0, 0, fit.width, fit.height});
    return label;
}

}  // namespace

SingleHotelOrderViewDataSource::SingleHotelOrderViewDataSource(std::shared_ptr<HotelOrderLocal> record)
    : hotelOrderLocal(std::move(record)) {}

std::optional<std::string> SingleHotelOrderViewDataSource::getHotelName() const { return hotelOrderLocal->hotelName; }
std::optional<std::string> SingleHotelOrderViewDataSource::getHotelAddress() const { return hotelOrderLocal->hotelAddr; }
double SingleHotelOrderViewDataSource::getLocationX() const { return hotelOrderLocal->locationX.value_or(0); }
double SingleHotelOrderViewDataSource::getLocationY() const { return hotelOrderLocal->locationY.value_or(0); }
std::optional<std::string> SingleHotelOrderViewDataSource::getPriceText() const { return hotelOrderLocal->price; }
std::optional<std::string> SingleHotelOrderViewDataSource::getRoomType() const { return hotelOrderLocal->roomType; }
int SingleHotelOrderViewDataSource::getVendorId() const { return static_cast<int>(hotelOrderLocal->getVendorId()); }

std::optional<std::string> SingleHotelOrderViewDataSource::getCheckInDate() const {
    return monthDay("入住：", hotelOrderLocal->checkInDate);
}

std::optional<std::string> SingleHotelOrderViewDataSource::getCheckOutDate() const {
    return monthDay("离店：", hotelOrderLocal->checkOutDate);
}

std::optional<std::string> SingleHotelOrderViewDataSource::getNumOfLiveText() const {
    if (!hotelOrderLocal->checkInDate || !hotelOrderLocal->checkOutDate) return std::nullopt;
    const auto seconds = static_cast<long long>(hotelOrderLocal->checkOutDate->seconds -
                                                hotelOrderLocal->checkInDate->seconds);
    return "共" + std::to_string(seconds / 86400) + "晚";
}

std::shared_ptr<SingleHotelOrderView> SingleHotelOrderView::create(
    const kit::Rect& frame, int tag, std::weak_ptr<SingleHotelOrderViewDelegate> delegate,
    std::shared_ptr<SingleHotelOrderViewDataSource> dataSource) {
    auto card = std::make_shared<SingleHotelOrderView>(frame);
    card->tag = tag;
    card->delegate = std::move(delegate);
    card->dataSource = std::move(dataSource);
    card->build();
    return card;
}

void SingleHotelOrderView::build() {
    Context& context = Context::current();
    const float width = frame().size.width;
    auto self = std::static_pointer_cast<SingleHotelOrderView>(shared_from_this());
    const kit::Color grey = kit::Color::gray();

    auto background = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, frame().size.height});
    for (auto [name, state] : {std::pair{"borderImage", kit::ControlStateNormal},
                               std::pair{"buttonPressedImage", kit::ControlStateHighlighted}}) {
        if (auto image = context.image(name))
            background->setBackgroundImage(
                image->stretchable(static_cast<int>(image->size().width / 2), static_cast<int>(image->size().height / 2)),
                state);
    }
    background->addTarget(self, &SingleHotelOrderView::cellClicked, kit::ControlEventTouchUpInside);
    addSubview(background);

    auto route = kit::Button::create(kit::ButtonType::Custom);
    kit::Size routeSize{44, 44};
    if (auto image = context.image("goToHereButtonImage")) {
        route->setImage(image);
        routeSize = image->size();
    }
    route->setFrame({width - 6 - routeSize.width, 4, routeSize.width, routeSize.height});
    route->addTarget(self, &SingleHotelOrderView::rightCornerButtonClicked, kit::ControlEventTouchUpInside);
    addSubview(route);

    const auto& data = *dataSource;
    if (auto name = data.getHotelName(); hasText(name)) {
        auto label = sizedLabel(*name, 16, kit::Color::black());
        const float maxWidth = route->frame().origin.x - kCardLeft;
        kit::Rect f = label->frame();
        label->setFrame({kCardLeft, yOff, std::min(f.size.width, maxWidth), f.size.height});
        addSubview(label);
        yOff += f.size.height;
    }
    float unitRight = 0;
    bool hasPrice = false;
    if (auto price = data.getPriceText(); hasText(price)) {
        hasPrice = true;
        yOff += 8;
        auto priceLabel = sizedLabel(*price, 20, kit::Color::orange());
        kit::Rect p = priceLabel->frame();
        priceLabel->setFrame({kCardLeft, yOff, p.size.width, p.size.height});
        addSubview(priceLabel);
        yOff += p.size.height;
        auto unit = sizedLabel(data.getPriceUnitText(), 13, grey);
        kit::Rect u = unit->frame();
        unit->setFrame({kCardLeft + p.size.width, yOff - 3 - u.size.height, u.size.width, u.size.height});
        addSubview(unit);
        unitRight = kCardLeft + p.size.width + u.size.width;
    }
    if (auto room = data.getRoomType(); hasText(room)) {
        auto roomLabel = sizedLabel(*room, 13, kit::Color::orange());
        kit::Rect r = roomLabel->frame();
        if (hasPrice) {
            roomLabel->setFrame({unitRight + 30, yOff - 3 - r.size.height, r.size.width, r.size.height});
        } else {
            // Without a price line the room type gets a line of its own rather than running
            // over the hotel name.
            yOff += 8;
            roomLabel->setFrame({41, yOff, r.size.width, r.size.height});
            yOff += r.size.height;
        }
        addSubview(roomLabel);
    }
    yOff += 8;
    auto in = data.getCheckInDate(), out = data.getCheckOutDate();
    std::string dates;
    if (in && out)
        dates = *in + "         " + *out;
    else if (in)
        dates = *in;
    else if (out)
        dates = *out;
    auto dateLabel = sizedLabel(dates, 13, grey);
    kit::Rect d = dateLabel->frame();
    dateLabel->setFrame({kCardLeft, yOff, d.size.width, d.size.height});
    addSubview(dateLabel);
    yOff += d.size.height;
    if (auto nights = data.getNumOfLiveText(); hasText(nights)) {
        auto nightLabel = sizedLabel(*nights, 13, grey);
        kit::Rect n = nightLabel->frame();
        nightLabel->setFrame({width - 11 - n.size.width, yOff - n.size.height, n.size.width, n.size.height});
        addSubview(nightLabel);
    }
    if (auto& vendors = context.vendorList()) {
        auto vendor = vendors->getVendorWithKey(std::to_string(data.getVendorId()));
        if (vendor && hasText(vendor->vendorName)) {
            yOff += 8;
            const kit::Color color = context.skin() ? context.skin()->vendorInfoColor() : grey;
            auto vendorLabel = sizedLabel(context.text("vendorInfoPrefix") + *vendor->vendorName, 11, color);
            kit::Rect v = vendorLabel->frame();
            vendorLabel->setFrame({kCardLeft, yOff, v.size.width, v.size.height});
            addSubview(vendorLabel);
            yOff += v.size.height;
        }
    }
    yOff += 8;
    kit::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.size.width, yOff});
    background->setFrame({0, 0, f.size.width, yOff});
}

void SingleHotelOrderView::cellClicked() {
    if (auto d = delegate.lock()) d->cellClickedWithTag(tag);
}

void SingleHotelOrderView::rightCornerButtonClicked() {
    if (auto d = delegate.lock()) d->rightCornerButtonClickedWithTag(tag);
}

HotelOrderListViewDataSource::HotelOrderListViewDataSource()
    : hotelOrderListManager(HotelOrderListManager::sharedHotelOrderListManager()) {}

size_t HotelOrderListViewDataSource::getHotelOrderNumber() const { return hotelOrderListManager->getAllObjectCount(); }

std::shared_ptr<SingleHotelOrderViewDataSource> HotelOrderListViewDataSource::getSingleHotelOrderViewDataSourceWithIndex(
    size_t index) const {
    auto record = hotelOrderListManager->getHotelOrderWithIndex(index);
    if (!record) return nullptr;
    return std::make_shared<SingleHotelOrderViewDataSource>(record);
}

HotelOrderListView::HotelOrderListView(const kit::Rect& frame, std::weak_ptr<HotelOrderListViewDataSource> dataSource,
                                       std::weak_ptr<HotelOrderListViewDelegate> delegate)
    : kit::View(frame), dataSource(std::move(dataSource)), delegate(std::move(delegate)) {}

void HotelOrderListView::reloadSubView() {
    if (bgScrollView) bgScrollView->removeFromSuperview();
    const kit::Rect bounds = this->bounds();
    bgScrollView = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, bounds.size.width, bounds.size.height});
    addSubview(bgScrollView);
    Context& context = Context::current();
    auto data = dataSource.lock();
    const size_t count = data ? data->getHotelOrderNumber() : 0;
    if (count == 0) {
        bgScrollView->addSubview(std::make_shared<NoRecordView>(
            kit::Rect{0, 8, context.screenWidth(), bounds.size.height - 8}, -4, "hotelOrderNullImage",
            std::string("暂无订单，") + "\n" + "赶快去预定酒店吧！"));
        return;
    }
    auto self = std::static_pointer_cast<HotelOrderListView>(shared_from_this());
    float bottom = 0;
    for (size_t i = 0; i < count; ++i) {
        auto card = SingleHotelOrderView::create(
            {6, 8 + kCardStep * static_cast<float>(i), bounds.size.width - 12, kCardHeight}, static_cast<int>(i),
            std::static_pointer_cast<SingleHotelOrderViewDelegate>(self), data->getSingleHotelOrderViewDataSourceWithIndex(i));
        bgScrollView->addSubview(card);
        const kit::Rect f = card->frame();
        bottom = f.origin.y + f.size.height;
    }
    bgScrollView->setContentSize({context.screenWidth(), bottom + 8});
}

void HotelOrderListView::cellClickedWithTag(int tag) {
    if (auto d = delegate.lock()) d->cellClickedWithIndex(tag);
}

void HotelOrderListView::rightCornerButtonClickedWithTag(int tag) {
    if (auto d = delegate.lock()) d->rightCornerButtonClickedWithIndex(tag);
}
