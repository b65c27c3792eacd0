/*
 * The bus detail content: one banner page per plan from the data source, and a button bar whose
 * tags pick the alarm, bookmark, share and error report actions. The alarm button opens a mask
 * list of the plan's station names. When there are none, it shows a brief alert that a timer
 * dismisses after kNoStationsSeconds. A picked list row is passed to the delegate as a station
 * index.
 */
#include "transit/screens/routes/details/bus_detail_view.h"

#include "context/auxiliary_func_alerts.h"
#include "kit/runloop/run_loop.h"
#include "transit/screens/routes/details/bus_detail_view_data_source_imp.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"

std::vector<std::shared_ptr<kit::View>> BusDetailView::getSubViewArrayForTopViewWithRect(const kit::Rect& rect) {
    std::vector<std::shared_ptr<kit::View>> pages;
    // No pages are built once the data source is gone.
    if (auto s = dataSource.lock())
        for (const auto& plan : s->getAllTrafficPlan())
            pages.push_back(TrafficPlanTipView::initWithFrame(rect, plan, {}, TrafficPlanTipView::kNoTags));
    return pages;
}

void BusDetailView::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    // Tag 0 opens the station list, 1 bookmarks, 2 shares and 3 reports an error; other tags do
    // nothing.
    switch (view.tag) {
        case 0: p_showAlarmStationList(); break;
        case 1: bookmarkAction(); break;
        case 2: presentOperateShareSheet(); break;
        case 3: showDebugView(); break;
        default: break;
    }
}

void BusDetailView::reloadBookmarkView() {
    // Only slot 1, the bookmark button, is reloaded.
    if (auto s = dataSource.lock()) buttonsView_->reloadViewWithIndex(1, s->bookmarkButtonImageAndTitle());
}

void BusDetailView::showDebugView() {
    if (auto d = delegate.lock()) d->showDebugView();
}

void BusDetailView::p_showAlarmStationList() {
    // A data source that is not the bus one is treated as having no stations.
    auto source = std::dynamic_pointer_cast<BusDetailViewDataSourceImp>(dataSource.lock());
    auto names = source ? source->getStationNameList() : std::nullopt;
    if (names) {
        std::vector<kit::Value> rows(names->begin(), names->end());
        stationList_ = MaskViewWithTable::initWithDelegate<AlarmStationMaskViewWithTable>(
            std::static_pointer_cast<BusDetailView>(shared_from_this()), std::move(rows), -1);
        stationList_->show();
        return;
    }
    noStationAlert_ = kit::AlertView::create("", kNoStations, std::static_pointer_cast<BusDetailView>(shared_from_this()));
    AuxiliaryFunc::showAndRegisterAlertView(noStationAlert_);
    std::weak_ptr<BusDetailView> weak = std::static_pointer_cast<BusDetailView>(shared_from_this());
    // The timer captures the view weakly, so a closed view is skipped.
    dismissTimer_ = kit::Timer::schedule(kNoStationsSeconds, false, [weak](kit::Timer&) {
        if (auto self = weak.lock()) self->p_dismissAlertView();
    });
}

void BusDetailView::p_dismissAlertView() {
    // The timer is cleared first, and the method returns early when no alert is up.
    dismissTimer_.reset();
    if (!noStationAlert_) return;
    AuxiliaryFunc::unregisterAlertView(noStationAlert_.get());
    noStationAlert_->dismissWithClickedButtonIndex(0, true);
    noStationAlert_.reset();
}

void BusDetailView::willPresentAlertView(kit::AlertView& alert) {
    // The base class handles the alert first; the no-station alert, recognised by its message,
    // then gets a single-line frame.
    TrafficDetailView::willPresentAlertView(alert);
    if (alert.message() == kNoStations) AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void BusDetailView::maskTableCellClicked(int row) {
    // The row is dropped when the delegate is gone or does not take station picks.
    if (auto d = std::dynamic_pointer_cast<BusDetailViewDelegate>(delegate.lock())) d->alarmStationSelectedWithIndex(row);
}
