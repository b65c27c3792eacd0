/*
 * Base screen controller with shared navigation-bar behaviour. When loaded below the root of a
 * navigation stack, it adds the back button and, if enabled, a right-swipe gesture that does the
 * same thing. Every right-button variant is routed to rightButtonItemClicked through
 * wireRightAction. On version 7 or later, right items are laid out as [spacer, button]; below that
 * there is a single item. The enabled-state helpers rely on that layout. It also provides a plain
 * table data source over baseTableViewDataSource and the SMS composer flow. Callbacks capture the
 * controller weakly.
 */
#include "ui/base/base_view_controller.h"

#include "kit/services/outside_kits.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/custom_navigation_bar_button.h"

BaseViewController::BaseViewController() = default;

BaseViewController::~BaseViewController() {
    // Detaches the recognizer from whichever view still holds it.
    if (recognizer_ && recognizer_->view()) recognizer_->view()->removeGestureRecognizer(recognizer_.get());
    recognizer_.reset();
}

void BaseViewController::p_addSwipeDirectionRightGesture() {
    // The recognizer is created once and reused on later calls.
    if (!recognizer_) {
        recognizer_ = std::make_shared<kit::SwipeGestureRecognizer>();
        recognizer_->direction = static_cast<unsigned>(kit::SwipeDirection::Right);
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        recognizer_->addAction([weak](kit::GestureRecognizer& g) {
            // Only a finished swipe acts.
            if (g.state() != kit::GestureState::Ended) return;
            if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
                self->p_handleSwipeDirectionRight();
        });
    }
    auto v = view();
    const auto& attached = v->gestureRecognizers();
    // Attaches only when not already attached, so repeated enabling does not add it twice.
    if (std::find(attached.begin(), attached.end(), recognizer_) == attached.end())
        v->addGestureRecognizer(recognizer_);
}

void BaseViewController::p_removeSwipeDirectionRightGesture() {
    // There is nothing to detach when no recognizer exists or the view is not loaded.
    if (!recognizer_ || !isViewLoaded()) return;
    view()->removeGestureRecognizer(recognizer_.get());
}

void BaseViewController::setEnableSwipeRightReturn(bool enable) {
    // The flag is kept either way, because viewDidLoad and the swipe handler read it later.
    // Enabling attaches the gesture at once, whatever the stack depth.
    enableSwipeRightReturn_ = enable;
    if (enable)
        p_addSwipeDirectionRightGesture();
    else
        p_removeSwipeDirectionRightGesture();
}

void BaseViewController::p_handleSwipeDirectionRight() {
    // A swipe that arrives after disabling does nothing.
    if (enableSwipeRightReturn_) leftButtonItemClicked(nullptr);
}

void BaseViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    kit::NavigationController* navigation = navigationController();
    // The root of the stack gets no back button and no swipe.
    if (navigation && navigation->viewControllers().size() > 1) {
        setLeftButtonItem();
        if (enableSwipeRightReturn_) p_addSwipeDirectionRightGesture();
    }
    // Without a skin, the view keeps its default background.
    if (SkinConfigManage* skin = Context::current().skin().get()) view()->backgroundColor = skin->bgColor();
}

void BaseViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    // isDisappearing_ stays true from viewWillDisappear until the next viewDidAppear.
    isDisappearing_ = false;
}

void BaseViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    isDisappearing_ = true;
}

void BaseViewController::addBgImageView(const std::string&) {}

kit::BarItems BaseViewController::getBarButtonItemsWithLeftButton(
    const std::shared_ptr<kit::BarButtonItem>& item) const {
    // A null item gives an empty list.
    if (!item) return {};
    return {kit::BarButtonItem::fixedSpace(kBackSpacerWidth), item};
}

void BaseViewController::setLeftButtonItem() {
    auto button = CustomNavigationBarButton::leftBarButton();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
            self->leftButtonItemClicked(&sender);
    });
    auto item = kit::BarButtonItem::withCustomView(button);
    // On version 7 or later, a kBackSpacerWidth spacer goes before the back button.
    if (Context::current().iosVersion() >= 7)
        navigationItem().setLeftBarButtonItems(getBarButtonItemsWithLeftButton(item));
    else
        navigationItem().setLeftBarButtonItem(item);
}

