#include "transit/screens/routes/details/foot_detail_controller.h"

#include "transit/screens/routes/details/foot_detail_view.h"
#include "transit/screens/routes/details/foot_detail_view_data_source_imp.h"
#include "context/context.h"

void FootDetailController::viewDidLoad() {
    TrafficDetailController::viewDidLoad();
    setTitle(Context::current().text("footPlan"));
}

std::shared_ptr<TrafficDetailViewDataSourceImp> FootDetailController::getDataSourceWithTrafficPlanArray(
    const std::vector<std::shared_ptr<TrafficPlan>>& plans, const std::shared_ptr<TrafficPlan>& plan) {
    return std::make_shared<FootDetailViewDataSourceImp>(plans, plan);
}

std::shared_ptr<TrafficDetailView> FootDetailController::getTrafficDetailView() {
    return TrafficDetailView::initWithFrame<FootDetailView>(
        view()->bounds(), showIndex, std::static_pointer_cast<TrafficDetailController>(shared_from_this()), dataSource);
}
