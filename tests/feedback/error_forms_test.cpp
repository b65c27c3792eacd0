// The error forms on a place: what each lets through, when it may be sent, the report text the
// server receives, the give-up question and a second try after a failure.
#include "feedback/screens/errors/addr_no_exist_controller.h"
#include "feedback/screens/errors/debug_item_base_controller.h"
#include "feedback/screens/errors/other_error_view_controller.h"
#include "feedback/screens/errors/phone_error_controller.h"
#include "feedback/screens/errors/radio_title_view.h"
#include "kit/ui/controls/button.h"
#include "tests/feedback/report_world.h"

namespace {

using namespace report_testing;

// An 11-digit contact phone, used wherever a valid one is needed.
const std::string kPhone = "15400138000";

class ErrorFormTest : public ReportWorld {
protected:
    // Each form holds either a DebugItemBaseView directly or a PhoneErrorView that wraps one. The
    // reference dynamic_cast throws std::bad_cast if the view is neither.
    DebugItemBaseView& fields(DebugItemBaseController& form) {
        auto* view = dynamic_cast<DebugItemBaseView*>(form.debugItemView().get());
        if (!view) view = dynamic_cast<PhoneErrorView&>(*form.debugItemView()).debugItemView().get();
        return *view;
    }
    // Calls the submit handler directly, so it runs even while the bar button is disabled, then
    // waits for the answer.
    void submit(BaseViewController& form) {
        form.rightButtonItemClicked(nullptr);
        answered();
    }
    // Taps the row's radio button by its index in the list.
    void choose(RadioTitleView& reasons, int row) { ASSERT_TRUE(ui().tap(*reasons.radioButtonArray()[row])); }
    // The user drags the page back down, as after typing further down.
    void dragDown() {
        // Drags the finger from y 260 to 520, pulling the page downward.
        ui().drag({160, 260}, {160, 520});
        ui().settle(1);
    }
};

class Listener : public RadioTitleViewDelegate {
public:
    // Records the tag of each button the list passes on, so repeated taps can be counted.
    void radioButtonClicked(kit::Button& button) override { taps.push_back(button.tag); }
    std::vector<int> taps;
};

TEST_F(ErrorFormTest, TheReasonListIsAsTallAsItsRowsAndKeepsOneChoice) {
    auto listener = std::make_shared<Listener>();
    // Height is 32 points per row, less 8: 5 rows give 152 and 2 rows give 56. With no rows the
    // height is 0, whatever height was asked.
    EXPECT_EQ(RadioTitleView::create({0, 0, 300, 0}, listener, -1, {"a", "b", "c", "d", "e"})->frame().size.height, 152);
    EXPECT_EQ(RadioTitleView::create({0, 0, 300, 0}, listener, -1, {"a", "b"})->frame().size.height, 56);
    EXPECT_EQ(RadioTitleView::create({0, 0, 300, 99}, listener, -1, {})->frame().size.height, 0);

    auto list = RadioTitleView::create({10, 10, 300, 0}, listener, -1, {"停业中", "已拆迁", "已搬迁"});
    root->view()->addSubview(list);
    ui().settle(0);
    // -1 means no row is chosen yet, and all rows start enabled.
    EXPECT_EQ(list->getRadioButtonTag(), -1);
    for (const auto& button : list->radioButtonArray()) EXPECT_TRUE(button->enabled());
    choose(*list, 2);
    choose(*list, 0);
    choose(*list, 0);  // the chosen row cannot be chosen again
    EXPECT_EQ(list->getRadioButtonTag(), 0);
    // The third tap is not reported, because the chosen button is disabled. Only the current
    // choice is disabled, so row 2 is enabled again.
    EXPECT_EQ(listener->taps, (std::vector<int>{2, 0}));
    std::vector<bool> enabled;
    for (const auto& button : list->radioButtonArray()) enabled.push_back(button->enabled());
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true}));
    list->removeFromSuperview();
}

