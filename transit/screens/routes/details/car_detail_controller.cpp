/*
 * The car variant of the route detail screen. After the base view loads it sets its own title, and
 * it supplies the car data source and car view through the shared controller's overrides.
 */
#include "transit/screens/routes/details/car_detail_controller.h"

#include "transit/screens/routes/details/car_detail_view.h"
#include "transit/screens/routes/details/car_detail_view_data_source_imp.h"
#include "context/context.h"

void CarDetailController::viewDidLoad() {
    TrafficDetailController::viewDidLoad();
    setTitle(Context::current().text("carPlan"));
}

std::shared_ptr<TrafficDetailViewDataSourceImp> CarDetailController::getDataSourceWithTrafficPlanArray(
    const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) {
    return std::make_shared<CarDetailViewDataSourceImp>(plans, plan);
}

std::shared_ptr<TrafficDetailView> CarDetailController::getTrafficDetailView() {
    // The view fills the controller's bounds, opens on the plan at showIndex and takes this
    // controller as its delegate.
    return TrafficDetailView::initWithFrame<CarDetailView>(
        view()->bounds(), showIndex, std::static_pointer_cast<TrafficDetailController>(shared_from_this()), dataSource);
}
