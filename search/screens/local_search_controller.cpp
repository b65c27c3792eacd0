/*
 * Runs the nearby search screen around one place. It shows the category view and turns a chosen
 * category or channel into a place-list request, a channel data-list request or a direct push of
 * another screen; when a request is answered, it opens the matching result list. The place's kind
 * (map center, own position or chosen place) is applied to each request and to the place object
 * passed to result screens. popToRootViewFromLocalSearchView_ records that a further screen was
 * opened, so the back button unwinds to a bookmark or review screen, or to the root, instead of
 * going back one step.
 */
#include "search/screens/local_search_controller.h"

#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "channels/requests/data_list_request.h"
#include "channels/screens/exhibition_list_controller.h"
#include "channels/screens/film_list_controller.h"
#include "channels/screens/group_purchase_list_controller.h"
#include "channels/screens/show_list_controller.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/mapview/map_view.h"
#include "search/screens/nearby/custom_category_view_controller.h"
#include "search/screens/nearby/local_search_data_source.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "search/screens/results/poi_search_result_view.h"
#include "search/screens/results/poi_busline_result_controller.h"
#include "transit/records/city_subway_info.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "transit/screens/subway/subway_screens.h"
#include "ui/masks/prompt_view.h"
#include "ui/base/screen_openers.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

constexpr const char* kMenu = "看菜单";
constexpr const char* kSubwayMap = "地铁图";
constexpr const char* kBookableHotel = "可预订酒店";
constexpr const char* kHotel = "订酒店";



// Only the first "%@" is replaced, and a format without one comes back unchanged: "A %@ B %@" with
// "x" gives "A x B %@".
std::string formatted(const std::string& format, const std::string& value) {
    std::string text = format;
    size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

LocalSearchController::LocalSearchController(std::shared_ptr<PlaceObject> place, bool fromMainPage)
    : fromMainPage_(fromMainPage) {
    if (place) {
        specifyLocation_ = place->name;
        location_ = place->location();
    }
    // Without a place, the default location_ is used; without a map engine, cityId_ keeps its
    // default.
    if (MapEngine* e = Context::current().mapEngine().get()) cityId_ = e->getCityIdFromLonLat({location_.x, location_.y});
    localSearchDataSource_ = std::make_shared<LocalSearchDataSource>();
    // These category names are served by channel data-list requests with the dty shown; any other
    // name goes to the place search.
    findCategoryDic_ = {{"买团购", 2}, {"看电影", 4}, {"演出", 13}, {"展览", 14}};
}

LocalSearchController::~LocalSearchController() {
    if (poiListRequest_) poiListRequest_->cancelRequest();
    if (dataListRequest_) dataListRequest_->cancelRequest();
}

// This works only while the screen is owned by a shared_ptr, as shared_from_this requires, and
// every request, delegate and weak capture below goes through it.
std::shared_ptr<LocalSearchController> LocalSearchController::self() {
    return std::static_pointer_cast<LocalSearchController>(shared_from_this());
}

void LocalSearchController::pushHotelHome() {
    // The hotel screens live above the search screens: the app makes them.
    const ScreenOpeners* openers = Context::current().screenOpeners().get();
    // Without a registered hotel maker, nothing is pushed.
    if (openers && openers->makeHotelHome) pushAnimated(openers->makeHotelHome(cityId_));
}

void LocalSearchController::pushAnimated(const std::shared_ptr<kit::ViewController>& screen) {
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}

void LocalSearchController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (SkinConfigManage* skin = Context::current().skin().get()) view()->backgroundColor = skin->bgColor();
    // The view fills the screen width and the screen height less 45.
    localSearchView_ = LocalSearchView::initWithPoiName(
        {0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45}, specifyLocation_, localSearchDataSource_,
        std::static_pointer_cast<LocalSearchViewDelegate>(self()));
    view()->addSubview(localSearchView_);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    // From the main page the screen gets a plain title and a search button, which leads to the
    // same input screen through rightButtonItemClicked; otherwise the title area becomes the
    // search bar built below.
    if (fromMainPage_) {
        setTitle(Context::current().text("localSearch"));
        setRightButtonItemWithNormalImage(Context::current().image("search2Image"), Context::current().image("searchPressed2Image"),
                                          nullptr);
        return;
    }
    // The title area leads to the word search around the same place.
    const float width = Context::current().screenWidth() - 16;
    auto bar = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, 40});
    if (auto image = Context::current().image("searchBarBgImage")) {
        bar->setBackgroundImage(image->stretchable(5, 5));
        bar->setBackgroundImage(image->stretchable(5, 5), kit::ControlStateHighlighted);
    }
    auto glass = std::make_shared<kit::ImageView>(Context::current().image("fangDaJingImage"));
    const kit::Size glassSize = glass->frame().size;
    // The glass is centered vertically in the 40-high bar: a glass 20 high sits at y 10.
    glass->setFrame({0, (40 - glassSize.height) / 2, glassSize.width, glassSize.height});
    // The glass and the hint below take no touches, so a tap on them reaches the bar button.
    glass->userInteractionEnabled = false;
    bar->addSubview(glass);
    auto hint = std::make_shared<kit::Label>();
    hint->text = Context::current().text("inputAddressAndLine");
    hint->font = kit::Font::system(14);
    hint->textColor = kit::Color::white(0.67f);
    hint->sizeToFit();
    hint->setFrame({glassSize.width, (40 - hint->frame().size.height) / 2, hint->frame().size.width,
                    hint->frame().size.height});
    hint->userInteractionEnabled = false;
    bar->addSubview(hint);
    // The weak capture keeps the bar button from owning the screen that owns it.
    std::weak_ptr<LocalSearchController> weak = self();
    bar->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto screen = weak.lock()) screen->switchSearchInputView();
    });
    navigationItem().setTitleView(bar);
}

