#include "account/screens/my_ruza_radu_view.h"

#include "account/requests/ruza_radu_request.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/label.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/waiting/loading_view.h"

namespace {

kit::EdgeInsets infoInsets() {
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 1;
    return insets;
}

}  // namespace

MyRuzaRaduView::~MyRuzaRaduView() {
    if (ruzaRaduRequest) ruzaRaduRequest->cancelRequest();
}

std::vector<std::shared_ptr<RuzaRadu>>* MyRuzaRaduView::list() const {
    auto result = ruzaRaduRequest ? ruzaRaduRequest->ruzaRaduResult() : nullptr;
    return result ? &result->ruzaRaduArray : nullptr;
}

void MyRuzaRaduView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    auto self = std::static_pointer_cast<MyRuzaRaduView>(shared_from_this());
    setTitle(context.text("myRuzaRadu"));
    const kit::Color bg = context.skin() ? context.skin()->bgColor() : kit::Color::whiteColor();
    view()->backgroundColor = bg;
    noRecordLabel = kit::make<kit::Label>(kit::Rect{0, 0, context.screenWidth(), context.screenHeight() - 45});
    noRecordLabel->text = context.text("writeFirstRuzaRadu");
    noRecordLabel->numberOfLines = 0;
    noRecordLabel->backgroundColor = bg;
    noRecordLabel->textAlignment = kit::TextAlignment::Center;
    noRecordLabel->hidden = true;
    view()->addSubview(noRecordLabel);

    ruzaRaduRequest = std::make_shared<RuzaRaduRequest>(self, requestAction(self, &MyRuzaRaduView::finishedRequestAction));
    ruzaRaduRequest->setRef("USER");
    ruzaRaduRequest->sendNewRequest();
    firstTimeLoading = true;
    if (auto loading = context.loadingView()) {
        loading->showLoadingViewWithFrameOriginY(context.screenHeight() / 2 - 55);
        if (loading->bgImageView()) view()->addSubview(loading->bgImageView());
    }
}

void MyRuzaRaduView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    hasPushed = false;
    AuxiliaryFunc::moveMapToSelectedCityIfNesessary();
}

void MyRuzaRaduView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MT");
}

void MyRuzaRaduView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MTD");
}

void MyRuzaRaduView::leftButtonItemClicked(kit::Control* sender) {
    if (ruzaRaduRequest) ruzaRaduRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void MyRuzaRaduView::hideLoading() {
    Context& context = Context::current();
    if (auto loading = context.loadingView()) {
        loading->hideLoadingView();
        if (loading->bgImageView()) loading->bgImageView()->removeFromSuperview();
    }
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
}

void MyRuzaRaduView::finishedRequestAction(const std::shared_ptr<RuzaRaduResult>& result) {
    Context& context = Context::current();
    if (tableView) tableView->finishLoad();
    auto self = std::static_pointer_cast<MyRuzaRaduView>(shared_from_this());
    auto* reviews = list();
    if (!result) {
        if (reviews && !reviews->empty() && tableView)
            tableView->setNetErrorStatusWithText(context.text("xuNetError"));
        else
            AuxiliaryFunc::showOkAlertViewWithMessage(context.text("netError"), self);
        hideLoading();
        return;
    }
    if (result->responseCode != 200) {
        AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                    AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
        hideLoading();
        return;
    }
    const size_t n = result->ruzaRaduArray.size();
    if (n > 0) {
        noRecordLabel->hidden = true;
        if (firstTimeLoading) addRuzaraduTableView();
        tableView->hidden = false;
        refreshList();
    } else {
        noRecordLabel->hidden = false;
        if (tableView) tableView->hidden = true;
    }
    if (tableView) {
        // Unsigned, as specified: a shorter list than before also keeps the footer.
        if (n - lastNum >= static_cast<size_t>(kPageSize)) tableView->addFooterViewIfNeededOrSetFooterViewFrameY();
        else tableView->removeFooterView();
    }
    lastNum = n;
    hideLoading();
}

void MyRuzaRaduView::addRuzaraduTableView() {
    firstTimeLoading = false;
    tableDataSource = std::make_shared<TableCellViewDataSource>();
    auto self = std::static_pointer_cast<MyRuzaRaduView>(shared_from_this());
    tableView = FindViewHelper::getCommonCellTableViewWithRect(view()->bounds(), "");
    tableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = true;
    tableView->dataSource = self;
    tableView->tableDelegate = self;
    tableView->scrollBottomDelegate = self;
    tableView->setNeedFooterView(true);
    view()->addSubview(tableView);
}

std::shared_ptr<RuzaraduInfoView> MyRuzaRaduView::makeInfoView(const std::shared_ptr<RuzaRadu>& review, int position) {
    const kit::EdgeInsets insets = infoInsets();
    const float width = tableView->frame().size.width - 16 - insets.left - insets.right;
    auto info = RuzaraduInfoView::create({0, 0, width, 0}, review,
                                         std::static_pointer_cast<MyRuzaRaduView>(shared_from_this()));
    info->tag = position;
    return info;
}

void MyRuzaRaduView::refreshList() {
    auto* reviews = list();
    if (!reviews || !tableView) return;
    for (size_t i = tableDataSource->cellCount(); i < reviews->size(); ++i)
        tableDataSource->addCellView(getBorderedRuzaraduViewCell(makeInfoView((*reviews)[i], static_cast<int>(i))));
    tableView->reloadData();
    tableView->egoRefreshScrollViewDataSourceDidFinishedLoading();
}

std::shared_ptr<kit::TableViewCell> MyRuzaRaduView::getBorderedRuzaraduViewCell(const std::shared_ptr<kit::View>& view) {
    auto bordered = ViewHelper::getBorderedViewOf(view, infoInsets());
    kit::Rect f = bordered->frame();
    f.origin.x += 8;
    bordered->setFrame(f);
    kit::Rect cellFrame = f;
    cellFrame.size.height += 10;
    auto cell = TableCellViewFactory::createCellViewWithContentView(bordered, cellFrame);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    cell->backgroundColor = kit::Color::clear();
    return cell;
}

int MyRuzaRaduView::numberOfRows(kit::TableView&, int) {
    return tableDataSource ? static_cast<int>(tableDataSource->cellCount()) : 0;
}

std::shared_ptr<kit::TableViewCell> MyRuzaRaduView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = tableDataSource ? tableDataSource->cellAtIndex(static_cast<size_t>(path.row)) : nullptr;
    return cell ? cell : std::make_shared<kit::TableViewCell>();
}