TEST_F(ErrorFormTest, TheAddressFormSendsTheNewAddressAndTheContactPhone) {
    // Opens with the place's address and the id "ABC". The address field is focused at once.
    auto form = show(AddrErrorController::initWithDefaultAddr("天河路1号", "ABC"));
    auto& view = fields(*form);
    EXPECT_EQ(view.titleField().text(), "天河路1号");
    EXPECT_TRUE(view.titleField().isEditing());
    EXPECT_FALSE(submitEnabled(*form));
    ui().type("x");
    EXPECT_TRUE(submitEnabled(*form));
    ui().backspace();
    EXPECT_FALSE(submitEnabled(*form));
    // Submit is enabled only by text that still differs from the opening address after trimming.
    // Added spaces alone do not count.
    ui().type("  ");
    EXPECT_FALSE(submitEnabled(*form)) << "only spaces added";
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"SN"})) << "the form's own focus is not logged";

    struct Case {
        const char* address;
        const char* phone;
        const char* md;
    };
    // md is the report body: id, code 520 and the address; the user phone is added only when
    // typed. The "-" and "_" in an address become "~", as in 1-2_3 becoming 1~2~3.
    const Case cases[] = {
        {"北京路1号", "", "ABC_520-商户地址:北京路1号"},
        {"北京路1号", kPhone.c_str(), "ABC_520-商户地址:北京路1号-用户电话:15400138000"},
        {"1-2_3", "", "ABC_520-商户地址:1~2~3"},
    };
    // Every try is refused, so the form stays and the same alert comes each time.
    server.script(kSearchPath, code(500));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.md);
        typeInto(view.titleField(), c.address);
        typeInto(view.contactField(), c.phone);
        submit(*form);
        EXPECT_EQ(sent().back(), c.md);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{text("failToSubmitFeedback")});
        closeAlerts();
        EXPECT_EQ(top(), form.get()) << "a refused report keeps the form";
    }
    // One request for every try.
    EXPECT_EQ(form->reportErrorRequest().use_count(), 1);
    const auto request = form->reportErrorRequest().get();
    server.script(kSearchPath, code(200));
    submit(*form);
    EXPECT_EQ(form->reportErrorRequest().get(), request);
    EXPECT_EQ(top(), root.get());
    EXPECT_FALSE(loading());
    auto log = codes();
    // The last three codes are checked against the end of the log.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), (std::vector<std::string>{"SNC", "SJB", "SND"}));
}

TEST_F(ErrorFormTest, TheAddPhoneFormKeepsDigitsAndDashesAfterTheAreaCode) {
    // The add-phone form starts its number field with the area code "010-".
    auto form = show(AddPhoneController::initWithAreaCode("010-", "ABC"));
    auto& title = fields(*form).titleField();
    auto& contact = fields(*form).contactField();
    EXPECT_EQ(title.text(), "010-");
    ui().type("02345678");
    EXPECT_EQ(title.text(), "010-02345678");
    EXPECT_TRUE(submitEnabled(*form));
    ui().type("a");
    EXPECT_EQ(title.text(), "010-02345678") << "a letter goes at once";
    ui().type("9012");
    // "010-02345678901" is 15 characters, so further digits are dropped.
    EXPECT_EQ(title.text(), "010-02345678901") << "15 characters at most";
    ui().backspace(11);
    // Eleven backspaces leave only the area code.
    EXPECT_EQ(title.text(), "010-");
    EXPECT_FALSE(submitEnabled(*form)) << "the area code alone is no number";

    // The contact phone: 11 digits at most, a letter dropped, fewer than 11 refused.
    typeInto(contact, "154001380001");
    // Twelve typed digits stop at eleven.
    EXPECT_EQ(contact.text(), kPhone);
    typeInto(contact, "123x");
    EXPECT_EQ(contact.text(), "123");
    typeInto(title, "010-07654321");
    submit(*form);
    // A three-digit contact phone is marked red and nothing is sent.
    EXPECT_EQ(mark(contact), "red");
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
    typeInto(contact, kPhone);
    submit(*form);
    // Code 560, with the number's dash turned into "~" and the contact phone appended.
    EXPECT_EQ(sent(), (std::vector<std::string>{"ABC_560-商户电话:010~07654321-用户电话:15400138000"}));
}

TEST_F(ErrorFormTest, BackAsksBeforeAChangedFormIsGivenUp) {
    auto form = show(AddrErrorController::initWithDefaultAddr("天河路1号", "ABC"));
    // The untouched form closes without a question.
    form->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(top(), root.get()) << "an untouched form closes at once";

    form = show(AddrErrorController::initWithDefaultAddr("天河路1号", "ABC"));
    ui().type("2");
    form->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("confirmDontReportError")});
    ASSERT_TRUE(ui().tapAlertButton(text("cancel")));
    ui().settle(1);
    EXPECT_EQ(top(), form.get());
    // After cancel, the alert list is empty or its first entry has expired, so the dismissed alert
    // is not kept alive.
    EXPECT_TRUE(context().alertViews()->empty() || context().alertViews()->front().expired());
    form->leftButtonItemClicked();
    ui().settle(1);
    ASSERT_TRUE(ui().tapAlertButton(text("ok")));
    ui().settle(1);
    EXPECT_EQ(top(), root.get());
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
}

