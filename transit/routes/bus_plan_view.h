// The bus plan list: the route line on top, one 67-point row per plan and the taxi line below.
#pragma once

#include <memory>

#include "kit/ui/label.h"
#include "transit/routes/bus_plan_view_data_source_imp.h"
#include "transit/routes/traffic_plan_view.h"

// Receives the list's taps: the row index of a plan, and the swap button.
class BusPlanViewDelegate {
public:
    virtual ~BusPlanViewDelegate() = default;
    virtual void cellClickedAtIndex(int index) = 0;
    virtual void swapButtonClicked() = 0;
};

// Serves as the table delegate of its own plan table.
class BusPlanView : public TrafficPlanView, public kit::TableViewDelegate {
public:
    static std::shared_ptr<BusPlanView> initWithDataSource(std::shared_ptr<BusPlanViewDataSourceImp> dataSource,
                                                           std::weak_ptr<BusPlanViewDelegate> delegate);
    explicit BusPlanView(const kit::Rect& frame) : TrafficPlanView(frame) {}
    std::string className() const override { return "BusPlanView"; }

    void reload() override;
    // The height of 67 must match the 67 that reload multiplies by, or rows are clipped or leave
    // gaps.
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return 67; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void swapTapped();

    std::shared_ptr<BusPlanViewDataSourceImp> dataSource;
    // The delegate is held weakly so the view does not keep its controller alive.
    std::weak_ptr<BusPlanViewDelegate> delegate;
    std::shared_ptr<kit::Label> topTipLabel, bottomTipLabel;
    std::shared_ptr<kit::Button> swapButton;
    std::shared_ptr<kit::TableView> tableView;
};
