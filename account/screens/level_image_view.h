// The star picker: one button per star; a handled tap locks the picker for a second.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
}  // namespace kit

class LevelImageView : public kit::View {
public:
    static constexpr float kStarSize = 36;
    static constexpr double kLockSeconds = 1.0;

    // Stars 1 … maxLevel; those up to defaultLevel / 2 start selected. The action receives the
    // tapped star times two (half-star units).
    LevelImageView(int maxLevel, int defaultLevel, std::function<void(int)> action);
    std::string className() const override { return "LevelImageView"; }

    void levelButtonClicked(int tag);
    // How many stars show selected.
    int selectedCount() const;

    std::vector<std::shared_ptr<kit::Button>> levelButtonArray;

private:
    std::function<void(int)> action_;
    bool canNotResponsed_ = false;
};
