#include "hotel/screens/orders/hotel_order_status_view_controller.h"

#include "context/context.h"
#include "hotel/records/hotel_order.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "search/records/hotel_poi.h"

std::shared_ptr<HotelOrderStatusViewController> HotelOrderStatusViewController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order) {
    auto screen = std::make_shared<HotelOrderStatusViewController>();
    screen->hotelOrder = std::move(order);
    if (screen->hotelOrder) {
        screen->hotelOrder->orderDate = kit::Date::now();
        screen->hotelOrderLocal = HotelOrderLocal::initWithHotelOrder(*screen->hotelOrder);
        screen->hotelOrderLocal->setOrderStatus(HotelOrderLocal::processing);
        HotelOrderListManager::sharedHotelOrderListManager()->addObject(screen->hotelOrderLocal);
    }
    return screen;
}

void HotelOrderStatusViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("预定成功");
    view()->setBackgroundColor(kit::Color::rgb(0xf0f0f0));
    const float width = context.screenWidth();
    float y = 16;
    auto addLine = [&](const std::string& text, float size, kit::Color color) {
        auto label = std::make_shared<kit::Label>(kit::Rect{16, y, width - 32, 0});
        label->text = text;
        label->font = kit::Font::system(size);
        label->textColor = color;
        label->numberOfLines = 0;
        const kit::Size fit = label->sizeThatFits({width - 32, 1000});
        label->setFrame({16, y, width - 32, fit.height});
        view()->addSubview(label);
        y += fit.height + 8;
    };
    if (hotelOrder && hotelOrder->hotelPoi) addLine(hotelOrder->hotelPoi->name, 16, kit::Color::black());
    addLine("订单已提交，酒店确认后将以短信通知您。", 13, kit::Color::gray());
    if (hotelOrder) {
        if (auto option = hotelOrder->getCurrentReservationTimeOption(); option && option->timeValue)
            addLine("最晚到店时间：" + *option->timeValue, 13, kit::Color::gray());
    }
    auto button = kit::Button::create(kit::ButtonType::Custom, {16, y + 8, width - 32, 45});
    button->setTitle("查看订单详情");
    if (auto image = context.image("hotelSearchBgImage")) button->setBackgroundImage(image->stretchable(5, 5));
    // The background is a light box: the title is drawn in orange on it.
    button->setTitleColor(kit::Color::orange());
    button->setTitleFont(kit::Font::boldSystem(17));
    button->addTarget(std::static_pointer_cast<HotelOrderStatusViewController>(shared_from_this()),
                      &HotelOrderStatusViewController::orderDetailButtonClicked, kit::ControlEventTouchUpInside);
    view()->addSubview(button);
}

void HotelOrderStatusViewController::orderDetailButtonClicked() {
    if (!hotelOrderLocal) return;
    if (auto* stack = navigationController())
        stack->pushViewController(HotelOrderDetailController::initWithHotelOrderLocal(hotelOrderLocal, false), true);
}
