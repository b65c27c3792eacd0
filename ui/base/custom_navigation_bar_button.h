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
    // The back button: the skin's return pictures, sized to the normal one, no title.
    static std::shared_ptr<kit::Button> leftBarButton();
    // 77 x 45 for titles of 3 or more characters, 36 x 36 for the map title, else 55 x 45;
    // null for no title.
    static std::shared_ptr<kit::Button> rightBarButtonWithTitle(const std::optional<std::string>& title);
};
