#include "account/screens/i_want_ruza_radu_view.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/data_extensions.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "personal/stores/bookmark_decoding.h"
#include "personal/stores/poi_book_mark.h"
#include "search/records/poi.h"
#include "search/requests/poi_list_request.h"
#include "search/requests/poi_statistics_request.h"
#include "ui/base/screen_openers.h"
#include "ui/base/shadow_view.h"
#include "ui/base/view_helper.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/waiting/loading_view.h"

namespace {

// The server's status of a checked place: either of the two lowest bits takes it off the list.
bool statusKeepsPlace(int64_t status) { return (status & 3) == 0; }

}  // namespace

IWantRuzaRaduView::IWantRuzaRaduView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    searchTextBackgroundView = std::make_shared<ShadowView>(kit::Rect{0, 0, width, 45}, 1);
    tableViewPull = std::make_shared<UITableViewPull>(kit::Rect{0, 45, width, context.screenHeight() - 90});
    tableViewPull->separatorInset = {};
}

IWantRuzaRaduView::~IWantRuzaRaduView() {
    if (checkPoiUidRequest) checkPoiUidRequest->cancelRequest();
    if (poiListRequest) poiListRequest->cancelRequest();
}

float IWantRuzaRaduView::rowHeight() { return Context::current().isIpad() ? 110.f : 90.f; }

bool IWantRuzaRaduView::decodePoi(Poi& poi) { return readableBookmarkedPoi(poi); }

bool IWantRuzaRaduView::isLocalCandidate(const Poi& poi) {
    return poi.uuid && !poi.uuid->empty() && poi.ruzaRaduMode >= 1 && poi.ruzaRaduMode <= 3;
}

size_t IWantRuzaRaduView::appendServerPlaces(const std::vector<std::shared_ptr<DataListItem>>& received, size_t from,
                                             const std::unordered_set<std::string>& localUids, int numLocal,
                                             std::vector<std::shared_ptr<Poi>>& list) {
    size_t position = from;
    for (; position < received.size(); ++position) {
        auto poi = std::dynamic_pointer_cast<Poi>(received[position]);
        if (!poi || !poi->uuid || localUids.count(*poi->uuid)) continue;
        poi->index = static_cast<int>(position) + numLocal;
        list.push_back(std::move(poi));
    }
    return position;
}

void IWantRuzaRaduView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    auto self = std::static_pointer_cast<IWantRuzaRaduView>(shared_from_this());

    MapEngine* engine = context.mapEngine().get();
    const int cityId = engine ? engine->getCityIdFromCityName(context.selectedCity()) : 0;
    poiListRequest = std::make_shared<PoiListRequest>(self, requestAction(self, &IWantRuzaRaduView::finishedRequestAction));
    poiListRequest->bias = "1";
    poiListRequest->setC(cityId);
    checkPoiUidRequest =
        std::make_shared<PoiListRequest>(self, requestAction(self, &IWantRuzaRaduView::finishedCheckPoiUidRequestAction));
    checkPoiUidRequest->setC(cityId);

    setTitle(context.text("wantToRuzaRadu"));
    view()->addSubview(searchTextBackgroundView);
    const kit::Size bar = searchTextBackgroundView->frame().size;
    poiSearchButton = kit::Button::create(kit::ButtonType::Custom, {3, 3, bar.width - 6, bar.height - 6});
    poiSearchButton->setTitle(context.text("ruzaRaduPoi"));
    poiSearchButton->setTitleFont(kit::Font::system(15));
    poiSearchButton->setTitleColor(kit::Color::gray());
    if (auto image = context.image("searchBarBgImage")) poiSearchButton->setBackgroundImage(image->stretchable(5, 0));
    std::weak_ptr<IWantRuzaRaduView> weak = self;
    poiSearchButton->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto screen = weak.lock()) screen->poiSearchButtonClicked();
    });
    searchTextBackgroundView->addSubview(poiSearchButton);

    tableViewPull->backgroundColor = context.skin() ? context.skin()->bgColor() : kit::Color::whiteColor();
    tableViewPull->dataSource = self;
    tableViewPull->tableDelegate = self;
    tableViewPull->scrollBottomDelegate = self;
    AuxiliaryFunc::setExtraCellLineHidden(tableViewPull.get());
    tableViewPull->setNeedFooterView(true);
    view()->addSubview(tableViewPull);

    fillBaseTableViewDataSource();
}

