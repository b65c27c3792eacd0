// Booking a checked package end to end on the virtual clock against the loopback servers: the
// order form with the remembered contact, two rooms held late enough to need a guarantee, the
// guarantee answered 500 and then 200, the status screen; and the road through the membership
// sign-up. Pictures: screenshots/hotel_order_form.png, hotel_order_guarantee.png,
// hotel_order_status.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hotel/requests/room_type_request.h"
#include "hotel/screens/hotel_phase_view.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/radio_view.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "tests/hotel/hotel_order_world.h"
#include "tests/support/source_paths.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/lists/cell_table_view.h"

namespace {

using namespace hotel_testing;

constexpr const char* kCard = "6225880137706868";
constexpr const char* kCvv = "739";
constexpr const char* kIdentity = "11010519491231002X";
// The eight guarantee fields; the form's own submit carries none of them, and each card submit
// carries all of them.
const char* const kCardParameters[] = {"bankname",       "creditcardno", "verifycode", "validyear",
                                       "validmonth",     "cardholdername", "idcardtype", "idcardno"};

// Creates the screenshot directory on demand and returns the file's full path inside it.
std::string shot(const std::string& name) {
    std::filesystem::create_directories(testing_support::screenshotDir());
    return testing_support::screenshotDir() + "/" + name;
}

// The outline is a hairline, blended with the white row around it.
bool reddish(kit::Color c) { return c.r > 0.8f && c.r - c.g > 0.25f && c.r - c.b > 0.25f; }
// All three channels above 0.95 count as white.
bool whiteish(kit::Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }

// A stand-in for the hotel detail the form is opened from.
class DetailStandIn : public BaseViewController {
public:
    // Reports the detail screen's class name, so the navigation stack reads as if the form had
    // been opened from a hotel's detail.
    std::string className() const override { return "HotelDetailViewController"; }
};

class OrderBookingEndToEnd : public HotelOrderWorld {
protected:
    // Real text measuring gives laid-out text its true widths, which the screenshots and the pixel
    // checks on text depend on.
    void SetUp() override {
        HotelOrderWorld::SetUp();
        kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    }
    // The package checked with the partner service: two guaranteed rooms from two on.
    std::shared_ptr<HotelOrder> checkedOrder() {
        // The partner answer is queued before sendRequest so the request finds it; answered() runs
        // the loop until the listener has its result.
        auto listener = std::make_shared<request_testing::Listener>();
        auto check = std::make_shared<RoomTypeRequest>(listener, requestAction(listener, &request_testing::Listener::finished));
        secure.script(kPartnerPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::real(299)},
                                                             {3, XValue::integer(3)}, {5, XValue::text("2")},
                                                             {7, XValue::integer(1)}})));
        check->vendorid = "3", check->hotelid = "VH0", check->roomid = "R0", check->pkgid = "P0";
        check->checkindate = "2014-12-11", check->checkoutdate = "2014-12-12";
        check->sendRequest();
        answered();
        auto result = std::dynamic_pointer_cast<RoomTypeResult>(listener->results.at(0));
        EXPECT_TRUE(result && result->responseCode == 200);
        auto order = makeOrder(299);
        // With no guest names or phone on the order, the form falls back to the remembered
        // contact.
        order->guestNames.clear();
        order->phoneNumber.reset();
        order->roomTypeDynamicInfo = result->roomTypeDynamicInfo;
        // The first night's price of one room; the guarantee screen shows it for a type-1
        // guarantee.
        order->roomTypeDynamicInfo->oneRoomFirstNightPrice = 299;
        auto& rule = *order->roomTypeDynamicInfo->guaranteeRule;
        // From two rooms the second option list applies, and its second option (flag 1) needs a
        // guarantee.
        rule.needGuaranteeCount = 2;
        rule.reservationTimeOptions1 = {option("18:00之前", "2014-12-11 18:00:00")};
        rule.reservationTimeOptions2 = {option("18:00之前", "2014-12-11 18:00:00"),
                                        option("次日06:00之前", "2014-12-12 06:00:00", 1)};
        return order;
    }
    std::shared_ptr<FillHotelOrderController> openForm(std::shared_ptr<HotelOrder> order) {
        // The detail goes first, so the expected stack after the status screen is base, detail,
        // status.
        show(std::make_shared<DetailStandIn>());
        auto form = show(FillHotelOrderController::initWithHotelOrder(std::move(order)));
        return form;
    }
    // Taps a row in the popup's table and waits for the popup to close.
    void pick(RadioView& popup, int row) {
        popup.didSelectRow(*popup.tableView, {0, row});
        ui.settle(1);
    }
    // Resigning and settling lets the form's end-of-editing handling run before the next step.
    void typeGuest(FillHotelOrderView& v, int tag, const std::string& name) {
        auto& bar = *v.ruZhuRenSearchBarDic.at(tag)->textFieldView();
        bar.becomeFirstResponder();
        ui.type(name);
        bar.resignFirstResponder();
        ui.settle(0);
    }
    // Row 0 opens the bank list and row 3 opens the expiry picker; each is settled before its
    // value is chosen.
    void fillCard(CreditCardView& card) {
        card.didSelectRow(*card.firstTable, {0, 0});
        ui.settle(1);
        pick(*card.bankRadioView, 1);
        typeInto(*card.textFieldDictionary.at(CreditCardView::kCardNumberTag), kCard);
        typeInto(*card.textFieldDictionary.at(CreditCardView::kVerificationTag), kCvv);
        card.didSelectRow(*card.firstTable, {0, 3});
        ui.settle(1);
        card.periodOfValidityView->customPickerViewSelectSubIndexWithMainIndex(*card.periodOfValidityView->customPickerView(), 0, 1);
        ui.settle(1);
        typeInto(*card.textFieldDictionary.at(CreditCardView::kCertificationTag), kIdentity);
    }
    // A nullptr target converts into window coordinates, where ui.pixel reads.
    kit::Rect inWindow(const kit::View& view) const { return view.convertRectTo(view.bounds(), nullptr); }
    // Scans a strip two points either side of the left edge in half-point steps, skipping two
    // points at top and bottom. One reddish pixel is enough, because the hairline is blended.
    bool anyRedOnLeftEdge(const kit::View& cell) {
        const kit::Rect r = inWindow(cell);
        for (float y = r.origin.y + 2; y < r.origin.y + r.size.height - 2; y += 1)
            for (float x = r.origin.x - 2; x <= r.origin.x + 2; x += 0.5f)
                if (reddish(ui.pixel({x, y}))) return true;
        return false;
    }
    // The lit step is coloured and carries white text; the first step is neither.
    void expectStep(const kit::View& band, int step) {
        const kit::Rect r = inWindow(band);
        const float quarter = r.size.width / 4;
        const kit::Color lit = ui.pixel({r.origin.x + quarter * step + 6, r.origin.y + r.size.height / 2});
        EXPECT_FALSE(whiteish(lit)) << "the lit quarter";
        EXPECT_LT(lit.g, 0.5f);
        bool text = false;
        for (float x = r.origin.x + quarter * step + 10; x < r.origin.x + quarter * (step + 1) - 10; x += 1)
            text = text || whiteish(ui.pixel({x, r.origin.y + r.size.height / 2}));
        EXPECT_TRUE(text) << "the step's text in white";
        EXPECT_TRUE(ui.pixel({r.origin.x + 6, r.origin.y + r.size.height / 2}).g > 0.8f) << "an unlit step";
    }
    // Every file under Documents, read whole.
    std::vector<std::pair<std::string, std::string>> documents() {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(docs.path())) {
            // Directories and other non-files are skipped.
            if (!entry.is_regular_file()) continue;
            // Read in binary, so the search compares raw bytes.
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return files;
    }
    // Looks for the card number and the "verifycode" parameter name in every document, and for the
    // number and the CVV in every logged code.
    void expectNoCardKept() {
        for (const auto& [path, bytes] : documents()) {
            EXPECT_EQ(bytes.find(kCard), std::string::npos) << path;
            EXPECT_EQ(bytes.find("verifycode"), std::string::npos) << path;
        }
        for (const auto& code : *codes) {
            EXPECT_EQ(code.find(kCard), std::string::npos) << code;
            EXPECT_EQ(code.find(kCvv), std::string::npos) << code;
        }
    }
    // Puts value under key 0, des under key 1 and id under key 2, and leaves out the keys not
    // given.
    Answer code(int value, std::optional<std::string> des = std::nullopt, std::optional<std::string> id = std::nullopt) {
        std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(value)}};
        if (des) pairs.emplace_back(1, XValue::text(*des));
        if (id) pairs.emplace_back(2, XValue::text(*id));
        return Answer::map(XValue::map(pairs));
    }
};

