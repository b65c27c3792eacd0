// The membership sign-up, the order list and the order detail screens, driven as a person would.
#include <gtest/gtest.h>

#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "kit/runloop/notification_center.h"
#include "hotel/screens/orders/hotel_order_detail_controller.h"
#include "hotel/screens/orders/hotel_order_list_controller.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "tests/hotel/hotel_order_world.h"
#include "ui/labels/rt_label.h"
#include "ui/lists/no_record_view.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

using namespace hotel_testing;

// An identity number that checkEntries accepts, used wherever a valid one is needed.
constexpr const char* kIdentity = "11010519491231002X";

// checkEntries returns the alert for the first failing entry, checking name, then phone, then
// identity, or nullopt when all pass. The case with no name shows that the later invalid entries
// are not reported. The two refused 18-character identity numbers differ from the valid one only
// in their last characters, so more than the length is checked.
TEST(SignUpChecksTest, EntriesAreCheckedInOrder) {
    struct Case {
        std::optional<std::string> name, phone, identity;
        std::optional<std::string> alert;
    };
    const std::vector<Case> cases = {
        {"张三", "15400138000", kIdentity, std::nullopt},
        {"Zhang", "15400138000", kIdentity, std::nullopt},
        {"", "15400138000", kIdentity, "请输入您的姓名"},
        {std::nullopt, "x", "x", "请输入您的姓名"},
        {"张 三", "15400138000", kIdentity, "姓名只能由汉字或字母组成"},
        {"张三1", "15400138000", kIdentity, "姓名只能由汉字或字母组成"},
        {"张三", "", kIdentity, "请输入您的手机号"},
        {"张三", "1540013800", kIdentity, "请正确输入手机号，手机号为1开头的11位数字"},
        {"张三", "23800138000", kIdentity, "请正确输入手机号，手机号为1开头的11位数字"},
        {"张三", "１３８００１３８０００", kIdentity, "请正确输入手机号，手机号为1开头的11位数字"},
        {"张三", "015400138000", kIdentity, std::nullopt},
        {"张三", "15400138000", "", "请输入身份证号"},
        {"张三", "15400138000", "11010519491231002", "请输入合法的身份证号"},
        {"张三", "15400138000", "110105194912310021", "请输入合法的身份证号"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SevenDayRegisterController::checkEntries(c.name, c.phone, c.identity), c.alert)
            << c.name.value_or("-") << " " << c.phone.value_or("-") << " " << c.identity.value_or("-");
}

// typeInto focuses the field, clears it and types through the ui, so the field's own input limits
// apply as they would for a person.
class SignUpScreenTest : public HotelOrderWorld {
protected:
    // show() pushes the sign-up controller built from the given order and returns it.
    std::shared_ptr<SevenDayRegisterController> open(std::shared_ptr<HotelOrder> order) {
        return show(SevenDayRegisterController::initWithHotelOrder(std::move(order)));
    }
    void typeInto(kit::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.setText("");
        ui.type(text);
        ui.settle(0);
    }
};

// The name and phone fields start from the order's first guest and mobile. Extra typed characters
// are dropped: 12 digits keep 11, and 19 identity characters keep 18. Opening logs HK and the two
// edits log HKB and HKC.
TEST_F(SignUpScreenTest, FieldsStartFromTheOrderAndHoldTheirLimits) {
    auto screen = open(makeOrder());
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"HK"});
    EXPECT_EQ(screen->nameTextField->text(), "张三");
    EXPECT_EQ(screen->phoneTextField->text(), "15400138000");
    typeInto(*screen->phoneTextField, "154001380009");
    EXPECT_EQ(screen->phoneTextField->text(), "15400138000");
    typeInto(*screen->identifyTextField, "11010519491231002X9");
    EXPECT_EQ(screen->identifyTextField->text(), kIdentity);
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HKB", "HKC"}));
    // A 568-point screen has room: editing does not scroll the form.
    EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
}

