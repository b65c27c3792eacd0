/*
 * Runs a place's detail screen. It first fetches the place when it is not complete, then fires
 * side requests for RuzaRadu, dishes, films, bus lines and recommended places, updating the detail
 * view as each answers. Each side request is counted once in currentRequestCount_ through
 * counted_, and the bottom loading view and any pending network alert wait until the count is back
 * to zero. Answers are stored on the place object, where later checks read them to skip some
 * requests. Film pictures go through the shared FilmPictureQueue, which this screen takes over and
 * releases on cancel and on destruction.
 */
#include "search/screens/poi_detail_base_controller.h"

#include "account/requests/ruza_radu_request.h"
#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "channels/records/data_list_result.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/requests/film_request.h"
#include "channels/records/signature_dishes_result.h"
#include "engine/map_engine.h"
#include "personal/stores/poi_book_mark.h"
#include "search/screens/detail/film_picture_queue.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "search/records/description.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "search/requests/signature_dishes_request.h"
#include "transit/records/bus_line.h"
#include "transit/requests/bus_line_request.h"
#include "protocol/images/img_cache.h"

namespace {

MapPoint mapPoint(kit::Point p) { return {p.x, p.y}; }

// Gives 0 without an engine; the constructor treats cityId 0 as unknown.
int cityOfPosition(const Poi& poi) {
    Context& context = Context::current();
    return context.mapEngine() ? context.mapEngine()->getCityIdFromLonLat(mapPoint(poi.location)) : 0;
}

bool loggedIn() {
    Context& context = Context::current();
    return context.userInfo() && context.userInfo()->isLoggedIn();
}

// Both 200 and 201 count for RuzaRadu and dish answers; the recommendation answer accepts only
// 200.
bool accepted(int code) { return code == 200 || code == 201; }

}  // namespace

PoiDetailBaseController::PoiDetailBaseController() = default;

PoiDetailBaseController::PoiDetailBaseController(std::shared_ptr<Poi> place, bool shouldReplace, bool showRightButton)
    : poi(std::move(place)), showRightButton(showRightButton), shouldReplace_(shouldReplace) {
    // With no place nothing is set up, so every request pointer stays null; the destructor and
    // cancelRequests skip null ones.
    if (!poi) return;
    // A missing city is derived from the location, so the requests below get a real city.
    if (poi->cityId == 0 && poi->hasLocation()) poi->cityId = cityOfPosition(*poi);
    // A place that already holds the newest RuzaRadu result needs no new request; requestRuzaRadu
    // and sendRequests check this flag.
    if (poi->ruzaRaduResultIsNewwest) ruzaRaduRequestSuccess = true;
    // Delegates are set when a request is sent: the screen is not shared yet here.
    ruzaRaduRequest = std::make_shared<RuzaRaduRequest>();
    // Loaded reviews and dishes travel with their requests to the screens that page them.
    if (ruzaRaduRequestSuccess) ruzaRaduRequest->setResult(poi->ruzaRaduResult);
    signatureDishesRequest = std::make_shared<SignatureDishesRequest>();
    if (poi->signatureDishesRequestSuccess) signatureDishesRequest->setResult(poi->signatureDishesResult);
    // Both bus line requests get the city now; only poiBusLineRequest is sent in this file.
    poiBusLineRequest = std::make_shared<BusLineRequest>();
    poiBusLineRequest->setC(poi->cityId);
    busLineRequest_ = std::make_shared<BusLineRequest>();
    busLineRequest_->setC(poi->cityId);
    // Exists only for places that show recommendations; requestRecommandPoiRequest does nothing
    // without it.
    if (poi->showRecommandPoi) recommandPoiListRequest = std::make_shared<PoiListRequest>();
}

PoiDetailBaseController::~PoiDetailBaseController() {
    // Nothing may answer a screen that is gone, and the shared picture queue stops with it.
    for (const std::shared_ptr<BaseRequest>& r :
         std::initializer_list<std::shared_ptr<BaseRequest>>{ruzaRaduRequest, signatureDishesRequest, filmListRequest_,
                                                             poiBusLineRequest, busLineRequest_, recommandPoiListRequest})
        if (r) r->cancelRequest();
    FilmPictureQueue::shared().release(this);
}

