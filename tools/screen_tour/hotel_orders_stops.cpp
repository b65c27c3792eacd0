// Screen tour stops of the hotel orders: the membership sign-up, the order list with its cards and
// the empty list, the list's update failing, the order detail with its cancel button and delete
// question, the guarantee form and the order-submitted screen, against the tour's loopback server.
#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "hotel/records/hotel_order.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/fill_hotel_order_view.h"
#include "hotel/screens/orders/radio_view.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/date_format.h"
#include "kit/net/http_client.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_field.h"
#include "search/records/hotel_poi.h"
#include "tools/screen_tour/list_failures.h"
#include "tests/support/hotel_answers.h"
#include "tools/screen_tour/tour.h"
#include "ui/lists/cell_table_view.h"

namespace {

using testing_support::XValue;
using Answer = testing_support::ProtocolServer::Answer;

// Waits until the shared HTTP client has no open transfer, then drains the main run loop so that
// answers already received reach their callbacks, then lets the screen settle. Only the wait's
// result is returned.
bool answered(Tour& tour) {
    bool ok = tour.waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
    kit::RunLoop::main().runUntilIdle();
    tour.ui.settle(1);
    return ok;
}

// The hotel-order and partner services at the tour's plain server, and two vendors known.
void prepare(Tour& tour) {
    auto& settings = *tour.context.softSettingConfig();
    settings.setValue("http://" + tour.server.host(), ServerUrlList::kHotelOrderBaseKey);
    settings.setValue("http://" + tour.server.host(), ServerUrlList::kThirdPartyBaseKey);
    // The URL list is rebuilt from the settings just changed. Without this, the old base addresses
    // would stay in use.
    tour.context.serverUrlList()->resetUrlList();
    // The start-up request has had its empty answer; the stop's own vendors come next.
    answered(tour);
    // Takes off the server the vendor requests received up to now, before the stop's own vendor
    // script is set.
    tour.server.takeVendorRequests();
    // This scripts two vendors, 3 and 5. Each entry gives an id, a name, a service text and a
    // reservation line. homeWithOrders relies on this order when it leaves the service text out.
    tour.server.script("/ruvarovir/local",
                       Answer::map(testing_support::vendorAnswer(
                           {{3, "遥途", "遥途客服$4008|4009", "4008"}, {5, "鹭行", "鹭行$4010", "4008"}})));
    // Asking for vendor "3" starts the vendor fetch. answered then waits for it, so the screens
    // below find both vendors known.
    tour.context.vendorList()->getVendorWithKey("3");
    answered(tour);
}

// Parses the day at 12:00; for example, "2014-12-11" is read as "2014-12-11 12:00:00".
kit::Date day(const char* ymd) { return *kit::parseDate(std::string(ymd) + " 12:00:00", "yyyy-MM-dd HH:mm:ss"); }

// Builds a stored order record in which only the id, hotel name, price, status and vendor vary.
// Each record stays from 11 to 13 December 2014 at the same address, phones and guests.
std::shared_ptr<HotelOrderLocal> storedOrder(const char* id, const char* hotel, const char* price, int status,
                                             int vendor) {
    auto r = std::make_shared<HotelOrderLocal>();
    r->orderId = id;
    r->orderStatus = status;
    r->hotelName = hotel;
    r->hotelAddr = "广州市天河区体育西路103号";
    r->hotelPhone = "020-03888888|020-03888889";
    // A null price leaves the field as the record was made. orderList uses this for its card
    // without a price.
    if (price) r->price = price;
    r->roomType = "高级大床房";
    r->checkInDate = day("2014-12-11");
    r->checkOutDate = day("2014-12-13");
    r->orderDate = day("2014-12-10");
    // Set three days from now (86400 × 3 = 259200 seconds), so the reserved date lies ahead
    // whenever the tour runs, unlike the fixed 2014 dates.
    r->orderReservedDate = kit::Date::now().addingSeconds(86400 * 3);
    r->peopleName = "张三/李四";
    r->vendorId = vendor;
    r->locationX = 113.33, r->locationY = 23.14;
    return r;
}

// An order being booked: one hotel with one package, one room for one night (11 to 12 December
// 2014) at 299, and one guest. It uses vendor 3, one of the vendors prepare makes known.
std::shared_ptr<HotelOrder> sampleOrder() {
    auto order = std::make_shared<HotelOrder>();
    auto hotel = std::make_shared<HotelPoi>();
    hotel->name = "栖云快捷酒店（体育西路店）";
    hotel->uuid = "H-1";
    hotel->brandId = "77";
    auto package = std::make_shared<FangXingTaoCan>();
    package->mingCheng = "高级大床房", package->fangXingId = "R1", package->taoCanId = "P1", package->vendorHotelId = "V1";
    hotel->fangXingArray = HotelPoi::FangXingList{package};
    hotel->sortFangXingArray();
    order->hotelPoi = hotel;
    order->roomTypeDynamicInfo = std::make_shared<RoomTypeDynamicInfo>();
    order->roomTypeDynamicInfo->unitPrice = 299;
    order->roomTypeDynamicInfo->oneRoomFirstNightPrice = 299;
    order->checkInDate = day("2014-12-11");
    order->checkOutDate = day("2014-12-12");
    order->reservationNum = 1;
    order->guestNames = {"张三"};
    order->phoneNumber = "15400138000";
    order->vendorId = 3;
    return order;
}

// Replaces the field's text the way a user would: the field takes focus and is emptied, so old
// text does not stay in front of the new. It then gives up focus, so editing has ended before the
// form is read.
void typeInto(Tour& tour, kit::TextField& field, const std::string& text) {
    field.becomeFirstResponder();
    field.setText("");
    tour.ui.type(text);
    field.resignFirstResponder();
    tour.ui.settle(0);
}

// Taps the first button of each alert until none is left. A tap that fails ends the loop, so an
// alert that cannot be tapped cannot keep the loop going.
void closeAlerts(Tour& tour) {
    while (!tour.ui.alerts().empty() && tour.ui.tapAlertButton(0)) tour.ui.settle(1);
}

// The booking home with the reservation line of vendor "1999" and one stored order.
bool homeWithOrders(Tour& tour) {
    // prepare must run first, so that its URL reset and vendor script are in place before vendor
    // 1999 is asked for.
    prepare(tour);
    // A vendor without a service text: only its reservation line.
    tour.server.script("/ruvarovir/local",
                       Answer::map(testing_support::vendorAnswer({{1999, "酒店预订", std::nullopt, "订房热线$4008-1|4008-2"}})));
    tour.context.vendorList()->getVendorWithKey(std::string("1999"));
    answered(tour);
    // One stored order (B2, vendor 3, status 1) is put in the shared store before the home screen
    // is made.
    HotelOrderListManager::sharedHotelOrderListManager()->addObject(
        storedOrder("B2", "栖云快捷酒店（体育西路店）", "598", 1, 3));
    const int city = tour.context.mapEngine()->getCityIdFromCityName(std::string("广州"));
    auto home = std::make_shared<HotelMainView>(city);
    tour.navigation->pushViewController(home, false);
    answered(tour);
    bool ok = tour.shoot("1364_hotel_home_with_orders.png");
    // The right button shows the reservation line that vendor 1999 was given above.
    home->rightButtonItemClicked(nullptr);
    tour.ui.settle(1);
    // The shot comes before "&& ok", so it is taken even when the first shot failed; "ok && shoot"
    // would skip it.
    return tour.shoot("1365_hotel_home_reservation_line.png") && ok;
}

// The sign-up for an order of 张三, then a wrong identity number refused.
bool signUp(Tour& tour) {
    prepare(tour);
    auto screen = SevenDayRegisterController::initWithHotelOrder(sampleOrder());
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle(1);
    bool ok = tour.shoot("1351_hotel_orders_sign_up.png");
    // Eighteen digits are typed into the identity field, which the registration then refuses, as
    // the next shot shows.
    typeInto(tour, *screen->identifyTextField, "110105194912310021");
    screen->registerButtonClicked();
    tour.ui.settle(0.5);
    ok = tour.shoot("1352_hotel_orders_sign_up_refused.png") && ok;
    // The refusal's alert is closed, so it is not left open after this stop.
    closeAlerts(tour);
    return ok;
}

// Three stored orders as cards (one without a price), and the empty list.
bool orderList(Tour& tour) {
    prepare(tour);
    // The list is first shown without any order added by this stop, for the empty picture.
    auto empty = HotelOrderListController::create();
    tour.navigation->pushViewController(empty, false);
    tour.ui.settle(1);
    bool ok = tour.shoot("1353_hotel_orders_empty.png");
    // The screen is popped before the orders are added, so the next list controller is made with
    // them already in the store.
    tour.navigation->popViewController(false);
    tour.ui.settle(1);
    auto store = HotelOrderListManager::sharedHotelOrderListManager();
    // Three cards: A1 without a price (status 2, vendor 5), then B2 at 598 (status 1) and C3 at
    // 1234.5 (status 4), both of vendor 3.
    store->addObject(storedOrder("A1", "广州青鸾宾馆", nullptr, 2, 5));
    store->addObject(storedOrder("B2", "栖云快捷酒店（体育西路店）", "598", 1, 3));
    store->addObject(storedOrder("C3", "晴天连锁酒店（榕汇城店）", "1234.5", 4, 3));
    // Sync is off, so the list shows the stored records as added. orderListFailures turns it on to
    // make the update run and fail.
    tour.context.setHotelOrderListNeedSync(false);
    auto list = HotelOrderListController::create();
    tour.navigation->pushViewController(list, false);
    tour.ui.settle(1);
    ok = tour.shoot("1354_hotel_orders_list.png") && ok;
    return ok;
}

// An open order's detail with its cancel button and the customer-service button, then the
// delete question; the detail as the order-submitted screen opens it, with the booking steps.
bool orderDetail(Tour& tour) {
    prepare(tour);
    // The same record, with its id kept as given, serves both detail screens below.
    auto record = storedOrder("B2$X9", "栖云快捷酒店（体育西路店）", "598", 2, 3);
    HotelOrderListManager::sharedHotelOrderListManager()->addObject(record);
    // Per the stop's comment, false in the second push opens the detail as the order-submitted
    // screen does, with the booking steps; true opens it with the cancel button.
    auto detail = HotelOrderDetailController::initWithHotelOrderLocal(record, true);
    tour.navigation->pushViewController(detail, false);
    tour.ui.settle(1);
    bool ok = tour.shoot("1355_hotel_orders_detail.png");
    detail->deleteOrderButtonClicked();
    tour.ui.settle(0.5);
    ok = tour.shoot("1356_hotel_orders_delete_question.png") && ok;
    // Answering "否" keeps the record, so the same record can be opened again below.
    tour.ui.tapAlertButton("否");
    tour.ui.settle(1);
    tour.navigation->popViewController(false);
    tour.ui.settle(1);
    auto booked = HotelOrderDetailController::initWithHotelOrderLocal(record, false);
    tour.navigation->pushViewController(booked, false);
    tour.ui.settle(1);
    ok = tour.shoot("1357_hotel_orders_detail_with_steps.png") && ok;
    return ok;
}

// The guarantee form for a first-night guarantee with its bank and expiry pickers, and the
// order-submitted screen.
bool guaranteeAndStatus(Tour& tour) {
    prepare(tour);
    auto order = sampleOrder();
    // The guarantee comes from a '#'-separated description run through the app's own parser.
    order->creditCardGuarantee = HotelOrderResult::parseResponseDes("1#2014年12月11日 18:00#长桥银行#禾丰银行");
    auto request = std::make_shared<HotelOrderCreateRequest>();
    auto guarantee = CreditCardViewController::initWithHotelOrder(order, request);
    tour.navigation->pushViewController(guarantee, false);
    tour.ui.settle(1);
    bool ok = tour.shoot("1358_hotel_orders_guarantee.png");
    // The bank picker (the form's first row) and the expiry picker (its fourth).
    auto& card = *guarantee->creditCardView;
    // Index paths are {section, row}: row 0 is the bank row and row 3 is the expiry row.
    card.didSelectRow(*card.firstTable, {0, 0});
    tour.ui.settle(1);
    ok = tour.shoot("1358_hotel_orders_guarantee_bank_picker.png") && ok;
    // Each picker's mask is hidden before the next one is opened, so only one picker is on screen
    // in each shot.
    card.bankRadioViewMaskView->hide();
    tour.ui.settle(1);
    card.didSelectRow(*card.firstTable, {0, 3});
    tour.ui.settle(1);
    ok = tour.shoot("1358_hotel_orders_guarantee_expiry_picker.png") && ok;
    card.periodOfValidityViewMaskView->hide();
    tour.ui.settle(1);
    order->orderId = "OURS";
    auto status = HotelOrderStatusViewController::initWithHotelOrder(order);
    tour.navigation->pushViewController(status, false);
    tour.ui.settle(1);
    ok = tour.shoot("1359_hotel_orders_status.png") && ok;
    return ok;
}

// The order form for two rooms held until the morning, its room-count popup, and a submit
// without the second guest; then the guarantee form submitted empty.
bool orderForm(Tour& tour) {
    prepare(tour);
    // A user name and phone are saved, while the order's own guests and phone are removed below.
    HotelOrder::saveUserName("张三", "15400138000");
    auto order = sampleOrder();
    order->guestNames.clear();
    order->phoneNumber.reset();
    order->hotelPoi->fangXingAt(0)->chuangXing = "大床1.8米";
    order->hotelPoi->fangXingAt(0)->zaoCan = "双早";
    order->hotelPoi->fangXingAt(0)->daiKuan = "免费WiFi";
    order->hotelPoi->fangXingAt(0)->vendorName = "遥途";
    // Rooms can be ordered from 1 to 4, which are the choices of the room-count popup.
    order->roomTypeDynamicInfo->numOfLeastOrder = 1;
    order->roomTypeDynamicInfo->numOfCanBeOrder = 4;
    auto late = std::make_shared<ReservationTimeOption>();
    late->timeText = "次日06:00之前", late->timeValue = "2014-12-12 06:00:00", late->needGuaranteeFlag = 1;
    auto early = std::make_shared<ReservationTimeOption>();
    early->timeText = "18:00之前", early->timeValue = "2014-12-11 18:00:00";
    // The guarantee rule has a count of 2 and two lists of hold times. Only the second list has
    // the morning option, which needs a guarantee.
    order->roomTypeDynamicInfo->guaranteeRule->needGuaranteeCount = 2;
    order->roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions1 = {early};
    order->roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions2 = {early, late};
    auto form = FillHotelOrderController::initWithHotelOrder(order);
    tour.navigation->pushViewController(form, false);
    tour.ui.settle(1);
    auto& view = *form->fillHotelOrderView;
    bool ok = tour.shoot("1360_hotel_order_form.png");
    // Row 0 of the form opens the room-count popup. Per the stop's comment, row 1 in that popup is
    // two rooms.
    view.didSelectRow(*view.cellTableView, {0, 0});
    tour.ui.settle(1);
    ok = tour.shoot("1361_hotel_order_room_count.png") && ok;
    view.selectRoomNumberRadioView->didSelectRow(*view.selectRoomNumberRadioView->tableView, {0, 1});
    tour.ui.settle(1);
    // Row 1 of the form opens the hold-time choices, and their row 1 is the morning hold.
    view.didSelectRow(*view.cellTableView, {0, 1});
    tour.ui.settle(1);
    view.reservationTimeRadio->didSelectRow(*view.reservationTimeRadio->tableView, {0, 1});
    tour.ui.settle(1);
    // The form is submitted without a second guest's name, so it marks what is missing.
    view.submitOrderClicked();
    tour.ui.settle(1);
    // The form is scrolled back to the top, so the marked fields show in the shot.
    view.scrollView->setContentOffset({0, 0});
    tour.ui.settle(1);
    ok = tour.shoot("1362_hotel_order_form_marked.png") && ok;

    order->creditCardGuarantee = HotelOrderResult::parseResponseDes("1#2030年01月01日 12:00#长桥银行#禾丰银行");
    auto guarantee = CreditCardViewController::initWithHotelOrder(order, std::make_shared<HotelOrderCreateRequest>());
    tour.navigation->pushViewController(guarantee, false);
    tour.ui.settle(1);
    // The form is submitted with no card details typed, so its fields are marked.
    guarantee->creditCardView->submitBtnClicked();
    tour.ui.settle(1);
    guarantee->creditCardView->scrollView->setContentOffset({0, 0});
    tour.ui.settle(1);
    ok = tour.shoot("1363_hotel_order_guarantee_marked.png") && ok;
    return ok;
}

// The stored orders' update failing (the order service unreachable), then the list empty.
bool orderListFailures(Tour& tour) {
    prepare(tour);
    auto store = HotelOrderListManager::sharedHotelOrderListManager();
    return shootListFailures(tour, "1366_hotel_orders",
                             {[&](bool failing) {
                                  // The store is emptied in both rounds. Finding nothing is
                                  // pictured as the list with no stored order, after 5 seconds of
                                  // settling.
                                  store->removeAllObject();
                                  if (!failing) {
                                      tour.settleSeconds = 5;
                                      return;
                                  }
                                  auto& settings = *tour.context.softSettingConfig();
                                  // The order base now points at a host that refuses connections,
                                  // and the URL list is rebuilt, so the update's request fails.
                                  settings.setValue("http://" + testing_support::ProtocolServer::refusedHost(),
                                                    ServerUrlList::kHotelOrderBaseKey);
                                  tour.context.serverUrlList()->resetUrlList();
                                  store->addObject(storedOrder("A1", "榕树宾馆", "880", 2, 5));
                                  store->addObject(storedOrder("B2", "星河快捷酒店（体育西路店）", "598", 1, 3));
                                  // Sync is on with two stored orders, so opening the list starts
                                  // an update that fails.
                                  tour.context.setHotelOrderListNeedSync(true);
                                  // The failure's note goes within half a second.
                                  tour.settleSeconds = 0.4;
                              },
                              [&] {
                                  // The wait lasts until the list's transfers end, and open
                                  // reports success in either round.
                                  tour.navigation->pushViewController(HotelOrderListController::create(), false);
                                  tour.waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
                                  return true;
                              }});
}

// Each stop's number also begins the name of its first shot, such as "1366_hotel_orders".
TourStopRegistration orderListFailuresStop(1366, "hotel order list failing and empty", orderListFailures);
TourStopRegistration signUpStop(1351, "hotel membership sign-up", signUp);
TourStopRegistration orderListStop(1353, "hotel order list", orderList);
TourStopRegistration orderDetailStop(1355, "hotel order detail", orderDetail);
TourStopRegistration guaranteeStop(1358, "hotel guarantee and order status", guaranteeAndStatus);
TourStopRegistration homeOrdersStop(1364, "hotel booking home with orders and the reservation line", homeWithOrders);
TourStopRegistration orderFormStop(1360, "hotel order form and marked guarantee", orderForm);

}  // namespace
