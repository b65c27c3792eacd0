#include "account/screens/ni_cheng_view.h"

#include "account/records/account_session.h"
#include "account/records/user_info.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/waiting/loading_animation_view.h"

namespace NickRules {

namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

struct Piece {
    size_t start, bytes;
    char32_t codePoint;
};

std::vector<Piece> pieces(const std::string& text) {
    std::vector<Piece> out;
    size_t at = 0;
    while (at < text.size()) {
        const kit::Utf8Char ch = kit::decodeUtf8(text, at);
        const size_t bytes = ch.bytes ? ch.bytes : 1;
        out.push_back({at, bytes, ch.codePoint});
        at += bytes;
    }
    return out;
}

// The text without white space at its start; `removed` counts the characters dropped.
std::string withoutLeadingSpace(const std::string& text, size_t* removed) {
    size_t count = 0, at = 0;
    for (const Piece& p : pieces(text)) {
        if (!isWhiteSpace(p.codePoint)) break;
        ++count;
        at = p.start + p.bytes;
    }
    if (removed) *removed = count;
    return text.substr(at);
}

}  // namespace

size_t getChineseNumber(const std::string& text) {
    size_t n = 0;
    for (const Piece& p : pieces(text)) n += p.codePoint >= 0x4E00 && p.codePoint <= 0x9FFF;
    return n;
}

size_t weight(const std::string& text) { return kit::utf16Length(text) + getChineseNumber(text); }

std::string trimmed(const std::string& text) {
    std::string start = withoutLeadingSpace(text, nullptr);
    auto all = pieces(start);
    size_t end = start.size();
    for (size_t i = all.size(); i-- > 0 && isWhiteSpace(all[i].codePoint);) end = all[i].start;
    return start.substr(0, end);
}

std::string limited(const std::string& text) {
    std::string out = text;
    while (weight(out) > kMaxWeight) {
        auto all = pieces(out);
        out.resize(all.back().start);
    }
    return out;
}

bool isInvalid(const std::string& text, const std::optional<std::string>& currentNick) {
    const std::string nick = trimmed(text);
    const size_t units = kit::utf16Length(nick);
    if (units < 2) return true;
    const auto all = pieces(nick);
    size_t removed = 0;
    const std::string rest = withoutLeadingSpace(nick.substr(all.front().bytes), &removed);
    const size_t bytes = all.front().bytes + rest.size() + removed;
    if (units <= 3 && bytes <= 4) return true;
    return currentNick && *currentNick == nick;
}

}  // namespace NickRules

namespace {

kit::Color errorRed() {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? skin->errorTipRedColor() : kit::Color::rgb(0xFF5454);
}

std::optional<std::string> currentNick() {
    const auto& user = Context::current().userInfo();
    return user ? user->nick : std::nullopt;
}

}  // namespace

std::shared_ptr<NiChengView> NiChengView::create(bool) {
    auto screen = std::make_shared<NiChengView>();
    screen->build();
    return screen;
}

NiChengView::~NiChengView() {
    if (modifyNickRequest_) modifyNickRequest_->cancelRequest();
}

void NiChengView::build() {
    tipLabel_ = kit::make<kit::Label>();
    nickSearchBar_ = std::make_shared<CustomSearchBar>(kit::Rect{0, 0, 304, 45}, 0);
    auto self = std::static_pointer_cast<NiChengView>(shared_from_this());
    input().delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
    input().addTarget(self, &NiChengView::searchBarTextDidChange, kit::ControlEventEditingChanged);
    modifyNickRequest_ = std::make_shared<ModifyNickRequest>(
        self, requestAction(self, &NiChengView::changeNiChengRequestFinished));
    alertView_ = kit::AlertView::create("", Context::current().text("successToSetNick"),
                                        std::static_pointer_cast<kit::AlertViewDelegate>(self));
}

kit::TextField& NiChengView::input() const { return *nickSearchBar_->textFieldView(); }

void NiChengView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("inputNickTitle"));
    setRightButtonItemWithTick();
    const float width = context.screenWidth();
    auto root = view();
    auto self = std::static_pointer_cast<NiChengView>(shared_from_this());

    hideKeyBoardBtn_ = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, context.screenHeight()});
    hideKeyBoardBtn_->backgroundColor = kit::Color::clear();
    hideKeyBoardBtn_->addTarget(self, &NiChengView::hideKeyBoardAndSetSearchBarState, kit::ControlEventTouchUpInside);
    root->addSubview(hideKeyBoardBtn_);

    auto hint = kit::make<kit::Label>(kit::Rect{15, 15, width - 23, 0});
    hint->numberOfLines = 0;
    hint->font = kit::Font::system(13);
    if (SkinConfigManage* skin = context.skin().get()) hint->textColor = skin->contentFontColor();
    hint->backgroundColor = kit::Color::clear();
    hint->text = context.text("modifyNiChengLabelHint");
    const kit::Size fitted = hint->sizeThatFits({width - 23, 1000});
    hint->setFrame({15, 15, width - 23, fitted.height});
    root->addSubview(hint);

    tipLabelFrame = {7, hint->frame().maxY() + 16, width - 21, 45};
    nickSearchBar_->setFrame(tipLabelFrame);
    nickSearchBar_->layer.borderWidth = 1;
    nickSearchBar_->layer.borderColor = kit::Color::clear();
    nickSearchBar_->backgroundColor = kit::Color::whiteColor();
    input().placeholder = context.text("inputNiChengTextFieldHint");
    if (auto nick = currentNick()) input().setText(*nick);
    root->addSubview(ViewHelper::getBorderedViewOf(nickSearchBar_, {3, 2, 2, 2}));

    tipLabel_->textAlignment = kit::TextAlignment::Center;
    tipLabel_->font = kit::Font::italicSystem(13);
    tipLabel_->textColor = kit::Color::whiteColor();
    tipLabel_->backgroundColor = errorRed();
    tipLabel_->hidden = true;
    root->addSubview(tipLabel_);
}

