/*
 * Runs the sign-up form that a hotel order passes through before it is placed: name, mobile number
 * and ID card number. initWithHotelOrder builds the whole view tree at once; viewDidLoad only
 * attaches it and fills in the known name and phone. A valid submit sends the registration request
 * behind a cancellable loading view. On success, the returned member card number is stored on the
 * order and the order-create request is sent. That request's result replaces this and the previous
 * screen with the status screen, opens the credit card screen on 825, or shows an alert. Closing
 * the loading view or going back cancels both requests.
 */
#include "hotel/screens/orders/seven_day_register_controller.h"

#include <regex>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/language_format.h"
#include "context/skin_config_manage.h"
#include "hotel/records/hotel_order.h"
#include "hotel/records/identify.h"
#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/requests/seven_day_register_request.h"
#include "hotel/screens/orders/hotel_order_status_view_controller.h"
#include "hotel/screens/orders/credit_card_view_controller.h"
#include "kit/base/utf16.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/view_helper.h"
#include "ui/labels/qx_text_view.h"
#include "ui/labels/rt_label.h"

namespace {

// The side margin of the prompt, rows and button, and also the gap between a row title and its
// field.
constexpr float kSignUpMargin = 8;
// The height left free under the scroll view at the bottom of the screen.
constexpr float kSignUpBottomArea = 45;

// One or more characters, each a CJK ideograph (U+4E00..U+9FFF) or an ASCII letter.
bool isChineseOrLatinName(const std::string& text) {
    if (text.empty()) return false;
    for (size_t at = 0; at < text.size();) {
        // Each step decodes one UTF-8 character. "张三" passes, while any space, digit or
        // punctuation mark fails, so "Li Lei" is refused.
        const auto ch = kit::decodeUtf8(text, at);
        const char32_t c = ch.codePoint;
        const bool ok = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // A zero-byte step would never advance, so it ends the scan as a failure.
        if (!ok || ch.bytes == 0) return false;
        at += ch.bytes;
    }
    return true;
}

// A "1" followed by ten ASCII digits somewhere in the text.
bool holdsMobileNumber(const std::string& text) {
    static const std::regex pattern("1[0-9]{10}");
    // regex_search looks for the eleven digits anywhere, so the rule holds whenever such a run
    // appears somewhere in the text.
    return std::regex_search(text, pattern);
}

bool isEmptyEntry(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

// make_shared comes first because initWithPhoneNumber calls shared_from_this. Without an order,
// the name stays empty and the phone is nothing.
std::shared_ptr<SevenDayRegisterController> SevenDayRegisterController::initWithHotelOrder(
    std::shared_ptr<HotelOrder> order) {
    auto screen = std::make_shared<SevenDayRegisterController>();
    screen->hotelOrder = std::move(order);
    if (screen->hotelOrder) screen->name = screen->hotelOrder->getOrderPersonName();
    screen->initWithPhoneNumber(screen->hotelOrder ? screen->hotelOrder->phoneNumber : std::nullopt);
    return screen;
}

SevenDayRegisterController::~SevenDayRegisterController() = default;

std::optional<std::string> SevenDayRegisterController::checkEntries(const std::optional<std::string>& name,
                                                                    const std::optional<std::string>& phone,
                                                                    const std::optional<std::string>& identity) {
    // Checks run in the order of the form, and the first failure's message is returned; nothing
    // means all three passed. An empty name with a bad phone reports only the name.
    if (isEmptyEntry(name)) return "请输入您的姓名";
    if (!isChineseOrLatinName(*name)) return "姓名只能由汉字或字母组成";
    if (isEmptyEntry(phone)) return "请输入您的手机号";
    if (!holdsMobileNumber(*phone)) return "请正确输入手机号，手机号为1开头的11位数字";
    if (isEmptyEntry(identity)) return "请输入身份证号";
    if (!Identify::verify(identity)) return "请输入合法的身份证号";
    return std::nullopt;
}

void SevenDayRegisterController::initWithPhoneNumber(std::optional<std::string> phone) {
    phoneNumber = std::move(phone);
    auto self = std::static_pointer_cast<SevenDayRegisterController>(shared_from_this());
    // One registration request serves the screen's whole life and is reused by every submit; its
    // result arrives in didRequestFinished.
    sevenDayRegisterRequest = std::make_shared<SevenDayRegisterRequest>(
        self, requestAction(self, &SevenDayRegisterController::didRequestFinished));

    Context& context = Context::current();
    const float width = context.screenWidth();
    scrollView = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, context.screenHeight() - kSignUpBottomArea});
    scrollView->delegate = std::shared_ptr<kit::ScrollViewDelegate>(self);

