/*
 * Shows the screen that follows a placed hotel order, and records that order locally as soon as
 * the screen is created. initWithHotelOrder stamps the order, stores its local record and points
 * dataSource at the screen itself, so the three text methods feed the views built in p_initView.
 * The layout stacks a picture, two centred lines and a bordered box. Tapping the upper part of the
 * box opens the order detail, which replaces this screen on the main navigation stack and uses the
 * stored local record. Appearing and disappearing each add an entry to the context's log.
 */
#include "hotel/screens/orders/hotel_order_status_view_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/screens/orders/order_skin.h"
#include "hotel/records/hotel_order.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "hotel/stores/hotel_order_local.h"
#include "kit/base/date_format.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/records/hotel_poi.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"

// make_shared is required here because p_getOrderInfomationViewWithParentViewWidth later calls
// shared_from_this. The weak dataSource points at this same object, so it stays valid as long as
// the screen does. The record is stored now, before any view loads, so it exists even if the
// screen is never shown.
std::shared_ptr<HotelOrderStatusViewController> HotelOrderStatusViewController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order) {
    auto screen = std::make_shared<HotelOrderStatusViewController>();
    screen->hotelOrder = std::move(order);
    screen->dataSource = std::static_pointer_cast<HotelOrderStatusViewDataSource>(screen);
    screen->p_addHotelOrderLocal();
    return screen;
}

void HotelOrderStatusViewController::p_addHotelOrderLocal() {
    // Without an order nothing is stored and orderLocal stays empty, so a later tap on the order
    // box does nothing.
    if (!hotelOrder) return;
    // The date is written onto the shared order before the record is built from it, so the record
    // carries the submission time.
    hotelOrder->orderDate = kit::Date::now();
    orderLocal = HotelOrderLocal::initWithHotelOrder(*hotelOrder);
    orderLocal->setOrderStatus(HotelOrderLocal::processing);
    HotelOrderListManager::sharedHotelOrderListManager()->addObject(orderLocal);
}

std::string HotelOrderStatusViewController::hotelName() {
    // Empty when there is no order or the order has no hotel POI.
    return hotelOrder && hotelOrder->hotelPoi ? hotelOrder->hotelPoi->name : "";
}

std::string HotelOrderStatusViewController::hotelOrderDescription() {
    return FillHotelOrderViewDataSourceImp(hotelOrder).topViewThrdLineText();
}

// Any missing piece gives an empty string, which the tip view then shows as blank: no order, no
// chosen option, no time value, or a time that does not parse as yyyy-MM-dd HH:mm:ss.
std::string HotelOrderStatusViewController::latestArrivalTime() {
    auto option = hotelOrder ? hotelOrder->getCurrentReservationTimeOption() : nullptr;
    if (!option || !option->timeValue) return "";
    auto date = kit::parseDate(*option->timeValue, "yyyy-MM-dd HH:mm:ss");
    if (!date) return "";
    return AuxiliaryFunc::getCommonDateStringWithFormatStr("yyyy年MM月dd日HH:mm", date).value_or("");
}

void HotelOrderStatusViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("orderStatus"));
    p_initView();
}

void HotelOrderStatusViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("HN");
}

void HotelOrderStatusViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("HNB");
}

void HotelOrderStatusViewController::p_initView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    auto picture = context.image("订单提交成功");
    // The picture's view is square and 15 points larger than the picture, and contentMode Center
    // keeps the picture at its own size inside it. With no picture the view is 15 by 15.
    const float side = (picture ? picture->size().width : 0) + 15;
    const float pictureX = (width - (picture ? picture->size().width : 0)) / 2;
    auto image = std::make_shared<kit::ImageView>(kit::Rect{pictureX, 24, side, side});
    image->image = picture;
    image->contentMode = kit::ContentMode::Center;
    view()->addSubview(image);
    // Each element starts below the previous one. For example, a 60-point picture gives side 75,
    // so the headline starts at 24 + 75 + 16 = 115.
    float y = 24 + side + 16;
    auto headline = OrderSkin::fittedLabel(context.text("orderCommitSuccuss"), kit::Font::boldSystem(17), kit::Color::rgb(0x64AB46));
    headline->setFrame({(width - headline->frame().size.width) / 2, y, headline->frame().size.width, headline->frame().size.height});
    view()->addSubview(headline);
    y += headline->frame().size.height + 6;
    auto soon = OrderSkin::fittedLabel(context.text("contactSoon"), kit::Font::system(12), OrderSkin::content());
    soon->setFrame({(width - soon->frame().size.width) / 2, y, soon->frame().size.width, soon->frame().size.height});
    view()->addSubview(soon);
    y += soon->frame().size.height + 24;
    // The box comes back at y 0 with its final size, so only its top edge is moved here.
    auto box = p_getOrderAndTipView();
    kit::Rect frame = box->frame();
    frame.origin.y = y;
    box->setFrame(frame);
    view()->addSubview(box);
}

std::shared_ptr<kit::View> HotelOrderStatusViewController::p_getOrderAndTipView() {
    // The width leaves 8 points on each side of the screen: a 320-wide screen gives w = 304.
    const float w = Context::current().screenWidth() - 16;
    auto column = std::make_shared<kit::View>(kit::Rect{8 - 3, 0, w, 0});
    auto info = p_getOrderInfomationViewWithParentViewWidth(w);
    column->addSubview(info);
    // The info box is 64 high, so the divider sits at 64 and the tip box (100 high) starts at 65,
    // giving the column 165 in all.
    float y = info->frame().size.height;
    column->addSubview(ViewHelper::getHLineImageViewWithRect({0, y, w, 1}));
    y += 1;
    auto tip = p_getTipViewWithParentViewWidth(w);
    kit::Rect tipFrame = tip->frame();
    tipFrame.origin.y = y;
    tip->setFrame(tipFrame);
    column->addSubview(tip);
    // The column's height is known only after both parts are placed, so its frame is set last,
    // before the border is wrapped around it.
    column->setFrame({8 - 3, 0, w, y + tipFrame.size.height});
    auto bordered = ViewHelper::getBorderedViewOf(column, ViewHelper::getCommonEdgeInsets());
    return bordered;
}