void BaseViewController::setRightButtonItemEnabled(bool enabled) {
    const kit::BarItems& items = navigationItem().rightBarButtonItems();
    if (Context::current().iosVersion() >= 7) {
        // The items are [spacer, button] here, so index 1 is the button. Any other count changes
        // nothing.
        if (items.size() == 2) items[1]->setEnabled(enabled);
    } else if (!items.empty()) {
        items.front()->setEnabled(enabled);
    }
}

bool BaseViewController::getRightButtonItemEnabled() {
    const kit::BarItems& items = navigationItem().rightBarButtonItems();
    // Reads false when no right button is set.
    if (Context::current().iosVersion() >= 7) return items.size() == 2 && items[1]->enabled();
    return !items.empty() && items.front()->enabled();
}

void BaseViewController::setRightItems(const std::shared_ptr<kit::BarButtonItem>& item, float spacerWidth) {
    if (Context::current().iosVersion() >= 7)
        navigationItem().setRightBarButtonItems({kit::BarButtonItem::fixedSpace(spacerWidth), item});
    else
        navigationItem().setRightBarButtonItem(item);
}

void BaseViewController::wireRightAction(kit::Button& button) {
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    button.addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
            self->rightButtonItemClicked(&sender);
    });
}

void BaseViewController::setRightBarButtonItemWithCustomView(const std::shared_ptr<kit::View>& view) {
    setRightItems(kit::BarButtonItem::withCustomView(view), kBackSpacerWidth);
}

// Each title becomes a button tagged with its index, so rightButtonItemClicked can tell the
// buttons apart by the sender's tag.
void BaseViewController::setRightButtonItemWithTitleArray(const std::vector<std::string>& titles) {
    auto container = std::make_shared<kit::View>();
    float x = 0, height = 0;
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = CustomNavigationBarButton::rightBarButtonWithTitle(titles[i]);
        button->tag = static_cast<int>(i);
        wireRightAction(*button);
        kit::Size size = button->frame().size;
        button->setFrame({x, 0, size.width, size.height});
        container->addSubview(button);
        // Each next button starts 4 points before the previous one ends, so neighbours overlap.
        // The container width is the final x.
        x += size.width - 4;
        height = size.height;
    }
    if (titles.empty()) x = 0;
    container->setFrame({0, 0, x, height});
    // Earlier systems keep a spacer of the default width.
    auto spacer = kit::BarButtonItem::fixedSpace(Context::current().iosVersion() >= 7 ? kRightSpacerWidth : 0);
    // Unlike setRightItems, this always sets the items array, whatever the version.
    navigationItem().setRightBarButtonItems({spacer, kit::BarButtonItem::withCustomView(container)});
}

void BaseViewController::setRightButtonItemWithTitle(const std::optional<std::string>& title) {
    // A missing title leaves the current right items alone.
    if (!title) return;
    auto button = CustomNavigationBarButton::rightBarButtonWithTitle(*title);
    wireRightAction(*button);
    setRightBarButtonItemWithCustomView(button);
}

void BaseViewController::setRightButtonItemWithTick() {
    auto normal = Context::current().image("confirmImage");
    // A missing image gives a zero-size button.
    kit::Size size = normal ? normal->size() : kit::Size{};
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, size.width, size.height});
    button->setBackgroundImage(normal);
    button->setBackgroundImage(Context::current().image("confirmPressImage"), kit::ControlStateHighlighted);
    button->setTitle(Context::current().text("submit"));
    button->setTitleFont(kit::Font::system(14));
    wireRightAction(*button);
    setRightItems(kit::BarButtonItem::withCustomView(button), kRightSpacerWidth);
}

void BaseViewController::setRightButtonItemNull() {
    if (Context::current().iosVersion() >= 7)
        navigationItem().setRightBarButtonItems({});
    else
        navigationItem().setRightBarButtonItem(nullptr);
}

void BaseViewController::setRightButtonItemWithImage(std::shared_ptr<kit::Image> image,
                                                     std::shared_ptr<kit::Image> disableImage) {
    // The normal image also serves as the highlighted image.
    setRightButtonItemWithNormalImage(image, image, std::move(disableImage));
}

