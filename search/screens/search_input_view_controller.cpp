#include "search/screens/search_input_view_controller.h"

#include <algorithm>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "context/skin_config_manage.h"
#include "channels/screens/group_purchase_list_controller.h"
#include "channels/requests/group_purchase_request.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "mapscreen/mapview/map_view.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/stores/history_word_array.h"
#include "search/screens/input/city_list_result_view.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "search/screens/results/result_places.h"
#include "search/stores/suggest_word.h"
#include "search/screens/results/poi_busline_result_controller.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/base/screen_openers.h"
#include "ui/base/shadow_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/fill_in_button.h"

namespace {

constexpr const char* kShortcutTitles[] = {"美食", "酒店", "团购", "公交站", "更多"};

int cityAtMapCentre() {
    const auto& engine = Context::current().mapEngine();
    return engine ? engine->getCurrentCityId() : 0;
}

std::string withoutAll(std::string text) {
    const std::string all = "全部";
    for (size_t at = text.find(all); at != std::string::npos; at = text.find(all)) text.erase(at, all.size());
    return text;
}

}  // namespace

SearchInputViewController::SearchInputViewController(std::optional<std::string> searchText,
                                                     std::shared_ptr<PlaceObject> specifyPlace)
    : specifyPlace(std::move(specifyPlace)) {
    needPopView = searchText.has_value();
    defaultSearchText = searchText.value_or("");
}

SearchInputViewController::~SearchInputViewController() {
    if (poiListRequest) poiListRequest->cancelRequest();
    // The group purchase must not open its list after the screen is gone.
    if (grouponListRequest) grouponListRequest->cancelRequest();
}

void SearchInputViewController::endEditing() {
    if (textField_) textField_->resignFirstResponder();
}

std::shared_ptr<SearchInputViewController> SearchInputViewController::self() {
    return std::static_pointer_cast<SearchInputViewController>(shared_from_this());
}

std::optional<std::string> SearchInputViewController::getPlaceholder() {
    return Context::current().text("inputAddressAndLine");
}

std::string SearchInputViewController::getRightButtonTitle() { return Context::current().text("cancel"); }

void SearchInputViewController::viewDidLoad() {
    TextFieldInputController::viewDidLoad();
    float y = addTopButtons();
    addSuggestWordTableWithY(y);
    addPoiRequest();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    if (!defaultSearchText.empty()) textField_->setText(defaultSearchText);
    setSuggestWordArrayWithSearchText(textField_->text());
}

void SearchInputViewController::viewDidAppear(bool animated) {
    Context::current().addRecord("SB");
    TextFieldInputController::viewDidAppear(animated);
    // The keyboard comes up once, when the screen is first shown.
    if (!focused_) {
        focused_ = true;
        textField_->becomeFirstResponder();
    }
}

void SearchInputViewController::viewDidDisappear(bool animated) {
    Context::current().addRecord("SBF");
    TextFieldInputController::viewDidDisappear(animated);
}

void SearchInputViewController::rightButtonItemClicked(kit::Control* sender) {
    endEditing();
    TextFieldInputController::rightButtonItemClicked(sender);
}

float SearchInputViewController::addTopButtons() {
    const float width = Context::current().screenWidth();
    auto bar = std::make_shared<ShadowView>(kit::Rect(0, 0, width, kTopBarHeight), 1);
    if (auto* skin = Context::current().skin().get()) bar->backgroundColor = skin->bgColor();
    segmentedControl_ = CustomSegmentedControl::initWithFrame(kit::Rect(0, 0, width, 44), 5);
    segmentedControl_->setHasNoSelectedStates(true);
    for (int i = 0; i < 5; ++i) {
        segmentedControl_->setButtonTitle(kShortcutTitles[i], i);
        segmentedControl_->setButtonSelectedImage(nullptr, Context::current().image("selectPointBgButtonImage"), i);
        segmentedControl_->setButtonHighlightedImage(Context::current().image("selectPointBgButtonPressedImage"), i);
        segmentedControl_->setButtonTitleColor(kit::Color::rgb(0xFF8000), i);
        segmentedControl_->setButtonTitleFont(kit::Font::system(15), i);
    }
    segmentedControl_->addTarget(self(), &SearchInputViewController::segmentedValueChanged);
    bar->addSubview(segmentedControl_);
    view()->addSubview(bar);
    return kTopBarHeight;
}

