#include "account/screens/login_register_view.h"

#include "account/screens/register_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

void LoginRegisterView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    const float width = context.screenWidth();
    const float buttonWidth = kButtonWidth * context.scaleFactor();
    setTitle(context.text("successToRuzaRadu"));
    addBgImageView("findBgImage");
    auto root = view();

    auto panel = kit::make<kit::View>(kit::Rect{0, 0, width, kPanelHeight});
    panel->backgroundColor = kit::Color::whiteColor();
    ViewHelper::addSawtoothHLineImageViewToBottom(*panel);
    pictureView = kit::make<kit::ImageView>();
    pictureView->image = context.image("huoJianImage");
    kit::Size picture = pictureView->image ? pictureView->image->size() : kit::Size{};
    pictureView->setFrame({(width - picture.width) / 2, 0, picture.width, picture.height});
    panel->addSubview(pictureView);
    root->addSubview(panel);

    auto line = kit::make<kit::Label>(kit::Rect{0, picture.height, width, 15});
    line->text = context.text("logInOrRegister");
    line->font = kit::Font::system(13);
    line->textAlignment = kit::TextAlignment::Center;
    line->backgroundColor = kit::Color::clear();
    root->addSubview(line);

    std::weak_ptr<LoginRegisterView> weak = std::static_pointer_cast<LoginRegisterView>(shared_from_this());
    auto makeButton = [&](const kit::Rect& frame, const char* title, const char* image, int cap, void (LoginRegisterView::*action)()) {
        auto button = kit::Button::create(kit::ButtonType::Custom, frame);
        button->setTitle(context.text(title));
        button->setTitleFont(kit::Font::boldSystem(18));
        if (auto* label = button->titleLabel()) {
            label->shadowColor = context.skin() ? context.skin()->stringShadowColor() : kit::Color::clear();
            label->shadowOffset = {0, -1};
        }
        auto background = context.image(image);
        button->setBackgroundImage(background ? background->stretchable(cap, cap) : nullptr);
        button->addAction(kit::ControlEventTouchUpInside, [weak, action](kit::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        root->addSubview(button);
        return button;
    };
    registerButton = makeButton({8, kButtonY, buttonWidth, kButtonHeight}, "registerTitle", "registerBtnImage", 9,
                                &LoginRegisterView::registerBtnClicked);
    // Caps of 9 for both: our button art rounds its corners within 9 points, as the login
    // screen stretches the same picture.
    loginButton = makeButton({width - buttonWidth - 8, kButtonY, buttonWidth, kButtonHeight}, "logInTitle",
                             "serviceDateOKImage", 9, &LoginRegisterView::loginBtnClicked);
}

void LoginRegisterView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SH");
}

void LoginRegisterView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SHD");
}

void LoginRegisterView::registerBtnClicked() {
    Context::current().addRecord("SHB");
    auto self = std::static_pointer_cast<LoginRegisterView>(shared_from_this());
    std::weak_ptr<LoginRegisterView> weak = self;
    auto form = RegisterView::create(
        false, self, [weak] { if (auto s = weak.lock()) s->nickViewAction(); },
        [weak](const std::optional<std::string>& argument) { if (auto s = weak.lock()) s->loginViewAction(argument); });
    if (auto* navigation = navigationController()) navigation->pushViewController(form, true);
}

void LoginRegisterView::loginBtnClicked() {
    Context::current().addRecord("SHA");
    auto self = std::static_pointer_cast<LoginRegisterView>(shared_from_this());
    std::weak_ptr<LoginRegisterView> weak = self;
    auto login = UserLoginViewController::create(
        self, [weak] { if (auto s = weak.lock()) s->nickViewAction(); },
        [weak](const std::optional<std::string>& argument) { if (auto s = weak.lock()) s->loginViewAction(argument); });
    login->setShouldPopup(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(login, true);
}

void LoginRegisterView::nickViewAction() {
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->popViewController(false);
}

void LoginRegisterView::loginViewAction(const std::optional<std::string>& argument) {
    auto navigation = AuxiliaryFunc::mainNavigationController();
    AuxiliaryFunc::popViewController<LoginRegisterView>(navigation.get(), argument.has_value());
}
