#include "search/screens/results/poi_search_result_view.h"

#include <algorithm>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "feedback/screens/add_merchant_view.h"
#include "search/screens/results/hotel_cell_view.h"
#include "search/records/hotel_poi.h"
#include "kit/base/date.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/loading_controller.h"
#include "search/screens/local_search_controller.h"
#include "search/records/poi_cell_view_data_source.h"
#include "search/requests/poi_statistics_request.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/result_places.h"
#include "search/screens/search_input_view_controller.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/lists/specify_place_cell_view.h"
#include "ui/base/screen_openers.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

float placeRowHeight() { return HotelCellView::rowHeight(); }

}  // namespace

std::shared_ptr<PoiSearchResultView> PoiSearchResultView::initWithPoiSearchRequest(
    std::shared_ptr<PoiListRequest> request, std::shared_ptr<PlaceObject> specifyPlace) {
    auto screen = std::make_shared<PoiSearchResultView>();
    screen->createFilterView();
    screen->loadingAnimationView_ = std::make_shared<LoadingAnimationView>();
    screen->searchTitleView_ = SearchTitleView::initWithFrame(
        kit::Rect(0, 0, Context::current().isIpad() ? 656 : 208, 40), std::weak_ptr<SearchTitleDelegate>(screen));
    screen->poiListRequest_ = std::move(request);
    screen->specifyPlace_ = std::move(specifyPlace);
    screen->basePlace_.reset();
    if (screen->poiListRequest_) {
        std::weak_ptr<PoiSearchResultView> weak = screen;
        screen->poiListRequest_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& result) {
            if (auto self = weak.lock()) self->setViewWithPoiSearchResult(result);
        });
    }
    return screen;
}

PoiSearchResultView::~PoiSearchResultView() {
    if (poiListRequest_) poiListRequest_->cancelRequest();
}

std::shared_ptr<PoiSearchResultView> PoiSearchResultView::self() {
    return std::static_pointer_cast<PoiSearchResultView>(shared_from_this());
}

std::shared_ptr<PoiSearchResult> PoiSearchResultView::currentResult() const {
    return poiListRequest_ ? poiListRequest_->poiSearchResult() : nullptr;
}

int PoiSearchResultView::listCount() const {
    return shownResult_ ? static_cast<int>(shownResult_->dataListArray.size()) : 0;
}

std::shared_ptr<Poi> PoiSearchResultView::placeAt(int listIndex) const {
    if (!shownResult_ || listIndex < 0 || listIndex >= listCount()) return nullptr;
    return shownResult_->poiAt(static_cast<size_t>(listIndex));
}

void PoiSearchResultView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitleView(searchTitleView_);
    setRightMapButton();
    setRightButtonItemEnabled(false);
    addBgImageView("findBgImage");
    const float width = Context::current().screenWidth();
    tableViewPull_ = std::make_shared<UITableViewPull>(kit::Rect(0, 0, width, Context::current().screenHeight() - 45));
    tableViewPull_->backgroundColor = kit::Color::clear();
    setTableHeaderView();
    AuxiliaryFunc::setExtraCellLineHidden(tableViewPull_.get());
    tableViewPull_->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self());
    tableViewPull_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self()));
    tableViewPull_->scrollBottomDelegate = std::static_pointer_cast<UITableViewScrollDelegate>(self());
    tableViewPull_->setNeedFooterView(true);
    if (Context::current().iosVersion() >= 7) tableViewPull_->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
    tableViewPull_->hidden = true;
    view()->addSubview(tableViewPull_);

    noResultView_ = std::make_shared<POINoResultView>(ViewHelper::getCommonPageFrame());
    std::weak_ptr<PoiSearchResultView> weak = self();
    noResultView_->setTapAction([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        Context::current().addRecord("SCM");
        screen->sendFilterRequest();
    });
    noResultView_->hidden = true;
    view()->addSubview(noResultView_);
    addFilterView();
    if (currentResult()) setViewWithPoiSearchResult(currentResult());
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
}

void PoiSearchResultView::setTableHeaderView() {
    if (tableViewPull_) tableViewPull_->setTableHeaderView(std::make_shared<kit::View>(kit::Rect(0, 0, 10, 45)));
}

