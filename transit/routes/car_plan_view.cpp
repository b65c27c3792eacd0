/*
 * Makes the car plan view screen-wide and 2 points taller than the screen less 45, linked weakly
 * to its data source and delegate.
 */
#include "transit/routes/car_plan_view.h"

#include "ui/ui_context.h"

std::shared_ptr<CarPlanView> CarPlanView::initWithDataSource(std::weak_ptr<CommonTrafficPlanViewDataSource> dataSource,
                                                             std::weak_ptr<CommonTrafficPlanViewDelegate> delegate) {
    auto view = std::make_shared<CarPlanView>(
        kit::Rect{0, 0, UiContext::screenWidth(), UiContext::screenHeight() - 45 + 2});
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    return view;
}