// Valid only once the screen is owned by a shared_ptr.
std::shared_ptr<PoiDetailBaseController> PoiDetailBaseController::self() {
    return std::static_pointer_cast<PoiDetailBaseController>(shared_from_this());
}

// ---- lifecycle ----

void PoiDetailBaseController::viewDidLoad() {
    // The picture callback is hooked up and the view created before any request, so answers find a
    // view to update. A complete or replacing place shows at once and its side requests follow
    // through setViewIfPoiRequestSuccess; otherwise sendRequests fetches the place first.
    BaseViewController::viewDidLoad();
    setTitle("详情信息");
    if (showRightButton) setRightMapButton();
    setImageRequest();
    createView();
    if (poiRequestIsSuccess() || shouldReplace_) {
        setViewIfPoiRequestSuccess();
        addToRecentBrowserOrBookmarkIfNeed();
    } else {
        sendRequests();
    }
    // The share helper is made last and takes the shared screen.
    commonShare = std::make_shared<CommonShare>(self(), false);
}

void PoiDetailBaseController::setImageRequest() {
    std::weak_ptr<PoiDetailBaseController> weak = self();
    // The queue gets only a weak pointer and never keeps the screen alive; each finished picture
    // reloads its row.
    FilmPictureQueue::shared().takeOver(self(), [weak](int row) {
        auto screen = weak.lock();
        if (!screen) return;
        if (PoiDetailBaseView* view = screen->getPoiDetailBaseView()) view->reloadCellForRow(row);
    });
}

void PoiDetailBaseController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) {
        view->refreshSubView();
        view->scrollToTop();
    }
    // Only a page that shows its place asks again for its dishes: one opened directly with an
    // incomplete place shows nothing and asks nothing.
    if (poi && getPoiDetailBaseView() && needSendSignatureDishesRequest() && !signatureDishesRequestSended_ &&
        !poi->signatureDishesRequestSuccess)
        requestSignatureDishes();
}

// The record code adds the uuid and the name when present. For example, uuid u1 and name Cafe give
// SE-u1-Cafe.
void PoiDetailBaseController::viewDidAppear(bool animated) {
    std::string code = "SE";
    if (poi && poi->uuid) code += "-" + *poi->uuid;
    if (poi && !poi->name.empty()) code += "-" + poi->name;
    Context::current().addRecord(code);
    BaseViewController::viewDidAppear(animated);
}

void PoiDetailBaseController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SEW");
    // Cleared on leaving, so the next viewWillAppear may ask for dishes again if they still have
    // not arrived.
    signatureDishesRequestSended_ = false;
}

void PoiDetailBaseController::leftButtonItemClicked(kit::Control* sender) {
    // Animations stop and every request is cancelled before the base handles the tap, so no answer
    // reaches the screen as it goes.
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->removeAllAnimations();
    cancelRequests();
    BaseViewController::leftButtonItemClicked(sender);
}

void PoiDetailBaseController::rightButtonItemClicked(kit::Control*) { Context::current().addRecord("SEA"); }

void PoiDetailBaseController::addPoiDetailBaseView() {
    // Acts only when the open method is 2; otherwise it does nothing.
    if (Context::current().getOpenMethods() == 2 && commonShare) commonShare->hideShareSheet();
}

void PoiDetailBaseController::showOrHideWXShareButton() {
    wxShareButtonShown_ = Context::current().getOpenMethods() == 2;
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->showOrHideWXShareButton();
}

// ---- side requests ----

void PoiDetailBaseController::countRequest(SideRequest kind) {
    // counted_ makes counting once per kind. Sending a kind twice before it answers adds one, and
    // an answer after cancelRequests cleared the flag subtracts nothing, so the count never goes
    // below zero.
    if (counted_[kind]) return;
    counted_[kind] = true;
    ++currentRequestCount_;
}

void PoiDetailBaseController::uncountRequest(SideRequest kind) {
    if (!counted_[kind]) return;
    counted_[kind] = false;
    --currentRequestCount_;
}

void PoiDetailBaseController::setViewIfPoiRequestSuccess() {
    // The view is added only for a complete or replacing place; either way the film flag is
    // updated and sendRequests runs.
    if (poiRequestIsSuccess() || shouldReplace_) addPoiDetailBaseView();
    // Set when the place needs no films or already holds a film list, so no film request goes out.
    if (poiHasRequestedFilms()) filmRequestSuccess = true;
    sendRequests();
}

