/*
 * A segmented control made of custom buttons. The constructor creates the buttons, tagged 0 to n −
 * 1, in equal slots of whole points. Setters reach a segment by tag through segment(), which gives
 * null for tags out of range. Selection is held in two indexes that selectButtonWithTag moves
 * together. Taps arrive only on segments wired by setButtonSelectedImage and go through
 * buttonClicked to the one stored action. packButtons sizes the buttons to their normal background
 * images and the control to fit them.
 */
#include "ui/buttons/custom_segmented_control.h"

#include <cmath>

#include "kit/ui/controls/button.h"
#include "context/context.h"

CustomSegmentedControl::CustomSegmentedControl(const kit::Rect& frame, int numberButton)
    : kit::View(frame) {
    userInteractionEnabled = true;
    backgroundColor = kit::Color::clear();
    // Zero or negative counts become one, so the width division and segment(0) stay valid.
    numberButton_ = numberButton < 1 ? 1 : numberButton;
    buttonArray_.reserve(numberButton_);
    // Floored: a 100-wide control with 3 segments gets 33-wide segments at 0, 33 and 66, leaving 1
    // pt unused.
    float width = std::floor(frame.size.width / static_cast<float>(numberButton_));
    for (int i = 0; i < numberButton_; ++i) {
        auto button = kit::Button::create(
            kit::ButtonType::Custom, {static_cast<float>(i) * width, 0, width, frame.size.height});
        button->tag = i;
        addSubview(button);
        buttonArray_.push_back(button);
    }
}

kit::Button* CustomSegmentedControl::segment(int tag) const {
    return tag >= 0 && tag < numberButton_ ? buttonArray_[tag].get() : nullptr;
}

void CustomSegmentedControl::packButtons(bool spreadOnTablet) {
    bool tablet = Context::current().isIpad();
    float controlWidth = frame().size.width;
    float x = 0;
    float lastHeight = 0;
    for (int i = 0; i < numberButton_; ++i) {
        kit::Button& button = *buttonArray_[i];
        auto image = button.backgroundImageForState(kit::ControlStateNormal);
        // A segment with no normal background image gets a zero size.
        kit::Size size = image ? image->size() : kit::Size{};
        float bx = x;
        if (spreadOnTablet && tablet) {
            if (numberButton_ == 1) {
                // A lone segment has no gaps to share: it is centred.
                bx = (controlWidth - size.width) / 2;
            } else {
                // 64 pt margins on each side, and the rest split into n − 1 gaps. For a 768-wide
                // control and three 160-wide images the gap is (768 − 480 − 128) / 2 = 80, so the
                // buttons sit at 64, 304 and 544 and end at 704.
                float gap = (controlWidth - size.width * numberButton_ - 128) / (numberButton_ - 1);
                bx = static_cast<float>(i) * (size.width + gap) + 64;
            }
        }
        button.setFrame({bx, button.frame().origin.y, size.width, size.height});
        x += size.width;
        lastHeight = size.height;
    }
    kit::Rect f = frame();
    // On a tablet the control keeps its width; elsewhere it shrinks to the sum of the button
    // widths. Its height is the last button's image height.
    setFrame({f.origin.x, f.origin.y, tablet ? f.size.width : x, lastHeight});
}

void CustomSegmentedControl::resizeFrame() { packButtons(false); }

void CustomSegmentedControl::resizeFrameForBigGap() { packButtons(true); }

void CustomSegmentedControl::setButtonTitle(const std::string& title, int tag) {
    if (kit::Button* button = segment(tag); button && !title.empty()) button->setTitle(title);
}

void CustomSegmentedControl::setButtonTitleFont(const kit::Font& font, int tag) {
    if (kit::Button* button = segment(tag)) button->setTitleFont(font);
}

void CustomSegmentedControl::setButtonTitleColor(kit::Color color, int tag) {
    if (kit::Button* button = segment(tag)) button->setTitleColor(color);
}