void LocalSearchController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (localSearchView_) localSearchView_->refreshCategoryTable();
    // firstSearch_ turns true on the first appearance, and only then is the pop-to-root flag
    // cleared here; later appearances keep it.
    if (!firstSearch_) {
        firstSearch_ = true;
        popToRootViewFromLocalSearchView_ = false;
    }
}

void LocalSearchController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    showPromptViewIfNeeded();
}

void LocalSearchController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Both requests are cancelled whenever the screen is about to disappear, so an answer can no
    // longer open a result list for a screen that was left.
    if (poiListRequest_) poiListRequest_->cancelRequest();
    if (dataListRequest_) dataListRequest_->cancelRequest();
}

void LocalSearchController::showPromptViewIfNeeded() {
    Context& c = Context::current();
    if (!c.softSettingConfig()) return;
    // The prompt shows only when the setting is exactly "YES"; a missing key or any other value
    // skips it.
    if (c.softSettingConfig()->getConfigStringValueFromKey(kPromptSetting) != std::optional<std::string>("YES")) return;
    localSearchPagePromptView_ = PromptView::initWithKey(kPromptSetting);
    localSearchPagePromptView_->addImageWithName("locationTipPromptViewImage", {0, 0});
    auto custom = Context::current().image("customCategoryPromptViewImage");
    const float imageWidth = custom ? custom->size().width : 0;
    // The image is right-aligned, 46 further in on iPad: with a 320 screen and a 100-wide image, x
    // is 220 on a phone and 174 on iPad. A missing image counts as width 0.
    const float x = Context::current().screenWidth() - imageWidth - (Context::current().isIpad() ? 46 : 0);
    localSearchPagePromptView_->addImageWithImage(custom, {x, 112});
    localSearchPagePromptView_->show();
}

void LocalSearchController::applyPlaceKind(PoiRequest* request) {
    // For the map center, specifyPlace_ is rebuilt and the request gets cx/cy. For the own
    // position, no coordinates are added and specifyPlace_ keeps its earlier value. For any other
    // name, specifyPlace_ is rebuilt and the request gets x/y.
    if (specifyLocation_ == Context::current().text(kMapCenterKey)) {
        specifyPlace_ = std::make_shared<PlaceObject>(specifyLocation_, location_, PlaceObject::kMapCenter);
        if (request) {
            request->cx = location_.x;
            request->cy = location_.y;
        }
    } else if (specifyLocation_ == Context::current().text(kMyPositionKey)) {
        // The common parameters already carry the device's position.
    } else {
        specifyPlace_ = std::make_shared<PlaceObject>(specifyLocation_, location_, PlaceObject::kChosenPlace);
        if (request) {
            request->x = location_.x;
            request->y = location_.y;
        }
    }
}

