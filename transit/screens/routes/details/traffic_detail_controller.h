// The route detail screen: one plan step by step, paged through the plans, with bookmark,
// SMS share, error report and the plan on the map. Each mode picks its rows and view.
#pragma once

#include <memory>
#include <vector>

#include "transit/screens/routes/details/traffic_detail_view.h"
#include "transit/screens/routes/details/traffic_detail_view_data_source_imp.h"
#include "ui/base/base_view_controller.h"

class TrafficDetailController : public BaseViewController, public TrafficDetailViewDelegate {
public:
    // Builds the screen of a T (the base or a mode's screen) after T is fully made, so that
    // its hooks run on a finished object.
    template <class T = TrafficDetailController>
    static std::shared_ptr<T> initWithTrafficPlanArray(std::vector<std::shared_ptr<TrafficPlan>> plans, int showIndex) {
        auto screen = std::make_shared<T>();
        screen->setUp(std::move(plans), showIndex);
        return screen;
    }
    TrafficDetailController() = default;
    std::string className() const override { return "TrafficDetailController"; }

    // Hooks of the modes.
    virtual std::shared_ptr<TrafficDetailViewDataSourceImp> getDataSourceWithTrafficPlanArray(
        const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan);
    virtual std::shared_ptr<TrafficDetailView> getTrafficDetailView();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;

    // TrafficDetailViewDelegate; each does nothing while no plan is on show.
    void bookmarkAction() override;
    void cancelBookmarkAction() override;
    void sendMessageAction() override;
    void showDebugView() override;
    void didSelectTrafficDetailViewTable(kit::TableView& table, kit::IndexPath path) override;
    void didShowPageWithPageNum(int page) override;
    void pushTrafficResultOnMapViewWithIndex(int stepIndex);

    // The SMS text of a plan.
    static std::string shareMessageForPlan(const TrafficPlan& plan);

    int showIndex = 0;
    std::vector<std::shared_ptr<TrafficPlan>> trafficPlanArray;
    std::shared_ptr<TrafficDetailViewDataSourceImp> dataSource;
    std::shared_ptr<TrafficDetailView> trafficDetailView;
    bool hasPush = false;

protected:
    void setUp(std::vector<std::shared_ptr<TrafficPlan>> plans, int index);
    // The plan on show, or nothing when the index given at opening named none.
    std::shared_ptr<TrafficPlan> planOnShow() const { return dataSource ? dataSource->trafficPlan : nullptr; }
};