void CustomSegmentedControl::setButtonSelectedImage(const std::shared_ptr<kit::Image>& selectedImage,
                                                    const std::shared_ptr<kit::Image>& normalImage,
                                                    int tag) {
    kit::Button* button = segment(tag);
    // Without a normal image the segment stays unwired, so its taps do nothing.
    if (!button || !normalImage) return;
    button->setBackgroundImage(normalImage);
    if (selectedImage) button->setBackgroundImage(selectedImage, kit::ControlStateSelected);
    // Old handlers are removed first, so calling this again for a segment does not stack handlers
    // that would fire the action twice.
    button->removeActions(kit::ControlEventTouchUpInside);
    // Captured weakly so the button's handler does not keep its own control alive.
    std::weak_ptr<kit::View> weak = weak_from_this();
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& control) {
        if (auto self = std::static_pointer_cast<CustomSegmentedControl>(weak.lock()))
            self->buttonClicked(static_cast<kit::Button&>(control));
    });
}

void CustomSegmentedControl::setButtonHighlightedImage(const std::shared_ptr<kit::Image>& image, int tag) {
    if (kit::Button* button = segment(tag); button && image)
        button->setBackgroundImage(image, kit::ControlStateHighlighted);
}

void CustomSegmentedControl::setButtonDisabledImage(const std::shared_ptr<kit::Image>& image, int tag) {
    if (kit::Button* button = segment(tag); button && image)
        button->setBackgroundImage(image, kit::ControlStateDisabled);
}

void CustomSegmentedControl::buttonClicked(kit::Button& button) {
    int tag = button.tag;
    // In no-selection mode every tap, repeats included, updates both indexes and is reported, and
    // no selected look is applied.
    if (hasNoSelectedStates_) {
        selectedSegmentIndex_ = laseSelectedSegmentIndex_ = tag;
    } else {
        // Otherwise a tap on the segment already chosen is not reported.
        if (tag == selectedSegmentIndex_) return;
        selectButtonWithTag(tag);
    }
    if (action_) action_(*this);
}

void CustomSegmentedControl::selectButtonWithTag(int index) {
    // The old look is cleared before the new one is set, so reselecting the same index leaves that
    // button selected.
    if (kit::Button* last = segment(laseSelectedSegmentIndex_)) last->setSelected(false);
    if (kit::Button* chosen = segment(index)) chosen->setSelected(true);
    selectedSegmentIndex_ = laseSelectedSegmentIndex_ = index;
}

void CustomSegmentedControl::setSelectedSegmentIndex(int index) {
    if (index >= 0 && index < numberButton_) selectButtonWithTag(index);
}

void CustomSegmentedControl::setSegmentedcontrolEnabled(bool enabled) {
    for (const auto& button : buttonArray_) button->setEnabled(enabled);
}

void CustomSegmentedControl::setEnabled(bool enabled, int forSegmentAtIndex) {
    if (kit::Button* button = segment(forSegmentAtIndex)) button->setEnabled(enabled);
}

void CustomSegmentedControl::setAllUnselectedSegmentDisable() {
    // The chosen segment is skipped and keeps its current enabled state.
    for (int i = 0; i < numberButton_; ++i)
        if (i != selectedSegmentIndex_) buttonArray_[i]->setEnabled(false);
}

void CustomSegmentedControl::setAllunselected() {
    for (const auto& button : buttonArray_) button->setSelected(false);
    // The flag stays set until setHasNoSelectedStates(false).
    hasNoSelectedStates_ = true;
}

std::shared_ptr<CustomTitleSegmentedControl> CustomTitleSegmentedControl::initSegmentedControlWithTitles(
    const std::vector<std::string>& titles) {
    // The frame is fixed by the constructor; an empty title list still yields one untitled
    // segment, because the constructor clamps the count.
    auto control = std::make_shared<CustomTitleSegmentedControl>(static_cast<int>(titles.size()));
    auto normal = Context::current().image("ruzaRaduSegmentImage");
    auto selected = Context::current().image("ruzaRaduSelectSegmentImage");
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        // Wires each segment's taps and review-tab skins before its title and colours are set.
        control->setButtonSelectedImage(selected, normal, i);
        control->setButtonTitleFont(kit::Font::system(15), i);
        control->setButtonTitle(titles[i], i);
        control->setButtonTitleColor(kit::Color::orange(), i);
        if (kit::Button* button = control->segment(i))
            button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
    }
    return control;
}
