/*
 * Builds the bordered field: a stretched border image fills the whole frame, and a TextField_Tip
 * sits inset on top with every setting taken once from the data source.
 */
#include "ui/inputs/border_text_field_view.h"

#include "kit/ui/controls/image_view.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/base/view_generator.h"

BorderTextFieldView::BorderTextFieldView(const kit::Rect& frame, std::weak_ptr<kit::TextFieldDelegate> delegate,
                                         const BorderTextFieldDataSource& dataSource, int textFieldTag)
    : kit::View(frame) {
    float w = frame.size.width, h = frame.size.height;
    // Added first, so it lies beneath the field.
    addSubview(ViewGenerator::getStretchableImageViewWithRect({0, 0, w, h}, "borderImage"));
    // Inset 2 points left and right, 3 at the top and 1 at the bottom, so the border stays
    // visible; the 0 places the tip label above the field.
    textFieldTip_ = TextField_Tip::create({2, 3, w - 4, h - 4}, 0);
    textFieldTip_->leftGap = kLeftGap;
    textFieldTip_->delegate = std::move(delegate);
    textFieldTip_->keyboardType = dataSource.editKeyboardType();
    textFieldTip_->placeholder = dataSource.placeHolder();
    textFieldTip_->setText(dataSource.text());
    textFieldTip_->returnKeyType = dataSource.returnKeyType();
    textFieldTip_->tag = textFieldTag;
    addSubview(textFieldTip_);
}