    // Behind the form: a tap outside the fields ends editing.
    auto background = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, context.screenHeight()});
    background->addTarget(self, &SevenDayRegisterController::endAllEditing, kit::ControlEventTouchUpInside);
    // Added before everything else, so every later subview lies above it and takes its own taps.
    scrollView->addSubview(background);

    // The prompt with the phone number in orange.
    promptView = std::make_shared<kit::View>(kit::Rect{0, 0, width, 0});
    promptView->setBackgroundColor(kit::Color::whiteColor());
    const std::string phoneText = phoneNumber.value_or("");
    // The phone number is put into the prompt text and then highlighted as a keyword; an empty
    // number gets no highlight.
    const std::string prompt = LanguageFormat::format(context.text("7DayPrompt"), {phoneText});
    auto label = std::make_shared<RTLabel>(kit::Rect{kSignUpMargin, kSignUpMargin, width - 2 * kSignUpMargin, 0});
    label->numberOfLines = 0;
    label->font = kit::Font::system(13);
    const kit::Color content = context.skin() ? context.skin()->contentFontColor() : kit::Color::black();
    label->setText(prompt, kit::Font::system(13), content);
    if (!phoneText.empty()) label->setKeyWordText(phoneText, kit::Font::system(13), kit::Color::orange());
    // The height is measured at the text width with a cap of 1000; the white panel is that height
    // plus one margin above and one below.
    const kit::Size fit = label->sizeThatFits({width - 2 * kSignUpMargin, 1000});
    label->setFrame({kSignUpMargin, kSignUpMargin, width - 2 * kSignUpMargin, fit.height});
    promptView->addSubview(label);
    promptView->setFrame({0, 0, width, fit.height + 2 * kSignUpMargin});
    ViewHelper::addSawtoothHLineImageViewToBottom(*promptView);
    scrollView->addSubview(promptView);

    // The three rows in the shared border.
    const float tableY = promptView->frame().size.height + 16;
    const float tableWidth = width - 2 * kSignUpMargin;
    // The rows start 16 below the prompt; the table view is three rows high and as wide as the
    // margins allow.
    tableView = std::make_shared<kit::View>(kit::Rect{kSignUpMargin, tableY, tableWidth, 3 * kRowHeight});
    tableView->setBackgroundColor(kit::Color::whiteColor());
    if (auto border = BaseViewController::getStrechableImageWithName("borderImage")) {
        auto frame = std::make_shared<kit::ImageView>(border);
        // The stretched border reaches 3 points beyond the rows on each side.
        frame->setFrame({kSignUpMargin - 3, tableY - 3, tableWidth + 6, 3 * kRowHeight + 6});
        scrollView->addSubview(frame);
    }
    scrollView->addSubview(tableView);
    const std::string titles[3] = {"姓名：", "手机号：", "身份证号："};
    const std::string placeholders[3] = {"输入姓名", "输入手机号", "输入身份证号"};
    // Pointers to the three members let the loop store each built field in its own member.
    std::shared_ptr<kit::TextField>* fields[3] = {&nameTextField, &phoneTextField, &identifyTextField};
    for (int row = 0; row < 3; ++row) {
        const float y = row * kRowHeight;
        // Title width follows its text. With no title, titleRight stays at one margin, so the
        // field starts two margins (16) from the left.
        auto title = QXTextView::initWithContent(&titles[row], kit::Font::system(15), 4);
        float titleRight = kSignUpMargin;
        if (title) {
            const kit::Rect f = title->frame();
            title->setFrame({kSignUpMargin, y + (kRowHeight - f.size.height) / 2, f.size.width, f.size.height});
            tableView->addSubview(title);
            titleRight = kSignUpMargin + f.size.width;
        }
        auto field = std::make_shared<kit::TextField>(
            kit::Rect{titleRight + kSignUpMargin, y, tableWidth - titleRight - kSignUpMargin, kRowHeight});
        field->setBackgroundColor(kit::Color::whiteColor());
        field->font = kit::Font::system(15);
        field->placeholder = placeholders[row];
        field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
        field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
        // Only the phone row gets the number pad.
        field->keyboardType = row == 1 ? kit::KeyboardType::NumberPad : kit::KeyboardType::Default;
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        tableView->addSubview(field);
        // Dotted separators go under the first two rows only; the border closes off the third.
        if (row < 2) {
            auto line = ViewHelper::getImageViewWithName("xuXianImage", {0, y + kRowHeight - 1, tableWidth, 1});
            if (line) tableView->addSubview(line);
        }
        *fields[row] = field;
    }

    // The button sits 16 below the rows, and its bottom also sets the scroll content height in
    // scrollBack.
    registerButton = kit::Button::create(
        kit::ButtonType::Custom,
        {kSignUpMargin, tableY + 3 * kRowHeight + 16, width - 2 * kSignUpMargin, kButtonHeight});
    registerButton->setTitle(context.text("7DayTitle"));
    if (auto image = context.image("hotelSearchBgImage")) registerButton->setBackgroundImage(image->stretchable(5, 5));
    // The background is a light box: the title is drawn in orange on it.
    registerButton->setTitleColor(kit::Color::orange());
    registerButton->setTitleFont(kit::Font::boldSystem(17));
    registerButton->addTarget(self, &SevenDayRegisterController::registerButtonClicked, kit::ControlEventTouchUpInside);
    scrollView->addSubview(registerButton);
    // Sets the starting content size now that the button's frame is known.
    scrollBack(false);
}