TEST_F(ErrorFormTest, ThePhoneErrorFormSendsItsReasonWithOrWithoutANumber) {
    struct Case {
        const char* name;
        int reason;
        std::string number;  // after the area code; "" leaves it unchanged
        std::string contact;
        std::string md;
    };
    // The reason alone sends "U_551". A number switches to 550 followed by the number, and the
    // reason code follows "_": row 0 gives 551 and row 1 gives 552. With no reason there is no
    // suffix.
    const std::vector<Case> cases = {
        {"cannot be reached", 0, "", "", "U_551"},
        {"not this place, right number", 1, "552", "", "U_550-商户电话:010~552_552"},
        {"cannot be reached, both phones", 0, "1", kPhone, "U_550-商户电话:010~1-用户电话:15400138000_551"},
        {"no reason, right number", -1, "07654321", "", "U_550-商户电话:010~07654321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = show(PhoneErrorController::initWithAreaCode("010-", "U"));
        auto& view = *form->phoneErrorView();
        // The reason starts unchosen and submit starts disabled.
        EXPECT_EQ(view.getRadioButtonTag(), -1);
        EXPECT_FALSE(submitEnabled(*form));
        if (c.reason >= 0) {
            choose(*view.radioTitleView(), c.reason);
            EXPECT_TRUE(submitEnabled(*form));
        }
        if (!c.number.empty()) {
            ASSERT_TRUE(ui().tap(view.debugItemView()->titleField()));
            ui().type(c.number);
            EXPECT_TRUE(submitEnabled(*form));
        }
        if (!c.contact.empty()) typeInto(view.debugItemView()->contactField(), c.contact);
        submit(*form);
        EXPECT_EQ(sent().back(), c.md);
        EXPECT_EQ(top(), root.get());
    }
    auto log = codes();
    // The first two codes logged over all cases are checked.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2), (std::vector<std::string>{"SP", "SPA"}));
}

TEST_F(ErrorFormTest, ThePhoneErrorFormsSubmitFollowsItsReason) {
    auto form = show(PhoneErrorController::initWithAreaCode("010-", "U"));
    auto& view = *form->phoneErrorView();
    auto& number = view.debugItemView()->titleField();
    // The number field moves the page up for the keyboard; dragging the page lets it go.
    ASSERT_TRUE(ui().tap(number));
    ui().settle(1);
    // Tapping the number field lifts the page by kKeyboardLift.
    EXPECT_EQ(view.scrollBgView()->contentOffset().y, PhoneErrorView::kKeyboardLift);
    ui().drag({160, 300}, {160, 340});
    ui().settle(1);
    EXPECT_FALSE(number.isEditing());
    // Dragging ends editing and resets the content size to the frame, so the page no longer
    // scrolls.
    EXPECT_EQ(view.scrollBgView()->contentSize(), view.scrollBgView()->frame().size);

    choose(*view.radioTitleView(), 1);
    // With reason row 1, an emptied number still leaves submit enabled.
    typeInto(number, "");
    ui().type("5");
    ui().backspace(5);
    EXPECT_EQ(number.text(), "");
    EXPECT_TRUE(submitEnabled(*form)) << "another place's number needs no right one";
    dragDown();
    choose(*view.radioTitleView(), 0);
    typeInto(number, "");
    ui().type("5");
    ui().backspace();
    // With reason row 0, a number typed and erased leaves submit disabled.
    EXPECT_FALSE(submitEnabled(*form));
    // An empty number with a short contact phone: the alert, nothing sent.
    typeInto(view.debugItemView()->contactField(), "12345");
    // An empty number with a five-digit contact phone brings the length alert, and nothing is
    // sent.
    submit(*form);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"电话号码长度不够"});
    closeAlerts();
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
    // The reason alone with an empty number.
    typeInto(view.debugItemView()->contactField(), "");
    // With the contact phone emptied, the reason alone is sent.
    submit(*form);
    EXPECT_EQ(sent(), std::vector<std::string>{"U_551"});
}

