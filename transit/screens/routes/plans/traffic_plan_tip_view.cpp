/*
 * Builds a tappable plan summary on top of a LabelImgView. titleForPlan and figureLineForPlan turn
 * the plan's type code into a title and a figure line, and those texts decide the label view's
 * insets. Tag badges are attached beside the title when a position asks for them. The view is the
 * label view's delegate and passes a button tap, together with its plan, on to its own weakly held
 * delegate.
 */
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"

#include "transit/screens/routes/plans/traffic_plan_tag_view.h"
#include "transit/records/travel_mode.h"

std::string TrafficPlanTipView::titleForPlan(const TrafficPlan& plan) {
    // A type code that planTypeFromCode cannot map is handled as PlanType{0}.
    switch (TravelMode::planTypeFromCode(plan.trafficPlanType).value_or(PlanType{0})) {
        case PlanType::car: return "驾车方案";
        case PlanType::walking: return "步行方案";
        case PlanType::bus: return plan.busLineInfo;
    }
    return {};
}

std::string TrafficPlanTipView::figureLineForPlan(const TrafficPlan& plan) {
    std::string line;
    switch (TravelMode::planTypeFromCode(plan.trafficPlanType).value_or(PlanType{0})) {
        // Each mode lists its own figures in a fixed order, and missing or empty pieces are
        // dropped together with their separator. A car plan with distance "3km", no time, lights
        // "5" and cost "20" gives "3km  |  5  |  20".
        case PlanType::car:
            for (const auto* piece : {&plan.carTotalDistance, &plan.carTimeEvaluation, &plan.carTrafficLightNum,
                                      &plan.carTaxiCost})
                addFormatStr(*piece, line);
            break;
        case PlanType::walking:
            for (const auto* piece : {&plan.footTotalDistance, &plan.footTimeEvaluation, &plan.footTaxiCost})
                addFormatStr(*piece, line);
            break;
        case PlanType::bus:
            for (const auto* piece : {&plan.busTimeEvaluation, &plan.busTotalDistance, &plan.busTotalFootDistance,
                                      &plan.busStopsNum})
                addFormatStr(*piece, line);
            break;
    }
    return line;
}

void TrafficPlanTipView::addFormatStr(const std::optional<std::string>& piece, std::string& text,
                                      const std::string& separator) {
    if (!piece || piece->empty()) return;
    // The separator is added only when the text is already non-empty, so it never leads the line.
    if (!text.empty()) text += separator;
    text += *piece;
}

std::shared_ptr<TrafficPlanTipView> TrafficPlanTipView::initWithFrame(const kit::Rect& frame,
                                                                      std::shared_ptr<TrafficPlan> plan,
                                                                      std::weak_ptr<TrafficPlanTipViewDelegate> delegate,
                                                                      int planTagPosition) {
    auto view = std::make_shared<TrafficPlanTipView>(frame);
    view->trafficPlan = std::move(plan);
    view->delegate = std::move(delegate);
    std::string title = view->trafficPlan ? titleForPlan(*view->trafficPlan) : std::string();
    std::string figures = view->trafficPlan ? figureLineForPlan(*view->trafficPlan) : std::string();
    view->labelImgView_ = LabelImgView::create(
        {0, 0, frame.size.width, frame.size.height}, std::static_pointer_cast<LabelImgViewDelegate>(view), title,
        figures, nullptr, LabelImgView::kImageLeftTextRight, true, 8);
    // The top inset of 17 is used only when both lines have text. With one line the vertical
    // insets are 0. With neither line, the label view keeps its own inset.
    if (!title.empty() && !figures.empty())
        view->labelImgView_->setContentEdgeInset({17, 15, 15, 15});
    else if (!title.empty() || !figures.empty())
        view->labelImgView_->setContentEdgeInset({0, 15, 0, 15});
    view->labelImgView_->adjustSubTitleFontToShowWholeText();
    view->addSubview(view->labelImgView_);
    // Badges need a plan and a position other than kNoTags.
    if (planTagPosition != kNoTags && view->trafficPlan) {
        auto tags = TrafficPlanTagView::initWithPlanTagArray(view->trafficPlan->planTagArray);
        if (planTagPosition == kBehindTitle)
            view->labelImgView_->addViewToTitleLabelBehind(tags);
        else if (planTagPosition == kTitleRightTop)
            view->labelImgView_->addViewToTitleLabelRightTop(tags);
    }
    return view;
}

void TrafficPlanTipView::labelImgViewButtonClicked(kit::Button& button, LabelImgView&) {
    // A tap that arrives after the delegate is gone does nothing.
    if (auto d = delegate.lock()) d->trafficPlanTipViewButtonClicked(button, trafficPlan);
}