void IWantRuzaRaduView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    tableViewPull->reloadData();
}

void IWantRuzaRaduView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MS");
}

void IWantRuzaRaduView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MSD");
}

void IWantRuzaRaduView::leftButtonItemClicked(kit::Control* sender) {
    if (checkPoiUidRequest) checkPoiUidRequest->cancelRequest();
    if (poiListRequest) poiListRequest->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void IWantRuzaRaduView::fillBaseTableViewDataSource() {
    Context& context = Context::current();
    const auto& bookmarks = context.poiBookMark();
    const auto& recent = context.poiRecentBrowser();
    // Newest first; a record that does not read is left out rather than listed half-made.
    auto take = [this](const std::shared_ptr<Poi>& poi) {
        if (!poi || !decodePoi(*poi) || !isLocalCandidate(*poi)) return;
        placeList.push_back(poi);
        localPoiDic.insert(*poi->uuid);
    };
    if (bookmarks) {
        const auto& records = bookmarks->recordArray();
        for (auto it = records.rbegin(); it != records.rend(); ++it) take(*it);
    }
    if (recent) {
        const auto& records = recent->recordArray();
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const auto& poi = *it;
            if (!poi) continue;
            if (poi->uuid && localPoiDic.count(*poi->uuid)) continue;
            if (bookmarks && bookmarks->hasBookmarkRecord(poi)) continue;
            // The id may only be known once the record is read.
            if (!decodePoi(*poi) || (poi->uuid && localPoiDic.count(*poi->uuid))) continue;
            take(poi);
        }
    }
    numLocalPoi = static_cast<int>(placeList.size());
    for (size_t i = 0; i < placeList.size(); ++i) placeList[i]->index = static_cast<int>(i);
    showLoadingAnimation();
    if (!placeList.empty()) {
        std::string ids;
        for (const auto& poi : placeList) ids += (ids.empty() ? "" : ",") + *poi->uuid;
        checkPoiUidRequest->idlist = ids;
        checkPoiUidRequest->sendNewRequest();
    } else {
        checkOk = true;
        poiListRequest->sendNewRequest();
    }
}

void IWantRuzaRaduView::showLoadingAnimation() {
    if (auto loading = Context::current().loadingAnimationView()) {
        loading->showLoadingView();
        if (loading->aiv()) view()->addSubview(loading->aiv());
    }
}

void IWantRuzaRaduView::hideLoadingViews() {
    Context& context = Context::current();
    if (auto loading = context.loadingView()) {
        loading->hideLoadingView();
        if (loading->bgImageView()) loading->bgImageView()->removeFromSuperview();
    }
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
}

void IWantRuzaRaduView::finishedCheckPoiUidRequestAction(const std::shared_ptr<PoiSearchResult>& result) {
    Context& context = Context::current();
    auto self = std::static_pointer_cast<IWantRuzaRaduView>(shared_from_this());
    if (auto loading = context.loadingAnimationView()) loading->hideLoadingView();
    if (!result) {
        AuxiliaryFunc::showOkAlertViewWithMessage(context.text("netError"), self);
        return;
    }
    if (result->responseCode != 200) {
        AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                    AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
        return;
    }
    // A status list shorter than the places drops the places past its end.
    const size_t n = std::min(result->statusArray.size(), placeList.size());
    const auto checked = placeList;
    checkOk = true;
    placeList.clear();
    for (size_t i = 0; i < n; ++i)
        if (statusKeepsPlace(result->statusArray[i])) placeList.push_back(checked[i]);
    tableViewPull->reloadData();
    const float rowsHeight = static_cast<float>(placeList.size()) * rowHeight();
    if (!placeList.empty() && rowsHeight < tableViewPull->frame().size.height) {
        // A short list goes on with the server's places at once, under a spinner below the rows.
        if (auto loading = context.loadingView()) {
            loading->showLoadingViewWithFrameOriginY(rowsHeight + 15);
            if (loading->bgImageView()) tableViewPull->addSubview(loading->bgImageView());
        }
        poiListRequest->sendNewRequest();
    } else {
        tableViewPull->addFooterViewIfNeededOrSetFooterViewFrameY();
    }
}