// 823 has an alert text of its own, 822 and 825 show the generic data-failure text, and an HTTP
// 500 shows the context's netError text. Each case clears the loading mask.
TEST_F(SignUpScreenTest, AnswersOfTheSignUp) {
    struct Case {
        const char* name;
        ProtocolServer::Answer answer;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"refused", Answer::map(XValue::map({{0, XValue::integer(823)}})), "注册失败，请确认所填信息并重新提交"},
        {"822 has no text of its own", Answer::map(XValue::map({{0, XValue::integer(822)}})), "数据获取失败"},
        {"825 has no text of its own", Answer::map(XValue::map({{0, XValue::integer(825)}})), "数据获取失败"},
        {"no answer", Answer::status(500), ""},
    };
    // The identity number is typed once and stays for every case. closeAlerts() after each case
    // keeps alertMessages() to that case's alert alone.
    auto screen = open(makeOrder());
    typeInto(*screen->identifyTextField, kIdentity);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        secure.script(kPartnerPath, c.answer);
        screen->registerButtonClicked();
        answered();
        EXPECT_FALSE(loading());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert.empty() ? context->text("netError") : c.alert});
        closeAlerts();
    }
    // A wrong identity number goes nowhere.
    const size_t before = secure.receivedCount(kPartnerPath);
    // A wrong identity number raises its alert before any send, so the secure server's count does
    // not move.
    typeInto(*screen->identifyTextField, "110105194912310021");
    screen->registerButtonClicked();
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入合法的身份证号"});
    EXPECT_EQ(secure.receivedCount(kPartnerPath), before);
}

// After an accepted sign-up, the identity number travels only to the secure server. The membership
// number from key 1 is sent with the order as membernum, the list-sync flag is raised, and the 825
// answer opens the guarantee screen holding the same request object, with the bank list parsed
// into the order.
TEST_F(SignUpScreenTest, AcceptedSignUpSendsTheOrderWithItsCardNumberAndAGuaranteeFollows) {
    auto order = makeOrder();
    auto screen = open(order);
    typeInto(*screen->identifyTextField, kIdentity);
    secure.script(kPartnerPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("M42")}})));
    secure.script(kOrderPath,
                  Answer::map(XValue::map({{0, XValue::integer(825)}, {1, XValue::text("1#2014年12月11日 18:00#bank A")}})));
    // Lowering the flag first means that finding it raised afterwards shows this path raised it.
    context->setHotelOrderListNeedSync(false);
    screen->registerButtonClicked();
    answered();
    EXPECT_NE(lastText(secure, kPartnerPath).find("&task=2&username=张三&mobile=15400138000&idcardno=" +
                                                  std::string(kIdentity)),
              std::string::npos);
    EXPECT_NE(lastText(secure, kOrderPath).find("&membernum=M42&"), std::string::npos);
    EXPECT_TRUE(context->getHotelOrderListNeedSync());
    auto guarantee = top<CreditCardViewController>();
    ASSERT_TRUE(guarantee);
    EXPECT_EQ(guarantee->hotelOrderCreateRequest, screen->hotelOrderCreateRequest) << "the guarantee takes the request over";
    EXPECT_EQ(order->creditCardGuarantee->bankList, std::vector<std::string>{"bank A"});
}

// List fixture. The card helpers read the SingleHotelOrderView subviews of the list's scroll view.
// syncAnswer builds sync records with the id at key 1, 2 at key 3 and a hotel name at key 5.
class OrderListTest : public HotelOrderWorld {
protected:
    std::vector<kit::Rect> cardFrames() const {
        std::vector<kit::Rect> frames;
        auto list = top<HotelOrderListController>();
        // An empty result covers the screen without a scroll view, as when the store is empty.
        if (!list || !list->hotelOrderListView->bgScrollView) return frames;
        for (const auto& v : list->hotelOrderListView->bgScrollView->subviews())
            if (auto card = std::dynamic_pointer_cast<SingleHotelOrderView>(v)) frames.push_back(card->frame());
        return frames;
    }
    std::vector<std::string> cardNames() const {
        std::vector<std::string> names;
        auto list = top<HotelOrderListController>();
        // No guard here: it is called only once cards are shown.
        for (const auto& v : list->hotelOrderListView->bgScrollView->subviews())
            if (auto card = std::dynamic_pointer_cast<SingleHotelOrderView>(v))
                names.push_back(card->dataSource->getHotelName().value_or(""));
        return names;
    }
    ProtocolServer::Answer syncAnswer(int code, std::vector<std::string> ids) {
        std::vector<XValue> records;
        for (const auto& id : ids)
            records.push_back(XValue::map({{1, XValue::text(id)}, {3, XValue::integer(2)}, {5, XValue::text("栖云酒店" + id)}}));
        return Answer::map(XValue::map({{0, XValue::integer(code)}, {2, XValue::array(0x21, std::move(records))}}));
    }
};

