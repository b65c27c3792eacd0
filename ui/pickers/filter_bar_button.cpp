/*
 * Gives the filter buttons their stretched backgrounds for each state and their title style.
 */
#include "ui/pickers/filter_bar_button.h"

#include <memory>

#include "context/context.h"
#include "kit/gfx/font.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"

// A missing image leaves that state with no background image. Highlighted and selected always
// share one image, the one opposite to the normal state.
void setFilterButtonBackground(kit::Button& button, bool reverse) {
    auto stretched = [](const char* key) -> std::shared_ptr<kit::Image> {
        auto image = Context::current().image(key);
        if (!image) return nullptr;
        return image->stretchable(static_cast<int>(image->size().width / 2), static_cast<int>(image->size().height / 2));
    };
    auto plain = stretched("filterButtonbgImage"), selected = stretched("filterButtonbgSelectedImage");
    button.setBackgroundImage(reverse ? selected : plain, kit::ControlStateNormal);
    button.setBackgroundImage(reverse ? plain : selected, kit::ControlStateHighlighted);
    button.setBackgroundImage(reverse ? plain : selected, kit::ControlStateSelected);
}

// Starts from the unreversed backgrounds, so a button at rest shows the plain one until
// setFilterButtonBackground is called with reverse.
void styleFilterButton(kit::Button& button) {
    setFilterButtonBackground(button, false);
    // As content insets the fitted title keeps its own width inside them.
    button.setContentEdgeInsets(kit::EdgeInsets{0, 7, 0, 14});
    button.setTitleColor(kit::Color::black());
    button.setTitleFont(kit::Font::system(14));
    if (button.titleLabel()) button.titleLabel()->lineBreakMode = kit::LineBreakMode::TruncateTail;
}