void BaseViewController::setRightButtonItemWithNormalImage(std::shared_ptr<kit::Image> normal,
                                                           std::shared_ptr<kit::Image> highlighted,
                                                           std::shared_ptr<kit::Image> disable) {
    kit::Size size = normal ? normal->size() : kit::Size{};
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, size.width, size.height});
    if (normal) button->setBackgroundImage(normal);
    if (disable) button->setBackgroundImage(disable, kit::ControlStateDisabled);
    if (highlighted) button->setBackgroundImage(highlighted, kit::ControlStateHighlighted);
    wireRightAction(*button);
    setRightBarButtonItemWithCustomView(button);
}

void BaseViewController::setRightButtonItemWithImage(std::shared_ptr<kit::Image> image) {
    // The same image is used for the normal, highlighted and disabled states.
    setRightButtonItemWithNormalImage(image, image, image);
}

void BaseViewController::setRightConfirmBtnEnabled(bool enabled) {
    // Shows the submit button with the given enabled state.
    setRightConfirmButtontnWithTitle(Context::current().text("submit"), enabled);
}

void BaseViewController::setRightConfirmButtonWithTitle(const std::string& title) {
    setRightButtonWithTitle(title, kit::Color::whiteColor(), "confirmImage", "confirmPressImage",
                            "confirmDisabledImage");
}

void BaseViewController::setRightConfirmButtontnWithTitle(const std::string& title, bool enable) {
    // A new button is built only when the right bar is empty, so existing items keep their title.
    // The enabled state is then set only if it differs.
    if (navigationItem().rightBarButtonItems().empty()) setRightConfirmButtonWithTitle(title);
    if (getRightButtonItemEnabled() != enable) setRightButtonItemEnabled(enable);
}

void BaseViewController::setRightCancelButtonWithTitle(const std::string& title) {
    setRightButtonWithTitle(title, kit::Color::black(), "cancelImage", "cancelPressedImage",
                            "cancelDisabledImage");
}

// Same pattern as the confirm variant, using the cancel images.
void BaseViewController::setRightCancelButtonWithTitle(const std::string& title, bool enable) {
    if (navigationItem().rightBarButtonItems().empty()) setRightCancelButtonWithTitle(title);
    if (getRightButtonItemEnabled() != enable) setRightButtonItemEnabled(enable);
}

void BaseViewController::setRightMapButton() { setRightConfirmButtonWithTitle(Context::current().text("map")); }

void BaseViewController::setRightButtonWithTitle(const std::string& title, kit::Color textColor,
                                                 const std::string& normalImageName,
                                                 const std::string& highlightImageName,
                                                 const std::string& disableImageName) {
    auto normal = getStrechableImageWithName(normalImageName);
    kit::Size size = normal ? normal->size() : kit::Size{};
    // Titles under 3 UTF-16 units use the image's own width; longer ones are a fixed 77. For
    // example, a 2-unit title keeps the image width, while a 6-unit one gets 77.
    float width = kit::utf16Length(title) < 3 ? size.width : 77;
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, size.height});
    button->setTitle(title);
    button->setBackgroundImage(normal);
    // An empty name skips that state's image.
    if (!highlightImageName.empty())
        button->setBackgroundImage(getStrechableImageWithName(highlightImageName), kit::ControlStateHighlighted);
    if (!disableImageName.empty())
        button->setBackgroundImage(getStrechableImageWithName(disableImageName), kit::ControlStateDisabled);
    wireRightAction(*button);
    button->setTitleFont(kit::Font::system(14));
    button->setTitleColor(textColor);
    button->setTitleColor(textColor, kit::ControlStateHighlighted);
    setRightItems(kit::BarButtonItem::withCustomView(button), kRightSpacerWidth);
}

std::shared_ptr<kit::Image> BaseViewController::getStrechableImageWithName(const std::string& name) {
    auto image = Context::current().image(name);
    if (!image) return nullptr;
    // The caps are half the width and half the height, so the middle of the image is what
    // stretches. For example, a 40 × 30 image gets caps of 20 and 15.
    return image->stretchable(static_cast<int>(image->size().width / 2),
                              static_cast<int>(image->size().height / 2));
}

// Does nothing here; every wired right button ends up here.
void BaseViewController::rightButtonItemClicked(kit::Control*) {}

void BaseViewController::leftButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    // On version 7 or later, a back action is ignored while the context reports a push in
    // progress.
    if (context.iosVersion() >= 7 && context.getIsNavigationControllerIsPushing()) return;
    Context::current().addRecord("EAE");
    // Without a navigation controller, only the record is made.
    if (kit::NavigationController* navigation = navigationController()) navigation->popViewController(true);
}

void BaseViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    // The title label is created once and reused. Each call updates its text and resizes it to
    // fit.
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<kit::Label>();
        titleLabel_->backgroundColor = kit::Color::clear();
        titleLabel_->font = kit::Font::boldSystem(18);
        titleLabel_->textColor = kit::Color::whiteColor();
        navigationItem().setTitleView(titleLabel_);
    }
    titleLabel_->text = title;
    titleLabel_->sizeToFit();
    titleLabel_->setNeedsDisplay();
    // The bar lays its title view out again when it is set.
    navigationItem().setTitleView(titleLabel_);
}

int BaseViewController::numberOfRows(kit::TableView&, int) {
    // The section is ignored, so every section reports the full count.
    return static_cast<int>(baseTableViewDataSource.size());
}

std::shared_ptr<kit::TableViewCell> BaseViewController::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default);
    // A row out of range gives a cell with no text.
    if (path.row >= 0 && path.row < static_cast<int>(baseTableViewDataSource.size()))
        cell->textLabel()->text = baseTableViewDataSource[static_cast<size_t>(path.row)];
    cell->textLabel()->font = kit::Font::system(16);
    auto selected = std::make_shared<kit::View>();
    // A new cell is created on every call. Without a skin, it gets a plain selection view.
    if (SkinConfigManage* skin = Context::current().skin().get()) selected->backgroundColor = skin->cellSelectedColor();
    cell->setSelectedBackgroundView(selected);
    return cell;
}

std::shared_ptr<kit::MessageComposer> BaseViewController::messageComposer() {
    return kit::OutsideKits::current().messageComposer;
}

void BaseViewController::showRegisteredAlert(const std::shared_ptr<kit::AlertView>& alert) {
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

// There are three outcomes. A composer that can send text opens the sheet. One that is available
// but cannot send shows an OK alert. One that is not available shows a cancel alert with this
// controller as its delegate. With no composer, nothing happens.
void BaseViewController::showSMSPickerWithBody(const std::optional<std::string>& body,
                                               const std::optional<std::vector<std::string>>& recipients) {
    auto composer = messageComposer();
    if (!composer) return;
    if (composer->isAvailable() && composer->canSendText()) {
        displaySMSComposerSheetWithBody(body, recipients);
    } else if (composer->isAvailable()) {
        const std::string ok = Context::current().text("ok");
        showRegisteredAlert(kit::AlertView::create(Context::current().text("hasNoMessageFun"), "", {}, nullptr, {ok}));
    } else {
        const std::string cancel = Context::current().text("cancel");
        // shared_from_this requires the controller to be owned by a shared_ptr.
        auto self = std::dynamic_pointer_cast<BaseViewController>(shared_from_this());
        showRegisteredAlert(kit::AlertView::create(Context::current().text("versionLow"), "",
                                                   std::weak_ptr<kit::AlertViewDelegate>(self), &cancel));
    }
}

void BaseViewController::displaySMSComposerSheetWithBody(
    const std::optional<std::string>& body, const std::optional<std::vector<std::string>>& recipients) {
    auto composer = messageComposer();
    if (!composer) return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Missing recipients become an empty list, and a missing body becomes an empty string.
    composer->present(recipients.value_or(std::vector<std::string>{}), body.value_or(""),
                               [weak](kit::MessageComposeResult result) {
                                   if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock()))
                                       self->messageComposeViewControllerDidFinishWithResult(result);
                               });
    // The flag stays set until the finish handler clears it.
    Context::current().setThirdViewIsShowing(true);
}

void BaseViewController::messageComposeViewControllerDidFinishWithResult(kit::MessageComposeResult result) {
    // Only a failed send shows an alert; sent and cancelled results only clear the flag.
    if (result == kit::MessageComposeResult::Failed) {
        const std::string cancel = Context::current().text("cancel");
        auto self = std::dynamic_pointer_cast<BaseViewController>(shared_from_this());
        showRegisteredAlert(kit::AlertView::create(Context::current().text("failToSendMessage"), "",
                                                   std::weak_ptr<kit::AlertViewDelegate>(self), &cancel));
    }
    // The composer closes itself when it reports; only the flag is ours.
    Context::current().setThirdViewIsShowing(false);
}