void LocalSearchController::switchSearchInputView() {
    // A null request only refreshes specifyPlace_, which the input screen then receives.
    applyPlaceKind(nullptr);
    auto input = std::make_shared<SearchInputViewController>(std::nullopt, specifyPlace_);
    input->delegate = std::static_pointer_cast<SearchInputViewControllerDelegate>(self());
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(input, false);
    // The flag is set after the push, so back from this screen then unwinds past it.
    popToRootViewFromLocalSearchView_ = true;
}

void LocalSearchController::switchCustomCategoryView() {
    pushAnimated(std::make_shared<CustomCategoryViewController>(localSearchDataSource_));
}

void LocalSearchController::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("LAA");
    switchSearchInputView();
}

bool LocalSearchController::findCategoryDicIncludeName(const std::string& name) const {
    return findCategoryDic_.count(name) > 0;
}

bool LocalSearchController::hasSubwayMapViewControllerBefore() const {
    auto nav = AuxiliaryFunc::mainNavigationController();
    return nav && nav->viewControllerOfClass<SubwayMapViewController>() != nullptr;
}

void LocalSearchController::SelectedCategoryWithName(const std::string& name) {
    Context::current().setInputSearchWord("");
    currentSearchCategory_ = name;
    // The order matters: "+", hotel and subway open screens directly; the names in
    // findCategoryDic_ send a data-list request; anything else runs the place search with the name
    // as its word.
    if (name == "+") {
        switchCustomCategoryView();
    } else if (name == kHotel) {
        popToRootViewFromLocalSearchView_ = true;
        pushHotelHome();
    } else if (name == kSubwayMap) {
        popToRootViewFromLocalSearchView_ = true;
        MapEngine* e = Context::current().mapEngine().get();
        // The subway choice uses the city at the map center, not this screen's cityId_; without an
        // engine the city is -1.
        const int city = e ? e->getCityIdFromLonLat(e->getCenterLatlon()) : -1;
        std::shared_ptr<BaseViewController> screen;
        // A city with a subway opens its map; any other city opens the list of subway cities.
        if (CitySubwayInfo().cityHasSubway(city)) {
            screen = std::make_shared<SubwayMapViewController>(city);
        } else {
            screen = std::make_shared<SubwayCityListViewController>(false);
        }
        screen->hidesBottomBarWhenPushed = true;
        pushAnimated(screen);
    } else if (findCategoryDicIncludeName(name)) {
        currentDty_ = findCategoryDic_.at(name);
        addDataListRequestWithDty(currentDty_);
    } else {
        addPoiRequest();
        sendRequestWithSearchKey(name);
    }
}

void LocalSearchController::SelectedChannelWithName(const std::string& channel) {
    Context::current().setInputSearchWord("");
    // The channel name "影片" is mapped to the key "看电影" so that it finds its dty in
    // findCategoryDic_.
    const std::string name = channel == "影片" ? "看电影" : channel;
    currentSearchCategory_ = name;
    if (findCategoryDicIncludeName(name)) {
        currentDty_ = findCategoryDic_.at(name);
        addDataListRequestWithDty(currentDty_);
    } else {
        addPoiRequest();
        sendRequestWithSearchKey(name);
    }
}

void LocalSearchController::addPoiRequest() {
    auto me = self();
    // Each call builds a new request and replaces the previous one, whose answer then goes to the
    // same finish action.
    poiListRequest_ = std::make_shared<PoiListRequest>(me, requestAction(me, &LocalSearchController::didFinishedRequestAction));
    poiListRequest_->setC(cityId_);
    applyPlaceKind(poiListRequest_.get());
    poiListRequest_->appendExt("busline;mix");
}

void LocalSearchController::showLoading() {
    auto loading = Context::current().loadingAnimationView();
    // This screen becomes the animation's delegate; modalBlackBackGroundViewClosed below cancels
    // both requests when the modal is closed.
    loading->setDelegate(std::static_pointer_cast<LoadingAnimationViewDelegate>(self()));
    loading->showModalBlackBgWithCancelBtnLoadingViewWithText(Context::current().text("isLoading"));
}