// With an empty store no sync request goes out even though the flag is up. The no-record view
// shows and the flag stays up.
TEST_F(OrderListTest, NothingStoredNothingAsked) {
    ASSERT_TRUE(context->getHotelOrderListNeedSync());
    show(HotelOrderListController::create());
    answered();
    EXPECT_EQ(secure.receivedCount(kOrderPath), 0u);
    EXPECT_FALSE(loading());
    EXPECT_TRUE(ui.find<NoRecordView>());
    EXPECT_TRUE(context->getHotelOrderListNeedSync());
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"HM"});
}

// The stored id travels as idfilter. Three records come back and show newest first, the stored OLD
// one replaced in place. Cards are 124 points apart (8, 132, 256) at x 6. The flag is then down,
// so reopening sends no second sync.
TEST_F(OrderListTest, SynchronisesOnceAndShowsTheNewestFirst) {
    store()->addObject(storedOrder("OLD"));
    secure.script(kOrderPath, syncAnswer(200, {"R1", "R2", "OLD"}));
    show(HotelOrderListController::create());
    answered();
    EXPECT_EQ(lastText(secure, kOrderPath).substr(lastText(secure, kOrderPath).find("&op=")),
              "&op=s&idfilter=OLD&nf=0102030405060708090a0b0c0d0e0f101112131420");
    EXPECT_FALSE(loading());
    EXPECT_FALSE(context->getHotelOrderListNeedSync());
    // The stored order came back: it is replaced in place, not shown twice.
    EXPECT_EQ(cardNames(), (std::vector<std::string>{"栖云酒店R2", "栖云酒店R1", "栖云酒店OLD"}));
    const auto frames = cardFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].origin.y, 8);
    EXPECT_EQ(frames[1].origin.y, 132);
    EXPECT_EQ(frames[2].origin.y, 256);
    EXPECT_EQ(frames[0].origin.x, 6);

    nav->popViewController(false);
    ui.settle(1);
    show(HotelOrderListController::create());
    answered();
    EXPECT_EQ(secure.receivedCount(kOrderPath), 1u) << "the flag is down until the next order";
}

// A non-200 code and an HTTP 404 both show the same failure notice and leave the flag up and the
// store untouched.
TEST_F(OrderListTest, OtherCodesAndFailuresKeepStoreAndFlag) {
    store()->addObject(storedOrder("OLD"));
    struct Case {
        ProtocolServer::Answer answer;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{syncAnswer(500, {"R9"}), "\xEF\xBF\xBC酒店订单更新失败"},
                                           {Answer::status(404), "\xEF\xBF\xBC酒店订单更新失败"}}) {
        secure.script(kOrderPath, c.answer);
        // The confirmation goes by itself after a moment: read it before the clock moves.
        nav->pushViewController(HotelOrderListController::create(), false);
        ui.settle(0);
        // Runs until no transfer is open, within a limit of 10, then until idle, so the notice is
        // up without settle(1) moving the clock that removes it.
        kit::RunLoop::main().runUntil([&] { return kit::HttpClient::shared().openTransfers() == 0; }, 10);
        kit::RunLoop::main().runUntilIdle();
        auto shown = context->autoDismissAlert()->currentAlert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->message(), c.text);
        ui.settle(1);
        EXPECT_TRUE(context->getHotelOrderListNeedSync());
        EXPECT_EQ(store()->getAllOrderId(), "OLD");
        nav->popViewController(false);
        ui.settle(1);
    }
}

