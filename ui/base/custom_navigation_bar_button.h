// Factories of the buttons the base screen puts into the navigation bar.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Button;
}

class CustomNavigationBarButton {
public:
    CustomNavigationBarButton() = delete;
    // A titled button's font: bold 14, down to 10 for a title that would not fit otherwise,
    // with this margin either side.
    static constexpr float kTitleFontSize = 14, kMinTitleFontSize = 10, kTitleMargin = 4;
    // The back button: the skin's return pictures, sized to the normal one, no title.
    static std::shared_ptr<kit::Button> leftBarButton();
    // 77 x 45 for titles of 3 or more characters, 36 x 36 for the map title, else 55 x 45;
    // null for no title.
    static std::shared_ptr<kit::Button> rightBarButtonWithTitle(const std::optional<std::string>& title);
};