TEST_F(OrderBookingEndToEnd, TwoRoomsHeldLateThroughTheGuaranteeToTheStatus) {
    // Saved before start(), so the form finds a remembered contact.
    HotelOrder::saveUserName("张三", "15400138000");
    start();
    auto order = checkedOrder();
    auto form = openForm(order);
    auto& v = *form->fillHotelOrderView;
    EXPECT_TRUE(shows("15400138000")) << "the remembered mobile number";
    EXPECT_EQ(form->dataSource->guestNames(), std::vector<std::string>{"张三"});

    // Two rooms, held until the morning: a guarantee is needed.
    v.didSelectRow(*v.cellTableView, {0, 0});
    ui.settle(1);
    pick(*v.selectRoomNumberRadioView, 1);
    v.didSelectRow(*v.cellTableView, {0, 1});
    ui.settle(1);
    pick(*v.reservationTimeRadio, 1);
    EXPECT_TRUE(shows("次日06:00之前(需担保)"));
    EXPECT_TRUE(shows("使用信用卡担保"));

    // Submitting without the second guest marks that row.
    v.submitOrderClicked();
    ui.settle(1);
    EXPECT_EQ(secure.receivedCount(kOrderPath), 0u);
    // Scrolled back to the top so the screenshot starts at the first row.
    v.scrollView->setContentOffset({0, 0});
    ui.settle(1);
    ASSERT_TRUE(ui.screenshot(shot("hotel_order_form.png")));
    // Rows are room count, hold-until, first guest, second guest.
    EXPECT_TRUE(anyRedOnLeftEdge(*v.cellTableView->getCellAtIndex(3))) << "the second guest's row";
    EXPECT_FALSE(anyRedOnLeftEdge(*v.cellTableView->getCellAtIndex(2)));
    expectStep(*v.phaseView, 2);

    typeGuest(v, 1, "李四");
    // Used in order. The 825 opens the guarantee screen, and its description's '#'-separated
    // fields supply the guarantee type, deadline and banks. The 500 answers the first card submit,
    // and the 200 with its order id answers the second.
    secure.script(kOrderPath, {code(825, "1#2030年01月01日 12:00#BankA#BankB"), code(500), code(200, std::nullopt, "OURS")});
    v.submitOrderClicked();
    answered();
    auto guarantee = top<CreditCardViewController>();
    ASSERT_TRUE(guarantee);
    EXPECT_TRUE(shows("299元")) << "type 1: one room's first night";
    auto& card = *guarantee->creditCardView;
    fillCard(card);

    // The first try is answered 500: the alert, no card left on the order, the form still filled.
    card.submitBtnClicked();
    answered();
    EXPECT_EQ(alertMessages().size(), 1u);
    closeAlerts();
    const auto& g = *order->creditCardGuarantee;
    EXPECT_FALSE(g.creditcardno || g.verifycode || g.validyear || g.idcardno || g.selectedBank);
    EXPECT_EQ(card.textFieldDictionary.at(CreditCardView::kCardNumberTag)->text(), kCard);
    card.scrollView->setContentOffset({0, 0});
    ui.settle(1);
    ASSERT_TRUE(ui.screenshot(shot("hotel_order_guarantee.png")));
    expectNoCardKept();

    card.submitBtnClicked();
    answered();
    auto status = top<HotelOrderStatusViewController>();
    ASSERT_TRUE(status);
    // The form is gone from the stack once the status screen shows.
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"BaseViewController", "HotelDetailViewController",
                                                               "HotelOrderStatusViewController"}));
    // The hold-until time of the chosen morning option.
    EXPECT_TRUE(shows("2014年12月12日06:00"));
    ASSERT_TRUE(ui.screenshot(shot("hotel_order_status.png")));

    // What travelled: no card with the form's order, all eight with each guarantee submit.
    const auto sent = secure.received(kOrderPath);
    ASSERT_EQ(sent.size(), 3u);
    for (const char* name : kCardParameters) {
        EXPECT_FALSE(sent[0].parameter(name)) << name;
        EXPECT_TRUE(sent[1].parameter(name)) << name;
        EXPECT_TRUE(sent[2].parameter(name)) << name;
    }
    EXPECT_EQ(sent[2].parameter("numrooms"), "2");
    EXPECT_EQ(sent[2].parameter("guests"), "张三;李四");
    // The chosen option's time value is sent as is.
    EXPECT_EQ(sent[2].parameter("rtime"), "2014-12-12 06:00:00");
    EXPECT_EQ(sent[2].parameter("verifycode"), kCvv);
    EXPECT_FALSE(order->creditCardGuarantee->creditcardno) << "cleared after the 200 too";

    // The archive holds the order in a new process; no card data anywhere.
    expectNoCardKept();
    // A second start() reads the archive back: the stored order carries the id from the 200
    // answer.
    start();
    ASSERT_TRUE(store()->getHotelOrderWithIndex(0));
    EXPECT_EQ(store()->getHotelOrderWithIndex(0)->orderId, "OURS");
    EXPECT_EQ(HotelOrder::getCachedUserName(), "张三");
}

