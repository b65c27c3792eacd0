/*
 * Computes the text, editing and placeholder rectangles from the gaps, starting after the left
 * view when it is visible.
 */
#include "ui/inputs/custom_text_field.h"

float CustomTextField::textX(const kit::Rect& bounds) const {
    float x = bounds.origin.x + leftGap;
    if (leftView() && leftViewMode != kit::TextFieldViewMode::Never) {
        kit::Rect left = leftViewRect(bounds);
        // With leftGap 11 and a left view at x 5 that is 20 wide, the text starts at 36.
        x += left.origin.x + left.size.width;
    }
    return x;
}

kit::Rect CustomTextField::textRectForBounds(const kit::Rect& bounds) const {
    float x = textX(bounds);
    return {x, bounds.origin.y, bounds.size.width - x - rightGap, bounds.size.height};
}

kit::Rect CustomTextField::editingRectForBounds(const kit::Rect& bounds) const {
    float x = textX(bounds);
    // Here the right gap is not applied; 32 points are reserved whenever a clear button can
    // appear.
    float width = bounds.size.width - x - (clearButtonMode != kit::TextFieldViewMode::Never ? 32 : 0);
    return {x, bounds.origin.y, width, bounds.size.height};
}