void LocalSearchController::hideLoading() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

void LocalSearchController::sendRequestWithSearchKey(const std::string& key) {
    // sendRequestWithSearchKey depends on addPoiRequest having run first; without a request,
    // nothing happens.
    if (!poiListRequest_) return;
    // The menu key sends a fixed word with bias "2". The subway and bookable-hotel keys open
    // screens and return before the loading view shows, so their request is never sent.
    if (key == kMenu) {
        poiListRequest_->k = "美食";
        poiListRequest_->bias = "2";
    } else if (key == kSubwayMap) {
        // The pop-to-root flag is set only when a subway map screen is already on the main stack.
        if (hasSubwayMapViewControllerBefore()) popToRootViewFromLocalSearchView_ = true;
        Context& c = Context::current();
        if (c.mapView()) c.mapView()->subwayMap();
        return;
    } else if (key == kBookableHotel) {
        popToRootViewFromLocalSearchView_ = true;
        pushHotelHome();
        return;
    } else {
        poiListRequest_->k = key;
    }
    showLoading();
    poiListRequest_->sendNewRequest();
}

void LocalSearchController::showMessage(int code, const std::optional<std::string>& message, int tag) {
    AuxiliaryFunc::popAlertViewWithResponseCode(code, std::static_pointer_cast<kit::AlertViewDelegate>(self()),
                                                message, tag);
}

void LocalSearchController::didFinishedRequestAction(const std::shared_ptr<RequestResult>& answer) {
    hideLoading();
    auto result = std::dynamic_pointer_cast<PoiSearchResult>(answer);
    const bool menu = currentSearchCategory_ == kMenu;
    if (!result) {
        showMessage(0, Context::current().text("netError"), 0);
        return;
    }
    const int code = result->responseCode;
    // Success needs code 200 and, for the menu search only, a non-empty place list; a menu answer
    // of 200 with no places falls through to the message below.
    if (code == 200 && (!menu || !result->dataListArray.empty())) {
        popToRootViewFromLocalSearchView_ = true;
        // No places but bus lines: the bus-line list, as the word search opens it.
        const auto& lines = result->busLineResult;
        // The bus-line list opens only when there are no places and the bus result is of kind
        // kLines with at least one line.
        if (result->dataListArray.empty() && lines && lines->type == BusLineResult::kLines && !lines->lineArray.empty()) {
            auto list = std::make_shared<PoiBuslineResultController>(poiListRequest_, specifyPlace_);
            list->hidesBottomBarWhenPushed = true;
            pushAnimated(list);
            return;
        }
        pushAnimated(PoiSearchResultView::initWithPoiSearchRequest(poiListRequest_, specifyPlace_));
        return;
    }
    std::optional<std::string> message;
    // A non-menu 200 never reaches this point. Here, 200 means an empty menu answer. A menu answer
    // with any code but 301 gets the no-result text; 301 or any non-menu code gets that code's
    // description.
    if (code == 200 || (menu && code != 301)) {
        message = formatted(Context::current().text("thisCityNoSearchResult"), "菜单");
    } else {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(code);
    }
    showMessage(code, message, 0);
}

std::string LocalSearchController::pictureParameter(int dty, bool pad) {
    const bool groupPurchase = dty == 2;
    // For example, dty 2 on iPad gives 276 by 168, and any other dty on a phone gives 98 by 140.
    const int w = groupPurchase ? (pad ? 276 : 230) : (pad ? 118 : 98);
    const int h = groupPurchase ? (pad ? 168 : 140) : (pad ? 168 : 140);
    char text[64];
    std::snprintf(text, sizeof text, "04:%d_%d_[10000000000000000000]", w, h);
    return text;
}

void LocalSearchController::addDataListRequestWithDty(int dty) {
    // Only the four dty values in findCategoryDic_ send a request; any other value returns before
    // the loading view shows.
    if (dty != 2 && dty != 4 && dty != 13 && dty != 14) return;
    auto me = self();
    dataListRequest_ =
        DataListRequest::createWithDty(dty, me, requestAction(me, &LocalSearchController::dataListRequestFinishedAction));
    dataListRequest_->setC(cityId_);
    dataListRequest_->setPic(pictureParameter(dty, Context::current().isIpad()));
    applyPlaceKind(dataListRequest_.get());
    showLoading();
    dataListRequest_->sendNewRequest();
}