bool PoiDetailBaseController::hasDish() const {
    // Expects a place; poi is dereferenced without a check.
    for (const auto& abstract : poi->dyPoiAbstractArray)
        if (abstract && abstract->type == DynamicPoiAbstract::kDishes) return true;
    return false;
}

bool PoiDetailBaseController::needSendSignatureDishesRequest() const {
    // Dishes are asked for when the description recommends food or an abstract of the dish kind
    // exists.
    return (poi->description && !poi->description->recommendFood.empty()) || hasDish();
}

bool PoiDetailBaseController::poiHasBusLine() const {
    const auto& d = poi->description;
    // A bus line search runs only for a description that has a line and has neither subway exits
    // nor subway times.
    return d && d->subwayExits.empty() && d->subwayTimes.empty() && !d->line.empty();
}

// Answers true, meaning nothing to fetch, without a place or without any film abstract. With film
// abstracts it is true only once filmListResult is present, and it then also marks the film
// pictures for a refresh.
bool PoiDetailBaseController::poiHasRequestedFilms() {
    if (!poi) return true;
    bool films = false;
    for (const auto& abstract : poi->dyPoiAbstractArray)
        if (abstract && abstract->type == DynamicPoiAbstract::kFilm) films = true;
    if (!films) return true;
    if (!poi->filmListResult) return false;
    needRefreshFilmImage_ = true;
    return true;
}

void PoiDetailBaseController::sendRequests() {
    // Until the place itself is complete, only the place request goes out and the side requests
    // wait.
    if (!poiRequestIsSuccess()) {
        sendPoiRequest();
        return;
    }
    if (!ruzaRaduRequestSuccess) requestRuzaRadu();
    // The sent flag keeps viewWillAppear from asking again during the same showing.
    if (needSendSignatureDishesRequest() && !poi->signatureDishesRequestSuccess) {
        requestSignatureDishes();
        signatureDishesRequestSended_ = true;
    }
    // A film list that is already present only has its pictures fetched.
    if (!filmRequestSuccess)
        requestFilms();
    else if (needRefreshFilmImage_)
        requestImagesWithFilmResult(poi->filmListResult);
    if (poiHasBusLine() && !poiBusLineRequestSuccess) requestPoiBusLine();
    PoiDetailBaseView* view = getPoiDetailBaseView();
    // Recommendations need a view whose variousCharacter has a value and a place with no
    // recommendations yet.
    if (poi->showRecommandPoi && view && view->variousCharacter() && poi->recommandPoiArray.empty())
        requestRecommandPoiRequest();
    // The loading view shows when at least one side request was counted; allRequestFinished hides
    // it at zero.
    if (currentRequestCount_ >= 1 && view) view->showBottomLoadingView();
}

void PoiDetailBaseController::requestRuzaRadu() {
    // Sends and counts nothing once RuzaRadu has loaded or when the request is missing.
    if (ruzaRaduRequestSuccess || !ruzaRaduRequest) return;
    countRequest(kReviews);
    ruzaRaduRequest->setDelegate(self(), requestAction(self(), &PoiDetailBaseController::ruzaRaduRequestFinishedAction));
    ruzaRaduRequest->setS(Context::current().isIpad() ? 20 : 10);
    ruzaRaduRequest->setRef("POI");
    ruzaRaduRequest->setPoiId(poi->uuid);
    ruzaRaduRequest->setC(poi->cityId);
    ruzaRaduRequest->sendNewRequest();
}

void PoiDetailBaseController::requestSignatureDishes() {
    if (!signatureDishesRequest) return;
    // Unlike requestRuzaRadu, this checks no success flag; its callers check
    // poi->signatureDishesRequestSuccess.
    countRequest(kDishes);
    signatureDishesRequest->setDelegate(
        self(), requestAction(self(), &PoiDetailBaseController::signatureDishesRequestFinishedAction));
    signatureDishesRequest->nf = "01040509";
    signatureDishesRequest->bias = "1";
    signatureDishesRequest->poiId = poi->uuid;
    signatureDishesRequest->sendNewRequest();
}