std::optional<float> MyRuzaRaduView::heightForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = tableDataSource ? tableDataSource->cellAtIndex(static_cast<size_t>(path.row)) : nullptr;
    return cell ? std::floor(cell->frame().size.height) : 45.f;
}

std::shared_ptr<kit::View> MyRuzaRaduView::viewForHeader(kit::TableView&, int) {
    return kit::make<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 10});
}

void MyRuzaRaduView::scrollViewDidScroll(kit::ScrollView&) {
    if (tableView) tableView->egoRefreshScrollViewDidScroll();
}

void MyRuzaRaduView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (tableView) tableView->egoRefreshScrollViewDidEndDragging();
}

void MyRuzaRaduView::hasScrolledToBottom(UITableViewPull&) {
    Context::current().addRecord("MTC");
    ruzaRaduRequest->setDirection("before");
    ruzaRaduRequest->sendRetriveMoreRequest();
}

void MyRuzaRaduView::didSelectRuzaRaduInfoViewTitleCell(const std::shared_ptr<Poi>& poi) {
    if (hasPushed) return;
    const auto& openers = Context::current().screenOpeners();
    if (!openers || !openers->makeReviewedPlaceDetail) return;
    hasPushed = true;
    // A review changed on the place's detail comes back here too.
    auto screen = openers->makeReviewedPlaceDetail(
        poi, true, std::static_pointer_cast<MyRuzaRaduView>(shared_from_this()));
    if (auto* navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void MyRuzaRaduView::didSelectRuzaRaduInfoViewContentCell(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    if (hasPushed || !ruzaRadu) return;
    hasPushed = true;
    auto screen = std::make_shared<PublishRuzaRaduView>(ruzaRadu, ruzaRadu->poiUid, ruzaRadu->ruzaRaduMode,
                                                        std::static_pointer_cast<MyRuzaRaduView>(shared_from_this()));
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MyRuzaRaduView::updateRuzaRaduAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    auto* reviews = list();
    if (!ruzaRadu || !reviews) return;
    size_t position = reviews->size();
    for (size_t i = 0; i < reviews->size(); ++i) {
        if ((*reviews)[i] && (*reviews)[i]->uid == ruzaRadu->uid) {
            reviews->erase(reviews->begin() + static_cast<long>(i));
            position = i;
            break;
        }
    }
    reviews->insert(reviews->begin(), ruzaRadu);
    if (!tableView) addRuzaraduTableView();
    auto cell = getBorderedRuzaraduViewCell(makeInfoView(ruzaRadu, static_cast<int>(position)));
    if (position < tableDataSource->cellCount()) tableDataSource->removeCellViewAtIndex(position);
    tableDataSource->insertCellView(cell, 0);
    noRecordLabel->hidden = true;
    tableView->hidden = false;
    tableView->reloadData();
    ruzaRaduRequest->setNewAndOldTimeStamp(ruzaRadu->date);
}

void MyRuzaRaduView::makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    updateRuzaRaduAction(ruzaRadu);
    if (auto* navigation = navigationController()) navigation->popToViewController(this, true);
}

void MyRuzaRaduView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime")) {
        AuxiliaryFunc::handleSessionInvalid(message, index, {}, {}, {}, {});
    } else if (message == context.text("dataGetError") || message == context.text("netError")) {
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
}
