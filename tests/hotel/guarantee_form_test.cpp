// The credit-card guarantee: the form's values, typing filters and checks, the expiry picker's
// rows, and the screen's answers, after each of which no card data is left on the order.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "hotel/screens/orders/credit_card_view_data_source.h"
#include "hotel/screens/orders/fill_hotel_order_controller.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/radio_view.h"
#include "tests/hotel/hotel_order_world.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/lists/cell_table_view.h"

namespace {

using namespace hotel_testing;

// kCard is typed into the card field and later checked as the creditcardno that was sent.
constexpr const char* kCard = "6225880137706868";
constexpr const char* kIdentity = "11010519491231002X";

// The descriptor is split on '#': an amount choice, then the cancellation deadline, then the banks
// offered.
std::shared_ptr<HotelOrder> guaranteedOrder(const std::string& descriptor = "1#2030年01月01日 12:00#BankA#BankB") {
    auto order = makeOrder(299.9);
    order->roomTypeDynamicInfo->oneRoomFirstNightPrice = 299.9;
    order->reservationNum = 2;
    order->creditCardGuarantee = HotelOrderResult::parseResponseDes(descriptor);
    return order;
}

// True while any card field is still set; every answer case below expects it to be false.
bool carriesCard(const CreditCardGuarantee& g) {
    return g.selectedBank || g.creditcardno || g.verifycode || g.validyear || g.validmonth || g.cardholdername ||
           g.idcardtype || g.idcardno;
}

// December is the stay pickers' case; here a year that starts mid-way and the remembered choice.
TEST(ExpiryPickerData, MidYearAndTheLastChoice) {
    // Starting from June 2014, the first year offers months 6 to 12, which is 7 rows. Main row 3
    // is 2017, and setWithSubRow(4, 2) takes sub row 4 and main row 2, which reopens as component
    // 0 at 2 and component 1 at 4.
    CreditCardPeriodOfValidityDataSource data(2014, 6);
    EXPECT_EQ(data.getNumberOfRowsSubComponentWithMainIndex(0), 7);
    EXPECT_EQ(data.getSubTitleWithMainIndex(0, 0), "6月");
    EXPECT_EQ(data.getMonthByMainIndex(0, 6), 12);
    EXPECT_EQ(data.getMonthByMainIndex(3, 0), 1);
    EXPECT_EQ(data.getyearByIndex(3), 2017);
    data.setWithSubRow(4, 2);
    EXPECT_EQ(data.getDefaultSelectedForComponent(0), 2);
    EXPECT_EQ(data.getDefaultSelectedForComponent(1), 4);
}

TEST(DocumentNumbers, OnlyLettersAndDigitsWithInnerHyphens) {
    struct Case {
        std::string number;
        bool ok;
    };
    // Only letters and digits are allowed, with hyphens only between them, and at most 30
    // characters. Empty, blank, symbols, newlines and non-ASCII text are refused.
    for (const Case& c : {Case{"A1234567", true}, Case{"A-1234567", true}, Case{"E12-34-56", true}, Case{"A", true},
                          Case{std::string(30, '9'), true}, Case{std::string(31, '9'), false}, Case{"X&a=1", false},
                          Case{"A-", false}, Case{"-A", false}, Case{"A 1", false}, Case{"A%1", false}, Case{"A#1", false},
                          Case{"A\n1", false}, Case{"", false}, Case{"护照1", false}}) {
        EXPECT_EQ(CreditCardView::validateCerNumberOfNonIdCard(c.number), c.ok) << c.number;
    }
    EXPECT_FALSE(CreditCardView::validateCerNumberOfNonIdCard(std::nullopt));
}

class GuaranteeTest : public HotelOrderWorld {
protected:
    // Each opening gets a fresh request. Codes logged while opening are taken here, so later
    // takeCodes calls hold only what the test did.
    std::shared_ptr<CreditCardViewController> open(std::shared_ptr<HotelOrder> order) {
        request = std::make_shared<HotelOrderCreateRequest>();
        auto screen = show(CreditCardViewController::initWithHotelOrder(std::move(order), request));
        takeCodes();
        return screen;
    }
    CreditCardView& form(CreditCardViewController& screen) { return *screen.creditCardView; }
    // Focus, clear, type, then leave; leaving the field runs its check (the holder's tip, for
    // one), and settle lets that finish.
    void typeInto(CreditCardViewController& screen, int tag, const std::string& text) {
        auto field = form(screen).textFieldDictionary.at(tag);
        field->becomeFirstResponder();
        field->setText("");
        ui.type(text);
        field->resignFirstResponder();
        ui.settle(0);
    }
    // Row 0 of the first table opens the bank list, and its row picks a bank; row 1 is "BankB" in
    // the order that is sent.
    void chooseBank(CreditCardViewController& screen, int row) {
        auto& f = form(screen);
        f.didSelectRow(*f.firstTable, {0, 0});
        ui.settle(1);
        f.bankRadioView->didSelectRow(*f.bankRadioView->tableView, {0, row});
        ui.settle(1);
    }
    void chooseType(CreditCardViewController& screen, int row) {
        auto& f = form(screen);
        f.cardTypeBtnClicked();
        ui.settle(1);
        f.typeOfCerRadioView->didSelectRow(*f.typeOfCerRadioView->tableView, {0, row});
        ui.settle(1);
    }
    // The picker call takes sub index 3 of main index 2, which is sent as year 2016 and month 4.
    void fillAll(CreditCardViewController& screen) {
        chooseBank(screen, 1);
        typeInto(screen, CreditCardView::kCardNumberTag, kCard);
        typeInto(screen, CreditCardView::kVerificationTag, "123");
        form(screen).didSelectRow(*form(screen).firstTable, {0, 3});
        ui.settle(1);
        form(screen).periodOfValidityView->customPickerViewSelectSubIndexWithMainIndex(*form(screen).periodOfValidityView->customPickerView(), 3, 2);
        ui.settle(1);
        typeInto(screen, CreditCardView::kCertificationTag, kIdentity);
    }
    // Lists the rows whose border flag is set; with no flags at all the list is empty.
    std::vector<int> bordered(CreditCardViewController& screen) {
        std::vector<int> rows;
        const auto& flags = form(screen).firstTable->showBorderFlagArray();
        if (flags)
            for (size_t i = 0; i < flags->size(); ++i)
                if ((*flags)[i]) rows.push_back(static_cast<int>(i));
        return rows;
    }
    std::shared_ptr<HotelOrderCreateRequest> request;
};

TEST_F(GuaranteeTest, AmountAndCancellationNotice) {
    struct Case {
        std::string descriptor;
        std::string price, deadline;
        bool canNotCancel;
    };
    // Amounts drop the fraction (299.9 shows as 299元). A past deadline or a descriptor without
    // banks shows "预定后无法取消" and marks the order as not cancellable, while an unparsed date such as
    // "someday" is shown as it stands.
    const Case cases[] = {
        {"1#2030年01月01日 12:00#BankA", "299元", "2030年01月01日 12:00", false},
        {"2#2030年01月01日 12:00#BankA", "599元", "2030年01月01日 12:00", false},
        {"2#2014年12月01日 12:00#BankA", "599元", "预定后无法取消", true},
        {"1#2030年01月01日", "599元", "预定后无法取消", true},
        {"1#someday#BankA", "299元", "someday", false},
    };
    for (const auto& c : cases) {
        auto order = guaranteedOrder(c.descriptor);
        CreditCardViewDataSourceImp data(order);
        EXPECT_EQ(data.price(), c.price) << c.descriptor;
        EXPECT_EQ(data.cancelDeadLine(), c.deadline) << c.descriptor;
        EXPECT_EQ(order->canNotBeCancel, c.canNotCancel) << c.descriptor;
        EXPECT_NE(data.noticeText().find(c.deadline), std::string::npos);
    }
    CreditCardViewDataSourceImp data(guaranteedOrder());
    // A fresh data source takes the holder from the order, defaults to the ID card type and has no
    // bank chosen (-1).
    EXPECT_EQ(data.ownerName, "张三");
    EXPECT_EQ(data.typeOfCertification(), "身份证");
    EXPECT_EQ(data.bankOfCardRadioViewDataSource()->checkedItemIndex(), -1);
}

TEST_F(GuaranteeTest, TypingFilters) {
    auto screen = open(guaranteedOrder());
    struct Case {
        int tag;
        std::string typed, kept;
    };
    // Card numbers keep digits only, up to 30; the CVV stops at 3; document numbers drop symbols
    // and a trailing hyphen; the holder's name stops at 25 characters, not bytes.
    const Case cases[] = {
        {CreditCardView::kCardNumberTag, "62a2 5", "6225"},
        {CreditCardView::kCardNumberTag, std::string(31, '1'), std::string(30, '1')},
        {CreditCardView::kVerificationTag, "1234", "123"},
        {CreditCardView::kCertificationTag, "X&a=1", "Xa1"},
        {CreditCardView::kCertificationTag, "A-", "A"},
        {CreditCardView::kOwnerTag, [] { std::string s; for (int i = 0; i < 26; ++i) s += "张"; return s; }(),
         [] { std::string s; for (int i = 0; i < 25; ++i) s += "张"; return s; }()},
    };
    for (const auto& c : cases) {
        typeInto(*screen, c.tag, c.typed);
        EXPECT_EQ(form(*screen).textFieldDictionary.at(c.tag)->text(), c.kept) << c.typed;
    }
}

TEST_F(GuaranteeTest, FieldChecksAndTheOrderOfBorders) {
    auto screen = open(guaranteedOrder());
    auto& f = form(*screen);
    struct Case {
        std::string card, cvv, idNumber;
        int type;
        bool cardOk, cvvOk, idOk;
    };
    // Card numbers are valid from 14 to 30 digits and the CVV needs 3. With type 0 the
    // 18-character ID number accepts a lowercase x and refuses a wrong last digit, while other
    // types use the document-number rule.
    const Case cases[] = {
        {std::string(13, '1'), "12", "11010519491231002x", 0, false, false, true},
        {std::string(14, '1'), "123", "110105194912310021", 0, true, true, false},
        {std::string(30, '1'), "123", "A1234567", 1, true, true, true},
        {std::string(30, '1'), "123", "A-1234567", 2, true, true, true},
    };
    for (const auto& c : cases) {
        chooseType(*screen, c.type);
        typeInto(*screen, CreditCardView::kCardNumberTag, c.card);
        typeInto(*screen, CreditCardView::kVerificationTag, c.cvv);
        // Set straight on the data source, bypassing the typing filter, so only the check itself
        // is tested.
        screen->creditCardViewDataSource->numberOfCertification = c.idNumber;
        EXPECT_EQ(f.validateCardNumber(), c.cardOk) << c.card;
        EXPECT_EQ(f.validateVerificationNumber(), c.cvvOk) << c.cvv;
        EXPECT_EQ(f.validateNumberOfCertification(), c.idOk) << c.idNumber;
    }
    // Nothing chosen or typed, the holder emptied: rows 0 to 5, the bank row first.
    auto empty = open(guaranteedOrder());
    typeInto(*empty, CreditCardView::kOwnerTag, "");
    form(*empty).submitBtnClicked();
    ui.settle(1);
    // With nothing entered, rows 0 to 5 get borders, the bank cell is the first failure, and no
    // alert is shown.
    EXPECT_EQ(bordered(*empty), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(form(*empty).firstViewOfValidateFail, form(*empty).bankCell);
    EXPECT_TRUE(alertMessages().empty());
    // A holder with a space and an empty card: rows 1 and 4, the tip shown, no cross on the holder.
    auto spaced = open(guaranteedOrder());
    chooseBank(*spaced, 0);
    // A holder name with a space shows the tip on leaving the field but gets no red cross. The
    // submit doesn't reach the order path.
    typeInto(*spaced, CreditCardView::kOwnerTag, "Zhang San");
    EXPECT_TRUE(form(*spaced).errorTipLabel && !form(*spaced).errorTipLabel->hidden) << "leaving the field shows the tip";
    form(*spaced).submitBtnClicked();
    ui.settle(1);
    auto rows = bordered(*spaced);
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 1) != rows.end());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 4) != rows.end());
    EXPECT_FALSE(form(*spaced).textFieldDictionary.at(CreditCardView::kOwnerTag)->showRedCrossFlag);
    EXPECT_EQ(secure.receivedCount(kOrderPath), 0u);
}