void PoiSearchResultView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    cellClicked_ = false;
    if (tableViewPull_) tableViewPull_->reloadData();
}

void PoiSearchResultView::viewDidAppear(bool animated) {
    Context::current().addRecord("SC");
    BaseViewController::viewDidAppear(animated);
    if (needSendNewRequestWhenAppear) {
        needSendNewRequestWhenAppear = false;
        sendNewRequest();
    }
}

void PoiSearchResultView::viewDidDisappear(bool animated) {
    Context::current().addRecord("SCO");
    BaseViewController::viewDidDisappear(animated);
}

// ---- answers ----

bool PoiSearchResultView::isValidateResult(const PoiSearchResult* result) {
    return result && result->responseCode == 200 && !result->dataListArray.empty();
}

bool PoiSearchResultView::isValidPosition(kit::Point location) { return location.x > 0 && location.y > 0; }

void PoiSearchResultView::setViewWithPoiSearchResult(const std::shared_ptr<RequestResult>& answer) {
    auto result = std::dynamic_pointer_cast<PoiSearchResult>(answer);
    tableViewPull_->hidden = false;
    tableViewPull_->finishLoad();
    loadingAnimationView_->hideLoadingView();
    isLoading_ = false;
    const bool valid = isValidateResult(result.get());
    if (valid) {
        Context::current().addRecord("SCI");
        char subtitle[48];
        std::snprintf(subtitle, sizeof subtitle, "（%lld个）", static_cast<long long>(result->totalNumberOnServer));
        searchTitleView_->setTitle(result->keyInfo.value_or(""), subtitle);
        setTableHeaderView();
        showErrorLabel(false, false);
        setFilterData(*result);
        setHideFilterViewLayout(!anyPickerHasRows());
        setTableWithPoiSearchResult(*result);
        tableViewPull_->egoRefreshScrollViewDataSourceDidFinishedLoading();
        int held = listCount();
        if (held > 0 && placeAt(0) && placeAt(0)->isAresult) --held;
        tableViewPull_->layoutIfNeeded();
        if (numAllResultOnServer_ > held)
            tableViewPull_->addFooterViewIfNeededOrSetFooterViewFrameY();
        else
            tableViewPull_->removeFooterView();
    } else {
        if (listCount() == 0 && !anyPickerHasRows()) setHideFilterViewLayout(true);
        std::optional<std::string> message;
        const int code = result ? result->responseCode : 0;
        if (result && code != 200 && code != 0) {
            message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
        } else if (result) {
            searchTitleView_->setTitle(result->keyInfo.value_or(""), "（0个）");
            tableViewPull_->reloadData();
        } else {
            Context::current().addRecord("SCH");
            if (listCount() > 0)
                tableViewPull_->setNetErrorStatusWithText(Context::current().text("xuNetError"));
            else
                showErrorLabel(true, false);
        }
        AuxiliaryFunc::popAlertViewWithResponseCode(code, self(), message);
    }
    updateMapButton(valid);
}

void PoiSearchResultView::updateMapButton(bool validAnswer) {
    if (navigationItem().rightBarButtonItems().empty()) return;
    setRightButtonItemEnabled(validAnswer || listCount() > 0);
}

void PoiSearchResultView::setTableWithPoiSearchResult(const PoiSearchResult& result) {
    numAllResultOnServer_ = result.totalNumberOnServer;
    shownResult_ = currentResult();
    setBasePlaceWithPoiSearchResult(result);
    tableViewPull_->reloadData();
}

void PoiSearchResultView::setBasePlaceWithPoiSearchResult(const PoiSearchResult& result) {
    basePlace_.reset();
    if (!specifyPlace_) return;
    if (specifyPlace_->poiSearchType == PlaceObject::kMapCenter) {
        if (isValidPosition(result.mapCenterLonLat))
            basePlace_ = std::make_shared<PlaceObject>(specifyPlace_->name, result.mapCenterLonLat,
                                                       PlaceObject::kMapCenter);
    } else if (specifyPlace_->poiSearchType == PlaceObject::kChosenPlace) {
        basePlace_ = specifyPlace_;
    }
}