void SearchInputViewController::addSuggestWordTableWithY(float y) {
    const float width = Context::current().screenWidth();
    baseTableView = std::make_shared<kit::TableView>(kit::Rect(0, y, width, Context::current().screenHeight() - y - 45));
    baseTableView->backgroundColor = kit::Color::whiteColor();
    if (Context::current().iosVersion() >= 7) baseTableView->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
    baseTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self());
    baseTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self()));
    view()->addSubview(baseTableView);
}

void SearchInputViewController::addPoiRequest() {
    std::weak_ptr<SearchInputViewController> weak = self();
    poiListRequest = std::make_shared<PoiListRequest>(weak, [weak](const std::shared_ptr<RequestResult>& result) {
        if (auto screen = weak.lock()) screen->didFinishedRequestAction(result);
    });
    poiListRequest->c = cityAtMapCentre();
    char ext[32];
    std::snprintf(ext, sizeof ext, "%s;%s", "busline", "mix");
    poiListRequest->appendExt(ext);
}

// ---- the word list ----

bool SearchInputViewController::showsHistory() const {
    auto* history = Context::current().historyWord().get();
    return history && shownList_ && shownList_ == history->getHistoryWordWithType(HistoryWordArray::kPlace);
}

void SearchInputViewController::setSuggestWordArrayWithSearchText(const std::string& text) {
    auto* history = Context::current().historyWord().get();
    auto historyList = history ? history->getHistoryWordWithType(HistoryWordArray::kPlace) : nullptr;
    if (!text.empty() && historyList && Context::current().suggestWord()) {
        Context::current().suggestWord()->getSuggestWordWithKey(&text, suggestWordArray.get(), 2, historyList.get(),
                                                        cityAtMapCentre());
        shownList_ = suggestWordArray;
    } else if (!text.empty()) {
        suggestWordArray->clear();
        shownList_ = suggestWordArray;
    } else {
        shownList_ = historyList;
    }
    if (baseTableView) baseTableView->reloadData();
}

void SearchInputViewController::textFieldDidChange(kit::TextField& field) {
    setSuggestWordArrayWithSearchText(field.text());
}

std::optional<bool> SearchInputViewController::shouldBeginEditing(kit::TextField& field) {
    setSuggestWordArrayWithSearchText(field.text());
    return true;
}

std::optional<bool> SearchInputViewController::shouldReturn(kit::TextField& field) {
    const std::string text = field.text();
    Context::current().addRecord("SBA-" + text);
    endEditing();
    sendRequestWithSearchKey(text);
    return true;
}

int SearchInputViewController::numberOfRows(kit::TableView&, int) {
    return shownList_ ? static_cast<int>(shownList_->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> SearchInputViewController::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->backgroundColor = kit::Color::clear();
    ViewHelper::setSelectedView(*cell);
    if (!shownList_ || path.row < 0 || path.row >= static_cast<int>(shownList_->size())) return cell;
    const std::string& word = (*shownList_)[static_cast<size_t>(path.row)];
    const float width = Context::current().screenWidth();
    const bool history = showsHistory();
    if (history && path.row == static_cast<int>(shownList_->size()) - 1) {
        fill_in_button::styleClearHistoryRow(*cell, word, 15);
        return cell;
    }
    const float fillWidth = fill_in_button::add(*cell, width, kRowHeight, path.row, self(), &SearchInputViewController::inputButtonClicked);

    const std::string typed = textField_ ? textField_->text() : std::string();
    auto label = fill_in_button::typedWordLabel(word, typed, kit::Font::system(15));
    const float x = Context::current().iosVersion() >= 7 ? 40 : 35;
    const float h = label->sizeThatFits({0, 0}).height;
    label->setFrame(kit::Rect(x, (kRowHeight - h) / 2 + 0.5f, width - 16 - x - fillWidth, h));
    cell->contentView()->addSubview(label);

    const bool historyRow = history || path.row < (Context::current().suggestWord()
                                                       ? Context::current().suggestWord()->historyWordCount()
                                                       : 0);
    cell->imageView()->image = Context::current().image(historyRow ? "hisWordIconImage" : "suggestWordIconImage");
    return cell;
}

void SearchInputViewController::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    if (!shownList_ || path.row < 0 || path.row >= static_cast<int>(shownList_->size())) return;
    const std::string word = (*shownList_)[static_cast<size_t>(path.row)];
    if (showsHistory()) {
        if (path.row == static_cast<int>(shownList_->size()) - 1) {
            Context::current().addRecord("SBD");
            const std::string cancel = Context::current().text("cancel");
            deleteHistoryWordAlert = kit::AlertView::create("", Context::current().text("deleteAllHistory"), self(), &cancel,
                                                            {Context::current().text("ok")});
            AuxiliaryFunc::showAndRegisterAlertView(deleteHistoryWordAlert);
            return;
        }
        Context::current().addRecord("SBB-" + word);
    } else {
        Context::current().addRecord("SBC-" + word + "-" + std::to_string(path.row));
    }
    fillTextFieldAndSendRequestWithSearchKey(word);
}

