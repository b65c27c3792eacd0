#include "account/screens/verify_code_view.h"

#include "account/screens/code_answers.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

kit::Color grayColor() {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? skin->grayColor() : kit::Color::rgb(0x8B8B8B);
}

}  // namespace

VerifyCodeView::VerifyCodeView() : lock_(std::make_unique<VerifyCodeLock>(kit::Font::system(13), grayColor())) {}

void VerifyCodeView::build(const std::string& codes) {
    auto cut16 = [](const std::string& t) { return AccountText::cutToUnits(t, 16); };
    phoneNumTextField_ = addField(1, "inputPhoneNumHint", false, true,
                                  {AccountText::phoneLooksValid,
                                   [](const std::string& t) { return AccountText::digitsOnly(t, 11); }, codes + "A"});
    verifyCodeTextField_ = addField(0, "inputVerifyCodeHint", false, true,
                                    {nullptr, [](const std::string& t) { return AccountText::digitsOnly(t, 4); },
                                     codes + "B"});
    passwordTextField_ = addField(0, "inputRegisterPasswordHint", true, false,
                                  {AccountText::passwordLooksValid, cut16, codes + "C"});
    passwordConfirmTextField_ = addField(0, "inputRegisterConfirmPasswordHint", true, false,
                                         {AccountText::passwordLooksValid, cut16, codes + "D"});
    lock_->button()->addTarget(self<VerifyCodeView>(), &VerifyCodeView::getVerifyCodeBtnClick,
                               kit::ControlEventTouchUpInside);
    verifyCodeTextField_->setLeftView(lock_->button(), kit::TextFieldViewMode::Always);
    Context& context = Context::current();
    coverView_ = kit::make<kit::View>(kit::Rect{0, 0, context.screenWidth(), context.screenHeight()});
    scrollBgView_ = kit::make<kit::ScrollView>(kit::Rect{0, 0, context.screenWidth(), context.screenHeight() - 45});
    setEnableSwipeRightReturn(false);
}

void VerifyCodeView::viewDidLoad() {
    AccountFormScreen::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("registerTitle"));
    setRightButtonItemWithTick();
    addBgImageView("findBgImage");
    const float width = context.screenWidth();

    scrollBgView_->showsVerticalScrollIndicator = true;
    scrollBgView_->showsHorizontalScrollIndicator = false;
    scrollBgView_->bounces = false;
    scrollBgView_->delegate = std::static_pointer_cast<kit::TableViewDelegate>(self<VerifyCodeView>());
    view()->addSubview(scrollBgView_);
    hideKeyBoardBtn_ = addHideKeyboardButton(scrollBgView_);

    auto first = addBox(scrollBgView_, {8, 8, width - 16, 96});
    addDivider(*first, 48);
    placeField(*first, phoneNumTextField_, 3);
    placeField(*first, verifyCodeTextField_, 48);
    auto second = addBox(scrollBgView_, {8, 104, width - 16, 96});
    addDivider(*second, 48);
    placeField(*second, passwordTextField_, 3);
    placeField(*second, passwordConfirmTextField_, 48);

    scrollViewContentSizeH = second->frame().maxY() + 10;
    scrollBgView_->setContentSize({width, scrollViewContentSizeH});

    coverView_->backgroundColor = kit::Color::clear();
    auto dim = kit::make<kit::View>(coverView_->bounds());
    dim->backgroundColor = kit::Color::black();
    dim->alpha = 0.5f;
    coverView_->addSubview(dim);
}

void VerifyCodeView::hideKeyBoard() {
    phoneNumTextField_->endEditing();
    verifyCodeTextField_->endEditing();
    passwordTextField_->endEditing();
    passwordConfirmTextField_->endEditing();
}

void VerifyCodeView::getVerifyCodeBtnClick() {
    const bool phoneWrong = AccountText::phoneIsWrong(phoneNumTextField_->text());
    if (phoneWrong) force(phoneNumTextField_);
    phoneNumTextField_->endEditing();
    passwordTextField_->endEditing();
    verifyCodeTextField_->endEditing();
    passwordConfirmTextField_->endEditing();
    if (phoneWrong) return;
    lock_->start(shared_from_this());
    sendVerifyCodeRequest();
    setRightButtonItemEnabled(false);
}

