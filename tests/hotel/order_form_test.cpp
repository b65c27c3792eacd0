// The hotel order form: its values (room choices, hold-until choices, guarantee, remembered
// contact), the single-choice popup, the form's checks and marks, and the screen's answers.
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_list.h"
#include "ui/base/phone_caller.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/credit_card_view_data_source.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/radio_view.h"
#include "hotel/screens/orders/seven_day_register_controller.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/scroll_view.h"
#include "tests/hotel/hotel_order_world.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/inputs/text_field_tip.h"
#include "context/auxiliary_func_alerts.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/masks/mask_view.h"

namespace {

using namespace hotel_testing;

// Checks the hotel order form in layers. First the form's data source on its own, then the
// RadioView popup with a hand-built list, then the form controller on the navigation stack with
// taps and typing, and last the status screen. orderWith and addRule shape an order from
// makeOrder: one sets the fewest and most rooms that can be booked, the other a guarantee rule
// whose option lists switch at three rooms. The screen tests open the form through open(), which
// drops the codes logged while it appears, so each test counts only its own. Server answers are
// queued with script before the submit that uses them, and answered() waits for them.
std::shared_ptr<HotelOrder> orderWith(double price, int least, int most) {
    auto order = makeOrder(price);
    order->roomTypeDynamicInfo->numOfLeastOrder = least;
    order->roomTypeDynamicInfo->numOfCanBeOrder = most;
    return order;
}

// Dereferences each text, so every index below the count must have one.
std::vector<std::string> choices(const RadioViewDataSource& list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list.checkItemCount(); ++i) out.push_back(*list.checkItemText(static_cast<int>(i)));
    return out;
}

// A rule with "18:00" free and "23:59" guaranteed below three rooms, "14:00" guaranteed from three.
void addRule(HotelOrder& order) {
    // An option's third argument 1 marks it as needing a guarantee.
    auto& rule = *order.roomTypeDynamicInfo->guaranteeRule;
    rule.needGuaranteeCount = 3;
    rule.reservationTimeOptions1 = {option("18:00", "2014-12-11 18:00:00"), option("23:59", "2014-12-11 23:59:00", 1)};
    rule.reservationTimeOptions2 = {option("14:00", "2014-12-11 14:00:00", 1)};
}

class OrderFormDataTest : public HotelOrderWorld {};

TEST_F(OrderFormDataTest, RoomChoicesNameTheCountTheyBook) {
    struct Case {
        double price;
        int least, most;
        std::vector<std::string> texts;
        int firstCount;
    };
    // A whole price gets the 元 suffix; 199.75 is shown with two decimals and no suffix. A least
    // count of 0 still starts at one room, and a least count of 2 starts the list at two.
    const Case cases[] = {
        {299, 1, 3, {"1间/299元", "2间/598元", "3间/897元"}, 1},
        {199.75, 1, 2, {"1间/199.75", "2间/399.50"}, 1},
        {299, 0, 2, {"1间/299元", "2间/598元"}, 1},
        {299, 2, 3, {"2间/598元", "3间/897元"}, 2},
    };
    for (const auto& c : cases) {
        FillHotelOrderViewDataSourceImp data(orderWith(c.price, c.least, c.most));
        auto list = data.selectRoomNumberRadioViewDataSource();
        EXPECT_EQ(choices(*list), c.texts) << c.price << " from " << c.least;
        EXPECT_EQ(data.orderRoomCount(), c.firstCount);
        EXPECT_EQ(data.orderRoomCountAndPriceText(), c.texts[0]);
        // Worked example: with least 2, the item at index 1 is three rooms, so the count is 3, not
        // 2.
        list->setCheckedItemIndex(1);
        EXPECT_EQ(data.orderRoomCount(), c.firstCount + 1) << "the count of the checked choice, not its position";
        // After a refresh there is one guest name per booked room.
        data.refreshGuestNames();
        EXPECT_EQ(data.guestNames().size(), static_cast<size_t>(c.firstCount + 1));
    }
}

