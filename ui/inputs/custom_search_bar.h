// A one-line search field in the skin's look: own background, no magnifier, a clear button while
// editing, and a right-hand mark for a wrong entry that a form shows or hides.
#pragma once

#include <memory>

#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view.h"

class CustomSearchBar : public kit::View {
public:
    static constexpr float kFieldInsetX = 6, kFieldInsetY = 6, kCrossSize = 30;
    // Between the field's rounded edges and its text.
    static constexpr float kTextGap = 6;

    // The tip position is accepted and has no effect.
    CustomSearchBar(const kit::Rect& frame, int tipLabelPos);
    explicit CustomSearchBar(const kit::Rect& frame) : CustomSearchBar(frame, 0) {}
    std::string className() const override { return "CustomSearchBar"; }

    // YES: the mark never shows; NO: it shows the skin's wrong-entry image while the field is
    // not being edited.
    void hideRightCrossView(bool hide);

    const std::shared_ptr<kit::TextField>& textFieldView() const { return textFieldView_; }
    void setTextFieldView(std::shared_ptr<kit::TextField> field) { textFieldView_ = std::move(field); }

private:
    void initSubView();

    std::shared_ptr<kit::TextField> textFieldView_;
};