void PoiDetailBaseController::requestFilms() {
    countRequest(kFilms);
    bool tablet = Context::current().isIpad();
    // A new FilmRequest is made on each call and replaces the last one.
    filmListRequest_ = std::make_shared<FilmRequest>(self(), requestAction(self(), &PoiDetailBaseController::filmRequestFinished));
    filmListRequest_->setC(poi->cityId);
    filmListRequest_->setPoiId(poi->uuid);
    filmListRequest_->setPic("04:" + std::to_string(tablet ? 118 : 98) + "_" + std::to_string(tablet ? 168 : 140) +
                             "_[10000000000000000000]");
    filmListRequest_->sendNewRequest();
}

void PoiDetailBaseController::requestPoiBusLine() {
    countRequest(kBusLines);
    // Searches bus lines by the place's name.
    poiBusLineRequest->k = poi->name;
    poiBusLineRequest->setSearchNumber(10000);
    poiBusLineRequest->setDelegate(self(), requestAction(self(), &PoiDetailBaseController::poiBusLineRequestFinish));
    poiBusLineRequest->sendNewBusLineRequest();
}

void PoiDetailBaseController::requestRecommandPoiRequest() {
    if (!recommandPoiListRequest) return;
    PoiDetailBaseView* view = getPoiDetailBaseView();
    countRequest(kRecommendations);
    recommandPoiListRequest->setDelegate(self(),
                                         requestAction(self(), &PoiDetailBaseController::recommandPoiRequestFinished));
    // The city comes from the location here, not from poi->cityId.
    recommandPoiListRequest->setC(cityOfPosition(*poi));
    recommandPoiListRequest->x = poi->location.x;
    recommandPoiListRequest->y = poi->location.y;
    recommandPoiListRequest->s = 3;
    recommandPoiListRequest->k = view ? view->variousCharacter() : std::nullopt;
    recommandPoiListRequest->poiId = poi->uuid;
    recommandPoiListRequest->sendNewRequest();
}

void PoiDetailBaseController::ruzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result) {
    uncountRequest(kReviews);
    // A null result leaves a network error for allRequestFinished to show once every request has
    // answered. A code other than 200 or 201 is dropped silently. The result is stored on the
    // place only once the place itself is complete.
    if (!result) {
        alertMessage = AuxiliaryFunc::languageText("netError");
    } else if (accepted(result->responseCode)) {
        ruzaRaduRequestSuccess = true;
        if (poiRequestIsSuccess()) {
            poi->ruzaRaduResult = result;
            poi->ruzaRaduResultIsNewwest = true;
        }
        setViewIfRuzaRaduRequestSuccess();
    }
    allRequestFinished();
}

void PoiDetailBaseController::setViewIfRuzaRaduRequestSuccess() {
    if (!poiRequestIsSuccess()) return;
    if (ruzaRaduRequestSuccess)
        if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->refreshSubView();
    addToRecentBrowserOrBookmarkIfNeed();
}

void PoiDetailBaseController::signatureDishesRequestFinishedAction(const std::shared_ptr<SignatureDishesResult>& result) {
    uncountRequest(kDishes);
    if (!result) {
        alertMessage = AuxiliaryFunc::languageText("netError");
    } else if (accepted(result->responseCode)) {
        // This success flag lives on the place, unlike RuzaRadu's, so it is set even when the
        // result is not stored.
        poi->signatureDishesRequestSuccess = true;
        if (poiRequestIsSuccess()) poi->signatureDishesResult = result;
        PoiDetailBaseView* view = getPoiDetailBaseView();
        // The dish table reloads whether or not the place is complete.
        if (view) view->reloadSignatureDishesTable();
        if (poiRequestIsSuccess()) {
            if (view && poi->signatureDishesRequestSuccess) view->refreshSubView();
            addToRecentBrowserOrBookmarkIfNeed();
        }
    }
    allRequestFinished();
}

void PoiDetailBaseController::filmRequestFinished(const std::shared_ptr<DataListResult>& result) {
    uncountRequest(kFilms);
    if (!result) {
        alertMessage = AuxiliaryFunc::languageText("netError");
    } else {
        // Any non-null answer counts as success, with no code check; its pictures are queued at
        // once.
        filmRequestSuccess = true;
        poi->filmListResult = result;
        requestImagesWithFilmResult(result);
        if (poiRequestIsSuccess())
            if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->refreshSubView();
    }
    allRequestFinished();
}

