/*
 * Builds segmented controls out of plain buttons. addSegment tags each button with its position
 * and wires its tap to tapped, which selects that segment and then calls the stored action. The
 * selection is kept in selectedIndex_ and mirrored in every button's selected state. The title
 * kind lays out one skin-imaged button per title across a fixed 180-point width.
 */
#include "ui/custom_segmented_control.h"

#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"
#include "kit/ui/button.h"

void CustomSegmentedControl::addSegment(const std::shared_ptr<kit::Button>& button) {
    int index = static_cast<int>(segments_.size());
    button->tag = index;
    // The index is captured by value, so each button reports the position it had when added, which
    // matches its tag.
    button->addAction(kit::ControlEventTouchUpInside, [this, index](kit::Control&) { tapped(index); });
    addSubview(button);
    segments_.push_back(button);
}

void CustomSegmentedControl::tapped(int index) {
    // The selection is updated before the action runs, so the action reads the new index through
    // getSelectedSegmentIndex.
    setSelectedSegmentIndex(index);
    if (action_) action_(*this);
}

void CustomSegmentedControl::setSelectedSegmentIndex(int index) {
    if (index < 0 || index >= static_cast<int>(segments_.size())) return;
    selectedIndex_ = index;
    // Exactly one button ends up selected, which switches it to its selected title colour and
    // background.
    for (size_t i = 0; i < segments_.size(); ++i) segments_[i]->setSelected(static_cast<int>(i) == index);
}

void CustomSegmentedControl::setSegmentedcontrolEnabled(bool enabled) {
    for (const auto& segment : segments_) segment->setEnabled(enabled);
}

std::shared_ptr<CustomTitleSegmentedControl> CustomTitleSegmentedControl::initSegmentedControlWithTitles(
    const std::vector<std::string>& titles) {
    auto control = std::make_shared<CustomTitleSegmentedControl>();
    KovraMapInit* context = KovraMapInit::shared();
    // Without the shared context or a skin the images are null, and the buttons get no
    // backgrounds.
    SkinConfigManage* skin = context ? context->skin().get() : nullptr;
    auto normal = skin ? skin->getImage("ruzaRaduSegmentImage") : nullptr;
    auto selected = skin ? skin->getImage("ruzaRaduSelectSegmentImage") : nullptr;
    // The width is shared equally: three titles give 60 points each, at x 0, 60 and 120. No titles
    // leave the control empty and avoid dividing by zero.
    float width = titles.empty() ? 0 : 180.0f / titles.size();
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = kit::Button::create(kit::ButtonType::Custom, {width * i, 0, width, 32});
        button->setTitle(titles[i]);
        button->setTitleFont(kit::Font::system(15));
        button->setTitleColor(kit::Color::orange());
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
        button->setBackgroundImage(normal);
        button->setBackgroundImage(selected, kit::ControlStateSelected);
        control->addSegment(button);
    }
    return control;
}