void SearchInputViewController::scrollViewDidScroll(kit::ScrollView&) { endEditing(); }

void SearchInputViewController::inputButtonClicked(kit::Control& button) {
    if (!shownList_ || button.tag < 0 || button.tag >= static_cast<int>(shownList_->size())) return;
    textField_->setText((*shownList_)[static_cast<size_t>(button.tag)]);
    textField_->becomeFirstResponder();
}

void SearchInputViewController::fillTextFieldAndSendRequestWithSearchKey(const std::string& key) {
    endEditing();
    textField_->setText(key);
    sendRequestWithSearchKey(key);
}

// ---- searching ----

std::shared_ptr<PlaceObject> SearchInputViewController::basePlaceFromSpecifyPlace(
    const std::shared_ptr<PlaceObject>& place) {
    return place ? place : AuxiliaryFunc::getCurrentSearchPlaceObject();
}

void SearchInputViewController::applyBasePlace(PoiRequest& request) {
    basePlace = basePlaceFromSpecifyPlace(specifyPlace);
    // Each search starts from no position, so one around "my position" never carries an
    // earlier map centre or place.
    request.x = request.y = request.cx = request.cy = 0;
    if (basePlace) request.setSearchPlace(*basePlace);
}

std::shared_ptr<LoadingAnimationView> SearchInputViewController::loadingView() {
    // The shared loading view; a screen built without the application makes its own.
    if (!loadingView_) loadingView_ = Context::current().loadingAnimationView();
    if (!loadingView_) loadingView_ = std::make_shared<LoadingAnimationView>();
    return loadingView_;
}

