/*
 * A full-screen rename dialog: a half-transparent black layer and, above it, a box holding a text
 * field with cancel and OK buttons. initWithTarget builds the dialog after construction, because
 * build uses shared_from_this to register the buttons and the field's delegate. OK hands the text,
 * as typed, and the stored object to the weakly held target, then closes. The character filter
 * only decides whether the name counts as empty. Closing resigns the keyboard and detaches the
 * view from the context, so the same view can be shown again and refilled through
 * setTextFieldText.
 */
#include "personal/screens/edit_alias_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_text_field.h"

namespace {

// The box is 285 points wide, centred horizontally, and 140 points from the top.
constexpr float kBoxWidth = 285, kBoxTop = 140;
// The buttons end at 63 + 38 = 101 inside the box.
constexpr float kButtonTop = 63, kButtonWidth = 130.5f, kButtonHeight = 38;

// Both buttons share the top and size, so x alone places them. Cancel at 8 ends at 138.5, OK at
// 146.5 ends at 277, leaving 8 points between them and at each edge of the 285-point box. The
// shadow colour is set only with a skin, and the background only when the image is found.
std::shared_ptr<kit::Button> boxButton(const std::string& title, const std::string& imageName, float x) {
    Context& c = Context::current();
    auto button = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(x, kButtonTop, kButtonWidth, kButtonHeight));
    button->setTitle(title);
    button->titleLabel()->font = kit::Font::boldSystem(18);
    if (SkinConfigManage* skin = c.skin().get()) button->titleLabel()->shadowColor = skin->stringShadowColor();
    button->titleLabel()->shadowOffset = {0, -1};
    if (auto image = c.image(imageName)) button->setBackgroundImage(image->stretchable(9, 9));
    return button;
}

}  // namespace

std::shared_ptr<EditAliasView> EditAliasView::initWithTarget(std::weak_ptr<EditAliasViewTarget> target) {
    auto view = std::make_shared<EditAliasView>(std::move(target));
    view->build();
    return view;
}

// The frame covers the whole screen plus 20 points of height.
EditAliasView::EditAliasView(std::weak_ptr<EditAliasViewTarget> target)
    : kit::View(kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() + 20)),
      target_(std::move(target)) {}

// Drops every single quote, ampersand and less-than sign. Other bytes pass unchanged, including
// those of multi-byte UTF-8 characters, since none of these three values occurs inside them.
std::string EditAliasView::withoutMarkup(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != '\'' && ch != '&' && ch != '<') out += ch;
    return out;
}

std::shared_ptr<kit::View> EditAliasView::getCustomBorderedEdit(const std::shared_ptr<kit::View>& view) {
    return ViewHelper::getBorderedViewOf(view, ViewHelper::getCommonEdgeInsets());
}

void EditAliasView::build() {
    Context& c = Context::current();
    SkinConfigManage* skin = c.skin().get();
    const kit::Rect whole = bounds();
    auto dim = kit::make<kit::View>(whole);
    dim->backgroundColor = kit::Color::black();
    dim->alpha = 0.5f;
    addSubview(dim);

    // 101 + 8 = 109, leaving an 8-point margin below the buttons.
    const float boxHeight = kButtonTop + kButtonHeight + 8;
    auto box = kit::make<kit::ImageView>(kit::Rect((whole.size.width - kBoxWidth) / 2, kBoxTop, kBoxWidth, boxHeight));
    // The caps are half the border image's size, so the image stretches from its middle.
    if (auto border = c.image("borderImage")) box->image = border->stretchable(static_cast<int>(border->size().width / 2),
                                                                               static_cast<int>(border->size().height / 2));
    box->userInteractionEnabled = true;
    addSubview(box);

    // The field spans x 6 to 273 inside the 285-point box.
    aliasField_ = kit::make<CustomTextField>(kit::Rect(6, 8, 267, 44));
    // The 4-point left view insets the text from the field's edge.
    aliasField_->setLeftView(kit::make<kit::View>(kit::Rect(0, 0, 4, 4)));
    aliasField_->placeholder = c.text("pleaseInputNewName");
    aliasField_->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    aliasField_->font = kit::Font::system(15);
    if (skin) aliasField_->textColor = skin->boldContentFontColor();
    aliasField_->borderStyle = kit::TextBorderStyle::None;
    aliasField_->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    // The bordered wrapper is added to the box, not the field itself.
    box->addSubview(getCustomBorderedEdit(aliasField_));

    cancelButton_ = boxButton(c.text("cancel"), "registerBtnImage", 8);
    okButton_ = boxButton(c.text("ok"), "serviceDateOKImage", 146.5f);
    // shared_from_this needs a shared_ptr owner already in place, which is why only initWithTarget
    // calls build.
    auto self = std::static_pointer_cast<EditAliasView>(shared_from_this());
    cancelButton_->addTarget(self, &EditAliasView::cancelButtonClicked, kit::ControlEventTouchUpInside);
    okButton_->addTarget(self, &EditAliasView::okBtnClicked, kit::ControlEventTouchUpInside);
    box->addSubview(cancelButton_);
    box->addSubview(okButton_);
    aliasField_->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
    // The keyboard opens as soon as the dialog is built.
    aliasField_->becomeFirstResponder();
}

void EditAliasView::setTextFieldText(const std::string& text) { aliasField_->setText(text); }

void EditAliasView::beginEdit() { aliasField_->becomeFirstResponder(); }

void EditAliasView::okBtnClicked() {
    const std::string text = aliasField_->text();
    // Checked after the dropped characters are gone, so a name of only those is refused too.
    if (withoutMarkup(text).empty()) {
        const std::string ok = Context::current().text("ok");
        // The alert has no delegate, and the dialog stays open for another try.
        auto alert = kit::AlertView::create("", kEmptyNameMessage, {}, &ok);
        alert->tag = 1;
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    // Holds a strong reference so the view stays alive through the target's callback and close,
    // even if the target drops its last reference to the editor.
    auto keep = std::static_pointer_cast<EditAliasView>(shared_from_this());
    if (auto target = target_.lock()) target->okButtonClicked(text, object_);
    close();
}

void EditAliasView::cancelButtonClicked() {
    auto keep = std::static_pointer_cast<EditAliasView>(shared_from_this());
    if (auto target = target_.lock()) target->cancelButtonClicked();
    close();
}

void EditAliasView::close() {
    // The keyboard is dismissed before the view is detached from the context.
    aliasField_->resignFirstResponder();
    Context::current().detachFullScreenView(*this);
}