void PoiSearchResultView::showErrorLabel(bool show, bool noResult) {
    noResultView_->hidden = !show;
    if (show) noResultView_->showView(noResult);
    tableViewPull_->hidden = show;
}

// ---- fetching ----

void PoiSearchResultView::hasScrolledToBottom(UITableViewPull&) {
    Context::current().addRecord("SCG");
    if (poiListRequest_) poiListRequest_->sendRetriveMoreRequest();
}

void PoiSearchResultView::sendFilterRequest() {
    showErrorLabel(false, false);
    isLoading_ = true;
    loadingAnimationView_->showLoadingView();
    if (loadingAnimationView_->aiv()) view()->addSubview(loadingAnimationView_->aiv());
    resetForFilterRequest();
    if (poiListRequest_) poiListRequest_->sendFilterRequest();
    searchTitleView_->setTitle("搜索中...", " ");
}

void PoiSearchResultView::sendNewRequest() {
    isLoading_ = true;
    loadingAnimationView_->showLoadingView();
    if (loadingAnimationView_->aiv()) view()->addSubview(loadingAnimationView_->aiv());
    resetForNewRequest();
    if (poiListRequest_) poiListRequest_->sendNewRequest();
    searchTitleView_->setTitle("搜索中...", " ");
}

void PoiSearchResultView::resetForNewRequest() {
    shownResult_.reset();
    if (tableViewPull_) {
        tableViewPull_->reloadData();
        tableViewPull_->setContentOffset(kit::Point{0, 0}, false);
    }
    numAllResultOnServer_ = 0;
    currentPicker_.reset();
}

void PoiSearchResultView::resetForFilterRequest() { resetForNewRequest(); }

void PoiSearchResultView::popViewAndsendFilterRequest() {
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->popViewController(true);
    sendFilterRequest();
}

void PoiSearchResultView::onSearchTitleClicked() {
    Context::current().addRecord("SCS");
    shouldSetHidePickerViewState(true);
    auto result = currentResult();
    if (!result) return;
    auto input = std::make_shared<SearchInputViewController>(result->keyInfo.value_or(""), basePlace_);
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->pushViewController(input, false);
}

// ---- rows ----

int PoiSearchResultView::numberOfRows(kit::TableView&, int) {
    const int base = basePlace_ ? 1 : 0;
    const int count = listCount();
    if (count > 0) return base + count + (static_cast<int64_t>(count) >= numAllResultOnServer_ ? 1 : 0);
    return base + (isLoading_ ? 0 : 1);
}

std::optional<float> PoiSearchResultView::heightForRow(kit::TableView&, kit::IndexPath path) {
    if (basePlace_ && path.row == 0) return kBaseRowHeight;
    return placeRowHeight();
}

std::shared_ptr<kit::TableViewCell> PoiSearchResultView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::whiteColor();
    ViewHelper::setSelectedView(*cell);
    int row = path.row;
    if (basePlace_) {
        if (row == 0) {
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            cell->contentView()->addSubview(SpecifyPlaceCellView::initWithSpecifyPlace(*basePlace_));
            return cell;
        }
        --row;
    }
    std::shared_ptr<kit::View> content = row < listCount() ? addCellView(placeAt(row)) : addMerchantCellView();
    if (content) cell->contentView()->addSubview(content);
    return cell;
}

std::shared_ptr<kit::View> PoiSearchResultView::addCellView(const std::shared_ptr<Poi>& poi) {
    return HotelCellView::initWithDataSource(PoiCellViewDataSource::initWithPoi(poi, true), true);
}