TEST_F(GuaranteeTest, ExpiryInDecember) {
    auto screen = open(guaranteedOrder());
    auto& f = form(*screen);
    f.didSelectRow(*f.firstTable, {0, 3});
    ui.settle(1);
    auto& picker = *f.periodOfValidityView;
    // December: this year offers only its last month; tapping the year closes without a choice.
    EXPECT_EQ(f.periodOfValidityViewDataSource->getSubArrayWithMainIndex(0), std::vector<std::string>{"12月"});
    picker.customPickerViewSelectMainIndex(*picker.customPickerView(), 0);
    ui.settle(1);
    EXPECT_FALSE(f.periodOfValidityViewMaskView->isShowing());
    EXPECT_FALSE(screen->creditCardViewDataSource->validYear);
    EXPECT_TRUE(shows("选择有效期"));
    f.didSelectRow(*f.firstTable, {0, 3});
    ui.settle(1);
    // Sub 0 of main 0 is December 2014.
    picker.customPickerViewSelectSubIndexWithMainIndex(*picker.customPickerView(), 0, 0);
    ui.settle(1);
    EXPECT_EQ(screen->creditCardViewDataSource->validYear, "2014");
    EXPECT_EQ(screen->creditCardViewDataSource->validMonth, "12");
    EXPECT_TRUE(shows("2014年12月"));
    // Opened again, the picker starts on the last choice.
    EXPECT_EQ(f.periodOfValidityViewDataSource->getDefaultSelectedForComponent(1), 0);
    EXPECT_EQ(f.periodOfValidityViewDataSource->getDefaultSelectedForComponent(0), 0);
    auto codes = takeCodes();
    // Two HJE codes are expected over these steps.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "HJE"), 2);
}