void IWantRuzaRaduView::finishedRequestAction(const std::shared_ptr<PoiSearchResult>& result) {
    Context& context = Context::current();
    auto self = std::static_pointer_cast<IWantRuzaRaduView>(shared_from_this());
    tableViewPull->finishLoad();
    if (!result) {
        if (!placeList.empty()) {
            // The first page after a short list had no footer yet: without one the error would
            // not show and no pull could ask again.
            tableViewPull->addFooterViewIfNeededOrSetFooterViewFrameY();
            tableViewPull->setNetErrorStatusWithText(context.text("xuNetError"));
        } else {
            AuxiliaryFunc::showOkAlertViewWithMessage(context.text("netError"), self);
        }
        hideLoadingViews();
        return;
    }
    if (result->responseCode != 200) {
        AuxiliaryFunc::popAlertViewWithResponseCode(result->responseCode, self,
                                                    AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode));
        hideLoadingViews();
        return;
    }
    hasRequest = true;
    numAllResultOnServer = result->totalNumberOnServer;
    indexObtained = appendServerPlaces(result->dataListArray, indexObtained, localPoiDic, numLocalPoi, placeList);
    tableViewPull->reloadData();
    tableViewPull->egoRefreshScrollViewDataSourceDidFinishedLoading();
    if (numAllResultOnServer < 0 || result->receivedRecordCount() >= numAllResultOnServer)
        tableViewPull->removeFooterView();
    else
        tableViewPull->addFooterViewIfNeededOrSetFooterViewFrameY();
    hideLoadingViews();
}

int IWantRuzaRaduView::numberOfRows(kit::TableView&, int) {
    return checkOk ? static_cast<int>(placeList.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> IWantRuzaRaduView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::whiteColor();
    ViewHelper::setSelectedView(*cell);
    const auto& openers = Context::current().screenOpeners();
    if (path.row < 0 || static_cast<size_t>(path.row) >= placeList.size() || !openers || !openers->makePlaceRowView)
        return cell;
    if (auto row = openers->makePlaceRowView(placeList[static_cast<size_t>(path.row)]))
        cell->contentView()->addSubview(row);
    return cell;
}

std::optional<float> IWantRuzaRaduView::heightForRow(kit::TableView&, kit::IndexPath) { return rowHeight(); }

void IWantRuzaRaduView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    if (path.row < 0 || static_cast<size_t>(path.row) >= placeList.size()) return;
    Context& context = Context::current();
    const auto poi = placeList[static_cast<size_t>(path.row)];
    // A server place carries its record into the detail screen and the bookmarks.
    if (auto result = poiListRequest->poiSearchResult(); result && !poi->base64Data() && poi->dataIndex >= 0 &&
                                                         static_cast<size_t>(poi->dataIndex) < result->rawPoiDataArray.size()) {
        const auto& raw = result->rawPoiDataArray[static_cast<size_t>(poi->dataIndex)];
        if (poi->dataRange.length > 0 && static_cast<size_t>(poi->dataRange.location) + poi->dataRange.length <= raw.size()) {
            auto text = getBase64EncodeDataWithRange(raw, poi->dataRange.location, poi->dataRange.length);
            poi->setBase64Data(std::string(text.begin(), text.end()));
        }
    }
    if (!poi->uuid) return;
    if (!poi->name.empty()) context.addRecord("MSB-" + poi->name);
    if (MapEngine* engine = context.mapEngine().get())
        poi->setCityId(engine->getCityIdFromLonLat({poi->location.x, poi->location.y}));
    const auto& openers = context.screenOpeners();
    if (openers && openers->makeReviewedPlaceDetail) {
        auto screen = openers->makeReviewedPlaceDetail(poi, false, {});
        if (auto* navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, true);
    }
    if (const auto& statistics = context.poiStatisticsRequest())
        statistics->sendPoiStatisticsRequest(poi->index, -1, *poi->uuid, "MS");
}

