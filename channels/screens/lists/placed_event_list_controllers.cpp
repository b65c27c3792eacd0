// The show and exhibition lists: two channels on the shared list machinery that differ only
// in their request, rows, map screen, detail screen and log codes.
#include "channels/requests/channel_list_requests.h"
#include "channels/screens/exhibition_detail_controller.h"
#include "channels/screens/exhibition_list_controller.h"
#include "channels/screens/show_detail_controller.h"
#include "channels/screens/show_list_controller.h"
#include "context/context.h"
#include "protocol/images/img_cache.h"
#include "protocol/images/picture.h"
#include "ui/base/screen_openers.h"

namespace {

template <class Request>
std::shared_ptr<DataListRequest> placedEventRequest(std::shared_ptr<DataListRequest> request, int cityId) {
    if (request) return request;
    request = std::make_shared<Request>();
    request->c = cityId;
    request->setPic(DataListRequest::pictureParameter(false, Context::current().isIpad()));
    return request;
}

kit::Rect placedEventListFrame() {
    Context& context = Context::current();
    return kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45);
}

std::string placedEventIndexBarTaps(const std::shared_ptr<FindResultListView>& view) {
    return "FBO-" + std::to_string(view ? view->getIndexViewClickNum() : 0);
}

// The list picture still to be downloaded: with an address, no inline bytes, not cached.
template <class Record>
std::shared_ptr<Picture> placedEventPictureToLoad(const std::shared_ptr<DataListItem>& object) {
    auto record = std::dynamic_pointer_cast<Record>(object);
    if (!record) return nullptr;
    const auto& picture = record->listPicture;
    if (!picture || !picture->url() || picture->data()) return nullptr;
    const auto& cache = Context::current().imgCache();
    if (cache && cache->imageIsExist(picture->url())) return nullptr;
    return picture;
}

template <class Record>
std::vector<std::shared_ptr<Record>> placedEventRecordsOf(const std::vector<std::shared_ptr<DataListItem>>& items) {
    std::vector<std::shared_ptr<Record>> out;
    for (const auto& item : items)
        if (auto record = std::dynamic_pointer_cast<Record>(item)) out.push_back(record);
    return out;
}

}  // namespace

// ---- shows ----

ShowListController::ShowListController() : ShowListController(nullptr, nullptr) {}

ShowListController::ShowListController(std::shared_ptr<DataListRequest> request, std::shared_ptr<PlaceObject> specifyPlace)
    : FindResultListController(std::move(request), std::move(specifyPlace)) {
    dataListRequest_ = placedEventRequest<ShowRequest>(dataListRequest_, cityId_);
}

void ShowListController::createResultListView() {
    std::weak_ptr<ShowListController> weak = selfAs<ShowListController>();
    dataSource_ = std::make_shared<ShowListDataSource>([weak] {
        if (auto screen = weak.lock()) screen->sendRetriveMoreRequest();
    });
    findResultListView_ =
        FindResultListView::initWithFrame(placedEventListFrame(), dataSource_, weak, cityId_, Context::current().showFilters());
    titleString_ = Context::current().text("showList");
}

void ShowListController::viewDidAppear(bool animated) {
    FindResultListController::viewDidAppear(animated);
    Context::current().addRecord("FJ");
}

void ShowListController::viewWillDisappear(bool animated) {
    FindResultListController::viewWillDisappear(animated);
    Context::current().addRecord("FJB");
    Context::current().addRecord(placedEventIndexBarTaps(findResultListView_));
}

void ShowListController::rightButtonItemClicked(kit::Control* sender) {
    Context::current().addRecord("FJA");
    FindResultListController::rightButtonItemClicked(sender);
}

void ShowListController::showResultOnMap() {
    int start = 0;
    auto window = findResultListView_->getVisibleCellObject(&start);
    if (window.empty()) return;
    Context& context = Context::current();
    const auto& openers = context.screenOpeners();
    if (!openers || !openers->makeShowResultOnMap) return;
    auto screen = openers->makeShowResultOnMap(placedEventRecordsOf<Show>(window), start, true,
                                               findResultListView_->firstVisibleIndex, basePlace_, "演出地图");
    context.setNeedRemoveLocationPinView(true);
    pushAnimated(screen);
}

void ShowListController::tableCellClicked(const std::shared_ptr<DataListItem>& object) {
    if (auto show = std::dynamic_pointer_cast<Show>(object)) pushAnimated(std::make_shared<ShowDetailController>(show));
}

std::shared_ptr<Picture> ShowListController::getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) {
    return placedEventPictureToLoad<Show>(object);
}

// ---- exhibitions ----

ExhibitionListController::ExhibitionListController() : ExhibitionListController(nullptr, nullptr) {}

ExhibitionListController::ExhibitionListController(std::shared_ptr<DataListRequest> request,
                                                   std::shared_ptr<PlaceObject> specifyPlace)
    : FindResultListController(std::move(request), std::move(specifyPlace)) {
    dataListRequest_ = placedEventRequest<ExhibitionRequest>(dataListRequest_, cityId_);
}

void ExhibitionListController::createResultListView() {
    std::weak_ptr<ExhibitionListController> weak = selfAs<ExhibitionListController>();
    dataSource_ = std::make_shared<ExhibitionListDataSource>([weak] {
        if (auto screen = weak.lock()) screen->sendRetriveMoreRequest();
    });
    findResultListView_ = FindResultListView::initWithFrame(placedEventListFrame(), dataSource_, weak, cityId_,
                                                            Context::current().exhibitionFilters());
    titleString_ = Context::current().text("exhibitionList");
}

void ExhibitionListController::viewDidAppear(bool animated) {
    FindResultListController::viewDidAppear(animated);
    Context::current().addRecord("FN");
}

void ExhibitionListController::viewDidDisappear(bool animated) {
    FindResultListController::viewDidDisappear(animated);
    Context::current().addRecord("FNB");
    Context::current().addRecord(placedEventIndexBarTaps(findResultListView_));
}

void ExhibitionListController::rightButtonItemClicked(kit::Control* sender) {
    Context::current().addRecord("FNA");
    FindResultListController::rightButtonItemClicked(sender);
}

void ExhibitionListController::showResultOnMap() {
    int start = 0;
    auto window = findResultListView_->getVisibleCellObject(&start);
    if (window.empty()) return;
    Context& context = Context::current();
    const auto& openers = context.screenOpeners();
    if (!openers || !openers->makeExhibitionResultOnMap) return;
    auto screen = openers->makeExhibitionResultOnMap(placedEventRecordsOf<Exhibition>(window), start, true,
                                                     findResultListView_->firstVisibleIndex, basePlace_, "展览地图");
    context.setNeedRemoveLocationPinView(true);
    pushAnimated(screen);
}

void ExhibitionListController::tableCellClicked(const std::shared_ptr<DataListItem>& object) {
    if (auto exhibition = std::dynamic_pointer_cast<Exhibition>(object))
        pushAnimated(std::make_shared<ExhibitionDetailController>(exhibition));
}

std::shared_ptr<Picture> ExhibitionListController::getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) {
    return placedEventPictureToLoad<Exhibition>(object);
}
