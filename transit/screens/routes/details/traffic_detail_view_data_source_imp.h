// The rows of a route detail: the start, every step and the end, with icons, connectors and
// measured heights; and the bottom bar's buttons.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/gfx/font.h"
#include "transit/screens/routes/details/traffic_detail_view.h"

class TrafficDetailViewDataSourceImp : public TrafficDetailViewDataSource {
public:
    static constexpr float kMinRowHeight = 45;
    // Measured heights grow by nine sixteenths.
    static constexpr float kHeightFactor = 1.5625f;

    TrafficDetailViewDataSourceImp(std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray,
                                   std::shared_ptr<TrafficPlan> trafficPlan);

    std::shared_ptr<TrafficPlan> getTrafficPlan() override { return trafficPlan; }
    const std::vector<std::shared_ptr<TrafficPlan>>& getAllTrafficPlan() override { return trafficPlanArray; }
    void setTrafficPlan(std::shared_ptr<TrafficPlan> plan) { trafficPlan = std::move(plan); }
    bool hasBookmarked() override;
    std::shared_ptr<ButtonProperty> bookmarkButtonImageAndTitle() override;
    std::vector<std::shared_ptr<ButtonProperty>> getButtonPropretyArray() override;

    // Steps + 2 rows; none without a plan.
    int numberOfRows(kit::TableView&, int section) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;

    // Hooks of the modes.
    virtual kit::Size getConstraint() { return {0, 0}; }
    virtual float getCellWidth() { return 0; }
    virtual std::optional<std::string> getPlanCellImageNameWithCellText(const std::string& text, int row);
    // The text's height in the row font within the size, times 1.5625, at least 45.
    float getHeightForText(const std::string& text, kit::Size constraintSize);
    // The row's text: the start name, a step's text or the end name.
    std::string textForRow(int row) const;
    // Label frame of a row of the given height (cut to whole points).
    kit::Rect labelFrameForRowHeight(float rowHeight);

    std::shared_ptr<TrafficPlan> trafficPlan;
    std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray;
    kit::Font cellTitleFont;

protected:
    size_t stepCount() const { return trafficPlan ? trafficPlan->trafficStepArray.size() : 0; }
    // The bookmark button of the current state.
    std::shared_ptr<ButtonProperty> bookmarkButton();
    std::shared_ptr<ButtonProperty> shareButton() const;
};