void NiChengView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The keyboard comes up once the input is on the window.
    if (!focused_) input().becomeFirstResponder();
    focused_ = true;
    Context::current().addRecord("MP");
}

void NiChengView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MPB");
}

void NiChengView::searchBarTextDidChange() {
    const std::string text = input().text();
    const std::string cut = NickRules::limited(text);
    if (cut != text) input().setText(cut);
}

void NiChengView::didBeginEditing(kit::TextField& field) {
    if (kit::Window* window = field.window(); window && !window->isKeyWindow()) window->makeKeyAndVisible();
    setNormalSearchBarState();
}

std::optional<bool> NiChengView::shouldReturn(kit::TextField&) {
    rightButtonItemClicked(nullptr);
    return true;
}

bool NiChengView::nickIsInValidate() const { return NickRules::isInvalid(input().text(), currentNick()); }

bool NiChengView::shouldShowNickTextFieldWrongState() {
    const bool wrong = (!input().text().empty() && nickIsInValidate()) || forceToShowNickTextFieldWrongState;
    if (wrong) forceToShowNickTextFieldWrongState = false;
    return wrong;
}

void NiChengView::setSearchBarState() {
    if (!shouldShowNickTextFieldWrongState()) {
        setNormalSearchBarState();
        return;
    }
    nickSearchBar_->layer.borderColor = errorRed();
    nickSearchBar_->hideRightCrossView(!tipLabel_->hidden);
    nickSearchBar_->setNeedsDisplay();
}

void NiChengView::setNormalSearchBarState() {
    nickSearchBar_->layer.borderColor = kit::Color::clear();
    tipLabel_->hidden = true;
    nickSearchBar_->hideRightCrossView(true);
    nickSearchBar_->setNeedsDisplay();
}

void NiChengView::hideKeyBoardAndSetSearchBarState() {
    input().resignFirstResponder();
    setSearchBarState();
}

void NiChengView::showErrorTip(const std::string& text) {
    if (text.empty()) {
        tipLabel_->hidden = true;
        return;
    }
    tipLabel_->text = text;
    const kit::Size size = tipLabel_->sizeThatFits({1000, 20});
    const float tipWidth = size.width + 6;
    tipLabel_->setFrame({tipLabelFrame.maxX() + 1 - tipWidth, tipLabelFrame.origin.y - 17, tipWidth, 20});
    tipLabel_->hidden = false;
    tipLabel_->setNeedsDisplay();
}

void NiChengView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("MPA");
    if (nickIsInValidate()) {
        forceToShowNickTextFieldWrongState = true;
        hideKeyBoardAndSetSearchBarState();
        return;
    }
    input().resignFirstResponder();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
    // What is sent is what is stored: the server and the device keep the same nickname.
    sentNick_ = NickRules::trimmed(input().text());
    modifyNickRequest_->nick = AuxiliaryFunc::encodeURL(sentNick_);
    modifyNickRequest_->sendRequest();
}

void NiChengView::changeNiChengRequestFinished(const std::shared_ptr<ModifyNickResult>& result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    std::optional<std::string> message;
    if (!result) {
        message = context.text("netError");
    } else if (result->responseCode() == 200) {
        if (const auto& user = context.userInfo()) user->modifyNick(sentNick_);
        if (const auto& reload = context.callbacks().reloadMoreBanner) reload();
        AuxiliaryFunc::showAndRegisterAlertView(alertView_);
        std::weak_ptr<kit::AlertView> alert = alertView_;
        auto self = std::static_pointer_cast<NiChengView>(shared_from_this());
        kit::RunLoop::main().after(0.5, self, [alert, weak = std::weak_ptr<NiChengView>(self)] {
            if (auto shown = alert.lock()) {
                shown->dismissWithClickedButtonIndex(0, false);
                AuxiliaryFunc::unregisterAlertView(shown.get());
            }
            if (auto screen = weak.lock())
                if (auto* stack = screen->navigationController()) stack->popViewController(true);
        });
        return;
    } else if (result->responseCode() == 401) {
        forceToShowNickTextFieldWrongState = true;
        showErrorTip(AuxiliaryFunc::getResponseDesWithResponseCode(401).value_or(""));
        setSearchBarState();
        return;
    } else {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode());
    }
    if (message && !message->empty())
        AuxiliaryFunc::showOkAlertViewWithMessage(*message, std::dynamic_pointer_cast<kit::AlertViewDelegate>(
                                                                shared_from_this()));
}

void NiChengView::willPresentAlertView(kit::AlertView& alert) {
    Context& context = Context::current();
    if (alert.message() == context.text("successToSetNick") || alert.message() == context.text("successToModifyNick"))
        AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void NiChengView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    Context& context = Context::current();
    AuxiliaryFunc::unregisterAlertView(&alert);
    const std::string message = alert.message();
    auto keep = shared_from_this();
    kit::NavigationController* stack = navigationController();
    if (!stack) return;
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime")) {
        if (AuxiliaryFunc::popViewController<UserCenterView>(stack, false)) {
            auto login = UserLoginViewController::create();
            login->hidesBottomBarWhenPushed = true;
            stack->pushViewController(login, true);
        } else {
            stack->popViewController(true);
        }
    } else if (message == context.text("dataGetError")) {
        stack->popViewController(true);
    }
}

void NiChengView::leftButtonItemClicked(kit::Control* sender) {
    modifyNickRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}
