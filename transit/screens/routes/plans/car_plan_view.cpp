/*
 * Builds the car plan view and the preference drop-down under the right navigation button: a
 * fixed-size, non-scrolling, clear table wrapped in a bordered MaskView. The view is the table's
 * delegate and takes its rows from the car data source. A selected row hides the mask and is
 * passed on as a row index to the car delegate.
 */
#include "transit/screens/routes/plans/car_plan_view.h"

#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view.h"
#include "context/context.h"
#include "ui/base/view_generator.h"

std::shared_ptr<CarPlanView> CarPlanView::make() {
    return std::make_shared<CarPlanView>(kit::Rect{0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45 + 2});
}

void CarPlanView::p_addTrafficResultBiasView() {
    trafficResultBiasTable_ = kit::make<kit::TableView>(
        kit::Rect(Context::current().screenWidth() - 138, 75, kTableWidth, kTableHeight));
    trafficResultBiasTable_->setBackgroundView(nullptr);
    trafficResultBiasTable_->setScrollEnabled(false);
    trafficResultBiasTable_->separatorStyle = kit::TableViewSeparatorStyle::None;
    trafficResultBiasTable_->backgroundColor = kit::Color::clear();
    // shared_from_this needs the view to be owned by a shared_ptr already. That is why this runs
    // only after make() has returned it.
    trafficResultBiasTable_->setDelegate(std::static_pointer_cast<CarPlanView>(shared_from_this()));
    if (auto source = carDataSource_.lock()) trafficResultBiasTable_->dataSource = source->preferenceTableDataSource();
    auto border = ViewGenerator::getBorderViewForView(trafficResultBiasTable_, {12, 6, 10, 6}, "toolbarBackgroundImage");
    trafficResultBiasView_ = MaskView::initWithContentView(border, 0, 0);
}

void CarPlanView::showPreferenceTable() {
    if (auto source = carDataSource_.lock()) trafficResultBiasTable_->dataSource = source->preferenceTableDataSource();
    trafficResultBiasTable_->reloadData();
    trafficResultBiasView_->show();
}

void CarPlanView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    trafficResultBiasView_->hide();
    if (auto d = carDelegate_.lock()) d->preferenceSelected(path.row);
}
