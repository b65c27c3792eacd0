#include <cstdio>

#include "channels/records/channel_records.h"
#include "channels/requests/film_request.h"
#include "channels/requests/group_purchase_request.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/film_list_controller.h"
#include "channels/screens/group_purchase_list_controller.h"
#include "channels/screens/group_purchase_view_controller.h"
#include "channels/screens/orders/order_list_view_controller.h"
#include "context/context.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/images/img_cache.h"
#include "protocol/images/picture.h"
#include "ui/base/screen_openers.h"

namespace {

// The list picture still to be downloaded: with a URL, no inline bytes, not in the cache.
std::shared_ptr<Picture> pictureToLoad(const std::shared_ptr<Picture>& picture) {
    if (!picture || !picture->url() || picture->url()->empty() || picture->data()) return nullptr;
    const auto& cache = Context::current().imgCache();
    if (cache && cache->imageIsExist(picture->url())) return nullptr;
    return picture;
}

std::shared_ptr<DataListRequest> newRequest(std::shared_ptr<DataListRequest> request, int cityId, bool groupPurchase) {
    if (request) return request;
    if (groupPurchase) request = std::make_shared<GroupPurchaseRequest>();
    else request = std::make_shared<FilmRequest>();
    request->c = cityId;
    request->setPic(DataListRequest::pictureParameter(groupPurchase, Context::current().isIpad()));
    return request;
}

kit::Rect listFrame() {
    Context& context = Context::current();
    return kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45);
}

std::string indexBarTaps(const std::shared_ptr<FindResultListView>& view) {
    return "FBO-" + std::to_string(view ? view->getIndexViewClickNum() : 0);
}

}  // namespace

// ---- group purchases ----

GroupPurchaseListController::GroupPurchaseListController() : GroupPurchaseListController(nullptr, nullptr) {}

GroupPurchaseListController::GroupPurchaseListController(std::shared_ptr<DataListRequest> request,
                                                         std::shared_ptr<PlaceObject> specifyPlace)
    : FindResultListController(std::move(request), std::move(specifyPlace)) {
    dataListRequest_ = newRequest(dataListRequest_, cityId_, true);
}

void GroupPurchaseListController::createResultListView() {
    std::weak_ptr<GroupPurchaseListController> weak = selfAs<GroupPurchaseListController>();
    dataSource_ = std::make_shared<GroupPurchaseListDataSource>([weak] {
        if (auto screen = weak.lock()) screen->sendRetriveMoreRequest();
    });
    findResultListView_ = FindResultListView::initWithFrame<GroupPurchaseListView>(
        listFrame(), dataSource_, weak, cityId_, Context::current().groupPurchaseFilters());
    titleString_ = Context::current().text("groupPurchaseList");
}

void GroupPurchaseListController::viewDidAppear(bool animated) {
    FindResultListController::viewDidAppear(animated);
    Context::current().addRecord("FB");
}

void GroupPurchaseListController::viewWillDisappear(bool animated) {
    FindResultListController::viewWillDisappear(animated);
    Context::current().addRecord("FBA");
    Context::current().addRecord(indexBarTaps(findResultListView_));
}

void GroupPurchaseListController::rightButtonItemClicked(kit::Control* sender) {
    Context::current().addRecord("FBC");
    FindResultListController::rightButtonItemClicked(sender);
}

void GroupPurchaseListController::showResultOnMap() {
    int start = 0;
    auto window = findResultListView_->getVisibleCellObject(&start);
    if (window.empty()) return;
    std::vector<std::shared_ptr<GroupPurchase>> deals;
    for (const auto& item : window)
        if (auto deal = std::dynamic_pointer_cast<GroupPurchase>(item)) deals.push_back(deal);
    Context& context = Context::current();
    const auto& openers = context.screenOpeners();
    if (!openers || !openers->makeGroupPurchaseResultOnMap) return;
    auto screen = openers->makeGroupPurchaseResultOnMap(
        std::move(deals), start, true, currentFlt(), findResultListView_->scopeButtonLalelText.value_or(""),
        dataListRequest_->getLocation(), findResultListView_->firstVisibleIndex, basePlace_, "团购地图",
        "GroupPurchaseViewController");
    context.setNeedRemoveLocationPinView(true);
    pushAnimated(screen);
}

void GroupPurchaseListController::tableCellClicked(const std::shared_ptr<DataListItem>& object) {
    auto deal = std::dynamic_pointer_cast<GroupPurchase>(object);
    if (!deal) return;
    pushAnimated(std::make_shared<GroupPurchaseViewController>(
        deal, currentFlt(), findResultListView_->scopeButtonLalelText.value_or(""), dataListRequest_->getLocation(),
        basePlace_));
}

std::shared_ptr<Picture> GroupPurchaseListController::getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) {
    auto deal = std::dynamic_pointer_cast<GroupPurchase>(object);
    return deal ? pictureToLoad(deal->listPicture) : nullptr;
}

void GroupPurchaseListController::orderButtonClicked() {
    Context::current().addRecord("FBJ");
    pushOrderListViewWithAnimated(true);
}

void GroupPurchaseListController::pushOrderListViewWithAnimated(bool animated) {
    const auto& openers = Context::current().screenOpeners();
    kit::NavigationController* main = openers && openers->mapScreenNavigation ? openers->mapScreenNavigation() : nullptr;
    if (!main) main = navigationController();
    if (main) main->pushViewController(std::make_shared<OrderListViewController>(), animated);
}

// ---- films ----

FilmListController::FilmListController() : FilmListController(nullptr, nullptr) {}

FilmListController::FilmListController(std::shared_ptr<DataListRequest> request,
                                       std::shared_ptr<PlaceObject> specifyPlace)
    : FindResultListController(std::move(request), std::move(specifyPlace)) {
    dataListRequest_ = newRequest(dataListRequest_, cityId_, false);
}

void FilmListController::createResultListView() {
    std::weak_ptr<FilmListController> weak = selfAs<FilmListController>();
    dataSource_ = std::make_shared<FilmListDataSource>([weak] {
        if (auto screen = weak.lock()) screen->sendRetriveMoreRequest();
    });
    findResultListView_ =
        FindResultListView::initWithFrame(listFrame(), dataSource_, weak, cityId_, Context::current().filmFilters());
    titleString_ = Context::current().text("filmList");
}

void FilmListController::viewDidLoad() {
    FindResultListController::viewDidLoad();
    setRightButtonItemNull();
}

void FilmListController::viewDidAppear(bool animated) {
    FindResultListController::viewDidAppear(animated);
    Context::current().addRecord("FR");
}

void FilmListController::viewDidDisappear(bool animated) {
    FindResultListController::viewDidDisappear(animated);
    Context::current().addRecord("FRA");
    Context::current().addRecord(indexBarTaps(findResultListView_));
}

void FilmListController::tableCellClicked(const std::shared_ptr<DataListItem>& object) {
    auto film = std::dynamic_pointer_cast<Film>(object);
    if (!film) return;
    pushAnimated(std::make_shared<FilmDetailController>(film, currentFlt(),
                                                        findResultListView_->scopeButtonLalelText.value_or(""),
                                                        findResultListView_->getTimeIndex(),
                                                        dataListRequest_->getLocation(), std::nullopt, basePlace_));
}

std::shared_ptr<Picture> FilmListController::getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) {
    auto film = std::dynamic_pointer_cast<Film>(object);
    return film ? pictureToLoad(film->listPicture) : nullptr;
}