void SearchInputViewController::sendRequestWithSearchKey(const std::string& key) {
    Context::current().setInputSearchWord(key);
    const std::string word = kit::trimSpacesAndTabs(key);
    if (word.empty()) {
        auto alert = kit::AlertView::create("", Context::current().text("searchKeyNull"), self(), nullptr, {Context::current().text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    if (Context::current().historyWord())
        Context::current().historyWord()->addHistoryWordWithType(HistoryWordArray::kPlace, word);
    if (!poiListRequest) return;
    applyBasePlace(*poiListRequest);
    auto waiting = loadingView();
    waiting->setDelegate(self());
    waiting->showModalBlackBgWithCancelBtnLoadingView();
    poiListRequest->k = word;
    poiListRequest->sendNewRequest();
}

void SearchInputViewController::didFinishedRequestAction(const std::shared_ptr<RequestResult>& answer) {
    // Routing may replace this screen: keep it alive to the end.
    auto keep = self();
    loadingView()->hideLoadingView();
    Context::current().setPopToRootViewFromResultOnMapView(false);
    auto result = std::dynamic_pointer_cast<PoiSearchResult>(answer);
    std::string message;
    if (!result) {
        message = "网络连接出错，请稍后重试...";
    } else if (result->responseCode != 200) {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode).value_or("");
    } else {
        if (auto listener = delegate.lock()) listener->searchSuccess();
        auto navigation = AuxiliaryFunc::mainNavigationController();
        if (result->cityCenterAndBoundsResult) {
            redrawMapWithCityCenterAndBoundsResult(*result->cityCenterAndBoundsResult);
            if (Context::current().mapView()) Context::current().mapView()->enterInitState();
            if (navigation) navigation->popToRootViewController(false);
            return;
        }
        if (!result->cityResultList.empty()) {
            cityListTableDataSource = result->cityResultList;
            cityListResultView = CityListResultView::initWithCityList(self(), cityListTableDataSource, -1);
            cityListResultView->show();
        } else if (result->busLineResult) {
            auto lines = std::make_shared<PoiBuslineResultController>(poiListRequest, basePlace);
            lines->hidesBottomBarWhenPushed = true;
            AuxiliaryFunc::replaceCurrentControllerWithController(lines);
            return;
        } else if (!result->dataListArray.empty()) {
            if (needPopView && navigation) navigation->popViewController(false);
            if (result->displayMode != 0) {
                Context::current().setPopToRootViewFromResultOnMapView(true);
                showMapViewWithPoiSearchResult(result);
            } else {
                auto list = PoiSearchResultView::initWithPoiSearchRequest(poiListRequest, basePlace);
                AuxiliaryFunc::replaceCurrentControllerWithController(list);
            }
            return;
        }
    }
    setSuggestWordArrayWithSearchText(textField_ ? textField_->text() : std::string());
    if (!message.empty()) showMessage(message);
}

void SearchInputViewController::showMessage(const std::string& message) {
    auto alert = kit::AlertView::create("", message, {}, nullptr, {Context::current().text("ok")});
    AuxiliaryFunc::showAndRegisterAlertView(alert);
}

void SearchInputViewController::showMapViewWithPoiSearchResult(const std::shared_ptr<PoiSearchResult>& result) {
    if (!result || result->rawPoiDataArray.empty() || result->dataListArray.empty()) return;
    auto places = ResultPlaces::placesOf(*result);
    for (const auto& poi : places) ResultPlaces::attachStoredRecord(*poi, result->rawPoiDataArray);
    auto map = PoiResultOnMapController::initWithResultArray(places, 0, true, 0, basePlace, false);
    map->fromCommonPoiList = true;
    map->poiRawDataArray = result->rawPoiDataArray;
    Context::current().setNeedRemoveLocationPinView(true);
    AuxiliaryFunc::replaceCurrentControllerWithController(map);
}

void SearchInputViewController::redrawMapWithCityCenterAndBoundsResult(const CityCenterAndBoundsResult& result) {
    float minLon = 0, maxLon = 0, minLat = 0, maxLat = 0;
    const size_t points = std::min(result.lonArray.size(), result.latArray.size());
    for (size_t i = 0; i < points; ++i) {
        const float lon = result.lonArray[i], lat = result.latArray[i];
        if (i == 0 || lon < minLon) minLon = lon;
        if (i == 0 || lon > maxLon) maxLon = lon;
        if (i == 0 || lat < minLat) minLat = lat;
        if (i == 0 || lat > maxLat) maxLat = lat;
    }
    const float cx = result.center.x, cy = result.center.y;
    // The box is made symmetric about the centre, keeping its far side.
    if (cx > (minLon + maxLon) / 2) maxLon = 2 * cx - minLon;
    else minLon = 2 * cx - maxLon;
    if (cy > (minLat + maxLat) / 2) maxLat = 2 * cy - minLat;
    else minLat = 2 * cy - maxLat;
    MapEngine* mapEngine = Context::current().mapEngine().get();
    if (!mapEngine) return;
    float zoom = mapEngine->getScopeZoomLevelWithleftTopPoint(MapPoint{minLon, minLat}, MapPoint{maxLon, maxLat}, 0);
    mapEngine->moveMapToLocation(MapPoint{cx, cy}, zoom);
    Context::current().setSelectedCity(mapEngine->getCityNameFromLonLat(MapPoint{cx, cy}));
}

void SearchInputViewController::maskTableCellClicked(int index) {
    if (index < 0 || index >= static_cast<int>(cityListTableDataSource.size()) || !poiListRequest) return;
    poiListRequest->c = cityListTableDataSource[static_cast<size_t>(index)]->cityId;
    poiListRequest->cx = poiListRequest->cy = poiListRequest->x = poiListRequest->y = 0;
    basePlace.reset();
    poiListRequest->sendNewRequest();
}

void SearchInputViewController::modalBlackBackGroundViewClosed() {
    if (poiListRequest) poiListRequest->cancelRequest();
    // The group purchase waits under the same cross.
    if (grouponListRequest) grouponListRequest->cancelRequest();
}

// ---- shortcuts ----

void SearchInputViewController::segmentedValueChanged(CustomSegmentedControl& control) {
    endEditing();
    switch (control.getSelectedSegmentIndex()) {
        case 0: Context::current().addRecord("SBG"); searchFood(); break;
        case 1: Context::current().addRecord("SBI"); searchHotel(); break;
        case 2: Context::current().addRecord("SBH"); searchGroupon(); break;
        case 3: Context::current().addRecord("SBJ"); searchBusStation(); break;
        case 4: Context::current().addRecord("SBK"); searchMore(); break;
        default: break;
    }
}

void SearchInputViewController::searchFood() { fillTextFieldAndSendRequestWithSearchKey("美食"); }

void SearchInputViewController::searchHotel() {
    // The hotel screens live above the search screens: the app makes them.
    const ScreenOpeners* openers = Context::current().screenOpeners().get();
    if (openers && openers->makeHotelHome)
        AuxiliaryFunc::replaceCurrentControllerWithController(openers->makeHotelHome(cityAtMapCentre()));
}

void SearchInputViewController::searchGroupon() { sendGrouponListRequest(); }

void SearchInputViewController::searchBusStation() { fillTextFieldAndSendRequestWithSearchKey("公交站"); }

void SearchInputViewController::searchMore() {
    if (!merchantTypeDataSource) {
        merchantTypeDataSource =
            MerchantTypeDataSource::initWithFile(MerchantTypeDataSource::resourcePath("catagory_local.xml"));
        if (merchantTypeDataSource) merchantTypeDataSource->setWithSubRow(-1, 0);
    }
    auto picker = MerchantTypeController::initWithDataSouce(merchantTypeDataSource, self());
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->pushViewController(picker, true);
}

void SearchInputViewController::filterFinishedWithMainIndex(int mainIndex, int subIndex) {
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) navigation->popViewController(false);
    if (!merchantTypeDataSource) return;
    auto main = merchantTypeDataSource->getMainTitleForRow(mainIndex, 0);
    if (!main) return;
    auto sub = merchantTypeDataSource->getSubTitleWithMainIndex(mainIndex, subIndex);
    fillTextFieldAndSendRequestWithSearchKey(withoutAll(sub ? *sub : *main));
}

void SearchInputViewController::sendGrouponListRequest() {
    if (!grouponListRequest) {
        std::weak_ptr<SearchInputViewController> weak = self();
        grouponListRequest = std::make_shared<GroupPurchaseRequest>(weak, [weak](const std::shared_ptr<RequestResult>& r) {
            if (auto screen = weak.lock()) screen->grouponListRequestFinishedAction(r);
        });
        grouponListRequest->c = cityAtMapCentre();
        const bool tablet = Context::current().isIpad();
        char size[32], pic[96];
        std::snprintf(size, sizeof size, "%d_%d", tablet ? 276 : 230, tablet ? 168 : 140);
        std::snprintf(pic, sizeof pic, "%s:%s_[10000000000000000000]", "04", size);
        grouponListRequest->setPic(std::string(pic));
    }
    applyBasePlace(*grouponListRequest);
    auto waiting = loadingView();
    waiting->setDelegate(self());
    waiting->showModalBlackBgWithCancelBtnLoadingView();
    grouponListRequest->sendNewRequest();
}

void SearchInputViewController::grouponListRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    auto keep = self();
    loadingView()->hideLoadingView();
    auto result = std::dynamic_pointer_cast<DataListResult>(answer);
    std::string message;
    int tag = 0;
    if (!result) {
        message = Context::current().text("netError");
    } else if (result->responseCode == 200 && !result->dataListArray.empty()) {
        AuxiliaryFunc::replaceCurrentControllerWithController(
            std::make_shared<GroupPurchaseListController>(grouponListRequest, basePlace));
        return;
    } else if (result->responseCode == 200) {
        message = "找不到你要的结果";
        tag = 1;
    } else if (result->responseCode == 301) {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(301).value_or("");
    } else {
        std::string format = Context::current().text("thisCityNoSearchResult");
        size_t at = format.find("%@");
        message = at == std::string::npos ? format : format.replace(at, 2, "团购");
        if (result->responseCode == 702 || result->responseCode == 703) tag = 2;
    }
    AuxiliaryFunc::popAlertViewWithResponseCode(result ? result->responseCode : 0, self(), message, tag);
}

void SearchInputViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    alert.dismissWithClickedButtonIndex(index, true);
    if (deleteHistoryWordAlert && &alert == deleteHistoryWordAlert.get()) {
        if (index == 1 && Context::current().historyWord()) {
            Context::current().historyWord()->clearAllHistoryWordWithType(HistoryWordArray::kPlace);
            if (baseTableView) baseTableView->reloadData();
        }
        AuxiliaryFunc::unregisterAlertView(&alert);
        deleteHistoryWordAlert.reset();
        return;
    }
    const std::string message = alert.message();
    if (!message.empty() &&
        (message == Context::current().text("reLogIn") || message == Context::current().text("logInAtTheSameTime")))
        AuxiliaryFunc::handleSessionInvalid(message, index, weak_from_this(), {}, {}, {});
    AuxiliaryFunc::unregisterAlertView(&alert);
}
