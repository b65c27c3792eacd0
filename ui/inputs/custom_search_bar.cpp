/*
 * Builds the search bar as a clear view holding one inset text field with a stretched skin
 * background, no left view and a hidden right image view. hideRightCrossView later switches that
 * image view between empty and the skin's wrong-entry picture. SearchBarField narrows the text
 * area so the text stays off the background's rounded ends.
 */
#include "ui/inputs/custom_search_bar.h"

#include <algorithm>

#include "kit/ui/controls/image_view.h"
#include "context/context.h"

namespace {

// The bar's field: its text keeps clear of the rounded background's edges, as a search field's
// own padding keeps it once the magnifier is gone.
class SearchBarField : public kit::TextField {
public:
    using kit::TextField::TextField;
    // A 200-point text rect is moved right by 6 and left 188 wide; a rect narrower than 12 points
    // clamps to zero width rather than going negative.
    kit::Rect textRect(const kit::Rect& bounds) const override {
        kit::Rect r = kit::TextField::textRect(bounds);
        r.origin.x += CustomSearchBar::kTextGap;
        r.size.width = std::max(0.0f, r.size.width - 2 * CustomSearchBar::kTextGap);
        return r;
    }
};

}  // namespace

CustomSearchBar::CustomSearchBar(const kit::Rect& frame, int) : kit::View(frame) { initSubView(); }

void CustomSearchBar::initSubView() {
    backgroundColor = kit::Color::clear();
    kit::Rect b = bounds();
    // A 320 by 44 bar gives a field at (6, 6) sized 308 by 32; the flexible mask keeps those
    // insets when the bar resizes.
    auto field = kit::make<SearchBarField>(kit::Rect(kFieldInsetX, kFieldInsetY, b.size.width - 2 * kFieldInsetX,
                                                     b.size.height - 2 * kFieldInsetY));
    field->autoresizingMask = kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight;
    // Without the image the field keeps its default background.
    if (auto image = Context::current().image("searchBarBg1Image")) field->background = image->stretchable(5, 5);
    field->font = kit::Font::system(14);
    field->returnKeyType = kit::ReturnKeyType::Search;
    field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    field->setLeftView(nullptr, kit::TextFieldViewMode::Never);
    // The right view is created here but kept hidden; hideRightCrossView depends on finding an
    // image view in this place.
    field->setRightView(kit::make<kit::ImageView>(kit::Rect(0, 0, kCrossSize, kCrossSize)),
                        kit::TextFieldViewMode::Never);
    addSubview(field);
    textFieldView_ = field;
}

void CustomSearchBar::hideRightCrossView(bool hide) {
    if (!textFieldView_) return;
    // Returns quietly if the right view is not an image view, which can happen after
    // setTextFieldView installs another field.
    auto cross = std::dynamic_pointer_cast<kit::ImageView>(textFieldView_->rightView());
    if (!cross) return;
    if (hide) {
        textFieldView_->rightViewMode = kit::TextFieldViewMode::Never;
        cross->image = nullptr;
    } else {
        textFieldView_->rightViewMode = kit::TextFieldViewMode::UnlessEditing;
        cross->image = Context::current().image("wrongTipImage");
    }
    // Layout and redraw are requested so the changed mode and image take effect at once.
    textFieldView_->setNeedsLayout();
    textFieldView_->setNeedsDisplay();
}
