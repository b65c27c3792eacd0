/*
 * Runs a marquee with one label. setLabelText measures the text. Text wider than the view gets the
 * label widened to its full width and handed to setAnimate, which moves it repeatedly from the
 * view's right edge until it is fully off the left. Narrower text stands still at the left edge.
 * Each new text clears the running animation first.
 */
#include "ui/waiting/lamp_view.h"

#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/label.h"

LampView::LampView(const kit::Rect& frame) : kit::View(frame) {
    leftLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    leftLabel_->backgroundColor = kit::Color::clear();
    addSubview(leftLabel_);
}

void LampView::setFont(const kit::Font& font, kit::Color textColor) {
    leftLabel_->font = font;
    leftLabel_->textColor = textColor;
}

void LampView::setLabelText(const std::string& text) {
    if (text.empty()) return;
    // Stops the old pass before the frame changes, so it does not keep moving the label for the
    // new text.
    kit::Animator::removeAllAnimations(*leftLabel_);
    passSeconds_ = 0;
    float width = kit::Application::shared().textMeasurer().width(text, leftLabel_->font);
    leftLabel_->text = text;
    kit::Rect frame = leftLabel_->frame();
    if (width > bounds().size.width) {
        leftLabel_->setFrame({frame.origin.x, frame.origin.y, width, frame.size.height});
        setAnimate();
    } else {
        leftLabel_->setFrame({0, frame.origin.y, width, frame.size.height});
    }
}

void LampView::setAnimate() {
    kit::Rect frame = leftLabel_->frame();
    frame.origin.x = bounds().size.width;
    leftLabel_->setFrame(frame);
    float width = frame.size.width;
    // Pass time is 10 s for anything up to 320 points wide and grows in proportion beyond that: a
    // 640-point text takes 20 s.
    passSeconds_ = width < 320 ? 10.0 : width * 10.0 / 320.0;
    frame.origin.x = -width;
    kit::AnimationOptions options;
    options.repeat = true;
    kit::Animator::animate(passSeconds_, [&] { leftLabel_->setFrame(frame); }, {}, options);
}
