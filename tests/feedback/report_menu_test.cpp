// The error-report menu of a place and the name-error form it opens: the rows a place gets, one
// form per tap, the two reports sent at once, the area code handed to the phone forms.
#include "feedback/screens/errors/debug_item_base_controller.h"
#include "feedback/screens/errors/phone_error_controller.h"
#include "feedback/screens/errors/report_name_error_controller.h"
#include "feedback/screens/report_error_view_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "search/screens/input/merchant_type_controller.h"
#include "tests/feedback/report_world.h"
#include "ui/lists/cell_table_view.h"

namespace {

using namespace report_testing;

// Tiananmen (Beijing, area code 010) and Hong Kong (no area code in the table).
constexpr kit::Point kBeijing{116.39f, 39.90f};
// Used where the menu's place must sit in a city with no entry in the area-code table.
constexpr kit::Point kHongKong{114.17f, 22.28f};

// Every place has uid "ABC", which starts each expected md string, and the name "川味馆", which the
// name form starts with. The location defaults to Beijing, so the phone forms get "010-".
std::shared_ptr<Poi> place(std::optional<std::string> phone, kit::Point at = kBeijing) {
    auto poi = std::make_shared<Poi>();
    poi->uuid = "ABC";
    poi->name = "川味馆";
    poi->address = "天河路1号";
    poi->phoneNumber = std::move(phone);
    poi->location = at;
    return poi;
}

class ReportMenuTest : public ReportWorld {
protected:
    std::shared_ptr<ReportErrorViewController> openMenu(std::shared_ptr<Poi> poi) {
        return show(ReportErrorViewController::initWithPoi(std::move(poi)));
    }
    // Returns whether a view took the tap. It is false while the waiting view covers the menu.
    bool tapRow(const std::string& title) {
        bool tapped = ui().tapText(title);
        ui().settle(1);
        return tapped;
    }
};

// A missing phone and an empty phone both get "添加电话"; a present phone gets "电话错误". Either form is
// prefilled with the area code of the place's location, not of its phone: "020-1" in Beijing still
// gets "010-".
TEST_F(ReportMenuTest, APlaceWithoutAPhoneIsOfferedToAddOne) {
    struct Case {
        std::optional<std::string> phone;
        const char* row;
        const char* form;
        const char* code;
    };
    const Case cases[] = {{std::nullopt, "添加电话", "AddPhoneController", "SJ2"},
                          {"", "添加电话", "AddPhoneController", "SJ2"},
                          {"020-1", "电话错误", "PhoneErrorController", "SJ1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto menu = openMenu(place(c.phone));
        const auto& titles = menu->reportErrorView()->titles();
        EXPECT_EQ(titles[0], (std::vector<std::string>{"名称错误", c.row, "地点不存在", "地址错误"}));
        EXPECT_EQ(titles[1], (std::vector<std::string>{"地点重复", "地图标注错误"}));
        EXPECT_EQ(titles[2], (std::vector<std::string>{"其他错误"}));
        // Drops the codes from opening the menu, so only the tap's three codes are compared.
        takeCodes();
        ASSERT_TRUE(tapRow(c.row));
        EXPECT_EQ(top()->className(), c.form);
        auto form = dynamic_cast<DebugItemBaseController*>(top());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->dataSource()->textValue, "010-") << "Beijing's area code";
        EXPECT_EQ(form->poiUid(), "ABC");
        // Each tap logs the row's own code and "SJD", then "SP" for the phone-error form or "SO"
        // for the add-phone form.
        EXPECT_EQ(takeCodes(), (std::vector<std::string>{c.code, "SJD", c.form == std::string("PhoneErrorController") ? "SP" : "SO"}));
        // Returns to root without animation, so each case opens a fresh menu.
        nav->popToRootViewController(false);
        ui().settle(1);
    }
    // The page can always be dragged.
    auto menu = openMenu(place("1"));
    auto& scroll = *menu->reportErrorView()->scrollView();
    EXPECT_GE(scroll.contentSize().height, scroll.frame().size.height + 1);
}

// Three calls in a row before settling push only the first form, and an unknown kind pushes
// nothing. Once the form is popped the menu takes taps again. In Hong Kong the phone form gets no
// prefix.
TEST_F(ReportMenuTest, OneTapOpensOneFormUntilTheMenuShowsAgain) {
    auto menu = openMenu(place("020-1", kHongKong));
    menu->itemClickedWithReportErrorType(ReportErrorView::kPhone);
    menu->itemClickedWithReportErrorType(ReportErrorView::kAddress);
    menu->itemClickedWithReportErrorType(8);  // no such kind
    ui().settle(1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"BaseViewController", "ReportErrorViewController", "PhoneErrorController"}));
    auto* form = dynamic_cast<PhoneErrorController*>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dataSource()->textValue, "") << "a city without an area code gives no prefix";
    form->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_FALSE(menu->anyControllerPushed());
    menu->itemClickedWithReportErrorType(ReportErrorView::kOther);
    ui().settle(1);
    EXPECT_EQ(top()->className(), "OtherErrorViewController");
}