TEST_F(OrderFormDataTest, HoldUntilChoicesFollowTheRoomCount) {
    auto order = orderWith(299, 1, 4);
    addRule(*order);
    FillHotelOrderViewDataSourceImp data(order);
    // One room is below the rule's three, so the first option list applies.
    auto hold = data.reservationTimeRadioViewDataSource();
    EXPECT_EQ(choices(*hold), (std::vector<std::string>{"18:00", "23:59"}));
    EXPECT_EQ(*hold->checkItemAccessoryText(1), FillHotelOrderViewDataSourceImp::kGuaranteeNote);
    EXPECT_EQ(data.reservationTime(), "18:00");
    EXPECT_FALSE(data.currentReservationTimeNeedGuarantee());
    hold->setCheckedItemIndex(1);
    EXPECT_EQ(data.reservationTime(), "23:59(需担保)");
    EXPECT_TRUE(data.currentReservationTimeNeedGuarantee());

    // Index 2 is three rooms. After the refresh the second list applies, and the check falls back
    // to its only item.
    data.selectRoomNumberRadioViewDataSource()->setCheckedItemIndex(2);  // three rooms
    data.refreshReservationTimeRadioViewDataSource();
    EXPECT_EQ(choices(*hold), std::vector<std::string>{"14:00"});
    EXPECT_EQ(hold->checkedItemIndex(), 0);
    EXPECT_TRUE(data.currentReservationTimeNeedGuarantee());

    // No options at all: one fixed choice, not tappable, no guarantee.
    FillHotelOrderViewDataSourceImp plain(orderWith(299, 1, 2));
    EXPECT_EQ(choices(*plain.reservationTimeRadioViewDataSource()), std::vector<std::string>{"24:00之前"});
    EXPECT_FALSE(plain.reservationCellCanBeClicked());
    EXPECT_FALSE(plain.currentReservationTimeNeedGuarantee());
    EXPECT_EQ(plain.reservationTime(), "24:00之前");
}

TEST_F(OrderFormDataTest, FactsStayAndPackageTexts) {
    auto order = makeOrder();
    auto package = order->hotelPoi->fangXingAt(0);
    package->chuangXing = "大床";
    package->mianJi = "20平米";
    package->vendorName = "遥途";
    order->checkInDate = day("2014-12-30");
    order->checkOutDate = day("2015-01-02");
    FillHotelOrderViewDataSourceImp data(order);
    // Bed and area are each followed by two spaces, including the last.
    EXPECT_EQ(data.topViewThrdLineText(), "大床  20平米  ");
    EXPECT_EQ(data.checkInDateText(), "入住: 12月30日");
    // The check-out month and day are zero-padded, the check-in ones are not; three nights across
    // the year end.
    EXPECT_EQ(data.checkOutDateText(), "离店: 01月02日");
    EXPECT_EQ(data.stayDays(), "共3晚");
    EXPECT_EQ(data.vendorName(), "遥途");
    // An index with no package gives empty texts rather than failing.
    order->selectedFanXingTaoCanIndex = 7;
    EXPECT_EQ(data.roomType(), "");
    EXPECT_EQ(data.topViewThrdLineText(), "");
    EXPECT_EQ(data.vendorName(), "");
}

TEST_F(OrderFormDataTest, ContactComesFromTheCacheThenTheLoggedInUser) {
    {
        // With no contact anywhere, the phone is empty and there is one empty guest name.
        FillHotelOrderViewDataSourceImp none(makeOrder());
        EXPECT_EQ(none.phoneNumber(), "");
        EXPECT_EQ(none.guestNames(), std::vector<std::string>{""});
    }
    context->softSettingConfig()->setValue("15411112222", "phoneNumber");
    {
        FillHotelOrderViewDataSourceImp loggedOut(makeOrder());
        EXPECT_EQ(loggedOut.phoneNumber(), "") << "the setting counts only for a logged-in user";
    }
    // A session id counts as logged in, and the stored phone setting then fills the field.
    context->userInfo()->setSessionId("S1");
    {
        FillHotelOrderViewDataSourceImp loggedIn(makeOrder());
        EXPECT_EQ(loggedIn.phoneNumber(), "15411112222");
    }
    // The remembered contact wins over the stored setting.
    HotelOrder::saveUserName("李四", "15400001111");
    FillHotelOrderViewDataSourceImp cached(makeOrder());
    EXPECT_EQ(cached.phoneNumber(), "15400001111");
    EXPECT_EQ(cached.guestNames(), std::vector<std::string>{"李四"});
}