// With no price, the card shows both dates and the night count: 12 to 14 March is 2 nights. The
// room name sits at x 41. A tap opens the detail with no phase view and logs HMB after HM, then
// HL.
TEST_F(OrderListTest, CardLines) {
    context->setHotelOrderListNeedSync(false);
    auto noPrice = storedOrder("A");
    noPrice->price.reset();
    noPrice->checkInDate = day("2015-03-12");
    noPrice->checkOutDate = day("2015-03-14");
    store()->addObject(noPrice);
    show(HotelOrderListController::create());
    EXPECT_TRUE(shows("入住：3月12日         离店：3月14日"));
    EXPECT_TRUE(shows("共2晚"));
    auto room = ui.findText("大床房");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->frame().origin.x, 41);
    // A tap on the card opens its detail, without the booking steps.
    auto card = ui.find<SingleHotelOrderView>();
    ASSERT_TRUE(card);
    card->cellClicked();
    ui.settle(1);
    auto detail = top<HotelOrderDetailController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hotelOrderLocal, noPrice);
    EXPECT_FALSE(detail->hotelOrderDetailView->phaseView);
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HM", "HMB", "HL"}));
}

class OrderDetailTest : public HotelOrderWorld {
protected:
    // Opens the detail with true as its second argument and waits for any request that opening
    // starts.
    std::shared_ptr<HotelOrderDetailController> open(const std::shared_ptr<HotelOrderLocal>& record) {
        auto screen = show(HotelOrderDetailController::initWithHotelOrderLocal(record, true));
        answered();
        return screen;
    }
    std::string statusText(HotelOrderDetailController& screen) const {
        return screen.hotelOrderDetailView->statusLabel->resultAttributedString.text();
    }
};

// By the assertions' messages, storedOrder's third argument is seconds since the order was made.
// At 30 s nothing is asked. At 61 s one retrieve goes out and status 2 is written. 50 s later no
// request follows, since it is under a minute since the last one.
TEST_F(OrderDetailTest, StatusIsAskedAtMostOnceAMinute) {
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::array(0x10, {XValue::integer(2)})}})));
    auto record = storedOrder("A1", 1, 30);
    store()->addObject(record);
    auto screen = open(record);
    EXPECT_EQ(secure.receivedCount(kOrderPath), 0u) << "made 30 s ago";
    nav->popViewController(false);
    ui.advance(31);
    open(record);
    EXPECT_EQ(secure.receivedCount(kOrderPath), 1u) << "61 s after";
    EXPECT_EQ(record->getOrderStatus(), 2);
    nav->popViewController(false);
    ui.advance(50);
    open(record);
    EXPECT_EQ(secure.receivedCount(kOrderPath), 1u) << "asked less than a minute ago";
}

// Status 9 is ignored and the record stays at 1, still showing processing with a cancel button.
// Status 4 is applied and removes the button. A fresh manager reading the stored list sees 4, so
// the change was saved.
TEST_F(OrderDetailTest, StatusAnswersOutsideOneToFiveAreIgnored) {
    auto record = storedOrder("A1", 1, 120);
    store()->addObject(record);
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::array(0x10, {XValue::integer(9)})}})));
    auto screen = open(record);
    EXPECT_EQ(record->getOrderStatus(), 1);
    EXPECT_EQ(statusText(*screen), "订单状态：处理中");
    EXPECT_TRUE(screen->hotelOrderDetailView->cancelOrderButton);
    nav->popViewController(false);
    ui.advance(61);
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::array(0x10, {XValue::integer(4)})}})));
    screen = open(record);
    EXPECT_EQ(statusText(*screen), "订单状态：已过期");
    EXPECT_FALSE(screen->hotelOrderDetailView->cancelOrderButton);
    HotelOrderListManager fresh;
    fresh.initializeDefaultDataList();
    EXPECT_EQ(fresh.getHotelOrderWithIndex(0)->getOrderStatus(), 4) << "saved";
}

