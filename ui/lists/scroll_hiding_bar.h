// The one rule that slides a screen's bar away while the user reads down through a list.
#pragma once

#include <optional>

#include "kit/ui/containers/scroll_view.h"

// The bar goes away while the list is scrolled towards its end through the middle, and comes
// back on scrolling up or near either end; moves of 15 points or less in the middle are
// ignored. Each screen keeps one of these per list and moves its own bar.
class ScrollHidingBar {
public:
    // How near the top or the end counts as "near" (the bar's height).
    static constexpr float kEdge = 45;
    static constexpr float kIgnoredMove = 15;

    // `onlyTallerContent`: a list that fits its frame never moves the bar.
    explicit ScrollHidingBar(bool onlyTallerContent = false) : onlyTallerContent_(onlyTallerContent) {}

    // Whether the bar is to be hidden after this scroll; nothing when it is to stay as it is.
    std::optional<bool> scrolled(const kit::ScrollView& scrollView) {
        const float height = scrollView.frame().size.height;
        const float content = scrollView.contentSize().height;
        if (onlyTallerContent_ && content <= height) return std::nullopt;
        const float offset = scrollView.contentOffset().y;
        const float delta = offset - lastContentOff_;
        const bool inMiddle = offset >= kEdge && content > offset + height + kEdge;
        if (delta >= -kIgnoredMove && delta <= kIgnoredMove && inMiddle) return std::nullopt;
        lastContentOff_ = offset;
        return delta > 0 && offset > kEdge && inMiddle;
    }

private:
    bool onlyTallerContent_;
    float lastContentOff_ = 0;
};
