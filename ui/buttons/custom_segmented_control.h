// Segmented controls made of custom buttons with skin images per state: the base with its one
// target, and the title-bar kind with titled review tabs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/gfx/font.h"
#include "kit/ui/base/view.h"

namespace kit {
class Button;
class Image;
}  // namespace kit

class CustomSegmentedControl : public kit::View {
public:
    using Action = std::function<void(CustomSegmentedControl&)>;

    // At least one segment; segment width is the control's width over the count, whole points.
    CustomSegmentedControl(const kit::Rect& frame, int numberButton);
    static std::shared_ptr<CustomSegmentedControl> initWithFrame(const kit::Rect& frame,
                                                                 int numberButton) {
        return std::make_shared<CustomSegmentedControl>(frame, numberButton);
    }
    std::string className() const override { return "CustomSegmentedControl"; }

    // Packs the buttons by the sizes of their normal background images.
    void resizeFrame();
    // The same, but on a tablet spread over the control's width with 64-pt margins.
    void resizeFrameForBigGap();

    // Each is ignored for an empty value or a tag outside the segments.
    void setButtonTitle(const std::string& title, int tag);
    void setButtonTitleFont(const kit::Font& font, int tag);
    void setButtonTitleColor(kit::Color color, int tag);
    // Needs a normal image; wires the segment's taps (a segment reacts only after this).
    void setButtonSelectedImage(const std::shared_ptr<kit::Image>& selectedImage,
                                const std::shared_ptr<kit::Image>& normalImage, int tag);
    void setButtonHighlightedImage(const std::shared_ptr<kit::Image>& image, int tag);
    void setButtonDisabledImage(const std::shared_ptr<kit::Image>& image, int tag);

    // The target is not retained; both are required, else nothing is stored.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(CustomSegmentedControl&)) {
        if (!target || !action) return;
        std::weak_ptr<T> weak = target;
        action_ = [weak, action](CustomSegmentedControl& control) {
            if (auto t = weak.lock()) (t.get()->*action)(control);
        };
    }

    // A tap on a wired segment.
    void buttonClicked(kit::Button& button);
    // Moves the selected look and both indexes; sends no action.
    void selectButtonWithTag(int index);
    // Indexes outside the segments are ignored; sends no action.
    void setSelectedSegmentIndex(int index);
    int getSelectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSegmentedcontrolEnabled(bool enabled);
    void setEnabled(bool enabled, int forSegmentAtIndex);
    // Disables every segment but the chosen one, which stays as it was.
    void setAllUnselectedSegmentDisable();
    // No segment looks selected and every tap is reported.
    void setAllunselected();
    bool hasNoSelectedStates() const { return hasNoSelectedStates_; }
    void setHasNoSelectedStates(bool value) { hasNoSelectedStates_ = value; }

    const std::vector<std::shared_ptr<kit::Button>>& buttonArray() const { return buttonArray_; }
    const std::vector<std::shared_ptr<kit::Button>>& segments() const { return buttonArray_; }
    int numberButton() const { return numberButton_; }

protected:
    kit::Button* segment(int tag) const;

private:
    void packButtons(bool spreadOnTablet);

    std::vector<std::shared_ptr<kit::Button>> buttonArray_;
    int numberButton_ = 1;
    Action action_;
    int selectedSegmentIndex_ = 0;
    int laseSelectedSegmentIndex_ = 0;
    bool hasNoSelectedStates_ = false;
};

// For a navigation bar's title view: one review-tab segment per title, orange titles, white
// when selected.
class CustomTitleSegmentedControl : public CustomSegmentedControl {
public:
    static std::shared_ptr<CustomTitleSegmentedControl> initSegmentedControlWithTitles(
        const std::vector<std::string>& titles);
    explicit CustomTitleSegmentedControl(int numberButton)
        : CustomSegmentedControl({0, 6.5f, 180, 32}, numberButton) {}
    std::string className() const override { return "CustomTitleSegmentedControl"; }
};