std::shared_ptr<kit::View> PoiSearchResultView::addMerchantCellView() {
    const float width = tableViewPull_ ? tableViewPull_->frame().size.width : Context::current().screenWidth();
    const float height = placeRowHeight();
    auto view = std::make_shared<kit::View>(kit::Rect(0, 0, width, height));
    view->backgroundColor = kit::Color::whiteColor();
    auto image = Context::current().image("addMerchantAtListImage");
    const kit::Size imageSize = image ? image->size() : kit::Size{0, 0};
    auto first = std::make_shared<kit::Label>();
    first->text = "添加商户";
    first->font = kit::Font::system(16);
    first->sizeToFit();
    auto second = std::make_shared<kit::Label>();
    second->text = "没有找到想要的商户";
    second->font = kit::Font::system(13);
    if (auto* skin = Context::current().skin().get()) second->textColor = skin->contentFontColor();
    second->sizeToFit();
    const float x = (width - imageSize.width - second->frame().size.width - 16) / 2;
    const float y = (height - imageSize.height) / 2;
    auto icon = std::make_shared<kit::ImageView>(image);
    icon->setFrame(kit::Rect(x, y, imageSize.width, imageSize.height));
    view->addSubview(icon);
    const float textX = x + imageSize.width + 16;
    first->setFrame(kit::Rect(textX, y, first->frame().size.width, first->frame().size.height));
    second->setFrame(kit::Rect(textX, ViewHelper::getBottomY(first->frame()) + 8, second->frame().size.width,
                               second->frame().size.height));
    view->addSubview(first);
    view->addSubview(second);
    return view;
}

void PoiSearchResultView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    if (cellClicked_) return;
    cellClicked_ = true;
    int row = path.row;
    if (basePlace_) {
        if (row == 0) {
            cellClicked_ = false;
            return;
        }
        --row;
    }
    if (row < listCount()) {
        auto poi = placeAt(row);
        if (!poi) {
            cellClicked_ = false;
            return;
        }
        poi->index = row;
        didSelectedPoiCellView(poi, path.row);
        return;
    }
    Context::current().addRecord("SCQ");
    auto form = std::make_shared<AddMerchantView>(poiListRequest_ ? poiListRequest_->c : 0,
                                                  Context::current().getInputSearchWord());
    form->hidesBottomBarWhenPushed = true;
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->pushViewController(form, true);
}

int PoiSearchResultView::getPoiSubType(const Poi& poi) { return dynamic_cast<const HotelPoi*>(&poi) ? 1 : 0; }

void PoiSearchResultView::didSelectedPoiCellView(const std::shared_ptr<Poi>& poi, int row) {
    if (!poi->name.empty()) Context::current().addRecord("SCA-" + std::to_string(row) + "-" + poi->name);
    if (auto result = currentResult()) ResultPlaces::attachStoredRecord(*poi, result->rawPoiDataArray);
    if (!poi->uuid || poi->uuid->empty()) {
        // Nothing opens, so the list must keep answering taps.
        cellClicked_ = false;
        return;
    }
    const int subType = getPoiSubType(*poi);
    if (subType == 1) Context::current().addRecord("SCP");
    if (poi->isNewwest) {
        if (subType == 1)
            navigateHotelPoiDetailViewWithPoi(poi);
        else
            navigatePoiDetailViewWithPoi(poi);
    } else if (auto navigation = AuxiliaryFunc::mainNavigationController()) {
        navigation->pushViewController(std::make_shared<LoadingController>(poi, false), true);
    }
    if (Context::current().poiStatisticsRequest())
        Context::current().poiStatisticsRequest()->sendPoiStatisticsRequest(row, subType, *poi->uuid, "SC");
}

void PoiSearchResultView::navigatePoiDetailViewWithPoi(const std::shared_ptr<Poi>& poi) {
    MapEngine* engine = Context::current().mapEngine().get();
    if (engine) poi->cityId = engine->getCityIdFromLonLat(MapPoint{poi->location.x, poi->location.y});
    if (auto navigation = AuxiliaryFunc::mainNavigationController())
        navigation->pushViewController(std::make_shared<CommonPoiDetailController>(poi, false, true), true);
}

void PoiSearchResultView::navigateHotelPoiDetailViewWithPoi(const std::shared_ptr<Poi>& poi) {
    MapEngine* engine = Context::current().mapEngine().get();
    if (engine) poi->cityId = engine->getCityIdFromLonLat(MapPoint{poi->location.x, poi->location.y});
    const kit::Date now = kit::Date::now();
    // The hotel detail lives above the search screens: the app makes it.
    const ScreenOpeners* openers = Context::current().screenOpeners().get();
    if (!openers || !openers->makeHotelDetail) {
        // Nothing opens, so the list must keep answering taps.
        cellClicked_ = false;
        return;
    }
    if (auto navigation = AuxiliaryFunc::mainNavigationController())
        navigation->pushViewController(openers->makeHotelDetail(poi, false, true, now, now.addingSeconds(86400)), true);
}

