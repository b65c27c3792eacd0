#include "transit/screens/routes/details/traffic_detail_view.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"
#include "context/context.h"

void TrafficDetailView::build(int showIndex, std::weak_ptr<TrafficDetailViewDelegate> d,
                              std::weak_ptr<TrafficDetailViewDataSource> source) {
    delegate = std::move(d);
    dataSource = std::move(source);
    backgroundColor = kit::Color::whiteColor();
    float width = bounds().size.width, height = bounds().size.height;
    topView_ = BannerView::create({0, 0, width, kTopHeight},
                                  getSubViewArrayForTopViewWithRect({0, 0, width, kTopHeight}), 1, false, false);
    topView_->setDelegate(delegate);
    addSubview(topView_);
    // The table runs on under the bar down to the line the bar keeps in view when slid away, so
    // nothing blank shows there; its footer, as high as the bar, keeps the last row above the bar.
    tableView_ = std::make_shared<kit::TableView>(kit::Rect{0, kTopHeight, width, height - kTopHeight - 1});
    tableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    // The screen's view is sized to the space under the navigation bar only once pushed.
    autoresizingMask = kit::AutoresizingFlexibleHeight | kit::AutoresizingFlexibleWidth;
    tableView_->autoresizingMask = kit::AutoresizingFlexibleHeight;
    tableView_->dataSource = dataSource;
    tableView_->setDelegate(std::static_pointer_cast<TrafficDetailView>(shared_from_this()));
    addSubview(tableView_);
    auto s = dataSource.lock();
    buttonsView_ = ButtonsView::create({0, height - kBottomBarHeight, width, kBottomBarHeight},
                                       std::static_pointer_cast<TrafficDetailView>(shared_from_this()),
                                       s ? s->getButtonPropretyArray() : std::vector<std::shared_ptr<ButtonProperty>>{},
                                       kit::Color::whiteColor());
    buttonsView_->autoresizingMask = kit::AutoresizingFlexibleTopMargin;
    addSubview(buttonsView_);

    if (showIndex > 0) topView_->setCurrentPageStatusWithPageNum(showIndex);
}

std::vector<std::shared_ptr<kit::View>> TrafficDetailView::getSubViewArrayForTopViewWithRect(const kit::Rect& rect) {
    auto s = dataSource.lock();
    return {TrafficPlanTipView::initWithFrame(rect, s ? s->getTrafficPlan() : nullptr, {}, TrafficPlanTipView::kNoTags)};
}

std::string TrafficDetailView::codePrefix() {
    auto s = dataSource.lock();
    auto plan = s ? s->getTrafficPlan() : nullptr;
    int32_t type = plan ? plan->trafficPlanType : 0;
    return type == 3 ? "TK" : type == 1 ? "TM" : "TH";
}

void TrafficDetailView::reloadSubViews() {
    tableView_->reloadData();
    reloadBookmarkView();
}

void TrafficDetailView::reloadBookmarkView() {
    if (auto s = dataSource.lock()) buttonsView_->reloadViewWithIndex(0, s->bookmarkButtonImageAndTitle());
}

void TrafficDetailView::bookmarkAction() {
    auto s = dataSource.lock();
    if (!s) return;
    if (s->hasBookmarked()) {
        Context::current().addRecord("THC");
        std::string cancel = Context::current().text("cancel");
        cancelBookmarkAlert_ = kit::AlertView::create(Context::current().text("cancelBookmark"), "",
                                                      std::static_pointer_cast<TrafficDetailView>(shared_from_this()),
                                                      &cancel, {Context::current().text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(cancelBookmarkAlert_);
        return;
    }
    Context::current().addRecord("THB");
    auto done = kit::AlertView::create("", Context::current().text("bookmarkOk"),
                                       std::static_pointer_cast<TrafficDetailView>(shared_from_this()));
    done->show();
    done->dismissWithClickedButtonIndex(0, false);
    if (auto d = delegate.lock()) d->bookmarkAction();
    reloadBookmarkView();
}

void TrafficDetailView::willPresentAlertView(kit::AlertView& alert) {
    if (alert.message() == Context::current().text("bookmarkOk")) AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void TrafficDetailView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (&alert != cancelBookmarkAlert_.get()) return;
    if (index == 1) {
        Context::current().addRecord("THD");
        if (auto d = delegate.lock()) d->cancelBookmarkAction();
    } else {
        Context::current().addRecord("THE");
    }
    reloadBookmarkView();
}

void TrafficDetailView::presentOperateShareSheet() {
    std::string prefix = codePrefix();
    Context::current().addRecord(prefix == "TH" ? "THG" : prefix + "B");
    std::string cancel = Context::current().text("cancel");
    operateShareSheet_ = kit::ActionSheet::create("", std::static_pointer_cast<TrafficDetailView>(shared_from_this()),
                                                  &cancel, nullptr, {Context::current().text("sendMessage")});
    if (auto window = kit::Application::shared().keyWindow())
        operateShareSheet_->showInView(window.get());
    else
        operateShareSheet_->showInView(this);
    if (auto* sheets = Context::current().actionSheets()) {
        const bool listed = std::any_of(sheets->begin(), sheets->end(),
                                        [&](const std::weak_ptr<kit::View>& v) { return v.lock() == operateShareSheet_; });
        if (!listed) sheets->push_back(operateShareSheet_);
    }
}

void TrafficDetailView::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    if (auto* sheets = Context::current().actionSheets())
        std::erase_if(*sheets, [&](const std::weak_ptr<kit::View>& v) {
            auto view = v.lock();
            return !view || view.get() == &sheet;
        });
    // Dismissed without a button: nothing is recorded.
    if (index < 0) return;
    std::string prefix = codePrefix();
    bool send = sheet.buttonTitleAtIndex(index) == Context::current().text("sendMessage");
    if (send) {
        Context::current().addRecord(prefix == "TH" ? "THH" : prefix + "C");
        if (auto d = delegate.lock()) d->sendMessageAction();
    } else {
        Context::current().addRecord(prefix == "TH" ? "THI" : prefix + "D");
    }
}

void TrafficDetailView::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    if (view.tag == 0) bookmarkAction();
    else if (view.tag == 1) presentOperateShareSheet();
}

std::optional<float> TrafficDetailView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    auto s = dataSource.lock();
    return s ? s->heightForRow(table, path) : std::optional<float>(45);
}

void TrafficDetailView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    std::string prefix = codePrefix();
    Context::current().addRecord(prefix == "TH" ? "THF" : prefix + "A");
    if (auto d = delegate.lock()) d->didSelectTrafficDetailViewTable(table, path);
}

std::shared_ptr<kit::View> TrafficDetailView::viewForFooter(kit::TableView&, int) {
    return kit::make<kit::View>(kit::Rect(0, 0, bounds().size.width, kBottomBarHeight));
}

void TrafficDetailView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != tableView_.get()) return;
    if (auto hide = barHiding_.scrolled(scrollView)) moveBookmarkSMSViewToHide(*hide);
}

void TrafficDetailView::moveBookmarkSMSViewToHide(bool hide) {
    if (!buttonsView_) return;
    kit::Rect frame = buttonsView_->frame();
    // Hidden, only its top line would show; shown, it stands where it was built.
    const float shownY = bounds().size.height - kBottomBarHeight;
    frame.origin.y = hide ? shownY + frame.size.height - 1 : shownY;
    auto bar = buttonsView_;
    kit::Animator::animate(kSlideSeconds, [bar, frame] { bar->setFrame(frame); });
}