// Answers are queued as held, 500, then 200. The first report is held and cancelled by the cross.
// Map position then fails once with an alert and succeeds on retry through the same request. So
// the server sees three reports: 570, then 540 twice.
TEST_F(ReportMenuTest, DuplicatedAndMapPositionAreSentAtOnceFromTheMenu) {
    server.script(kSearchPath, std::vector<Answer>{Answer::hold(), code(500), code(200)});
    auto menu = openMenu(place("1"));
    ASSERT_TRUE(tapRow("地点重复"));
    EXPECT_TRUE(loading()) << "the waiting view covers the menu";
    EXPECT_FALSE(menu->anyControllerPushed());
    EXPECT_FALSE(tapRow("地址错误")) << "nothing under the waiting view takes a tap";
    // Waits until the server is holding the duplicated report, so the cross cancels a request
    // already in flight.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return server.heldCount() == 1; }, 10));
    // The cross: the report is cancelled and nothing arrives later.
    ASSERT_TRUE(ui().tap(*context().loadingAnimationView()->crossBtn()));
    // Lets the held answer return after cancelling; the checks below show it changes nothing.
    server.releaseHeld();
    answered();
    EXPECT_FALSE(loading());
    EXPECT_EQ(top(), menu.get());
    EXPECT_TRUE(alertMessages().empty());

    ASSERT_TRUE(tapRow("地图标注错误"));
    answered();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("failToSubmitFeedback")});
    closeAlerts();
    EXPECT_EQ(top(), menu.get());
    const auto* request = menu->reportErrorRequest().get();
    ASSERT_TRUE(tapRow("地图标注错误"));
    answered();
    // The menu keeps one request object for every report it sends.
    EXPECT_EQ(menu->reportErrorRequest().get(), request) << "one request for the menu's life";
    EXPECT_EQ(top(), root.get());
    EXPECT_EQ(sent(), (std::vector<std::string>{"ABC_570", "ABC_540", "ABC_540"}));
    auto log = codes();
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), (std::vector<std::string>{"SJ6", "SJB", "SJD"}));
}