void IWantRuzaRaduView::scrollViewDidScroll(kit::ScrollView&) { tableViewPull->egoRefreshScrollViewDidScroll(); }

void IWantRuzaRaduView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    tableViewPull->egoRefreshScrollViewDidEndDragging();
}

void IWantRuzaRaduView::hasScrolledToBottom(UITableViewPull&) {
    Context::current().addRecord("MSC");
    sendPlaceListPage();
}

void IWantRuzaRaduView::sendPlaceListPage() {
    if (hasRequest)
        poiListRequest->sendRetriveMoreRequest();
    else
        poiListRequest->sendNewRequest();
}

void IWantRuzaRaduView::poiSearchButtonClicked() {
    Context& context = Context::current();
    context.addRecord("MSA");
    const auto& openers = context.screenOpeners();
    if (!openers || !openers->searchInput) return;
    auto screen = openers->searchInput();
    if (auto* navigation = navigationController(); navigation && screen) navigation->pushViewController(screen, false);
}

void IWantRuzaRaduView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    const std::string message = alert.message();
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (message.empty()) return;
    if (message == context.text("reLogIn") || message == context.text("logInAtTheSameTime")) {
        std::weak_ptr<IWantRuzaRaduView> weak = std::static_pointer_cast<IWantRuzaRaduView>(shared_from_this());
        auto run = [weak](void (IWantRuzaRaduView::*action)()) {
            return [weak, action] {
                if (auto screen = weak.lock()) (screen.get()->*action)();
            };
        };
        if (!checkOk) {
            AuxiliaryFunc::handleSessionInvalid(message, index, weak, run(&IWantRuzaRaduView::sendCheckPoiUidNewRequest),
                                                run(&IWantRuzaRaduView::popViewAndSendCheckPoiUidNewRequest),
                                                run(&IWantRuzaRaduView::sendCheckPoiUidNewRequest));
        } else if (placeList.empty()) {
            AuxiliaryFunc::handleSessionInvalid(message, index, weak, run(&IWantRuzaRaduView::sendPoiListNewRequest),
                                                run(&IWantRuzaRaduView::popViewAndSendPoiListNewRequest),
                                                run(&IWantRuzaRaduView::sendPoiListNewRequest));
        } else {
            AuxiliaryFunc::handleSessionInvalid(message, index, weak, {}, {}, {});
        }
    } else if (message == context.text("dataGetError") && placeList.empty()) {
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
}

void IWantRuzaRaduView::sendPoiListNewRequest() {
    showLoadingAnimation();
    poiListRequest->sendNewRequest();
}

void IWantRuzaRaduView::sendCheckPoiUidNewRequest() {
    showLoadingAnimation();
    checkPoiUidRequest->sendNewRequest();
}

void IWantRuzaRaduView::popViewAndSendPoiListNewRequest() {
    if (auto stack = AuxiliaryFunc::mainNavigationController()) stack->popViewController(true);
    sendPoiListNewRequest();
}

void IWantRuzaRaduView::popViewAndSendCheckPoiUidNewRequest() {
    if (auto stack = AuxiliaryFunc::mainNavigationController()) stack->popViewController(true);
    sendCheckPoiUidNewRequest();
}
