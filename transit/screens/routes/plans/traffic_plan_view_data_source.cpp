/*
 * Feeds a one-section table of bus plans. Each row's title is the ridden-line summary built by
 * p_busLineInfoWithTrafficPlan, and its subtitle joins the bus figures the same way
 * TrafficPlanTipView does. A TrafficPlanTagView strip is set against the row's right edge. A
 * separator image is drawn under every row but the last.
 */
#include "transit/screens/routes/plans/traffic_plan_view_data_source.h"

#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "transit/screens/routes/plans/traffic_plan_tag_view.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

int TrafficPlanViewDataSource::numberOfRows(kit::TableView&, int section) {
    // Only section 0 has rows.
    return section == 0 ? static_cast<int>(trafficPlanArray.size()) : 0;
}

std::string TrafficPlanViewDataSource::p_busLineInfoWithTrafficPlan(const TrafficPlan& plan) {
    std::vector<const TrafficStep*> riding;
    for (const auto& step : plan.trafficStepArray)
        if (step && step->trafficStepType == TrafficStep::kBus) riding.push_back(step.get());
    std::string summary;
    for (size_t k = 0; k < riding.size(); ++k) {
        const auto& name = riding[k]->buslineName;
        if (!name || name->empty()) continue;
        std::string shown = *name;
        bool last = k + 1 == riding.size();
        // utf16Prefix never splits a surrogate pair: the cut moves before it.
        if (!last && kit::utf16Length(shown) >= kLongLineName) shown = kit::utf16Prefix(shown, kCutLineName) + "...";
        if (k > 0) summary += "→";
        summary += shown;
    }
    // When no line name is usable, the second step's description is used, provided the plan has at
    // least two steps.
    if (summary.empty() && plan.trafficStepArray.size() > 1 && plan.trafficStepArray[1] &&
        plan.trafficStepArray[1]->stepDescription)
        summary += *plan.trafficStepArray[1]->stepDescription;
    // The on-foot text is used only when no step is a bus ride and no description was found.
    if (riding.empty() && summary.empty()) summary = Context::current().text("onFootOnly");
    return summary;
}

std::shared_ptr<kit::TableViewCell> TrafficPlanViewDataSource::cellForRow(kit::TableView& table, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle);
    cell->contentView()->backgroundColor = kit::Color::whiteColor();
    ViewHelper::setSelectedView(*cell);
    SkinConfigManage* skin = Context::current().skin().get();
    // A row past the plan array, or one holding a null plan, stays an empty cell but can still get
    // the separator.
    if (path.row >= 0 && static_cast<size_t>(path.row) < trafficPlanArray.size() && trafficPlanArray[path.row]) {
        const TrafficPlan& plan = *trafficPlanArray[path.row];
        cell->textLabel()->text = p_busLineInfoWithTrafficPlan(plan);
        cell->textLabel()->font = kit::Font::boldSystem(15);
        if (skin) cell->textLabel()->textColor = skin->boldContentFontColor();
        std::string figures;
        for (const auto* piece : {&plan.busTimeEvaluation, &plan.busTotalDistance, &plan.busTotalFootDistance,
                                  &plan.busStopsNum})
            TrafficPlanTipView::addFormatStr(*piece, figures);
        cell->detailTextLabel()->text = figures;
        cell->detailTextLabel()->font = kit::Font::system(12);
        if (skin) cell->detailTextLabel()->textColor = skin->grayColor();
        auto tags = TrafficPlanTagView::initWithPlanTagArray(plan.planTagArray);
        kit::Size size = tags->frame().size;
        // The strip is aligned 8 points in from the table's right edge, at the top of the cell.
        tags->setFrame({table.frame().size.width - 8 - size.width, 0, size.width, size.height});
        cell->addSubview(tags);
    }
    // Every row except the last gets a 1-point line at y 66, just inside the row height of 67.
    if (path.row + 1 < static_cast<int>(trafficPlanArray.size()))
        cell->addSubview(ViewHelper::getImageViewWithName("lineImage", {0, 66, Context::current().screenWidth() - 16, 1}));
    return cell;
}