void PoiDetailBaseController::poiBusLineRequestFinish(const std::shared_ptr<BusLineResult>& result) {
    uncountRequest(kBusLines);
    if (!result) {
        alertMessage = AuxiliaryFunc::languageText("netError");
    } else {
        poiBusLineRequestSuccess = true;
        poi->busLineResult = result;
        if (poiRequestIsSuccess())
            if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->refreshSubView();
    }
    allRequestFinished();
}

void PoiDetailBaseController::recommandPoiRequestFinished(const std::shared_ptr<PoiSearchResult>& result) {
    uncountRequest(kRecommendations);
    // Only 200 with places counts; a failure shows nothing.
    if (result && result->responseCode == 200 && !result->dataListArray.empty()) {
        // The old list is replaced only when the new answer has items.
        poi->recommandPoiArray.clear();
        for (const auto& item : result->dataListArray) {
            // Items that are not places are skipped; kept ones hide their distance.
            auto place = std::dynamic_pointer_cast<Poi>(item);
            if (!place) continue;
            place->shouldShowDistance = false;
            poi->recommandPoiArray.push_back(place);
        }
        if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->reloadRecommandPoiTable();
    }
    allRequestFinished();
}

void PoiDetailBaseController::allRequestFinished() {
    // Runs after every answer but acts only when no counted request is left: then any stored
    // network alert shows once and the loading view hides.
    if (currentRequestCount_ != 0) return;
    showNetAlertIfNeeded();
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->hideBottomLoadingView();
}

void PoiDetailBaseController::showNetAlertIfNeeded() {
    // Clearing the message after showing means each stored error alerts only once.
    if (!alertMessage || alertMessage->empty()) return;
    showRegisteredOkAlert(*alertMessage);
    alertMessage.reset();
}

void PoiDetailBaseController::showRegisteredOkAlert(const std::string& message) {
    std::string ok = AuxiliaryFunc::languageText("ok");
    AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", message, {}, &ok));
}

void PoiDetailBaseController::cancelRequests() {
    // Zeroes the count and clears every counted flag first, so nothing still answering can
    // decrement it.
    currentRequestCount_ = 0;
    counted_.fill(false);
    Context& context = Context::current();
    if (context.loadingAnimationView()) context.loadingAnimationView()->hideLoadingView();
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->hideBottomLoadingView();
    cancelPoiRequest();
    // Every side request stops, the dish request and the station search included, so that none
    // answers a screen that is leaving.
    for (const std::shared_ptr<BaseRequest>& r :
         std::initializer_list<std::shared_ptr<BaseRequest>>{filmListRequest_, poiBusLineRequest, ruzaRaduRequest,
                                                             recommandPoiListRequest, signatureDishesRequest, busLineRequest_})
        if (r) r->cancelRequest();
    // requestImagesWithFilmResult takes the queue over again if pictures are needed later.
    FilmPictureQueue::shared().release(this);
}

void PoiDetailBaseController::popViewAndSendNewRequest() {
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->popViewController(true);
    sendNewRequest();
}

void PoiDetailBaseController::requestImagesWithFilmResult(const std::shared_ptr<DataListResult>& films) {
    if (!films || films->dataListArray.empty()) return;
    FilmPictureQueue& queue = FilmPictureQueue::shared();
    // Takes the queue back if another screen owns it.
    if (!queue.ownedBy(this)) setImageRequest();
    ImgCache* cache = Context::current().imgCache().get();
    // Queues only pictures that have a URL, no data, were never requested and are not in the image
    // cache. Each is marked Waiting and keyed by its row n, so the callback reloads that row.
    // sendImageRequest runs even when nothing was queued.
    for (size_t n = 0; n < films->dataListArray.size(); ++n) {
        auto film = std::dynamic_pointer_cast<Film>(films->dataListArray[n]);
        if (!film || !film->listPicture) continue;
        const auto& picture = film->listPicture;
        if (!picture->url() || picture->url()->empty() || picture->data()) continue;
        if (picture->dataStatus() != Picture::NotRequested) continue;
        if (cache && cache->imageIsExist(picture->url())) continue;
        picture->setDataStatus(Picture::Waiting);
        queue.enqueue(picture, static_cast<int>(n));
    }
    queue.sendImageRequest();
}