void SevenDayRegisterController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("7DayTitle"));
    view()->setBackgroundColor(kit::Color::rgb(0xf0f0f0));
    view()->addSubview(scrollView);
    // The fields already exist because initWithHotelOrder built them, so only their text is set
    // here.
    nameTextField->setText(name.value_or(""));
    phoneTextField->setText(phoneNumber.value_or(""));
}

void SevenDayRegisterController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Context::current().addRecord("HK");
}

void SevenDayRegisterController::endAllEditing() {
    nameTextField->resignFirstResponder();
    phoneTextField->resignFirstResponder();
    identifyTextField->resignFirstResponder();
}

void SevenDayRegisterController::scrollBack(bool animated) {
    // Both the offset and the content size return to the resting form, undoing any lift made in
    // shouldBeginEditing.
    auto apply = [this] {
        scrollView->setContentOffset({0, 0});
        scrollView->setContentSize(
            {Context::current().screenWidth(), ViewHelper::getBottomY(registerButton->frame()) + 16});
    };
    if (animated)
        kit::Animator::animate(0.3, apply);
    else
        apply();
}

std::optional<bool> SevenDayRegisterController::shouldBeginEditing(kit::TextField& field) {
    Context& context = Context::current();
    // Lift amount: 75 for the name and phone rows, 120 for the ID row further down.
    float offset = 75;
    if (&field == nameTextField.get()) {
        context.addRecord("HKA");
    } else if (&field == phoneTextField.get()) {
        context.addRecord("HKB");
    } else {
        context.addRecord("HKC");
        offset = 120;
    }
    // On a small screen the keyboard would cover the field.
    const float tableBottom = ViewHelper::getBottomY(tableView->frame());
    // The form lifts only when the bottom of the rows plus 200 passes the bottom of the scroll
    // area. On a 480-high screen, rows ending at 300 give 500 > 435, so the form moves up. The
    // content size grows by the offset so that the offset can be reached.
    if (tableBottom + 200 > context.screenHeight() - kSignUpBottomArea) {
        kit::Animator::animate(0.3, [this, offset] {
            Context& c = Context::current();
            scrollView->setContentSize({c.screenWidth(), offset + c.screenHeight()});
            scrollView->setContentOffset({0, offset});
        });
    }
    return true;
}

void SevenDayRegisterController::didBeginEditing(kit::TextField&) {}

std::optional<bool> SevenDayRegisterController::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                                       const std::string&) {
    // An edit is refused once it starts at the limit or beyond. With a limit of n, the character
    // typed at location n is refused, while edits at earlier positions still pass.
    if (&field == phoneTextField.get()) return range.location < static_cast<size_t>(kPhoneLimit);
    if (&field == identifyTextField.get()) return range.location < static_cast<size_t>(kIdentityLimit);
    return true;
}

std::optional<bool> SevenDayRegisterController::shouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    // Return closes the keyboard and drops any lift at once.
    scrollBack(false);
    return true;
}

void SevenDayRegisterController::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    // Dragging the form ends editing and animates it back to rest.
    endAllEditing();
    scrollBack(true);
}