std::shared_ptr<kit::View> HotelOrderStatusViewController::p_getOrderInfomationViewWithParentViewWidth(float width) {
    auto data = dataSource.lock();
    auto view = std::make_shared<kit::View>(kit::Rect{0, 0, width, 64});
    view->backgroundColor = kit::Color::whiteColor();
    // The button's callback holds the screen only weakly, so the box does not keep the screen
    // alive; a tap after the screen is gone does nothing.
    std::weak_ptr<HotelOrderStatusViewController> weak =
        std::static_pointer_cast<HotelOrderStatusViewController>(shared_from_this());
    view->addSubview(ViewHelper::getCellClickEffectButtonWithFrame({0, 0, width, 64}, [weak](kit::Button&) {
        if (auto screen = weak.lock()) screen->p_orderDetailButtonClicked();
    }));
    auto chevron = Context::current().image("rightChevronImage");
    // Without the chevron image an 8 by 13 size is assumed, so the layout still works.
    const kit::Size size = chevron ? chevron->size() : kit::Size{8, 13};
    auto chevronView = std::make_shared<kit::ImageView>(kit::Rect{width - 16 - size.width, (64 - size.height) / 2, size.width, size.height});
    chevronView->image = chevron;
    view->addSubview(chevronView);
    // Text runs from x 16 to 16 points left of the chevron. With width 304 and an 8-wide chevron,
    // the chevron sits at 280 and the text gets 248.
    const float textWidth = chevronView->frame().origin.x - 16 - 16;
    auto name = OrderSkin::fittedLabel(data ? data->hotelName() : "", kit::Font::boldSystem(15), OrderSkin::title());
    // fittedLabel sized the label to the whole text; the width is then cut to textWidth with the
    // tail truncated, and the fitted height is kept.
    name->lineBreakMode = kit::LineBreakMode::TruncateTail;
    name->setFrame({16, 16, textWidth, name->frame().size.height});
    // The labels lie over the full-size click button; turning off their interaction keeps them
    // from taking taps meant for the button.
    name->userInteractionEnabled = false;
    view->addSubview(name);
    auto description = OrderSkin::fittedLabel(data ? data->hotelOrderDescription() : "", kit::Font::system(12), OrderSkin::content());
    description->lineBreakMode = kit::LineBreakMode::TruncateTail;
    description->setFrame({16, ViewHelper::getBottomY(name->frame()) + 8, textWidth, description->frame().size.height});
    description->userInteractionEnabled = false;
    view->addSubview(description);
    return view;
}

std::shared_ptr<kit::View> HotelOrderStatusViewController::p_getTipViewWithParentViewWidth(float width) {
    Context& context = Context::current();
    auto data = dataSource.lock();
    auto view = std::make_shared<kit::View>(kit::Rect{0, 0, width, 100});
    view->backgroundColor = kit::Color::whiteColor();
    auto heading = OrderSkin::fittedLabel(context.text("warmTip"), kit::Font::system(12), OrderSkin::boldContent());
    heading->setFrame({16, 16, width - 32, 14});
    view->addSubview(heading);
    // The heading is forced to 14 high at y 16, so the arrival line starts at 38.
    const float y = ViewHelper::getBottomY(heading->frame()) + 8;
    auto label = OrderSkin::fittedLabel("最晚到店时间", kit::Font::system(12), OrderSkin::content());
    label->setFrame({16, y, label->frame().size.width, label->frame().size.height});
    view->addSubview(label);
    auto time = OrderSkin::fittedLabel(data ? data->latestArrivalTime() : "", kit::Font::system(12), OrderSkin::boldContent());
    // The time value follows the fixed caption on the same line, 6 points to its right.
    time->setFrame({ViewHelper::getRightX(label->frame()) + 6, y, time->frame().size.width, time->frame().size.height});
    view->addSubview(time);
    // A note of at most two lines, 35 high, starts right under the caption line and is 48 narrower
    // than the box.
    auto arrive = std::make_shared<kit::Label>(kit::Rect{16, ViewHelper::getBottomY(label->frame()), width - 48, 35});
    arrive->text = context.text("arriveInTime");
    arrive->font = kit::Font::system(12);
    arrive->textColor = OrderSkin::content();
    arrive->numberOfLines = 2;
    arrive->backgroundColor = kit::Color::clear();
    view->addSubview(arrive);
    return view;
}

void HotelOrderStatusViewController::p_orderDetailButtonClicked() {
    Context::current().addRecord("HNA");
    auto stack = AuxiliaryFunc::mainNavigationController();
    if (!stack || !orderLocal) return;
    // Holds a strong reference while the screen is popped: the stack's reference may be the last
    // one, and orderLocal is still read after the pop.
    auto self = shared_from_this();
    // The pop is not animated and the push is, so going back from the detail leads to the screen
    // that was beneath this one.
    stack->popViewController(false);
    stack->pushViewController(HotelOrderDetailController::initWithHotelOrderLocal(orderLocal, false), true);
}