TEST_F(OrderBookingEndToEnd, ThroughTheMembershipSignUp) {
    HotelOrder::saveUserName("张三", "15400138000");
    start();
    auto order = checkedOrder();
    auto form = openForm(order);
    // The 822 opens the sign-up screen, and the partner answer gives it the member number. The
    // order sent after sign-up gets the 825, and the card submit gets the 200.
    secure.script(kOrderPath, {code(822), code(825, "1#2030年01月01日 12:00#BankA"), code(200, std::nullopt, "M-1")});
    secure.script(kPartnerPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("M42")}})));
    form->fillHotelOrderView->submitOrderClicked();
    answered();
    auto signUp = top<SevenDayRegisterController>();
    ASSERT_TRUE(signUp);
    typeInto(*signUp->identifyTextField, kIdentity);
    signUp->registerButtonClicked();
    answered();
    auto guarantee = top<CreditCardViewController>();
    ASSERT_TRUE(guarantee);
    fillCard(*guarantee->creditCardView);
    guarantee->creditCardView->submitBtnClicked();
    answered();
    ASSERT_TRUE(top<HotelOrderStatusViewController>());
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"BaseViewController", "HotelDetailViewController",
                                                               "HotelOrderStatusViewController"}))
        << "no order form is left to send twice";
    const auto sent = secure.received(kOrderPath);
    ASSERT_EQ(sent.size(), 3u);
    // The order sent after sign-up carries the member number but no card.
    EXPECT_EQ(sent[1].parameter("membernum"), "M42");
    EXPECT_FALSE(sent[1].parameter("creditcardno"));
    EXPECT_EQ(sent[2].parameter("creditcardno"), kCard);
    // The card's fields are cleared from the order after the 200.
    EXPECT_FALSE(order->creditCardGuarantee->verifycode);
    expectNoCardKept();
}

}  // namespace