void SevenDayRegisterController::showAlert(const std::string& message) {
    const std::string ok = Context::current().text("ok");
    // The controller is passed as the alert's delegate, so a tap reaches
    // alertViewClickedButtonAtIndex, which unregisters the alert.
    auto alert = kit::AlertView::create("", message, std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                        &ok);
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void SevenDayRegisterController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    // The tap itself dismisses the alert.
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void SevenDayRegisterController::registerButtonClicked() {
    Context& context = Context::current();
    context.addRecord("HKD");
    // Every submit replaces the stored values with the current field texts, so the request always
    // carries what is on screen.
    name = nameTextField->text();
    phoneNumber = phoneTextField->text();
    identify = identifyTextField->text();
    if (auto failure = checkEntries(name, phoneNumber, identify)) {
        showAlert(*failure);
        return;
    }
    sevenDayRegisterRequest->userName = name;
    sevenDayRegisterRequest->mobile = phoneNumber;
    sevenDayRegisterRequest->idCardNo = identify;
    sevenDayRegisterRequest->sendNewRequest();
    // The loading view's delegate is this controller, so closing that view reaches
    // modalBlackBackGroundViewClosed and cancels the requests.
    if (auto loading = context.loadingAnimationView()) {
        loading->setDelegate(std::static_pointer_cast<LoadingAnimationViewDelegate>(
            std::static_pointer_cast<SevenDayRegisterController>(shared_from_this())));
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
}

void SevenDayRegisterController::didRequestFinished(const std::shared_ptr<SevenDayRegisterResult>& result) {
    Context& context = Context::current();
    auto loading = context.loadingAnimationView();
    // No result is treated as a network failure.
    if (!result) {
        if (loading) loading->hideLoadingView();
        showAlert(context.text("netError"));
        return;
    }
    // On 200 the loading view stays up, because the order-create request follows at once and its
    // handler hides it. The response description becomes the order's member card number.
    if (result->responseCode == 200) {
        if (hotelOrder) hotelOrder->memberCardNumer = result->responseDes;
        sendHotelOrderCreateRequest(hotelOrder);
        return;
    }
    if (loading) loading->hideLoadingView();
    // 822 and 825 have no text of their own: the waiting view must not stay up silently.
    auto message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
    showAlert(message.value_or(context.text("dataGetError")));
}

void SevenDayRegisterController::sendHotelOrderCreateRequest(const std::shared_ptr<HotelOrder>& order) {
    auto self = std::static_pointer_cast<SevenDayRegisterController>(shared_from_this());
    // Each call makes a new create request bound to hotelOrderCreateRequestFinishAction, replacing
    // any earlier one.
    hotelOrderCreateRequest = std::make_shared<HotelOrderCreateRequest>(
        self, requestAction(self, &SevenDayRegisterController::hotelOrderCreateRequestFinishAction));
    hotelOrderCreateRequest->sendHotelOrderCreateRequest(order);
    // The order list is flagged for sync as soon as the request is sent, before its result is
    // known.
    Context::current().setHotelOrderListNeedSync(true);
}

void SevenDayRegisterController::hotelOrderCreateRequestFinishAction(const std::shared_ptr<HotelOrderResult>& result) {
    Context& context = Context::current();
    // The loading view is hidden first, whatever the outcome.
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        showAlert(context.text("netError"));
        return;
    }
    const int code = result->responseCode;
    if (code == 200) {
        // User details are saved only from the order the server returned.
        if (result->hotelOrder) result->hotelOrder->saveUserInfo();
        auto stack = AuxiliaryFunc::mainNavigationController();
        if (!stack) return;
        auto controllers = stack->viewControllers();
        // This screen and the order form beneath it give way to the status screen.
        for (int i = 0; i < 2 && !controllers.empty(); ++i) controllers.pop_back();
        stack->setViewControllers(controllers, false);
        // When built, the status screen stores this returned order in the local order list.
        stack->pushViewController(HotelOrderStatusViewController::initWithHotelOrder(result->hotelOrder), true);
        return;
    }
    if (code == 825) {
        // On 825 the credit card screen opens on top and is handed the same create request.
        if (auto* stack = navigationController())
            stack->pushViewController(
                CreditCardViewController::initWithHotelOrder(result->hotelOrder, hotelOrderCreateRequest), true);
        return;
    }
    std::optional<std::string> message;
    // On 826 the server's own text is shown when it has one. Other codes use the shared code
    // table, and a code with no text there shows nothing.
    if (code == 826 && result->responseDes && !result->responseDes->empty())
        message = result->responseDes;
    else
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    if (message) showAlert(*message);
}

void SevenDayRegisterController::modalBlackBackGroundViewClosed() {
    // Both requests are cancelled; the create request exists only after a registration has
    // succeeded.
    sevenDayRegisterRequest->cancelRequest();
    if (hotelOrderCreateRequest) hotelOrderCreateRequest->cancelRequest();
}

void SevenDayRegisterController::leftButtonItemClicked(kit::Control* sender) {
    sevenDayRegisterRequest->cancelRequest();
    // Both requests are cancelled before the base class handles the back step.
    if (hotelOrderCreateRequest) hotelOrderCreateRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}