// The form opens editing the place's name, with no type and the hint shown. Sending needs a
// changed name or type; the phone alone is not enough. In the sent text, "-" and "_" in the name
// and type become "~".
TEST_F(ReportMenuTest, TheNameFormSendsTheNameTheChosenTypeAndThePhone) {
    auto menu = openMenu(place("1"));
    ASSERT_TRUE(tapRow("名称错误"));
    auto* form = dynamic_cast<ReportNameErrorController*>(top());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->nameTF->isEditing());
    EXPECT_EQ(form->nameTF->text(), "川味馆");
    EXPECT_EQ(form->merchantTypeContentLabel->text, "");
    EXPECT_FALSE(form->merchantTypePlaceholderLabel->hidden) << "the grey hint stands apart from the type";
    EXPECT_FALSE(submitEnabled(*form));

    // The phone takes digits only, eleven at most; a short one stops the report and is marked.
    typeInto(*form->phoneNumTF, "15a4001380001");
    EXPECT_EQ(form->phoneNumTF->text(), "15400138000");
    EXPECT_FALSE(submitEnabled(*form)) << "the phone alone is no correction";
    EXPECT_TRUE(form->contentChanged());
    // Five digits is too short: the field is marked red and no request goes out.
    typeInto(*form->phoneNumTF, "12345");
    form->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(mark(*form->phoneNumTF), "red");
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);

    // A trailing space still counts as the place's own name, so sending stays disabled.
    typeInto(*form->nameTF, "川味馆 ");
    EXPECT_FALSE(submitEnabled(*form)) << "the same name with a space";
    typeInto(*form->nameTF, "川-味_馆");
    EXPECT_TRUE(submitEnabled(*form));

    // The type from the category picker: main and sub title joined by "-".
    ASSERT_TRUE(ui().tap(*form->merchantTypeBtn));
    ui().settle(1);
    auto* picker = dynamic_cast<MerchantTypeController*>(top());
    ASSERT_TRUE(picker);
    // The first main and sub entry join as "餐饮-中餐馆" and hide the grey hint.
    picker->selectIndexAction(SelectedIndex(0, 0));
    ui().settle(1);
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->merchantTypeContentLabel->text, "餐饮-中餐馆");
    EXPECT_TRUE(form->merchantTypePlaceholderLabel->hidden);

    typeInto(*form->phoneNumTF, "15400138000");
    form->rightButtonItemClicked(nullptr);
    answered();
    EXPECT_EQ(sent(), std::vector<std::string>{"ABC_530-商户名称:川~味~馆-商户类型:餐饮~中餐馆-用户电话:15400138000"});
    // After success the form pops back to the menu it was opened from.
    EXPECT_EQ(top(), menu.get());
    auto log = codes();
    for (const char* code : {"SM", "SMB", "SMA", "SMC", "SJA", "SJB", "SMD"})
        EXPECT_NE(std::find(log.begin(), log.end(), code), log.end()) << code;
}

// Each text starts at the field's frame x plus the x of its text rect. The name starts at least 6
// points inside its field, and the phone text and both type labels start at that same x.
TEST_F(ReportMenuTest, TheNameFormsTextsStartTogetherOffTheFrame) {
    openMenu(place("1"));
    ASSERT_TRUE(tapRow("名称错误"));
    auto* form = dynamic_cast<ReportNameErrorController*>(top());
    ASSERT_TRUE(form);
    // Where each row's text starts, in the page's coordinates.
    auto textStart = [](kit::TextField& field) { return field.frame().minX() + field.textRect(field.bounds()).minX(); };
    const float name = textStart(*form->nameTF), phone = textStart(*form->phoneNumTF);
    EXPECT_GE(name - form->nameTF->frame().minX(), 6) << "the name is not flush against the frame";
    EXPECT_FLOAT_EQ(name, phone);
    EXPECT_FLOAT_EQ(form->merchantTypeContentLabel->frame().minX(), name);
    EXPECT_FLOAT_EQ(form->merchantTypePlaceholderLabel->frame().minX(), name);
}

// Before the picker has loaded its tree, picking an index sets nothing. After the picker has been
// opened once, (1, 0) gives "购物-商场". A changed type alone does not enable sending, but going back
// asks for confirmation before returning to the menu.
TEST_F(ReportMenuTest, TheNameFormAsksBeforeAChangedTypeIsGivenUp) {
    auto menu = openMenu(place("1"));
    auto form = show(ReportNameErrorController::initWithPoi(place("1")));
    form->filterFinishedWithMainIndex(1, 0);
    EXPECT_TRUE(form->merchantTypeContentLabel->text.empty()) << "no tree was loaded yet";
    form->merchantTypeTouchUpInside();
    ui().settle(1);
    nav->popViewController(false);
    ui().settle(1);
    form->filterFinishedWithMainIndex(1, 0);
    EXPECT_EQ(form->merchantTypeContentLabel->text, "购物-商场");
    EXPECT_FALSE(submitEnabled(*form));
    form->leftButtonItemClicked();
    ui().settle(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("confirmDontReportError")});
    ASSERT_TRUE(ui().tapAlertButton(text("ok")));
    ui().settle(1);
    EXPECT_EQ(top(), menu.get());
}

}  // namespace