// ---- the popup ----

class RadioPopupTest : public HotelOrderWorld, public RadioViewDelegate {
protected:
    // Records which item was tapped and whether the check changed.
    void RadioViewItemClicked(RadioView&, unsigned item, bool changed) override { reports.emplace_back(item, changed); }
    std::vector<std::pair<unsigned, bool>> reports;
    // Owns nothing; it gives the delegate's weak reference something to hold on to.
    std::shared_ptr<int> recorder = std::make_shared<int>(0);
};

TEST_F(RadioPopupTest, SizeTapsAndCancel) {
    auto list = std::make_shared<RadioViewDataSourceImp>();
    list->setTitle("选择房间数");
    list->addCheckItemText("1间", std::nullopt);
    // An item without text is dropped, leaving three.
    list->addCheckItemText(std::nullopt, std::string("ignored"));
    list->addCheckItemText("2间", std::string("note"));
    list->addCheckItemText("3间", std::nullopt);
    EXPECT_EQ(list->checkItemCount(), 3u);
    // A missing accessory reads as an empty string; index -1 and the unchecked state give empty
    // optionals.
    EXPECT_EQ(list->checkItemAccessoryText(0), "");
    EXPECT_FALSE(list->checkItemText(-1));
    EXPECT_FALSE(list->checkedItemText());

    // The aliasing constructor shares recorder's ownership but points at the fixture, so the
    // popup's weak reference can be locked while the test runs.
    auto delegate = std::shared_ptr<RadioViewDelegate>(recorder, this);
    auto popup = RadioView::initWithDataSource(list, delegate);
    // Three items: a 165-high table inside a 215-high popup whose bottom sits 20 below the screen
    // height.
    EXPECT_EQ(popup->tableView->frame().size.height, 165);
    EXPECT_EQ(popup->frame().size.height, 215);
    EXPECT_EQ(popup->frame().origin.y + popup->frame().size.height, context->screenHeight() + 20);
    auto mask = MaskView::initWithContentView(popup, 1, 0);
    mask->show();
    ui.settle(1);

    // Tapping the same row twice reports a change only the first time; a tap closes the mask.
    popup->didSelectRow(*popup->tableView, {0, 1});
    popup->didSelectRow(*popup->tableView, {0, 1});
    ui.settle(1);
    EXPECT_EQ(reports, (std::vector<std::pair<unsigned, bool>>{{1, true}, {1, false}}));
    EXPECT_FALSE(mask->isShowing());
    auto codes = takeCodes();
    EXPECT_EQ(codes.front(), "HIC-") << "nothing was checked before the first tap";
    EXPECT_NE(std::find(codes.begin(), codes.end(), "HIC-2间"), codes.end());

    mask->show();
    // Cancel keeps the earlier check and reports nothing.
    popup->cancelCrossBtnClicked();
    EXPECT_EQ(list->checkedItemIndex(), 1);
    EXPECT_EQ(reports.size(), 2u);

    // Many choices: the list stops 100 below the screen height and keeps its size on reload.
    auto many = std::make_shared<RadioViewDataSourceImp>();
    for (int i = 0; i < 20; ++i) many->addCheckItemText(std::to_string(i), std::nullopt);
    auto tall = RadioView::initWithDataSource(many, delegate);
    // A long list is capped at the screen height minus 100.
    EXPECT_EQ(tall->tableView->frame().size.height, context->screenHeight() - 100);
    many->addCheckItemText("more", std::nullopt);
    tall->reloadData();
    EXPECT_EQ(tall->tableView->frame().size.height, context->screenHeight() - 100);
}

// ---- the form and its screen ----

