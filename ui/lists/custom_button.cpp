#include "ui/lists/custom_button.h"

void CustomButton::touchesMoved(const kit::TouchSet& touches) {
    kit::Button::touchesMoved(touches);
    if (!isTracking()) return;
    disabledByMove_ = true;
    setEnabled(false);
    setSelected(false);
}

void CustomButton::touchesEnded(const kit::TouchSet& touches) {
    // A moved touch ends without a tap; the owner's own disabling is left alone.
    if (disabledByMove_)
        kit::Button::touchesCancelled(touches);
    else
        kit::Button::touchesEnded(touches);
    if (disabledByMove_) setEnabled(true);
    disabledByMove_ = false;
}

void CustomButton::touchesCancelled(const kit::TouchSet& touches) {
    kit::Button::touchesCancelled(touches);
    if (disabledByMove_) setEnabled(true);
    disabledByMove_ = false;
}