void LocalSearchController::pushResultListView() {
    std::shared_ptr<kit::ViewController> list;
    // currentDty_ is set just before the request is sent, so it still names the channel when the
    // answer arrives; any other value pushes nothing.
    switch (currentDty_) {
        case 2: list = std::make_shared<GroupPurchaseListController>(dataListRequest_, specifyPlace_); break;
        case 4: list = std::make_shared<FilmListController>(dataListRequest_, specifyPlace_); break;
        case 13: list = std::make_shared<ShowListController>(dataListRequest_, specifyPlace_); break;
        case 14: list = std::make_shared<ExhibitionListController>(dataListRequest_, specifyPlace_); break;
        default: return;
    }
    pushAnimated(list);
}

void LocalSearchController::dataListRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
    hideLoading();
    auto result = std::dynamic_pointer_cast<DataListResult>(answer);
    // Success needs code 200 and a non-empty list; 200 with an empty list is handled below with
    // tag 1.
    if (result && result->responseCode == 200 && !result->dataListArray.empty()) {
        popToRootViewFromLocalSearchView_ = true;
        pushResultListView();
        return;
    }
    // The record is added on every failure path, including a missing answer.
    Context::current().addRecord("FBM");
    if (!result) {
        showMessage(0, Context::current().text("netError"), 0);
        return;
    }
    const int code = result->responseCode;
    if (code == 200) {
        showMessage(code, std::string("找不到你要的结果"), 1);
        return;
    }
    // Code 301 shows its own description instead of the channel's no-result text.
    if (code == 301) {
        showMessage(code, AuxiliaryFunc::getResponseDesWithResponseCode(code), 0);
        return;
    }
    // This maps the current category to the word put into the no-result text; a category not in
    // the map passes an empty message.
    static const std::map<std::string, std::string> channelWords = {
        {"买团购", "团购"}, {"看电影", "影片"}, {"演出", "演出"}, {"展览", "展览"}};
    std::optional<std::string> message;
    auto word = channelWords.find(currentSearchCategory_);
    if (word != channelWords.end()) message = formatted(Context::current().text("thisCityNoSearchResult"), word->second);
    // Codes 702 and 703 get tag 2, and every other code gets tag 0.
    showMessage(code, message, code == 702 || code == 703 ? 2 : 0);
}

void LocalSearchController::modalBlackBackGroundViewClosed() {
    if (poiListRequest_) poiListRequest_->cancelRequest();
    if (dataListRequest_) dataListRequest_->cancelRequest();
}

void LocalSearchController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    const std::string message = alert.message();
    auto is = [&](const char* key) { return message == Context::current().text(key); };
    // Session and no-data alerts go to handleSessionInvalid with no resend actions.
    if (is("noDataReceived") || is("reLogIn") || is("logInAtTheSameTime")) {
        AuxiliaryFunc::handleSessionInvalid(message, index, weak_from_this(), {}, {}, {});
    } else if (is("dataGetError") || is("infoOutDate")) {
        // Either alert closes this screen.
        if (kit::NavigationController* nav = navigationController()) nav->popViewController(true);
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void LocalSearchController::leftButtonItemClicked(kit::Control* sender) {
    // Once a further screen has been opened from here, back unwinds the whole chain instead of
    // going back one step.
    if (popToRootViewFromLocalSearchView_) {
        PopToRootView();
        return;
    }
    BaseViewController::leftButtonItemClicked(sender);
}

void LocalSearchController::PopToRootView() {
    auto nav = AuxiliaryFunc::mainNavigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // The stack is searched from the top, so the nearest bookmark or review screen is kept; if
    // there is none, the stack unwinds to its root.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const std::string name = (*it)->className();
        // The bookmark and review screens that can open the nearby chain.
        if (name == "BookmarkView" || name == "IWantRuzaRaduView" || name == "MyRuzaRaduView") {
            nav->popToViewController(it->get(), true);
            return;
        }
    }
    nav->popToRootViewController(true);
}
