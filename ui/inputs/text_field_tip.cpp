/*
 * Builds the validating field. create constructs it and then calls initializeProperties, which
 * needs shared_from_this and so cannot run in the constructor. Edits and the end of editing are
 * forwarded to the delegate when it is a TextFieldTipDelegateObject, which sets the field's state.
 * setTipLabelHiddenWithText shows the red tip label at the field's right edge, above the field or
 * inside its bottom edge.
 */
#include "ui/inputs/text_field_tip.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "context/context.h"

std::shared_ptr<TextField_Tip> TextField_Tip::create(const kit::Rect& frame, int tipLabelPos) {
    auto field = std::make_shared<TextField_Tip>(frame);
    // This must follow make_shared, because registering the change target uses shared_from_this.
    field->initializeProperties(tipLabelPos);
    return field;
}

TextField_Tip::TextField_Tip(const kit::Rect& frame) : CustomTextField(frame) {}

TextField_Tip::~TextField_Tip() { delegate.reset(); }

void TextField_Tip::initializeProperties(int position) {
    tipLabelPos = position;
    showRedBorderFlag = true;
    showRedCrossFlag = true;
    // Clipping is off because the tip label can sit outside the field's bounds, above it for
    // position 0.
    clipsToBounds = false;
    font = kit::Font::system(15);
    clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    if (SkinConfigManage* skin = Context::current().skin().get()) textColor = skin->boldContentFontColor();
    contentVerticalAlignment = kit::ContentVerticalAlignment::Center;

    // A 30-point image view is set as the right view and starts out never shown.
    cross_ = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 30, 30});
    setRightView(cross_, kit::TextFieldViewMode::Never);

    layer.borderWidth = 1;
    // The 1-point border stays invisible until its colour is changed.
    layer.borderColor = kit::Color::clear();

    addTarget(std::static_pointer_cast<TextField_Tip>(shared_from_this()), &TextField_Tip::textFieldDidChange,
              kit::ControlEventEditingChanged);

    tipLabel_ = std::make_shared<kit::Label>();
    tipLabel_->autoresizingMask = kit::AutoresizingFlexibleLeftMargin;
    tipLabel_->textAlignment = kit::TextAlignment::Center;
    tipLabel_->font = kit::Font::italicSystem(13);
    tipLabel_->textColor = kit::Color::whiteColor();
    if (SkinConfigManage* skin = Context::current().skin().get()) tipLabel_->backgroundColor = skin->errorTipRedColor();
    tipLabel_->hidden = true;
    addSubview(tipLabel_);
}

bool TextField_Tip::endEditing(bool) {
    // While editing, resigning first responder ends the editing and its result is returned;
    // otherwise the state is refreshed through the delegate object directly.
    if (isEditing()) return resignFirstResponder();
    setState();
    return true;
}

void TextField_Tip::setState() {
    auto object = std::dynamic_pointer_cast<TextFieldTipDelegateObject>(delegate.lock());
    if (object) object->setState(*this);
}

void TextField_Tip::setTipLabelHiddenWithText(const std::optional<std::string>& text) {
    // Null or empty text hides the label and leaves its old text and frame in place.
    bool empty = !text || text->empty();
    tipLabel_->hidden = empty;
    if (empty) return;
    tipLabel_->text = *text;
    tipLabel_->sizeToFit();
    float width = tipLabel_->frame().size.width + 6;
    // Position 1 puts the label inside the bottom edge; any other value puts it just above the
    // field. A 200-wide field with a 60-point fitted label gives width 66 at x 134.
    float y = tipLabelPos == 1 ? frame().size.height - kTipHeight : -kTipHeight;
    tipLabel_->setFrame({frame().size.width - width, y, width, kTipHeight});
}

void TextField_Tip::textFieldDidChange(kit::Control&) {
    // Delegates of any other type receive nothing from this path.
    if (auto object = std::dynamic_pointer_cast<TextFieldTipDelegateObject>(delegate.lock()))
        object->textFieldDidChange(*this);
}