void VerifyCodeView::rightButtonItemClicked(kit::Control*) {
    const std::string password = passwordTextField_->text();
    const std::string confirmation = passwordConfirmTextField_->text();
    const bool phoneWrong = AccountText::phoneIsWrong(phoneNumTextField_->text());
    if (phoneWrong) force(phoneNumTextField_);
    const bool codeWrong = verifyCodeTextField_->text().empty();
    if (codeWrong) force(verifyCodeTextField_);
    const bool passwordWrong = AccountText::passwordIsWrong(password);
    if (passwordWrong) force(passwordTextField_);
    const bool confirmationRight = AccountText::length(confirmation) >= 6 &&
                                   AuxiliaryFunc::isRightPasswordFormat(confirmation) && !confirmation.empty();
    if (confirmationRight && (passwordWrong || confirmation == password)) {
        hideKeyBoard();
        if (!phoneWrong && !codeWrong && !passwordWrong) sendRequest();
    } else if (confirmationRight) {
        force(passwordTextField_, Context::current().text("isNotConfirm"));
        force(passwordConfirmTextField_, std::string());
        hideKeyBoard();
    } else {
        force(passwordConfirmTextField_);
        hideKeyBoard();
    }
}

void VerifyCodeView::dismissAlertView() {
    if (alertView_) {
        alertView_->dismissWithClickedButtonIndex(0, false);
        AuxiliaryFunc::unregisterAlertView(alertView_.get());
    }
    pushView();
}

void VerifyCodeView::alertClosed(kit::AlertView& alert, int) {
    Context& context = Context::current();
    if (alert.message() == context.text("messageSendError")) {
        lock_->setGetVerifyCodeBtnEnable(context.text("resent"));
    } else if (alert.message() == context.text("dataGetError")) {
        if (auto* stack = navigationController()) stack->popViewController(true);
    }
}

void VerifyCodeView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (!verifyCodeTextField_->isEditing() && !passwordTextField_->isEditing() &&
        !passwordConfirmTextField_->isEditing())
        return;
    verifyCodeTextField_->endEditing();
    passwordTextField_->endEditing();
    passwordConfirmTextField_->endEditing();
    scrollBgView_->setContentOffset({0, 0}, true);
    scrollBgView_->setContentSize({Context::current().screenWidth(), scrollViewContentSizeH});
}

void VerifyCodeView::sendCodeRequest(VerifyCodeRequest& request, const char* code) {
    Context& context = Context::current();
    context.addRecord(code);
    request.tel = phoneNumTextField_->text();
    request.sendRequest();
    if (auto loading = context.loadingAnimationView()) {
        loading->showLoadingViewWithTextColor(kit::Color::whiteColor());
        coverView_->addSubview(loading->aiv());
    }
    view()->addSubview(coverView_);
}

bool VerifyCodeView::codeRequestRefused(const VerifyCodeResult* result) {
    Context& context = Context::current();
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    coverView_->removeFromSuperview();
    setRightButtonItemEnabled(true);
    if (!result) {
        showOkAlert(context.text("netError"));
        setGetVerifyCodeBtnEnable(context.text("resent"));
        return false;
    }
    if (result->responseCode() == 200) {
        showOkAlert(CodeAnswers::sentMessage(*result));
        return false;
    }
    return true;
}

void VerifyCodeView::showCodeRefusal(int code,
                                     std::initializer_list<std::pair<int, std::shared_ptr<TextField_Tip>>> fieldsByCode) {
    showRefusal(code, fieldsByCode, RefusalAlert::ok);
    setGetVerifyCodeBtnEnable(Context::current().text("resent"));
}

std::optional<std::string> VerifyCodeView::passwordDigest() const { return AuxiliaryFunc::sha1(passwordTextField_->text()); }

void VerifyCodeView::sendAndWait(BaseRequest& request, const char* code) {
    Context& context = Context::current();
    context.addRecord(code);
    request.sendRequest();
    if (auto loading = context.loadingAnimationView()) loading->showModalBlackBgLoadingView();
}