TEST_F(GuaranteeTest, EachAnswerClearsTheCardAndLeadsOn) {
    struct Case {
        int code;
        std::optional<std::string> des;
        std::string alert;
    };
    const std::string retry = CreditCardViewController::kNetworkRetry;
    // 500 and 821 show the shared text for their code, and 826 shows the answer's own description.
    // 825 and 822 show the retry text, and 200 shows nothing and moves on to the status screen.
    const Case cases[] = {
        {500, std::nullopt, *AuxiliaryFunc::getResponseDesWithResponseCode(500)},
        {821, std::nullopt, AuxiliaryFunc::getResponseDesWithResponseCode(821).value_or("")},
        {826, std::string("卡无效"), "卡无效"},
        {825, std::string("1#2030年01月01日 12:00#BankA"), retry},
        {822, std::nullopt, retry},
        {200, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        start();
        auto order = guaranteedOrder();
        auto formScreen = show(FillHotelOrderController::initWithHotelOrder(order));
        auto screen = open(order);
        fillAll(*screen);
        // The answer map holds the code under key 0 and the description under key 1.
        std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(c.code)}};
        if (c.des) pairs.emplace_back(1, XValue::text(*c.des));
        secure.script(kOrderPath, Answer::map(XValue::map(pairs)));
        const size_t before = secure.receivedCount(kOrderPath);
        form(*screen).submitBtnClicked();
        EXPECT_TRUE(loading());
        answered();
        ASSERT_EQ(secure.receivedCount(kOrderPath), before + 1);
        const auto sent = secure.received(kOrderPath).back();
        EXPECT_EQ(sent.parameter("creditcardno"), kCard);
        EXPECT_EQ(sent.parameter("bankname"), "BankB");
        EXPECT_EQ(sent.parameter("idcardtype"), "身份证");
        EXPECT_EQ(sent.parameter("validyear"), "2016");
        EXPECT_EQ(sent.parameter("validmonth"), "4");
        // The order's card data is cleared after every answer, while the form's fields keep what
        // was typed. 825 carries a new descriptor, so its bank list isn't checked.
        EXPECT_FALSE(carriesCard(*order->creditCardGuarantee)) << c.code;
        if (c.code != 825) {
            EXPECT_EQ(order->creditCardGuarantee->bankList, (std::vector<std::string>{"BankA", "BankB"}));
        }
        EXPECT_EQ(alertMessages(), c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert})
            << c.code;
        closeAlerts();
        if (c.code == 200) {
            EXPECT_EQ(nav->viewControllers().size(), 2u) << "root and status: the form is gone";
            EXPECT_TRUE(top<HotelOrderStatusViewController>());
        } else {
            EXPECT_EQ(top<CreditCardViewController>(), screen) << c.code;
            EXPECT_EQ(form(*screen).textFieldDictionary.at(CreditCardView::kCardNumberTag)->text(), kCard)
                << "the form keeps what was typed";
        }
    }
    // A transport failure clears the card too; a retry sends it again from the form.
    start();
    // A refused host makes the send fail in transport; that too shows the retry text and clears
    // the card.
    context->softSettingConfig()->setValue("https://" + ProtocolServer::refusedHost(), ServerUrlList::kHotelOrderBaseKey);
    context->serverUrlList()->resetUrlList();
    auto order = guaranteedOrder();
    auto screen = open(order);
    fillAll(*screen);
    form(*screen).submitBtnClicked();
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{retry});
    EXPECT_FALSE(carriesCard(*order->creditCardGuarantee));
}