class OrderFormScreenTest : public HotelOrderWorld {
protected:
    // The codes logged while the form appears are dropped, so a test sees only those of its own
    // actions.
    std::shared_ptr<FillHotelOrderController> open(std::shared_ptr<HotelOrder> order) {
        auto form = show(FillHotelOrderController::initWithHotelOrder(std::move(order)));
        takeCodes();
        return form;
    }
    FillHotelOrderView& view(FillHotelOrderController& form) { return *form.fillHotelOrderView; }
    // The field is cleared and the change reported before typing, so no earlier name is left in
    // front of the new one.
    void typeGuest(FillHotelOrderController& form, int tag, const std::string& name) {
        auto& bar = *view(form).ruZhuRenSearchBarDic.at(tag);
        bar.textFieldView()->becomeFirstResponder();
        bar.textFieldView()->setText("");
        view(form).searchBarTextDidChange(tag);
        ui.type(name);
        bar.textFieldView()->resignFirstResponder();
        ui.settle(0);
    }
    void typePhone(FillHotelOrderController& form, const std::string& phone) {
        auto field = view(form).textFieldDictionary.at(FillHotelOrderView::kPhoneTag);
        field->becomeFirstResponder();
        field->setText("");
        ui.type(phone);
        field->resignFirstResponder();
        ui.settle(0);
    }
    // Indices of the rows whose border flag is set; with no flag array, no row is marked.
    std::vector<int> borderedRows(FillHotelOrderController& form) {
        std::vector<int> rows;
        const auto& flags = view(form).cellTableView->showBorderFlagArray();
        if (!flags) return rows;
        for (size_t i = 0; i < flags->size(); ++i)
            if ((*flags)[i]) rows.push_back(static_cast<int>(i));
        return rows;
    }
    // Row 0 opens the room popup; position picks a choice in it.
    void chooseRooms(FillHotelOrderController& form, int position) {
        auto& v = view(form);
        v.didSelectRow(*v.cellTableView, {0, 0});
        ui.settle(1);
        v.selectRoomNumberRadioView->didSelectRow(*v.selectRoomNumberRadioView->tableView, {0, position});
        ui.settle(1);
    }
};

TEST_F(OrderFormScreenTest, RowsFollowTheRoomCount) {
    auto order = orderWith(299, 1, 3);
    addRule(*order);
    auto form = open(order);
    auto& v = view(*form);
    // One room gives four rows.
    EXPECT_EQ(v.tableViewDataSource->cellCount(), 4u) << "room count, hold-until, one guest, mobile";
    EXPECT_TRUE(shows("栖云酒店"));
    typeGuest(*form, 0, "张三");
    const float buttonBefore = v.submitBtn->frame().origin.y;
    // Position 2 is three rooms: three guest rows put the phone at row 5 and push the button down.
    // The first name stays and new guests start empty.
    chooseRooms(*form, 2);
    EXPECT_EQ(v.tableViewDataSource->cellCount(), 6u);
    EXPECT_EQ(v.rowOfTag(FillHotelOrderView::kPhoneTag), 5);
    EXPECT_GT(v.submitBtn->frame().origin.y, buttonBefore);
    EXPECT_EQ(form->dataSource->guestNames(), (std::vector<std::string>{"张三", "", ""}));
    EXPECT_TRUE(shows("3间/897元"));
    EXPECT_TRUE(shows("14:00(需担保)")) << "three rooms take the second list";
    EXPECT_TRUE(shows("使用信用卡担保"));
    // Back to one room: the first name stays, the return key on the mobile field ends editing.
    chooseRooms(*form, 0);
    EXPECT_EQ(form->dataSource->guestNames(), std::vector<std::string>{"张三"});
    EXPECT_TRUE(shows("18:00"));
    EXPECT_TRUE(shows("提交订单"));
    // The phone field has no next field, so return ends editing; the first guest's next field is
    // the phone.
    EXPECT_EQ(v.nextTextFieldDictionary.count(FillHotelOrderView::kPhoneTag), 0u);
    EXPECT_EQ(v.nextTextFieldDictionary.at(0), v.textFieldDictionary.at(FillHotelOrderView::kPhoneTag));
    auto codes = takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "HIA"), codes.end());
}

