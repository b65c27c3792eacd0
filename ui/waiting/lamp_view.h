// A marquee: a single-line text that scrolls endlessly from right to left when it is wider
// than the view.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/font.h"
#include "kit/ui/base/view.h"

namespace kit {
class Label;
}

class LampView : public kit::View {
public:
    explicit LampView(const kit::Rect& frame);
    std::string className() const override { return "LampView"; }

    void setFont(const kit::Font& font, kit::Color textColor);
    // An empty text keeps the text and motion there are.
    void setLabelText(const std::string& text);
    void setAnimate();

    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    // Seconds of one pass of the running marquee; 0 while the text stands still.
    double passSeconds() const { return passSeconds_; }

private:
    std::shared_ptr<kit::Label> leftLabel_;
    double passSeconds_ = 0;
};
