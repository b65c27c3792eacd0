/*
 * Specializes the route detail screen for bus plans. After the base setup it sets a localized
 * title. It also supplies the bus data source and the bus detail view when the base controller
 * asks for them.
 */
#include "transit/routes/bus_detail_controller.h"

#include "transit/routes/bus_detail_view_data_source_imp.h"
#include "ui/ui_context.h"

void BusDetailController::viewDidLoad() {
    TrafficDetailController::viewDidLoad();
    setTitle(UiContext::text("busDetail"));
}

std::shared_ptr<TrafficDetailViewDataSourceImp> BusDetailController::getDataSourceWithTrafficPlanArray(
    const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) {
    return std::make_shared<BusDetailViewDataSourceImp>(plans, plan);
}

std::shared_ptr<TrafficDetailView> BusDetailController::getTrafficDetailView() {
    // The view fills the current bounds and opens on showIndex, with this controller and the data
    // source already wired in.
    return TrafficDetailView::initWithFrame<BusDetailView>(
        view()->bounds(), showIndex, std::static_pointer_cast<TrafficDetailController>(shared_from_this()), dataSource);
}