void PoiDetailBaseController::addToRecentBrowserOrBookmarkIfNeed() {
    // Only a complete or replacing place is recorded. A bookmarked place is also passed to the
    // bookmark store's shouldReplaceObject.
    if (!poi || !(poiInfoIsEnough() || shouldReplace_)) return;
    Context& context = Context::current();
    if (context.poiRecentBrowser()) context.poiRecentBrowser()->addRecord(poi);
    if (context.poiBookMark() && context.poiBookMark()->hasBookmarkRecord(poi))
        context.poiBookMark()->shouldReplaceObject(poi);
}

// ---- review stamps ----

void PoiDetailBaseController::setPoiProperty() {
    // Sorts the reviews, then uses the first one's type. Logged in, type 1 sets flag 1 and any
    // other type clears it; logged out, type 2 sets flag 2 and any other clears it. The other flag
    // is left alone. For example, property 3, logged out, first type 1 gives 3 & 253 = 1.
    if (!poi || !poi->ruzaRaduResult) return;
    poi->ruzaRaduResult->sortRuzaRaduArray();
    const auto& reviews = poi->ruzaRaduResult->ruzaRaduArray;
    if (reviews.empty() || !reviews.front()) return;
    int type = reviews.front()->getRuzaRaduType();
    if (loggedIn()) {
        if (type == 1 && !(poi->property & 1))
            poi->property |= 1;
        else if (type != 1 && poi->property & 1)
            poi->property &= 254;
    } else {
        if (type == 2 && !(poi->property & 2))
            poi->property |= 2;
        else if (type != 2 && poi->property & 2)
            poi->property &= 253;
    }
}

void PoiDetailBaseController::setStampImage() {
    setPoiProperty();
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->setStampImage();
}

void PoiDetailBaseController::logOutAcion() { setStampImage(); }

void PoiDetailBaseController::makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    // Without a review or a stored result, only the navigation step runs. Otherwise the property
    // is updated, the review is inserted, and the view stamps red when logged in and grey when
    // not.
    if (ruzaRadu && poi && poi->ruzaRaduResult) {
        setPoiProperty();
        insertRuzaRaduToPoiRuzaRaduResult(ruzaRadu);
        if (PoiDetailBaseView* view = getPoiDetailBaseView())
            view->makeStampAction(loggedIn() ? "redStampLargeImage" : "grayStampLargeImage");
    }
    if (auto* navigation = navigationController()) navigation->popToViewController(this, true);
}

void PoiDetailBaseController::insertRuzaRaduToPoiRuzaRaduResult(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    // Requires poi->ruzaRaduResult. Logged in, property becomes exactly 1 and a review with the
    // same userId is replaced; logged out, it becomes 2 and the match is by uid, where a missing
    // uid never matches. Without a match the server total grows by one, so 12 stays 12 on a
    // replace and becomes 13 on a new review. The new review always goes first.
    auto& result = *poi->ruzaRaduResult;
    auto& list = result.ruzaRaduArray;
    auto same = list.end();
    if (loggedIn()) {
        poi->property = 1;
        same = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r && r->userId == ruzaRadu->userId; });
    } else {
        poi->property = 2;
        same = std::find_if(list.begin(), list.end(),
                            [&](const auto& r) { return r && r->uid && ruzaRadu->uid && *r->uid == *ruzaRadu->uid; });
    }
    if (same != list.end())
        list.erase(same);
    else
        result.setTotalNumOnServer(result.totalNumOnServer + 1);
    list.insert(list.begin(), ruzaRadu);
    setRuzaRaduPartOfProperty(ruzaRadu);
}

void PoiDetailBaseController::setRuzaRaduPartOfProperty(const std::shared_ptr<RuzaRadu>& ruzaRadu) {
    ruzaRadu->setPoiName(poi->name);
    // Uses poi->cityId when it is at least 1, else the city derived from the location, else 0,
    // which leaves the review's city unset. The update delegate is held weakly and skipped when
    // gone.
    int city = poi->cityId >= 1 ? poi->cityId : (poi->hasLocation() ? cityOfPosition(*poi) : 0);
    if (city > 0) ruzaRadu->setCityId(std::to_string(city));
    ruzaRadu->setRuzaRaduMode(poi->ruzaRaduMode);
    if (auto d = updateRuzaRaduDelegate.lock()) d->updateRuzaRaduAction(ruzaRadu);
}