// From the cases: status 1 offers cancelling unless canNotBeCancel is true. Status 2 offers it
// only while the reserved date is still ahead. Statuses 3 and 5 do not offer it.
TEST_F(OrderDetailTest, WhoMayCancel) {
    struct Case {
        const char* name;
        int status;
        std::optional<double> reservedInSeconds;
        std::optional<bool> canNotBeCancel;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"processing", 1, std::nullopt, std::nullopt, true},
        {"booked, reserved until later", 2, 3600, false, true},
        {"booked, reserved time passed", 2, -60, std::nullopt, false},
        {"marked as not cancellable", 1, std::nullopt, true, false},
        {"cancelled", 3, std::nullopt, std::nullopt, false},
        {"checked in", 5, 3600, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = storedOrder("A1", c.status);
        // The reserved date is set relative to now; a negative offset puts it in the past.
        if (c.reservedInSeconds) record->orderReservedDate = kit::Date::now().addingSeconds(*c.reservedInSeconds);
        record->canNotBeCancel = c.canNotBeCancel;
        HotelOrderDetailDataSource data(record);
        EXPECT_EQ(data.shouldShowCancelButton(), c.offered);
    }
}

// The screen shows the order id only up to '$', but the cancel request sends the whole id. Success
// sets status 3 and removes the cancel button. Answering no to the delete keeps the record;
// answering yes removes it and returns to the root, while getAllOrderId still reports the removed
// id and no server request is made.
TEST_F(OrderDetailTest, CancellingAndDeleting) {
    auto record = storedOrder("A1$B2", 2);
    store()->addObject(record);
    auto screen = open(record);
    EXPECT_TRUE(shows("订  单  号：A1"));
    // Clears the codes logged while opening, so the final check covers only cancelling and
    // deleting.
    takeCodes();
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)}})));
    screen->cancelOrderButtonClicked();
    ui.settle(1);
    ASSERT_TRUE(ui.tapAlertButton("是"));
    answered();
    EXPECT_EQ(lastText(secure, kOrderPath).substr(lastText(secure, kOrderPath).find("&op=")),
              "&op=u&orderid=A1$B2&action=1");
    EXPECT_EQ(record->getOrderStatus(), 3);
    EXPECT_EQ(statusText(*screen), "订单状态：已取消");
    EXPECT_FALSE(screen->hotelOrderDetailView->cancelOrderButton);

    screen->deleteOrderButtonClicked();
    ui.settle(1);
    ASSERT_TRUE(ui.tapAlertButton("否"));
    ui.settle(1);
    EXPECT_EQ(store()->getAllObjectCount(), 1u);
    screen->deleteOrderButtonClicked();
    ui.settle(1);
    ASSERT_TRUE(ui.tapAlertButton("是"));
    ui.settle(1);
    EXPECT_EQ(store()->getAllObjectCount(), 0u);
    EXPECT_EQ(store()->getAllOrderId(), "A1$B2");
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HLD", "HLE", "HLG", "HLI", "HLG", "HLH"}));
    EXPECT_EQ(secure.receivedCount(kOrderPath), 1u) << "deleting does not cancel on the server";
}

// The vendor list is loaded from the plain server's search path, and the first lookup starts that
// load. The detail shows the vendor's service title and name. The right button logs HLL- followed
// by the service text up to '$', and opens a sheet.
TEST_F(OrderDetailTest, CustomerServiceOfTheVendor) {
    plain.takeVendorRequests();
    plain.script(kSearchPath, Answer::map(XValue::map(
                                  {{0, XValue::integer(200)},
                                   {2, XValue::map({{1, XValue::integer(1)},
                                                    {2, XValue::array(0x21, {XValue::map({{1, XValue::integer(3)},
                                                                                           {2, XValue::text("遥途")},
                                                                                           {3, XValue::text("客服$4001|4002")}})})}})}})));
    context->vendorList()->getVendorWithKey("3");
    answered();
    ASSERT_TRUE(context->vendorList()->getVendorWithKey("3"));
    auto record = storedOrder("A1", 1);
    store()->addObject(record);
    auto screen = open(record);
    EXPECT_TRUE(shows("遥途客服电话"));
    EXPECT_TRUE(shows(context->text("vendorInfoPrefix") + "遥途"));
    takeCodes();
    screen->rightButtonItemClicked(nullptr);
    ui.settle(1);
    EXPECT_EQ(takeCodes(), std::vector<std::string>{"HLL-客服"});
    ASSERT_FALSE(ui.sheets().empty());
}

}  // namespace
