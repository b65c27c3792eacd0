// A tappable summary of one plan: a title line, a line of figures and the plan's tag badges.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "transit/records/traffic_plan.h"
#include "ui/labels/label_img_view.h"

class TrafficPlanTipView;

class TrafficPlanTipViewDelegate {
public:
    virtual ~TrafficPlanTipViewDelegate() = default;
    virtual void trafficPlanTipViewButtonClicked(kit::Button& button, const std::shared_ptr<TrafficPlan>& plan) = 0;
};

class TrafficPlanTipView : public kit::View, public LabelImgViewDelegate {
public:
    // Where the tag badges go.
    enum TagPosition { kNoTags = 0, kTitleRightTop = 1, kBehindTitle = 2 };
    static constexpr const char* kSeparator = "  |  ";

    static std::shared_ptr<TrafficPlanTipView> initWithFrame(const kit::Rect& frame, std::shared_ptr<TrafficPlan> plan,
                                                             std::weak_ptr<TrafficPlanTipViewDelegate> delegate,
                                                             int planTagPosition);
    explicit TrafficPlanTipView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "TrafficPlanTipView"; }

    // Car "驾车方案", walking "步行方案", bus the plan's line summary; none for another type.
    static std::string titleForPlan(const TrafficPlan& plan);
    // The plan's figures of its type joined by kSeparator; empty for another type.
    static std::string figureLineForPlan(const TrafficPlan& plan);
    // Appends the piece, after the separator when the text already holds something; an empty
    // or missing piece is skipped.
    static void addFormatStr(const std::optional<std::string>& piece, std::string& text,
                             const std::string& separator = kSeparator);

    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;

    std::shared_ptr<TrafficPlan> trafficPlan;
    std::weak_ptr<TrafficPlanTipViewDelegate> delegate;
    const std::shared_ptr<LabelImgView>& labelImgView() const { return labelImgView_; }

private:
    std::shared_ptr<LabelImgView> labelImgView_;
};
