// Segmented controls made of skin buttons: the base with its target, and the title-bar kind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/view.h"

namespace kit {
class Button;
}

class CustomSegmentedControl : public kit::View {
public:
    using Action = std::function<void(CustomSegmentedControl&)>;

    explicit CustomSegmentedControl(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "CustomSegmentedControl"; }

    // The target is not retained; both are required, else nothing is stored.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(CustomSegmentedControl&)) {
        if (!target || !action) return;
        std::weak_ptr<T> weak = target;
        action_ = [weak, action](CustomSegmentedControl& control) {
            if (auto t = weak.lock()) (t.get()->*action)(control);
        };
    }
    // Indexes outside 0 to count - 1 are ignored.
    void setSelectedSegmentIndex(int index);
    int getSelectedSegmentIndex() const { return selectedIndex_; }
    void setSegmentedcontrolEnabled(bool enabled);
    const std::vector<std::shared_ptr<kit::Button>>& segments() const { return segments_; }

protected:
    void addSegment(const std::shared_ptr<kit::Button>& button);

private:
    void tapped(int index);

    std::vector<std::shared_ptr<kit::Button>> segments_;
    int selectedIndex_ = -1;
    Action action_;
};

// For a navigation bar's title view: one skin button per title, orange titles, white when
// selected.
class CustomTitleSegmentedControl : public CustomSegmentedControl {
public:
    static std::shared_ptr<CustomTitleSegmentedControl> initSegmentedControlWithTitles(
        const std::vector<std::string>& titles);
    CustomTitleSegmentedControl() : CustomSegmentedControl({0, 6.5f, 180, 32}) {}
    std::string className() const override { return "CustomTitleSegmentedControl"; }
};