TEST_F(ErrorFormTest, ThePlaceMissingFormSendsItsReasonAndTheDescriptionAsTyped) {
    struct Case {
        const char* name;
        int reason;
        std::string phone;
        std::string description;
        std::string md;
    };
    // Reasons 0, 1 and 4 give 511, 512 and 515. A contact phone switches the start to 510 with the
    // phone. A description follows its reason after "-", trimmed at both ends, and keeps its "-"
    // and "_" as typed.
    const std::vector<Case> cases = {
        {"closed", 0, "", "", "U_511"},
        {"pulled down, phone", 1, kPhone, "", "U_510-用户电话:15400138000_512"},
        {"other", 4, "", " 门-口_没了 ", "U_515-门-口_没了"},
        {"other, phone", 4, kPhone, "D", "U_510-用户电话:15400138000_515-D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = show(AddrNoExistController::initWithPoiUid("U"));
        auto& view = *form->addrNoExistView();
        EXPECT_FALSE(submitEnabled(*form));
        choose(*view.radioTitleView(), c.reason);
        // Submit is enabled by the reason alone, except for the other-reason row, which needs a
        // description.
        EXPECT_EQ(submitEnabled(*form), c.reason != AddrNoExistView::kOtherReason);
        if (!c.description.empty()) typeInto(*view.inputTextView(), c.description);
        EXPECT_TRUE(submitEnabled(*form));
        if (!c.phone.empty()) typeInto(view.contactInfoView()->textField(), c.phone);
        submit(*form);
        EXPECT_EQ(sent().back(), c.md);
    }
}

TEST_F(ErrorFormTest, ThePlaceMissingDescriptionStaysWhileHiddenAndSpacesSendTheReasonAlone) {
    auto form = show(AddrNoExistController::initWithPoiUid("U"));
    auto& view = *form->addrNoExistView();
    auto& reasons = *view.radioTitleView();
    auto& contact = view.contactInfoView()->textField();
    const float contactY = view.contactInfoView()->frame().origin.y;
    // Row 4 shows the bordered description box, and the contact row moves to 8 points below it.
    choose(reasons, 4);
    EXPECT_TRUE(view.borderImageView()->superview());
    EXPECT_EQ(view.contactInfoView()->frame().origin.y, view.borderImageView()->frame().maxY() + 8);
    typeInto(*view.inputTextView(), "   ");
    EXPECT_FALSE(submitEnabled(*form)) << "spaces are no description";
    dragDown();
    EXPECT_FALSE(view.inputTextView()->isEditing()) << "dragging the page lets the keyboard go";
    choose(reasons, 0);
    // Leaving row 4 hides the box and moves the contact row back. The typed spaces stay in the
    // hidden view.
    EXPECT_FALSE(view.borderImageView()->superview());
    EXPECT_EQ(view.contactInfoView()->frame().origin.y, contactY);
    EXPECT_EQ(view.inputTextView()->text(), "   ");
    choose(reasons, 4);
    EXPECT_TRUE(submitEnabled(*form)) << "the reason counts any character";
    // A short contact phone stops the report without an alert and marks the field.
    typeInto(contact, "12345");
    // A short contact phone here marks the field red without an alert, unlike the phone form's
    // alert.
    submit(*form);
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(mark(contact), "red");
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
    typeInto(contact, "");
    submit(*form);
    // The description of spaces is not sent, so only the reason code goes.
    EXPECT_EQ(sent(), std::vector<std::string>{"U_515"});
    auto log = codes();
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), (std::vector<std::string>{"SQ", "SQG", "SQA"}));
}

TEST_F(ErrorFormTest, TheOtherErrorFormSendsTheDescriptionUnderItsKey) {
    auto form = show(OtherErrorViewController::initWithPoiUUid("U"));
    auto& page = *form->otherErrorView();
    // The description view is focused when the form opens, and spaces and a newline alone do not
    // enable submit.
    EXPECT_TRUE(page.topTextView()->isEditing());
    EXPECT_FALSE(submitEnabled(*form));
    ui().type(" \n ");
    EXPECT_FALSE(submitEnabled(*form));
    // Only the phone: submit stays as it is, but back asks.
    typeInto(*page.contactTF(), "1a2");
    // The letter is dropped from the contact phone.
    EXPECT_EQ(page.contactTF()->text(), "12");
    form->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("confirmDontReportError")});
    closeAlerts();
    typeInto(*page.contactTF(), "154001380001");
    EXPECT_EQ(page.contactTF()->text(), kPhone) << "a twelfth digit cannot be typed";
    typeInto(*page.topTextView(), "招牌-换了_");
    EXPECT_TRUE(submitEnabled(*form));
    submit(*form);
    // Code 580, with "-" and "_" in the description turned into "~" and the contact phone
    // appended.
    EXPECT_EQ(sent(), std::vector<std::string>{"U_580-错误描述:招牌~换了~-用户电话:15400138000"});
    EXPECT_EQ(top(), root.get());
}

}  // namespace