TEST_F(OrderFormScreenTest, TypingLimits) {
    auto form = open(makeOrder());
    auto& v = view(*form);
    auto phone = v.textFieldDictionary.at(FillHotelOrderView::kPhoneTag);
    struct Case {
        std::string typed, kept;
    };
    // The phone keeps at most eleven digits and drops non-digits: "13a8" becomes "138", and one
    // backspace leaves "13".
    for (const Case& c : {Case{"1540013800", "1540013800"}, Case{"15400138000", "15400138000"},
                          Case{"154001380001", "15400138000"}, Case{"13a8", "138"}}) {
        phone->becomeFirstResponder();
        phone->setText("");
        ui.type(c.typed);
        EXPECT_EQ(phone->text(), c.kept) << c.typed;
    }
    ui.backspace();
    EXPECT_EQ(phone->text(), "13");
    phone->resignFirstResponder();
    // Guest names: weight 50 with CJK counted twice.
    auto& bar = *v.ruZhuRenSearchBarDic.at(0)->textFieldView();
    // Worked example: 60 'a' are cut to 50. 26 CJK characters weigh 52, so 25 of them are kept.
    for (const auto& [typed, size] : std::vector<std::pair<std::string, size_t>>{
             {std::string(60, 'a'), 50}, {[] { std::string s; for (int i = 0; i < 26; ++i) s += "张"; return s; }(), 25}}) {
        bar.becomeFirstResponder();
        bar.setText(typed);
        v.searchBarTextDidChange(0);
        EXPECT_EQ(kit::utf16Length(bar.text()), size);
    }
    bar.resignFirstResponder();
}

TEST_F(OrderFormScreenTest, SubmitMarksWhatIsWrong) {
    auto form = open(orderWith(299, 1, 3));
    // Position 1 is two rooms: guest rows 2 and 3, phone row 4.
    chooseRooms(*form, 1);
    auto& v = view(*form);
    struct Case {
        std::string first, second, phone;
        std::vector<int> rows;
        int tipTag;
        int scrollTo;  // the guest whose row is scrolled into view, -1 for the mobile field
    };
    // An empty name is bordered but gets no tip; the tip goes to the non-empty name that fails.
    // Focus moves to the first marked row. The case with "Li/Si" and the short phone marks only
    // the phone row.
    const Case cases[] = {
        {"", "", "15400138000", {2, 3}, -1, 0},
        {"", "Li Si", "15400138000", {2, 3}, 1, 0},
        {"张三", "Li/Si", "1540013800", {4}, -1, -1},
        {"张三", "李4", "1540013800", {3, 4}, 1, 1},
    };
    for (const auto& c : cases) {
        typeGuest(*form, 0, c.first);
        typeGuest(*form, 1, c.second);
        typePhone(*form, c.phone);
        takeCodes();
        v.submitOrderClicked();
        ui.settle(1);
        EXPECT_EQ(borderedRows(*form), c.rows) << c.first << "|" << c.second << "|" << c.phone;
        EXPECT_EQ(v.showingErrorTipTextFieldTag, c.tipTag);
        const std::shared_ptr<kit::View> target =
            c.scrollTo < 0 ? std::static_pointer_cast<kit::View>(v.textFieldDictionary.at(FillHotelOrderView::kPhoneTag))
                           : std::static_pointer_cast<kit::View>(v.ruZhuRenSearchBarDic.at(c.scrollTo));
        EXPECT_EQ(v.currShouldEditTextField, target);
        // A failed check logs nothing and shows no alert.
        EXPECT_TRUE(takeCodes().empty()) << "nothing is sent";
        EXPECT_TRUE(alertMessages().empty());
    }
    EXPECT_EQ(secure.receivedCount(kOrderPath), 0u);
}

