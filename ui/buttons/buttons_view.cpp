/*
 * Builds a ButtonsView row. create splits the frame width evenly among the properties and makes
 * one LabelImgView per property. Each view has the row as its delegate, its index as its tag, and
 * a caption fitted to its room. The properties are stored in a vector parallel to the views, so
 * reloadViewWithIndex and setEnabled change one button by index through both. Taps arrive in
 * labelImgViewButtonClicked and are passed on only while the weak delegate is alive.
 */
#include "ui/buttons/buttons_view.h"

#include "context/context.h"
#include "ui/base/view_helper.h"

std::shared_ptr<ButtonsView> ButtonsView::create(const kit::Rect& frame, std::weak_ptr<ButtonsViewDelegate> delegate,
                                                 const std::vector<std::shared_ptr<ButtonProperty>>& buttonPropertyArray,
                                                 const kit::Color& titleLabelTextColor) {
    auto row = std::make_shared<ButtonsView>(Token{}, frame);
    // Returns before the background, delegate and colour are stored, so an empty row never reports
    // taps.
    if (buttonPropertyArray.empty()) return row;
    row->backgroundColor = ViewHelper::getUIColorOfRGBColor(kBackgroundColor);
    row->delegate_ = std::move(delegate);
    row->titleLabelTextColor_ = titleLabelTextColor;
    // A 320-wide row with 4 properties gets 80-wide buttons at x 0, 80, 160 and 240.
    float width = frame.size.width / float(buttonPropertyArray.size());
    for (size_t i = 0; i < buttonPropertyArray.size(); ++i) {
        const ButtonProperty& property = *buttonPropertyArray[i];
        auto button = LabelImgView::create(kit::Rect(width * float(i), 0, width, frame.size.height), row, "",
                                           property.title, Context::current().image(property.imageName),
                                           LabelImgView::kCentredGroup, false, 0);
        button->setContentEdgeInset({});
        button->setBgButtonImageName(property.bgButtonNormalImageName, property.bgButtonPressedImageName);
        button->setSubTitleLabelTextColor(titleLabelTextColor);
        button->tag = int(i);
        fitCaption(*button);
        row->addSubview(button);
        row->labelImgViewArray_.push_back(button);
    }
    // Properties are stored in the same order as the views, so index i names the same button in
    // both vectors; validIndex checks only the view count.
    for (const auto& property : buttonPropertyArray) row->buttonPropertyArray_.push_back(property);
    return row;
}

void ButtonsView::reloadViewWithIndex(int index, const std::shared_ptr<ButtonProperty>& buttonProperty) {
    if (!validIndex(index) || !buttonProperty) return;
    LabelImgView& button = *labelImgViewArray_[size_t(index)];
    button.setContentImage(Context::current().image(buttonProperty->imageName));
    button.setSubTiTleText(buttonProperty->title);
    button.resetFrameForSubView();
    fitCaption(button);
    // The stored record is replaced so later setEnabled calls use the new image names.
    buttonPropertyArray_[size_t(index)] = buttonProperty;
}

void ButtonsView::fitCaption(LabelImgView& button) {
    kit::Label* caption = button.subTitleLabel();
    if (!caption) return;
    // A caption wider than the room beside its icon is set smaller rather than cut, then the
    // icon and caption are centred again as one group.
    caption->font = kit::Font::system(LabelImgView::kSubTitleFontSize);
    // Layout runs before the fit so the fit measures the room. The font reset above lets a caption
    // shrunk for an earlier title start again at full size.
    button.resetFrameForSubView();
    button.adjustSubTitleFontToShowWholeText();
    button.resetFrameForSubView();
}

void ButtonsView::setEnabled(bool enabled, int index) {
    if (!validIndex(index)) return;
    LabelImgView& button = *labelImgViewArray_[size_t(index)];
    const ButtonProperty& property = *buttonPropertyArray_[size_t(index)];
    button.setButtonEnabled(enabled);
    if (enabled) {
        button.setContentImage(Context::current().image(property.imageName));
        button.setSubTitleLabelTextColor(titleLabelTextColor_);
    } else {
        button.setContentImage(Context::current().image(property.diabledImageName));
        // With no disabled colour set, the caption keeps whatever colour it had.
        if (property.diabledTitleColor) button.setSubTitleLabelTextColor(*property.diabledTitleColor);
    }
}

void ButtonsView::labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) {
    // The delegate is held weakly; a tap after it is gone is dropped.
    if (auto d = delegate_.lock()) d->buttonsViewButtonLabelImageView(*this, button, view);
}
