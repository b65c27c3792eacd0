/*
 * Builds the detail screen of an ordinary place on top of the base controller and opens the place
 * on the map from the right button. The detail view and its data source are made once, after the
 * base has added its own part, and the view is given this controller. Each time the screen appears
 * the navigation bar is shown.
 */
#include "search/screens/common_poi_detail_controller.h"

#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"

void CommonPoiDetailController::addPoiDetailBaseView() {
    PoiDetailBaseController::addPoiDetailBaseView();
    // A repeat call adds no second view.
    if (commonPoiDetailView) return;
    dataSource = std::make_shared<PoiDetailBaseViewDataSourceImp>(poi);
    commonPoiDetailView = PoiDetailBaseView::initWithDataSource<CommonPoiDetailView>(
        dataSource, std::static_pointer_cast<PoiDetailBaseController>(shared_from_this()));
    commonPoiDetailView->addSecondPartView();
    view()->addSubview(commonPoiDetailView);
}

PoiDetailBaseView* CommonPoiDetailController::getPoiDetailBaseView() { return commonPoiDetailView.get(); }

void CommonPoiDetailController::viewWillAppear(bool animated) {
    PoiDetailBaseController::viewWillAppear(animated);
    // Shown with animation, since a screen before this one may have hidden the bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
}

void CommonPoiDetailController::rightButtonItemClicked(kit::Control* sender) {
    PoiDetailBaseController::rightButtonItemClicked(sender);
    auto map = PoiResultOnMapController::initWithPoi(poi, shouldReplace());
    // The map screen is marked as opened from the common list, and the location pin view is asked
    // to be removed before the push.
    map->fromCommonPoiList = true;
    Context::current().setNeedRemoveLocationPinView(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(map, true);
}