TEST_F(OrderFormScreenTest, AWrongNameShowsWhenTheEditingEndsForTheForm) {
    auto form = open(orderWith(299, 1, 3));
    chooseRooms(*form, 1);
    auto& v = view(*form);
    auto& first = *v.ruZhuRenSearchBarDic.at(0)->textFieldView();
    first.becomeFirstResponder();
    ui.type("Li Si");
    // Straight to the next guest: nothing is marked yet.
    v.ruZhuRenSearchBarDic.at(1)->textFieldView()->becomeFirstResponder();
    ui.settle(0);
    EXPECT_EQ(v.showingErrorTipTextFieldTag, -1);
    EXPECT_TRUE(borderedRows(*form).empty());
    // Back on the first guest, then a row tap ends the editing: tip and border.
    first.becomeFirstResponder();
    ui.settle(0);
    // Tapping a row ends editing, and only then is the name checked.
    v.didSelectRow(*v.cellTableView, {0, 3});
    ui.settle(1);
    EXPECT_EQ(v.showingErrorTipTextFieldTag, 0);
    EXPECT_EQ(borderedRows(*form), std::vector<int>{2});
    EXPECT_TRUE(shows(context->text("guestNameInvalidPrompt")));
    // Editing it again takes both away; an empty name outside a submit is no error.
    first.becomeFirstResponder();
    ui.settle(0);
    EXPECT_TRUE(borderedRows(*form).empty());
    EXPECT_FALSE(shows(context->text("guestNameInvalidPrompt")));
    // An empty name is marked only on submit.
    first.setText("");
    v.searchBarTextDidChange(0);
    v.didSelectRow(*v.cellTableView, {0, 3});
    ui.settle(1);
    EXPECT_TRUE(borderedRows(*form).empty());
}

