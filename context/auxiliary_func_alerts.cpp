/*
 * Turns server response codes into user messages and shows them in alert views. Each shown alert
 * is kept as a weak entry in a list held by the current context, so later calls can dismiss them
 * together. Codes 300 and 301 end the login session and lead, through handleSessionInvalid, to the
 * login screen, which is reached only through context callbacks. mainNavigationController gives
 * the stack that every navigation helper here works on. The rest are view and image helpers: table
 * footers, a bottom border line, subview collection, view capture, image merging and moving the
 * map to the selected city.
 */
#include "context/auxiliary_func_alerts.h"

#include <algorithm>
#include <cmath>

#include "context/config_manage.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/base/view_renderer.h"

namespace AuxiliaryFunc {

namespace {

// The user record forgets the session (and writes its settings); the "more" screen shows
// the login entry again.
void endLoginSession() {
    // Does nothing when the context has no such callback.
    if (const auto& end = Context::current().callbacks().endLoginSession) end();
}

// The user centre and the login screen belong to the account screens, which the app reaches
// for the context.
const ContextCallbacks& ties() { return Context::current().callbacks(); }

// False when the context gives no callback, so callers then take their path for a stack without
// the user centre.
bool holdsUserCenter(const kit::NavigationController& stack) {
    const auto& t = ties();
    return t.holdsUserCenter && t.holdsUserCenter(stack);
}

bool popToBelowUserCenter(kit::NavigationController& stack) {
    const auto& t = ties();
    return t.popToBelowUserCenter && t.popToBelowUserCenter(stack);
}

// Does nothing when there is no factory or it returns nothing. Otherwise the bottom bar is hidden
// before the animated push.
void pushLoginScreen(kit::NavigationController& stack, std::weak_ptr<void> delegate,
                     std::function<void()> nickViewAction, std::function<void()> loginViewAction,
                     bool popup) {
    const auto& t = ties();
    if (!t.makeLoginScreen) return;
    auto login = t.makeLoginScreen(std::move(delegate), std::move(nickViewAction),
                                    std::move(loginViewAction), popup);
    if (!login) return;
    login->hidesBottomBarWhenPushed = true;
    stack.pushViewController(login, true);
}

}  // namespace

// Codes 300 and 301 end the login session as a side effect, so asking for their text logs the user
// out. Codes 822 and 825 give nothing, and popAlertViewWithResponseCode then shows no alert.
// Unknown codes give "dataGetError".
std::optional<std::string> getResponseDesWithResponseCode(int code) {
    switch (code) {
        case 0: return languageText("noDataReceived");
        case 201: return languageText("invalidatePoiCannotRuzaRadu");
        case 202:
        case 203: return languageText("failToRuzaRadu");
        case 300: endLoginSession(); return languageText("reLogIn");
        case 301: endLoginSession(); return languageText("logInAtTheSameTime");
        case 400: return languageText("phoneNumberExist");
        case 401: return languageText("nickExist");
        case 402: return languageText("verifyCodeIsWrong");
        case 403: return languageText("phoneNumberNoExist");
        case 404: return languageText("pwdIsWrong");
        case 405: return languageText("wrongOriginalPwd");
        case 406: return languageText("wrongPhoneNumber");
        case 410: return languageText("infoOutDate");
        case 503: return languageText("messageSendError");
        case 602: return languageText("ruzaRaduNoExist");
        case 603: return languageText("poiInvalidate");
        case 702: return std::string("所选城市暂不提供酒店预订服务");
        case 703: return std::string("今天所选城市无可预订酒店");
        case 822:
        case 825: return std::nullopt;
        case 823: return std::string("注册失败，请确认所填信息并重新提交");
        case 831: return std::string("取消订单失败，请稍后重试");
        case 953: return std::string("地铁正在修建中");
        default: return languageText("dataGetError");
    }
}

// Shows first, then lists the alert once: entries are compared by their locked pointer, so showing
// the same alert twice lists it once. Without a list the alert is shown but not listed.
void showAndRegisterAlertView(const std::shared_ptr<kit::AlertView>& alert) {
    if (!alert) return;
    alert->show();
    auto* list = Context::current().alertViews();
    if (!list) return;
    bool listed = std::any_of(list->begin(), list->end(),
                              [&](const std::weak_ptr<kit::View>& w) { return w.lock() == alert; });
    if (!listed) list->push_back(alert);
}

// Also drops every entry whose view no longer exists.
void unregisterAlertView(const kit::View* alert) {
    auto* list = Context::current().alertViews();
    if (!list) return;
    std::erase_if(*list, [&](const std::weak_ptr<kit::View>& w) {
        auto view = w.lock();
        return !view || view.get() == alert;
    });
}

// Code 301 with no user centre on the stack gets two buttons, "reLogInLater" and "reLogInNow";
// handleSessionInvalid treats button index 1 as the choice to log in now. The tag is set before
// the alert is shown.
std::shared_ptr<kit::AlertView> popAlertViewWithResponseCode(
    int code, std::weak_ptr<kit::AlertViewDelegate> delegate,
    const std::optional<std::string>& message, int alterViewTag) {
    if (!message) return nullptr;
    std::shared_ptr<kit::AlertView> alert;
    auto stack = mainNavigationController();
    if (code == 301 && !(stack && holdsUserCenter(*stack))) {
        std::string later = languageText("reLogInLater");
        alert = kit::AlertView::create("", *message, std::move(delegate), &later,
                                       {languageText("reLogInNow")});
    } else {
        std::string ok = languageText("ok");
        alert = kit::AlertView::create("", *message, std::move(delegate), &ok);
    }
    alert->tag = alterViewTag;
    showAndRegisterAlertView(alert);
    return alert;
}

std::shared_ptr<kit::AlertView> showOkAlertViewWithMessage(
    const std::string& message, std::weak_ptr<kit::AlertViewDelegate> delegate) {
    std::string ok = languageText("ok");
    auto alert = kit::AlertView::create("", message, std::move(delegate), &ok);
    showAndRegisterAlertView(alert);
    return alert;
}

void dismissOtherAlertView() {
    auto* list = Context::current().alertViews();
    if (!list) return;
    // Dismissing runs delegates that may touch the list: work on a copy.
    std::vector<std::shared_ptr<kit::AlertView>> visible;
    // Only visible AlertView entries are taken; each is dismissed as if button 0 were pressed, so
    // its delegate sees index 0.
    for (const auto& w : *list)
        if (auto alert = std::dynamic_pointer_cast<kit::AlertView>(w.lock()))
            if (alert->isVisible()) visible.push_back(alert);
    for (const auto& alert : visible) {
        alert->dismissWithClickedButtonIndex(0, true);
        unregisterAlertView(alert.get());
    }
}

void dismissOtherActionSheet() {
    // Text fields inside each sheet give up focus first; the sheet is then dismissed with its last
    // button index.
    for (const auto& sheet : kit::Application::shared().visibleSheets()) {
        for (const auto& sub : sheet->subviews())
            if (auto field = std::dynamic_pointer_cast<kit::TextField>(sub))
                field->resignFirstResponder();
        sheet->dismissWithClickedButtonIndex(sheet->numberOfButtons() - 1, true);
    }
}

// Removes each live view from its superview; the list itself is left as it is.
void dismissAllFullScreenView() {
    auto* list = Context::current().fullScreenViews();
    if (!list) return;
    std::vector<std::shared_ptr<kit::View>> views;
    for (const auto& w : *list)
        if (auto view = w.lock()) views.push_back(view);
    for (const auto& view : views) view->removeFromSuperview();
}

void setSingleLineAlertViewFrame(kit::AlertView& alert) {
    std::string message = alert.message();
    float textWidth =
        kit::Application::shared().textMeasurer().width(message, kit::Font::system(17));
    // With a 10-unit message measured at 150 points in the 17-point system font, the width is 150
    // + 24 - 10 = 164. The alert becomes 164 by 60, centred on its old centre.
    float width = textWidth + 24 - static_cast<float>(kit::utf16Length(message));
    kit::Rect old = alert.frame();
    kit::Point centre{old.origin.x + old.size.width / 2, old.origin.y + old.size.height / 2};
    alert.setFrame(kit::Rect(centre.x - width / 2, centre.y - 30, width, 60));
    for (const auto& sub : alert.subviews())
        if (auto label = std::dynamic_pointer_cast<kit::Label>(sub))
            label->textAlignment = kit::TextAlignment::Left;
}

// Prefers the navigation controller of the context's root screen, then the key window's root view
// controller when it is a navigation controller; otherwise nothing.
std::shared_ptr<kit::NavigationController> mainNavigationController() {
    if (auto root = Context::current().rootScreen()) {
        if (kit::NavigationController* nav = root->navigationController())
            if (auto stack = std::dynamic_pointer_cast<kit::NavigationController>(nav->shared_from_this()))
                return stack;
    }
    auto window = kit::Application::shared().keyWindow();
    if (!window) return nullptr;
    return std::dynamic_pointer_cast<kit::NavigationController>(window->rootViewController());
}

void hideTabBar(bool hide, kit::ViewController* withViewController) {
    if (withViewController) withViewController->setTabBarHidden(hide);
}

// The message is compared with the localized texts, so it must be exactly what
// getResponseDesWithResponseCode returned. For "reLogIn", the user centre is popped and the login
// screen pushed; without a user centre, one screen is popped when there are at least two. For
// "logInAtTheSameTime", the user centre is replaced the same way; otherwise button 1 opens the
// login as a popup with the caller's delegate and actions, and any other button runs
// reLogInLaterAction only while the delegate still exists.
void handleSessionInvalid(const std::optional<std::string>& message, int buttonIndex,
                          std::weak_ptr<void> delegate, std::function<void()> nickViewAction,
                          std::function<void()> loginViewAction,
                          std::function<void()> reLogInLaterAction) {
    if (!message) return;
    auto stack = mainNavigationController();
    if (*message == languageText("reLogIn")) {
        if (!stack) return;
        if (popToBelowUserCenter(*stack)) {
            pushLoginScreen(*stack, std::weak_ptr<void>(), nullptr, nullptr, false);
        } else if (stack->viewControllers().size() >= 2) {
            stack->popViewController(true);
        }
    } else if (*message == languageText("logInAtTheSameTime")) {
        if (stack && holdsUserCenter(*stack)) {
            popToBelowUserCenter(*stack);
            pushLoginScreen(*stack, std::weak_ptr<void>(), nullptr, nullptr, false);
        } else if (buttonIndex == 1) {
            if (!stack) return;
            pushLoginScreen(*stack, delegate, std::move(nickViewAction), std::move(loginViewAction), true);
        } else if (!delegate.expired() && reLogInLaterAction) {
            reLogInLaterAction();
        }
    }
}

void replaceCurrentControllerWithController(const std::shared_ptr<kit::ViewController>& controller) {
    if (!controller) return;
    auto stack = mainNavigationController();
    if (!stack) return;
    // Both steps are unanimated, so the new screen appears in place of the current one.
    stack->popViewController(false);
    stack->pushViewController(controller, false);
}

void setExtraCellLineHidden(kit::TableView* tableView) {
    if (!tableView) return;
    // An empty, clear view becomes the table's footer.
    auto footer = std::make_shared<kit::View>();
    footer->setBackgroundColor(kit::Color::clear());
    tableView->setTableFooterView(footer);
}

void drawBottomline(kit::View* view, float y) {
    if (!view) return;
    Context& context = Context::current();
    // A 1-point line, full screen width, whose bottom edge sits at y. It takes the skin's border
    // colour, or the fixed rgb value when there is no skin.
    auto line = std::make_shared<kit::View>(kit::Rect(0, y - 1, context.screenWidth(), 1));
    line->setBackgroundColor(context.skin() ? context.skin()->borderColor() : kit::Color::rgb(0xCDCDCD));
    view->addSubview(line);
}

// Direct children come first, then each child's own list is appended: A with children B and C,
// where B holds D, gives B, C, D.
std::vector<std::shared_ptr<kit::View>> getAllSubviews(const kit::View& view) {
    std::vector<std::shared_ptr<kit::View>> all(view.subviews().begin(), view.subviews().end());
    for (const auto& sub : view.subviews()) {
        auto below = getAllSubviews(*sub);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

std::shared_ptr<kit::Image> captureView(kit::View& view) {
    const kit::DeviceProfile& device = kit::Application::shared().device();
    // Rendered at the device's scale, not opaque.
    return kit::ViewRenderer::render(view, device.scale, false);
}

std::shared_ptr<kit::Image> addImage(const kit::Image& image, const kit::Image& toImage,
                                     kit::Rect toImageRect, kit::Rect srcImageRect,
                                     kit::Size captureSize) {
    // Canvas of captureSize at scale 1. toImage is drawn first and image on top of it; nothing
    // when the canvas could not be made.
    kit::ImageContext canvas(captureSize, 1, false);
    if (!canvas.valid()) return nullptr;
    canvas.context().drawImage(toImage, toImageRect);
    canvas.context().drawImage(image, srcImageRect);
    return canvas.image();
}

std::shared_ptr<kit::Image> mergeImage(const std::shared_ptr<kit::Image>& image,
                                       const std::shared_ptr<kit::Image>& toImage,
                                       kit::Rect srcImageRect, kit::Rect captureRect,
                                       float displaySizeToFrameSizeFactor) {
    if (!image || !toImage) return nullptr;
    float f = displaySizeToFrameSizeFactor;
    // Only srcImageRect is scaled: (10, 20, 100, 50) with a factor of 2 becomes (20, 40, 200,
    // 100). captureRect is both where toImage is drawn and the canvas size.
    kit::Rect scaled(srcImageRect.origin.x * f, srcImageRect.origin.y * f,
                     srcImageRect.size.width * f, srcImageRect.size.height * f);
    return addImage(*image, *toImage, captureRect, scaled, captureRect.size);
}

void moveMapToSelectedCityIfNesessary() {
    Context& context = Context::current();
    if (!context.mapEngine()) return;
    MapEngine& engine = *context.mapEngine();
    // Does nothing without a map engine, and moves the map only when the selected city's id
    // differs from the current one.
    int cityId = engine.getCityIdFromCityName(context.selectedCity());
    if (cityId != engine.getCurrentCityId()) engine.moveMapToCityWithCityId(cityId);
}

}  // namespace AuxiliaryFunc
