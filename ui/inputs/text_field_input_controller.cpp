/*
 * Sets up input screens whose navigation bar holds a search field. viewDidLoad first puts the
 * right button in place, then addTextField builds the field and makes it the title view. Text
 * changes reach textFieldDidChange through a weak reference, so the field does not keep the screen
 * alive. Subclasses change the placeholder, the button title and the change handling through the
 * virtual hooks.
 */
#include "ui/inputs/text_field_input_controller.h"

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"

TextFieldInputController::TextFieldInputController() {
    // An input screen is left through its right button only.
    setEnableSwipeRightReturn(false);
}

void TextFieldInputController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setRightCancelButtonWithTitle(getRightButtonTitle(), true);
    addTextField();
}

void TextFieldInputController::setLeftButtonItem() {
    // A button of no size that shows nothing and hides the platform's back button.
    auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect());
    // The weak capture keeps the button from holding its controller; a tap after the screen is
    // gone does nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& c) {
        if (auto self = std::dynamic_pointer_cast<BaseViewController>(weak.lock())) self->leftButtonItemClicked(&c);
    });
    auto item = kit::BarButtonItem::withCustomView(button);
    // From version 7 on, the item is passed through getBarButtonItemsWithLeftButton; earlier
    // versions set it on its own.
    if (Context::current().iosVersion() >= 7)
        navigationItem().setLeftBarButtonItems(getBarButtonItemsWithLeftButton(item));
    else
        navigationItem().setLeftBarButtonItem(item);
}

void TextFieldInputController::rightButtonItemClicked(kit::Control*) {
    // The record is added before popping, so it is logged even when there is no navigation
    // controller to pop.
    Context::current().addRecord("TBH");
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void TextFieldInputController::addTextField() {
    // Version 7 and later leave 30 points of the screen width free, earlier versions 80; a
    // 320-point screen gives 290 or 240.
    float width = Context::current().iosVersion() >= 7 ? Context::current().screenWidth() - 30 : Context::current().screenWidth() - 80;
    auto field = kit::make<kit::TextField>(kit::Rect(0, kFieldY, width, kFieldHeight));
    field->backgroundColor = kit::Color::clear();
    if (auto image = Context::current().image("searchBarBgImage")) field->background = image->stretchable(5, 5);
    field->font = kit::Font::system(14);
    field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    field->returnKeyType = kit::ReturnKeyType::Search;
    field->setLeftView(kit::make<kit::ImageView>(Context::current().image("fangDaJingImage")), kit::TextFieldViewMode::Always);
    field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    // The placeholder is empty when the hook returns nothing.
    field->placeholder = getPlaceholder().value_or("");
    // shared_from_this requires the controller to be owned by a shared_ptr by the time the view
    // loads; the cast yields this controller, since it is a TextFieldDelegate.
    field->delegate = std::dynamic_pointer_cast<kit::TextFieldDelegate>(shared_from_this());
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    field->addAction(kit::ControlEventEditingChanged, [weak](kit::Control& c) {
        if (auto self = std::dynamic_pointer_cast<TextFieldInputController>(weak.lock()))
            self->textFieldDidChange(static_cast<kit::TextField&>(c));
    });
    textField_ = field;
    navigationItem().setTitleView(field);
}

// Empty by default; subclasses override it to react to each edit.
void TextFieldInputController::textFieldDidChange(kit::TextField&) {}

std::optional<std::string> TextFieldInputController::getPlaceholder() { return std::nullopt; }

// The default right-button title; screens override getRightButtonTitle to change it.
std::string TextFieldInputController::getRightButtonTitle() { return "取消"; }
