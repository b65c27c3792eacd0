// Screen tour stops of the place detail: a complete place with every section, scrolled down.
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/support/detail_place_builder.h"
#include "tools/screen_tour/tour.h"

namespace {

bool placeDetail(Tour& tour) {
    auto screen = std::make_shared<CommonPoiDetailController>(testing_support::richPlace(), false, true);
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle();
    bool ok = tour.shoot("501_place_detail.png");
    auto view = screen->commonPoiDetailView;
    if (!view) return false;
    view->scrollView()->setContentOffset({0, view->scrollView()->maximumOffset().y * 0.5f});
    ok = tour.shoot("502_place_detail_sections.png") && ok;
    view->scrollView()->setContentOffset(view->scrollView()->maximumOffset());
    ok = tour.shoot("503_place_detail_end.png") && ok;
    screen->cancelRequests();
    return ok;
}

TourStopRegistration placeDetailStop(501, "place detail", placeDetail);

}  // namespace
