/*
 * Builds a horizontal strip of text badges from plan tags. Each tag type from 1 to 5 gets its own
 * background colour, and null tags and tags of other types are skipped. initWithPlanTagArray lays
 * the badges out left to right and sizes the strip to fit them.
 */
#include "transit/screens/routes/plans/traffic_plan_tag_view.h"

#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

std::optional<kit::Color> TrafficPlanTagView::colorForTagType(int32_t tagType) {
    switch (tagType) {
        case 1: return ViewHelper::getUIColorOfRed(64, 199, 173, 1);
        case 2: return ViewHelper::getUIColorOfRed(163, 206, 111, 1);
        case 3: return ViewHelper::getUIColorOfRed(243, 130, 134, 1);
        case 4: return ViewHelper::getUIColorOfRed(125, 161, 220, 1);
        case 5: return ViewHelper::getUIColorOfRed(130, 193, 242, 1);
        default: return std::nullopt;
    }
}

std::shared_ptr<TrafficPlanTagView> TrafficPlanTagView::initWithPlanTagArray(
    const std::vector<std::shared_ptr<PlanTag>>& tags) {
    auto view = std::make_shared<TrafficPlanTagView>();
    float x = 0, height = 0;
    for (const auto& tag : tags) {
        if (!tag) continue;
        auto color = colorForTagType(tag->tagType);
        // A tag whose type has no colour gets no badge and takes no space in the row.
        if (!color) continue;
        auto badge = std::make_shared<kit::Label>();
        badge->backgroundColor = *color;
        badge->text = tag->tagDescription.value_or("");
        badge->textColor = kit::Color::whiteColor();
        badge->font = kit::Font::system(11);
        badge->textAlignment = kit::TextAlignment::Center;
        badge->sizeToFit();
        kit::Size fitted = badge->frame().size;
        badge->setFrame({x, 0, fitted.width + 6, fitted.height});
        view->addSubview(badge);
        // Each badge is 6 points wider than its fitted text, and the next badge starts 8 points
        // after it. For text widths 40 and 30, the badges sit at x 0 and 46 + 8 = 54, and x ends
        // at 54 + 36 + 8 = 98.
        x += fitted.width + 6 + 8;
        height = fitted.height;
    }
    // The trailing 8-point gap is taken off, so the example strip is 90 wide, with the height of
    // the last badge. With no badge, x stays 0 and the frame is not set.
    if (x > 0) view->setFrame({0, 0, x - 8, height});
    return view;
}