// ---- map, back, alerts ----

std::pair<int, int> PoiSearchResultView::mapWindow(int count, int firstVisibleIndex) {
    if (count <= 0) return {0, 0};
    const int a = std::clamp(firstVisibleIndex, 0, count - 1);
    int d = 10 * (a / 10);
    if (d >= 10 && count - d <= 10) d -= 10;
    const int length = d + 20 > count ? count - d : 20;
    return {d, length};
}

void PoiSearchResultView::rightButtonItemClicked(kit::Control*) {
    if (pickerIsOpen()) {
        Context::current().addRecord("SCL");
        shouldSetHidePickerViewState(true);
        return;
    }
    const int count = listCount();
    if (count == 0) return;
    Context::current().addRecord("SCB");
    shouldSetHidePickerViewState(true);
    auto visible = tableViewPull_->indexPathsForVisibleRows();
    if (visible.empty()) return;
    int a = std::min_element(visible.begin(), visible.end())->row;
    if (a > 0 && basePlace_) --a;
    // The add-merchant row may be the first one in view: its index is the list's length.
    a = std::min(a, count - 1);
    const auto [d, length] = mapWindow(count, a);
    std::vector<std::shared_ptr<Poi>> window;
    for (int i = d; i < d + length; ++i)
        if (auto poi = placeAt(i)) window.push_back(poi);
    auto map = PoiResultOnMapController::initWithResultArray(window, d, true, a - d, basePlace_, false);
    map->fromCommonPoiList = true;
    if (auto result = currentResult()) map->poiRawDataArray = result->rawPoiDataArray;
    Context::current().setNeedRemoveLocationPinView(true);
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->pushViewController(map, true);
}

void PoiSearchResultView::leftButtonItemClicked(kit::Control* sender) {
    if (pickerIsOpen()) {
        Context::current().addRecord("SCK");
        shouldSetHidePickerViewState(true);
        return;
    }
    if (poiListRequest_ && poiListRequest_->isLoading()) Context::current().addRecord("SCJ");
    Context::current().addRecord("SCR-" + std::to_string(customPickerView_ ? customPickerView_->indexViewClickNum : 0));
    if (poiListRequest_) poiListRequest_->cancelRequest();
    if (!popOverLocalMerchantTypeController()) BaseViewController::leftButtonItemClicked(sender);
}

bool PoiSearchResultView::popOverLocalMerchantTypeController() {
    auto navigation = AuxiliaryFunc::mainNavigationController();
    if (!navigation) return false;
    const auto stack = navigation->viewControllers();
    for (size_t i = stack.size(); i-- > 1;) {
        if (!std::dynamic_pointer_cast<MerchantTypeController>(stack[i])) continue;
        if (!std::dynamic_pointer_cast<LocalSearchController>(stack[i - 1])) continue;
        navigation->popToViewController(stack[i - 1].get(), true);
        return true;
    }
    return false;
}

void PoiSearchResultView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    const std::string message = alert.message();
    if (listCount() == 0 && !message.empty()) {
        const bool sessionEnded = message == Context::current().text("reLogIn") || message == Context::current().text("logInAtTheSameTime");
        const bool barHidden = filterView_->hidden;
        if (!sessionEnded) {
            if (barHidden) leftButtonItemClicked(nullptr);
        } else {
            std::weak_ptr<PoiSearchResultView> weak = self();
            auto resend = [weak] {
                if (auto screen = weak.lock()) screen->sendFilterRequest();
            };
            auto popAndResend = [weak] {
                if (auto screen = weak.lock()) screen->popViewAndsendFilterRequest();
            };
            if (barHidden)
                AuxiliaryFunc::handleSessionInvalid(message, index, weak, resend, popAndResend, resend);
            else
                AuxiliaryFunc::handleSessionInvalid(message, index, weak, {}, {}, {});
        }
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