TEST_F(GuaranteeTest, AnOrderAddressWithoutHttpsKeepsTheCardAndSaysSo) {
    // An http order address sends nothing to that server; the alert says so, and the card data is
    // cleared all the same.
    context->softSettingConfig()->setValue("http://" + plain.host(), ServerUrlList::kHotelOrderBaseKey);
    context->serverUrlList()->resetUrlList();
    auto order = guaranteedOrder();
    auto screen = open(order);
    fillAll(*screen);
    form(*screen).submitBtnClicked();
    answered();
    EXPECT_EQ(plain.receivedCount(kOrderPath), 0u);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{CreditCardViewController::kPlainOrderUrl});
    EXPECT_FALSE(carriesCard(*order->creditCardGuarantee));
}

TEST_F(GuaranteeTest, TheFormTakesItsRequestBackAndSendsNoCard) {
    auto order = guaranteedOrder();
    auto formScreen = show(FillHotelOrderController::initWithHotelOrder(order));
    // The form's first submit: 825 opens the guarantee with the form's own request.
    auto& bar = *formScreen->fillHotelOrderView->ruZhuRenSearchBarDic.at(0)->textFieldView();
    bar.becomeFirstResponder();
    ui.type("张三");
    bar.resignFirstResponder();
    auto phone = formScreen->fillHotelOrderView->textFieldDictionary.at(FillHotelOrderView::kPhoneTag);
    phone->becomeFirstResponder();
    ui.type("15400138000");
    phone->resignFirstResponder();
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(825)}, {1, XValue::text("1#2030年01月01日 12:00#BankA#BankB")}})));
    formScreen->fillHotelOrderView->submitOrderClicked();
    answered();
    auto screen = top<CreditCardViewController>();
    ASSERT_TRUE(screen);
    // The 825 answer opens the guarantee holding the form's own request object.
    EXPECT_EQ(screen->hotelOrderCreateRequest, formScreen->request);
    fillAll(*screen);
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(500)}})));
    form(*screen).submitBtnClicked();
    answered();
    closeAlerts();
    // Back to the form, which sends again: its answer reaches the form, with no card data.
    screen->leftButtonItemClicked(nullptr);
    ui.settle(1);
    ASSERT_EQ(top<FillHotelOrderController>(), formScreen);
    secure.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(826)}, {1, XValue::text("稍后再试")}})));
    formScreen->fillHotelOrderView->submitOrderClicked();
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"稍后再试"});
    const auto sent = secure.received(kOrderPath);
    // Three sends: the form's first without a card, the guarantee's with one, and the form's retry
    // with neither card number nor CVV.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].parameter("creditcardno"));
    EXPECT_TRUE(sent[1].parameter("creditcardno"));
    EXPECT_FALSE(sent[2].parameter("creditcardno"));
    EXPECT_FALSE(sent[2].parameter("verifycode"));
}

}  // namespace