TEST_F(OrderFormScreenTest, PhoneBookingOfTheVendor) {
    struct Case {
        std::string reserve;
        std::string code;
        std::vector<std::string> numbers;
    };
    // Text before '$' names the booking line and goes into the logged code. Numbers are split on
    // '|' and '/'. Without '$' the whole string is both the name and the numbers, and an empty
    // string gives no button.
    const Case cases[] = {
        {"遥途预订$4008-1|4008-2/4008-3", "HII-遥途预订", {"4008-1", "4008-2", "4008-3"}},
        {"遥途预订$4008", "HII-遥途预订", {"4008"}},
        {"4008|4009", "HII-4008|4009", {"4008", "4009"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        start();
        plain.takeVendorRequests();
        plain.script(kSearchPath,
                     Answer::map(XValue::map({{0, XValue::integer(200)},
                                              {2, XValue::map({{1, XValue::integer(1)},
                                                               {2, XValue::array(0x21, {XValue::map({{1, XValue::integer(3)},
                                                                                                     {2, XValue::text("遥途")},
                                                                                                     {4, XValue::text(c.reserve)}})})}})}})));
        // Fetches the vendor list so the form can find the vendor's booking line; answered() waits
        // for the search answer.
        context->vendorList()->getVendorWithKey(std::string("0"));
        answered();
        auto form = open(makeOrder());
        EXPECT_EQ(shows(context->text("phoneBook")), !c.reserve.empty()) << c.reserve;
        if (c.reserve.empty()) continue;
        form->rightButtonItemClicked(nullptr);
        ui.settle(1);
        EXPECT_EQ(takeCodes(), std::vector<std::string>{c.code});
        const auto& caller = *context->phoneCaller();
        // Several numbers are offered in a sheet.
        if (c.numbers.size() > 1) {
            EXPECT_EQ(caller.numberArray(), c.numbers);
            EXPECT_FALSE(ui.sheets().empty());
        } else {
            // One number is dialled at once.
            auto opener = std::dynamic_pointer_cast<kit::RecordingUrlOpener>(caller.urlOpener);
            ASSERT_TRUE(opener);
            ASSERT_FALSE(opener->opened.empty());
            EXPECT_NE(opener->opened.back().find(c.numbers[0]), std::string::npos);
        }
    }
    // A vendor id the list does not know: no button.
    auto order = makeOrder();
    // A vendor id that matches no vendor in the list.
    order->vendorId = 99;
    open(order);
    EXPECT_FALSE(shows(context->text("phoneBook")));
}

TEST_F(OrderFormScreenTest, AnswersOfTheOrder) {
    struct Case {
        int code;
        std::optional<std::string> des;
        bool withPhone;
        std::string alert;
        std::string top;
    };
    const std::string net = context->text("netProblemAndRetry");
    // Error codes alert with the standard description, or with the answer's own text when one is
    // given, as the first 826 case does. 823 uses the network retry text. 822, 825 and 200 open
    // the sign-up, guarantee and status screens without an alert.
    const Case cases[] = {
        {500, std::nullopt, true, *AuxiliaryFunc::getResponseDesWithResponseCode(500), "FillHotelOrderController"},
        {407, std::nullopt, true, *AuxiliaryFunc::getResponseDesWithResponseCode(407), "FillHotelOrderController"},
        {408, std::nullopt, true, AuxiliaryFunc::getResponseDesWithResponseCode(408).value_or(""), "FillHotelOrderController"},
        {821, std::nullopt, true, AuxiliaryFunc::getResponseDesWithResponseCode(821).value_or(""), "FillHotelOrderController"},
        {826, std::string("满房了"), true, "满房了", "FillHotelOrderController"},
        {826, std::nullopt, true, AuxiliaryFunc::getResponseDesWithResponseCode(826).value_or(""), "FillHotelOrderController"},
        {823, std::nullopt, true, net, "FillHotelOrderController"},
        {822, std::nullopt, true, "", "SevenDayRegisterController"},
        {825, std::string("1#2030年01月01日 12:00#BankA"), true, "", "CreditCardViewController"},
        {825, std::string("1#2030年01月01日 12:00"), true, "", "CreditCardViewController"},
        {200, std::nullopt, true, "", "HotelOrderStatusViewController"},
    };
    for (const auto& c : cases) {
        start();
        auto form = open(makeOrder());
        typeGuest(*form, 0, "张三");
        typePhone(*form, "15400138000");
        std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(c.code)}};
        if (c.des) pairs.emplace_back(1, XValue::text(*c.des));
        if (c.code == 200) pairs.emplace_back(2, XValue::text("OID"));
        secure.script(kOrderPath, Answer::map(XValue::map(pairs)));
        // Cleared first, so the check afterwards shows that every answer asks for the order list
        // to be synced.
        context->setHotelOrderListNeedSync(false);
        form->fillHotelOrderView->submitOrderClicked();
        EXPECT_TRUE(loading());
        answered();
        EXPECT_FALSE(loading());
        EXPECT_TRUE(context->getHotelOrderListNeedSync());
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert})
            << c.code;
        EXPECT_EQ(nav->topViewController()->className(), c.top) << c.code;
        closeAlerts();
        if (auto guarantee = top<CreditCardViewController>()) {
            // Only the 825 cases reach here, and both carry a description. The bank list and the
            // deadline are shown only when the banks field is present; otherwise the text says the
            // order cannot be cancelled.
            const bool terms = c.des->find("BankA") != std::string::npos;
            EXPECT_EQ(guarantee->hotelOrder->creditCardGuarantee->bankList.empty(), !terms);
            EXPECT_EQ(guarantee->creditCardViewDataSource->cancelDeadLine(),
                      terms ? "2030年01月01日 12:00" : "预定后无法取消");
        }
        if (c.code == 200) {
            // The status screen takes the form's place, and the guest name is remembered.
            EXPECT_EQ(nav->viewControllers().size(), 2u) << "the status screen took the form's place";
            EXPECT_EQ(HotelOrder::getCachedUserName(), "张三");
        }
    }
    // A transport failure: the alert, and the form stays filled for a retry.
    start();
    auto form = open(makeOrder());
    typeGuest(*form, 0, "张三");
    typePhone(*form, "15400138000");
    // Points the order base URL at a refused host and rebuilds the URL list so the change takes
    // effect.
    context->softSettingConfig()->setValue("https://" + ProtocolServer::refusedHost(), ServerUrlList::kHotelOrderBaseKey);
    context->serverUrlList()->resetUrlList();
    form->fillHotelOrderView->submitOrderClicked();
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{net});
    EXPECT_EQ(form->dataSource->guestNames(), std::vector<std::string>{"张三"});
}

TEST_F(OrderFormScreenTest, MembershipWithoutAMobileNumberStaysPut) {
    auto form = open(makeOrder());
    auto result = std::make_shared<HotelOrderResult>(makeOrder());
    result->hotelOrder->phoneNumber = "";
    result->responseCode = 822;
    // An 822 for an order with an empty phone keeps the form on top instead of opening sign-up.
    form->hotelOrderCreateRequestFinishAction(result);
    ui.settle(1);
    EXPECT_EQ(top<FillHotelOrderController>(), form);
}

