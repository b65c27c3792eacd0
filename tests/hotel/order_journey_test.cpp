// The booking road end to end on the loopback servers: room type, order form, membership sign-up,
// credit-card guarantee over HTTPS, the order recorded, the list synchronised, the detail refreshed,
// an order cancelled and one deleted.
#include <gtest/gtest.h>

#include "hotel/requests/room_type_request.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/ui/controls/text_field.h"
#include "hotel/screens/orders/credit_card_view_data_source.h"
#include "tests/hotel/hotel_order_world.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/lists/cell_table_view.h"
#include "ui/labels/rt_label.h"

namespace {

using namespace hotel_testing;

// The card number, check value and identity number are typed into the screens and then compared
// with the parameters that the order server received. The identity number is also entered on the
// sign-up screen.
constexpr const char* kCard = "6225880137706868";
constexpr const char* kCvv = "123";
constexpr const char* kIdentity = "11010519491231002X";

// Adds only one helper to the shared hotel-order world. It reads a received request's "op"
// parameter and gives an empty string when the parameter is absent, so the comparison at the end
// never fails on a missing value.
class OrderJourneyTest : public HotelOrderWorld {
protected:
    std::string opOf(const ProtocolServer::Received& r) const { return r.parameter("op").value_or(""); }
};

TEST_F(OrderJourneyTest, FromRoomTypeToCancelledAndDeletedOrders) {
    // The room type of the chosen package: bookable.
    auto listener = std::make_shared<request_testing::Listener>();
    // The listener collects every finished result, so index 0 below is the answer to this single
    // room-type request.
    auto roomType = std::make_shared<RoomTypeRequest>(listener, requestAction(listener, &request_testing::Listener::finished));
    // Two answers are queued on the partner path. The first serves the room-type request and the
    // second is left for the membership sign-up, which later yields the member number "M42".
    secure.script(kPartnerPath,
                  {Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::real(598)}, {3, XValue::integer(3)},
                                            {5, XValue::text("2")}, {7, XValue::integer(1)}})),
                   Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("M42")}}))});
    roomType->vendorid = "3", roomType->hotelid = "VH0", roomType->roomid = "R0", roomType->pkgid = "P0";
    roomType->checkindate = "2014-12-11", roomType->checkoutdate = "2014-12-12";
    roomType->sendRequest();
    answered();
    auto info = std::dynamic_pointer_cast<RoomTypeResult>(listener->results.at(0));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->responseCode, 200);
    ASSERT_GE(info->roomTypeDynamicInfo->numOfCanBeOrder, 1);
    auto order = makeOrder();
    order->roomTypeDynamicInfo = info->roomTypeDynamicInfo;
    // Guest names and the phone number are emptied so that the values typed on the form are the
    // ones that get submitted.
    order->guestNames.clear();
    order->phoneNumber.reset();

    // The form sends; the chain wants a membership.
    secure.script(kOrderPath,
                  {Answer::map(XValue::map({{0, XValue::integer(822)}, {1, XValue::text("需要会员")}})),
                   Answer::map(XValue::map({{0, XValue::integer(825)}, {1, XValue::text("1#2014年12月11日 18:00#bank A#bank B")}})),
                   Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::text("OURS")}}))});
    // The flag is cleared first, so the check after submitting proves that the submit sets it
    // again. The three order answers queued above are consumed in turn by the first submit, the
    // retry after sign-up and the guaranteed submit.
    context->setHotelOrderListNeedSync(false);
    auto form = show(FillHotelOrderController::initWithHotelOrder(order));
    // The guest name is typed while the search bar's text field is first responder, so it arrives
    // as keyboard input, and resigning commits it.
    auto& bar = *form->fillHotelOrderView->ruZhuRenSearchBarDic.at(0)->textFieldView();
    bar.becomeFirstResponder();
    ui.type("张三");
    bar.resignFirstResponder();
    typeInto(*form->fillHotelOrderView->textFieldDictionary.at(FillHotelOrderView::kPhoneTag), "15400138000");
    form->fillHotelOrderView->submitOrderClicked();
    EXPECT_TRUE(context->getHotelOrderListNeedSync());
    answered();
    auto signUp = top<SevenDayRegisterController>();
    ASSERT_TRUE(signUp);
    // The sign-up screen carries over the guest name typed on the form.
    EXPECT_EQ(signUp->nameTextField->text(), "张三");

    // A wrong identity number is refused; the right one signs up and the order goes again.
    typeInto(*signUp->identifyTextField, "110105194912310021");
    signUp->registerButtonClicked();
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入合法的身份证号"});
    closeAlerts();
    // The refused number produced no partner request, so the second partner answer is still
    // waiting for the valid sign-up.
    EXPECT_EQ(secure.receivedCount(kPartnerPath), 1u);
    typeInto(*signUp->identifyTextField, kIdentity);
    signUp->registerButtonClicked();
    answered();
    auto guarantee = top<CreditCardViewController>();
    ASSERT_TRUE(guarantee);
    EXPECT_EQ(order->memberCardNumer, "M42");
    EXPECT_EQ(guarantee->creditCardViewDataSource->price(), "0元") << "type 1 covers the first night, which the answer did not give";

    // The guarantee screen fills the card; the order is accepted with an id.
    auto& card = *guarantee->creditCardView;
    // A settle tick follows each selection so the screen has reacted before the next step reaches
    // into its views.
    card.didSelectRow(*card.firstTable, {0, 0});
    ui.settle(1);
    // Row 0 of the bank list is the first bank named in the guarantee answer, which the bankname
    // check below expects.
    card.bankRadioView->didSelectRow(*card.bankRadioView->tableView, {0, 0});
    ui.settle(1);
    typeInto(*card.textFieldDictionary.at(CreditCardView::kCardNumberTag), kCard);
    typeInto(*card.textFieldDictionary.at(CreditCardView::kVerificationTag), kCvv);
    // Row 3 opens the validity picker, and the choice made on it becomes the validmonth value of
    // "3" checked below.
    card.didSelectRow(*card.firstTable, {0, 3});
    ui.settle(1);
    card.periodOfValidityView->customPickerViewSelectSubIndexWithMainIndex(*card.periodOfValidityView->customPickerView(), 2, 1);  // next year (2015), March
    ui.settle(1);
    typeInto(*card.textFieldDictionary.at(CreditCardView::kCertificationTag), kIdentity);
    card.submitBtnClicked();
    answered();
    auto status = top<HotelOrderStatusViewController>();
    ASSERT_TRUE(status);
    EXPECT_EQ(order->orderId, "OURS");
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the guarantee, the sign-up and the form gave way to the status screen";
    // The three create requests arrive in order: the first without membership, the retry carrying
    // the member number, and the guaranteed one carrying the card. Only the last of these may hold
    // card fields.
    const auto orders = secure.received(kOrderPath);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[1].parameter("membernum"), "M42");
    EXPECT_EQ(orders[2].parameter("creditcardno"), kCard);
    EXPECT_EQ(orders[2].parameter("validmonth"), "3");
    EXPECT_EQ(orders[2].parameter("bankname"), "bank A");
    EXPECT_FALSE(orders[0].parameter("creditcardno"));
    // The accepted order is written to the documents directory, and the guest name is cached for
    // later forms.
    EXPECT_TRUE(std::filesystem::exists(docs / "orderListData"));
    EXPECT_EQ(HotelOrder::getCachedUserName(), "张三");

    {
        // Only the presence of each code is checked here, not their order. The codes are taken, so
        // the exact sequences checked later start after this point.
        const auto codes = takeCodes();
        for (const char* code : {"HI", "HIG", "HK", "HJ", "HJH"})
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }

    // A new process: the list synchronises once and brings two records.
    start();
    // The record saved before the restart is the only stored id, so it becomes the synchronisation
    // filter.
    ASSERT_EQ(store()->getAllOrderId(), "OURS");
    secure.script(kOrderPath,
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {2, XValue::array(0x21, {XValue::map({{1, XValue::text("R1")},
                                                                                 {3, XValue::integer(2)},
                                                                                 {5, XValue::text("R1")},
                                                                                 {2, XValue::integer(1418176800000)}}),
                                                                    XValue::map({{1, XValue::text("R2")},
                                                                                 {3, XValue::integer(1)},
                                                                                 {5, XValue::text("R2")}})})}})));
    auto list = show(HotelOrderListController::create());
    answered();
    // The first "&op=" in the request must be where the sync operation with our id as filter
    // begins.
    EXPECT_EQ(lastText(secure, kOrderPath).find("&op=s&idfilter=OURS&"), lastText(secure, kOrderPath).find("&op="));
    std::vector<std::string> names;
    for (const auto& v : list->hotelOrderListView->bgScrollView->subviews())
        if (auto card = std::dynamic_pointer_cast<SingleHotelOrderView>(v))
            names.push_back(card->dataSource->getHotelName().value_or(""));
    // This order fixes the indexes used below: 0 is R2, 1 is R1, 2 is our order.
    EXPECT_EQ(names, (std::vector<std::string>{"R2", "R1", "栖云酒店"}));

    // Our order's detail 61 s after it was made: the status is asked and saved.
    ui.advance(61);
    // The status value in this answer is what the detail label must render as expired.
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::array(0x10, {XValue::integer(4)})}})));
    list->cellClickedWithIndex(2);
    ui.settle(1);
    answered();
    auto detail = top<HotelOrderDetailController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hotelOrderDetailView->statusLabel->resultAttributedString.text(), "订单状态：已过期");
    nav->popViewController(false);
    ui.settle(1);

    // R2 is cancelled, R1 deleted.
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}})));
    list->cellClickedWithIndex(0);
    ui.settle(1);
    answered();
    detail = top<HotelOrderDetailController>();
    detail->cancelOrderButtonClicked();
    ui.settle(1);
    ASSERT_TRUE(ui.tapAlertButton("是"));
    answered();
    // After the confirmation, the stored record at index 0, which is R2, holds status 3.
    EXPECT_EQ(store()->getHotelOrderWithIndex(0)->getOrderStatus(), 3);
    nav->popViewController(false);
    ui.settle(1);
    list->cellClickedWithIndex(1);
    ui.settle(1);
    answered();
    // Deleting R1 needs only the confirmation, and no server answer is awaited afterwards.
    top<HotelOrderDetailController>()->deleteOrderButtonClicked();
    ui.settle(1);
    ASSERT_TRUE(ui.tapAlertButton("是"));
    ui.settle(1);

    // The whole sequence since the restart is compared, so any extra or missing event fails the
    // test.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HM", "HMB", "HL", "HM", "HMB", "HL", "HLD", "HLE", "HM", "HMB",
                                                     "HL", "HLG", "HLH", "HM"}));

    // The next synchronisation still filters the deleted order out.
    start();
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}})));
    show(HotelOrderListController::create());
    answered();
    // R1 is still listed in the filter after its deletion.
    EXPECT_EQ(secure.received(kOrderPath).back().parameter("idfilter"), "R2,OURS,R1");

    // Card fields travelled in one create request only.
    int withCard = 0;
    // The server keeps the requests from before both restarts, so the create requests are included
    // in this scan. Exactly one request carries card fields, and that request is a create ("c").
    for (const auto& r : secure.received(kOrderPath)) {
        if (r.parameter("creditcardno") || r.parameter("verifycode")) {
            ++withCard;
            EXPECT_EQ(opOf(r), "c");
        }
    }
    EXPECT_EQ(withCard, 1);
    // Only the last list showing records a code.
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HM"}));
}

}  // namespace
