// A row of coloured badges, one per plan tag of a coloured kind, 8 points apart.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/base/view.h"
#include "transit/records/plan_tag.h"

class TrafficPlanTagView : public kit::View {
public:
    // Sizes itself to its badges (zero without any); the host positions it.
    static std::shared_ptr<TrafficPlanTagView> initWithPlanTagArray(const std::vector<std::shared_ptr<PlanTag>>& tags);
    std::string className() const override { return "TrafficPlanTagView"; }

    // The badge colour of tag types 1 to 5; nothing for the other types.
    static std::optional<kit::Color> colorForTagType(int32_t tagType);
};