TEST_F(OrderFormScreenTest, LeavingAsksAndKeepsTheContact) {
    auto form = open(makeOrder());
    typeGuest(*form, 0, "王五");
    typePhone(*form, "15490000000");
    form->leftButtonItemClicked(nullptr);
    ui.settle(1);
    // Continuing keeps the form and remembers nothing yet.
    ASSERT_TRUE(ui.tapAlertButton(context->text("continueBook")));
    ui.settle(1);
    EXPECT_EQ(top<FillHotelOrderController>(), form);
    EXPECT_FALSE(HotelOrder::getCachedUserName());
    form->leftButtonItemClicked(nullptr);
    ui.settle(1);
    // Booking later pops the form and remembers the name and the phone.
    ASSERT_TRUE(ui.tapAlertButton(context->text("bookLater")));
    ui.settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(HotelOrder::getCachedUserName(), "王五");
    EXPECT_EQ(HotelOrder::getCachedPhoneNumber(), "15490000000");
    auto codes = takeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "HIJ"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "HIK"), codes.end());
}

TEST_F(OrderFormScreenTest, ContactIsRememberedWhenTheApplicationGoesAway) {
    auto form = open(makeOrder());
    typeGuest(*form, 0, "王五");
    auto phone = view(*form).textFieldDictionary.at(FillHotelOrderView::kPhoneTag);
    phone->becomeFirstResponder();
    ui.type("15490000000");
    // Going to the background saves the contact, including the phone still being typed; start()
    // reads it back.
    kit::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
    start();
    EXPECT_EQ(HotelOrder::getCachedUserName(), "王五");
    EXPECT_EQ(HotelOrder::getCachedPhoneNumber(), "15490000000") << "the field being edited counts";
}

// ---- the status screen ----

class OrderStatusTest : public HotelOrderWorld {};

TEST_F(OrderStatusTest, RecordsTheOrderFirstAndLeadsToItsDetail) {
    store()->addObject(storedOrder("OLD"));
    auto order = makeOrder();
    order->orderId = "NEW";
    order->hotelPoi->fangXingAt(0)->chuangXing = "大床";
    order->hotelPoi->fangXingAt(0)->zaoCan = "含早";
    addRule(*order);
    order->selectedReservationTimeOptionIndex = 1;
    // The clock moves on 30 seconds before the screen opens, and the stored order date is that
    // moment.
    ui.advance(30);
    const kit::Date now = kit::Date::now();
    auto status = show(HotelOrderStatusViewController::initWithHotelOrder(order));
    // The new order is stored ahead of the older one, with status 1.
    auto first = store()->getHotelOrderWithIndex(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->orderId, "NEW");
    EXPECT_EQ(first->getOrderStatus(), 1);
    EXPECT_EQ(first->orderDate->seconds, now.seconds);
    EXPECT_EQ(status->hotelOrderDescription(), "大床  含早  ");
    // Option index 1 of the first list, formatted with year and month.
    EXPECT_EQ(status->latestArrivalTime(), "2014年12月11日23:59");
    EXPECT_TRUE(shows("2014年12月11日23:59"));
    // Read back after a restart.
    start();
    EXPECT_EQ(store()->getHotelOrderWithIndex(0)->orderId, "NEW") << "written at once";

    // Without an option for the index the time is empty; the box replaces the screen by the detail.
    auto other = makeOrder();
    other->selectedReservationTimeOptionIndex = 5;
    auto plain = show(HotelOrderStatusViewController::initWithHotelOrder(other));
    EXPECT_EQ(plain->latestArrivalTime(), "");
    takeCodes();
    // The detail opens with "HNA" logged first.
    plain->p_orderDetailButtonClicked();
    ui.settle(1);
    EXPECT_EQ(nav->topViewController()->className(), "HotelOrderDetailController");
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(takeCodes().front(), "HNA");
}

}  // namespace
