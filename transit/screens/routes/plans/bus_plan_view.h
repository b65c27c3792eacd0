// The bus plan list: a start-to-end header with the swap button, the plans in a bordered table
// of 67-point rows and, when the server gave one, the taxi hint below them.
#pragma once

#include <memory>

#include "kit/ui/controls/label.h"
#include "transit/screens/routes/plans/bus_plan_view_data_source_imp.h"
#include "transit/screens/routes/plans/traffic_plan_view.h"

namespace kit {
class ImageView;
}

class BusPlanViewDelegate {
public:
    virtual ~BusPlanViewDelegate() = default;
    virtual void cellClickedAtIndex(int index) = 0;
    virtual void swapButtonClicked() = 0;
};

class BusPlanView : public TrafficPlanView, public kit::TableViewDelegate {
public:
    static constexpr float kHeaderHeight = 48, kTableY = 58, kRowHeight = 67, kFooterHeight = 25;
    static constexpr unsigned kHeaderColor = 0xF4F2ED;

    static std::shared_ptr<BusPlanView> initWithDataSource(std::shared_ptr<BusPlanViewDataSourceImp> dataSource,
                                                           std::weak_ptr<BusPlanViewDelegate> delegate);
    explicit BusPlanView(const kit::Rect& frame) : TrafficPlanView(frame) {}
    std::string className() const override { return "BusPlanView"; }

    // The table's rows anew, the header text and the border's height.
    void reload() override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void swapTapped();
    // Plans × 67 + 8.
    void p_resetBorderView();

    std::shared_ptr<BusPlanViewDataSourceImp> dataSource;
    std::weak_ptr<BusPlanViewDelegate> delegate;
    std::shared_ptr<kit::View> bgView;
    std::shared_ptr<kit::ImageView> borderView;
    std::shared_ptr<kit::Label> topTipLabel;
    std::shared_ptr<kit::Button> swapButton;
    std::shared_ptr<kit::TableView> tableView;

private:
    void p_addTopTipview();
    void p_setFooter();
};
