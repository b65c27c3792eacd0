// A button for rows inside scrolling lists: a touch that moves is not a tap.
#pragma once

#include "kit/ui/controls/button.h"

class CustomButton : public kit::Button {
public:
    explicit CustomButton(const kit::Rect& frame = kit::Rect()) : kit::Button(kit::ButtonType::Custom, frame) {}
    std::string className() const override { return "CustomButton"; }

    // The first movement disables and unselects the button until the touch ends or is cancelled.
    void touchesMoved(const kit::TouchSet& touches) override;
    void touchesEnded(const kit::TouchSet& touches) override;
    void touchesCancelled(const kit::TouchSet& touches) override;

private:
    bool disabledByMove_ = false;
};
