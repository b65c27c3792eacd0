/*
 * Runs the satisfaction survey. Seven aspects, each shown by a SatisfactionRatingView kept per
 * row, report their ratings back by title. The tick is enabled once every aspect is rated, and
 * tapping it sends the ratings as one dash-joined string while the waiting view covers the screen.
 * A 200 answer stores a thanks message and pops the screen; any other outcome shows a failure
 * alert. Leaving with any rating made first asks for confirmation.
 */
#include "feedback/screens/satisfaction/user_satisfaction_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/masks/auto_dismiss_alert.h"

std::shared_ptr<UserSatisfactionView> UserSatisfactionView::init() {
    auto screen = std::make_shared<UserSatisfactionView>();
    screen->setUp();
    return screen;
}

void UserSatisfactionView::setUp() {
    // shared_from_this needs the object to be owned by a shared_ptr already, which is why init
    // calls setUp after make_shared and not in the constructor.
    auto self = std::static_pointer_cast<UserSatisfactionView>(shared_from_this());
    feedbackRequest_ =
        std::make_shared<FeedbackRequest>(self, requestAction(self, &UserSatisfactionView::feedbackRequestFinished));
    // items_ and recordStringArray_ are filled in the same order, so index i matches in both.
    // Titles have to be distinct, because callbacks find items by title.
    for (const char* text : {"搜索结果", "定位准确性", "操作流畅性", "功能满足需要", "功能操作简单", "应用反应速度", "整体满意度"}) {
        items_.emplace_back(text);
        baseTableViewDataSource.push_back(text);
    }
    recordStringArray_ = {"MUA", "MUB", "MUC", "MUD", "MUE", "MUF", "MUG"};
    // One empty slot per item; cellForRow fills a slot the first time its row is shown.
    rowViews_.resize(items_.size());
    const float width = Context::current().screenWidth();
    baseTableView = std::make_shared<kit::TableView>(
        kit::Rect{8, 11, width - 16, static_cast<float>(items_.size()) * kRowHeight});
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
}

void UserSatisfactionView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("满意度评分");
    setRightButtonItemWithTick();
    // Stays disabled until ratingViewTitle sees a rating for every item.
    setRightButtonItemEnabled(false);
    addBgImageView("findBgImage");
    auto self = std::static_pointer_cast<UserSatisfactionView>(shared_from_this());
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    ViewGenerator::setAttributesForTableView(*baseTableView, false);
    view()->addSubview(ViewHelper::getBorderedViewOf(baseTableView, ViewGenerator::getCommonTableEdgeInsets()));
}

std::shared_ptr<SatisfactionRatingView> UserSatisfactionView::rowView(int index) {
    if (index < 0 || index >= static_cast<int>(rowViews_.size())) return nullptr;
    // Forcing layout makes the table ask cellForRow for its visible rows, which creates the
    // missing row view; a row the table does not ask for stays null.
    if (!rowViews_[index] && baseTableView) {
        baseTableView->layoutIfNeeded();
    }
    return rowViews_[index];
}

std::shared_ptr<kit::TableViewCell> UserSatisfactionView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    // Each row keeps its own cell: a reused cell would carry another item's stars.
    if (path.row < 0 || path.row >= static_cast<int>(items_.size())) return kit::TableViewCell::create();
    // The slot is taken by reference, so a row view created here is kept for later cells and for
    // rowView.
    auto& row = rowViews_[path.row];
    auto cell = kit::TableViewCell::create(kit::TableViewCellStyle::Default, "cell");
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    const float width = Context::current().screenWidth() - 16;
    if (!row)
        row = SatisfactionRatingView::create({0, 0, width, kRowHeight}, items_[path.row].itemString,
                                             std::static_pointer_cast<SatisfactionRatingViewDelegate>(
                                                 std::static_pointer_cast<UserSatisfactionView>(shared_from_this())));
    // Detached from any earlier cell first, so a reload moves the same view, stars included, into
    // the new cell.
    row->removeFromSuperview();
    cell->contentView()->addSubview(row);
    // Every row but the first gets a one-point line at its top, since the table's own separators
    // are off.
    if (path.row > 0) {
        auto line = std::make_shared<kit::ImageView>(kit::Rect{0, 0, width, 1});
        line->image = Context::current().image("lineImage");
        cell->contentView()->addSubview(line);
    }
    (void)table;
    return cell;
}

void UserSatisfactionView::didSelectRow(kit::TableView& table, kit::IndexPath path) { table.deselectRow(path, false); }

void UserSatisfactionView::ratingViewTitle(const std::string& title, unsigned valueChanged) {
    for (auto& item : items_) {
        if (item.itemString != title) continue;
        item.rating = valueChanged;
        break;
    }
    // Any item still at 0 leaves the tick as it is; this is the only place the tick is switched
    // on.
    for (const auto& item : items_)
        if (item.rating == 0) return;
    if (!getRightButtonItemEnabled()) setRightButtonItemEnabled(true);
}

void UserSatisfactionView::ratingEndedWithTitle(const std::string& title) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].itemString != title) continue;
        // Records the code at the item's own index, so the third aspect records the third code.
        Context::current().addRecord(recordStringArray_[i]);
        return;
    }
}

std::string UserSatisfactionView::surveyString() const {
    std::string out;
    for (size_t i = 0; i < items_.size(); ++i) {
        // A dash goes before every rating but the first; an unrated item appears as 0.
        if (i) out += "-";
        out += std::to_string(items_[i].rating);
    }
    return out;
}

void UserSatisfactionView::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("MUH");
    feedbackRequest_->setSat(surveyString());
    feedbackRequest_->sendFeedbackRequest();
    // This screen becomes the waiting view's delegate, so its cancel cross reaches
    // modalBlackBackGroundViewClosed and cancels the request.
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(
        std::static_pointer_cast<UserSatisfactionView>(shared_from_this())));
}

void UserSatisfactionView::feedbackRequestFinished(const std::shared_ptr<FeedbackResult>& result) {
    ReportWaiting::hide();
    // A non-200 code and a missing result both fall through to the failure alert.
    if (result && result->responseCode == 200) {
        // viewWillDisappear shows this as the pop begins.
        successMessage = kThanks;
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
        return;
    }
    ReportWaiting::showFailure(result != nullptr);
}

void UserSatisfactionView::modalBlackBackGroundViewClosed() { feedbackRequest_->cancelRequest(); }

void UserSatisfactionView::leftButtonItemClicked(kit::Control* sender) {
    Context& context = Context::current();
    context.addRecord("MUI");
    bool rated = false;
    // A single rating above 0 is enough to ask before leaving.
    for (const auto& item : items_) rated = rated || item.rating > 0;
    if (rated) {
        const std::string cancel = context.text("cancel");
        showRegisteredAlert(kit::AlertView::create("", kGiveUpMessage,
                                                   std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                                   &cancel, {context.text("ok")}));
        return;
    }
    // With nothing rated, the screen leaves at once and drops any request still running.
    feedbackRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void UserSatisfactionView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    // Only ok (index 1) cancels the request and pops; cancel keeps the screen open.
    if (index != 1) return;
    feedbackRequest_->cancelRequest();
    if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}

void UserSatisfactionView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MU");
}

void UserSatisfactionView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context& context = Context::current();
    // Needs both a stored message and an auto-dismiss alert. The message is cleared either way, so
    // it shows at most once.
    if (successMessage && context.autoDismissAlert()) context.autoDismissAlert()->showAlertViewWithMsg(*successMessage);
    successMessage.reset();
}

void UserSatisfactionView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MUJ");
}
