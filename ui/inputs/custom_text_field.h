// A text field with adjustable free space before and after its text.
#pragma once

#include "kit/ui/controls/text_field.h"

class CustomTextField : public kit::TextField {
public:
    using kit::TextField::TextField;
    std::string className() const override { return "CustomTextField"; }

    float leftGap = 0;
    float rightGap = 0;
    void setLeftGap(float gap) { leftGap = gap; }
    void setRightGap(float gap) { rightGap = gap; }

    kit::Rect textRect(const kit::Rect& bounds) const override { return textRectForBounds(bounds); }
    kit::Rect editingRect(const kit::Rect& bounds) const override { return editingRectForBounds(bounds); }
    kit::Rect placeholderRect(const kit::Rect& bounds) const override { return textRectForBounds(bounds); }

    // After the left gap and a shown left view, before the right gap.
    kit::Rect textRectForBounds(const kit::Rect& bounds) const;
    // The right gap gives way to the clear button's 32 points while editing.
    kit::Rect editingRectForBounds(const kit::Rect& bounds) const;

private:
    float textX(const kit::Rect& bounds) const;
};
