#include "context/kovra_map_init.h"

#include "account/records/user_info.h"
#include "account/screens/user_center_view.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "mapdata/screens/switch_city_controller.h"
#include "mapscreen/screens/location_help_view.h"
#include "protocol/feedback_request.h"
#include "render/tile_engine_geo_imp.h"
#include "context/config_manage.h"
#include "context/device_info.h"
#include "context/image_often_used.h"
#include "context/language_config.h"
#include "app/location_info_sender.h"
#include "app/screen_openers_wiring.h"
#include "app/service_notices_wiring.h"
#include "ui/base/screen_openers.h"
#include "context/location_manager.h"
#include "context/net_state.h"
#include "context/map_engine_environment.h"
#include "context/skin_config_manage.h"
#include "context/skin_label_icon_source.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/device/device_identity.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/application.h"
#include "channels/records/find_cdv.h"
#include "channels/records/group_purchase_corp_list.h"
#include "hotel/records/hotel_main_view_data.h"
#include "hotel/requests/vendor_list.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/view/geo_map_view.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_map_object_pool.h"
#include "mapscreen/screens/map_view_controller.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "personal/screens/more_view.h"
#include "protocol/data_operate_request.h"
#include "protocol/log_in_server.h"
#include "context/server_url_list.h"
#include "protocol/user_behavior_request.h"
#include "search/stores/history_word_array.h"
#include "search/requests/poi_statistics_request.h"
#include "search/records/record_op_results.h"
#include "search/stores/suggest_word.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_trigger.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "protocol/images/img_cache.h"
#include "ui/masks/load_mask_view.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/waiting/loading_view.h"
#include "ui/base/phone_caller.h"

KovraMapInit::KovraMapInit(Options options) : options_(options) {
    KovraMapInit::setShared(this);
    makeContextMembers();
    registerMakers();
    registerCallbacks();
    registerTeardown();

    historyWord_ = std::make_shared<HistoryWordArray>();
    // The filter dictionaries start empty.

    userInfo_ = std::make_shared<UserInfo>();
    findCdv_ = std::make_shared<FindCdv>();
    imgCache_ = std::make_shared<ImgCache>();
    netState_ = std::make_shared<NetState>();
    hotelMainViewData_ = std::make_shared<HotelMainViewData>();
    poiStatisticsRequest_ = std::make_shared<PoiStatisticsRequest>();

    std::weak_ptr<SoftSettingConfig> settings = softSettingConfig_;
    serverUrlList_ = std::make_shared<ServerUrlList>(
        [settings](std::string_view key) -> std::optional<std::string> {
            auto s = settings.lock();
            if (!s) return std::nullopt;
            return s->getConfigStringValueFromKey(key);
        });
    suggestWord_ = std::make_shared<SuggestWord>();
    userBehaviorRequest_ = std::make_shared<UserBehaviorRequest>();
    autoDismissAlert_ = std::make_shared<AutoDismissAlert>();

    logInServer_ = std::make_shared<LogInServer>();
    retrieveUserSurveyRequest_ = std::make_shared<RetrieveUserSurveyRequest>();

    // Before the map view: its render threads convert labels with these as soon as the first
    // tiles are asked for, which is before this constructor ends.
    mapObjectPool_ = qxMapObjectPool::init(screenWidth_, screenHeight_);
    qxMapObjectPool::setContextPool(mapObjectPool_.get());
    // Map labels take their icons and backgrounds from the skin.
    if (skin_) {
        labelIconSource_ = std::make_unique<SkinLabelIconSource>(*skin_);
        qxLabel::setIconSource(labelIconSource_.get());
    }

    // Files only: done while the GL driver may still be loading, which the map view waits for.
    poiBookMark_ = PoiBookMark::initWithType(0, "poibookmark.xml");
    poiRecentBrowser_ = PoiBookMark::initWithType(1, "recentbrowsepoi.xml");
    trafficBookMark_ = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
    trafficRecentBrowser_ = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");

    phoneCaller_ = std::make_shared<PhoneCaller>();

    if (options_.withMap) {
        mapEngine_ = std::make_shared<MapEngine>(std::make_shared<AppMapEngineEnvironment>());
        if (softSettingConfig_) softSettingConfig_->setHooks(mapPositionHooks());
    }

    if (skin_)
        imageOftenUsed_ = std::make_shared<ImageOftenUsed>(*skin_, static_cast<int>(iosVersion_));

    if (options_.withMap) mapView_ = MapView::initWithFrame({0, 0, screenWidth_, screenHeight_ + 20});
    mapTip_ = std::make_shared<MapTip>();
    screenOpeners_ = std::make_shared<ScreenOpeners>();
    wireScreenOpeners(*screenOpeners_);
    if (options_.withScreens) {
        downloadMapView_ = DownloadMapView::init(MapDataContext::of(*this));
        trafficSearchController_ = std::make_shared<TrafficSearchController>();
        navigationBarView_ = std::make_shared<NavigationBarView>();
        moreView_ = std::make_shared<MoreView>();
        mapViewController_ = std::make_shared<MapViewController>();
        rootScreen_ = mapViewController_;
    }
    // After the map engine and the map view: a position the service knows from the start is
    // turned to the map's datum at once and reaches the map view.
    locationManager_ = LocationManager::create(options_.locationProvider);
    locationInfoSender_ = LocationInfoSender::create();
    // The place the map opens on is settled now: its tiles are asked for at once, so their data
    // downloads and drawing run beside the rest of the start instead of after the first frame.
    if (mapView_ && mapView_->geoTileEngine()) {
        if (const auto& map = mapView_->geoTileEngine()->tileMapView()) map->requestVisibleTiles();
    }

    // The partners come from their cache file now, and fresh ones from the server.
    groupPurchaseCorpList_ = std::make_shared<GroupPurchaseCorpList>();
    groupPurchaseCorpList_->sendNewRequest();
    vendorList_ = std::make_shared<VendorList>();
    vendorList_->sendNewRequest();

    if (options_.withScreens) trafficTypeView_ = TrafficTypeView::initDefaultTrafficTypeView();

    openMethods = 1;
    initBusAlarm();

    wireServiceNotices(*this);
}

void KovraMapInit::registerMakers() {
    makers_.alarmManager = [] { return std::make_shared<AlarmManager>(); };
    makers_.alarmTrigger = [](const std::shared_ptr<AlarmManager>& manager) {
        return AlarmTrigger::initWithAlarmManager(manager);
    };
    makers_.subwayMapDownloader = [] { return SubwayMapDownloader::init(); };
    makers_.busAlarmViewController = [] { return std::make_shared<BusAlarmViewController>(); };
    makers_.loadingView = [] { return std::make_shared<LoadingView>(); };
    makers_.loadingAnimationView = [] { return std::make_shared<LoadingAnimationView>(); };
    makers_.loadMaskView = [] { return std::make_shared<LoadMaskView>(); };
}

void KovraMapInit::registerCallbacks() {
    // A member not made (yet) takes the call as a message to nothing.
    Callbacks& c = callbacks_;
    c.addRecord = [this](const std::string& code) {
        if (userBehaviorRequest_) userBehaviorRequest_->addRecord(code);
    };
    c.setDisplayMd5 = [this](const std::optional<std::string>& md5) {
        if (userBehaviorRequest_) userBehaviorRequest_->setDisplayMd5(md5);
    };
    c.writeStartExitToFile = [this](int kind) {
        if (userBehaviorRequest_) userBehaviorRequest_->writeStartExitToFile(kind);
    };
    c.truncateFileToDeleteExit = [this] {
        if (userBehaviorRequest_) userBehaviorRequest_->truncateFileToDeleteExit();
    };
    c.newDayIsComing = [this] {
        if (userBehaviorRequest_) userBehaviorRequest_->newDayIsComing();
    };
    c.reallocAndSendUserBehaviorRequest = [this] {
        shouldReallocUserBehaviorRequest();
        if (userBehaviorRequest_) userBehaviorRequest_->sendUserBehaviorRequest();
    };

    c.logIn = [this] {
        if (logInServer_) logInServer_->logIn();
    };
    c.uploadLogSwitch = [this]() -> std::optional<std::string> {
        return logInServer_ ? logInServer_->uploadLogSwitch() : std::nullopt;
    };
    c.alixPaySwitch = [this]() -> std::optional<std::string> {
        return logInServer_ ? logInServer_->alixPaySwitch() : std::nullopt;
    };
    c.upgradeUrlOffered = [this] {
        return logInServer_ && logInServer_->upgradeSoftwareVersion()->upgradeUrl.has_value();
    };

    c.setStateForAppEnterBackground = [this] {
        if (locationManager_) locationManager_->setStateForAppEnterBackground();
    };
    c.setStateForAppEnterForeground = [this] {
        if (locationManager_) locationManager_->setStateForAppEnterForeground();
    };

    c.downloadSubwayMapAfterDelay = [this](int cityId, double seconds) {
        if (auto downloader = subwayMapDownloader()) {
            downloader->setCityId(cityId);
            downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(seconds);
        }
    };
    c.cancelSubwayMapRequest = [this] {
        if (auto downloader = subwayMapDownloader()) downloader->cancelRequest();
    };

    auto tileEngine = [this]() -> TileEngineGeoImp* {
        return mapView_ ? mapView_->geoTileEngine() : nullptr;
    };
    c.clearTileImageMemoryCache = [tileEngine] {
        if (TileEngineGeoImp* engine = tileEngine()) engine->clearTileImageMemoryCache();
    };
    c.drawOff = [tileEngine] {
        if (TileEngineGeoImp* engine = tileEngine()) engine->drawOff();
    };
    c.drawOn = [tileEngine] {
        if (TileEngineGeoImp* engine = tileEngine()) engine->drawOn();
    };
    c.enterMapInitState = [this] {
        if (mapView_) mapView_->enterInitState();
    };
    c.refreshMap = [this] {
        if (mapView_) mapView_->refreshMap();
    };
    c.writeAllUndownloadCityNameToFile = [this] {
        if (downloadMapView_) downloadMapView_->writeAllUndownloadCityNameToFile();
    };
    c.setBannerImageView = [this] {
        if (navigationBarView_) navigationBarView_->setBannerImageView();
    };
    c.setZoomBtnShow = [this] {
        if (mapView_) mapView_->setZoomBtnShow();
    };
    // Sharing reaches WeChat once the application delegate registers its kit (at launch).
    c.clearTileDiskCache = [tileEngine] {
        TileEngineGeoImp* engine = tileEngine();
        GeoMapView* map = engine ? engine->tileMapView().get() : nullptr;
        return !map || !map->tileThreadPool || map->tileThreadPool->clearImageCache();
    };

    c.dismissOtherAlertView = [] { AuxiliaryFunc::dismissOtherAlertView(); };
    c.dismissOtherActionSheet = [] { AuxiliaryFunc::dismissOtherActionSheet(); };
    c.dismissAllFullScreenView = [] { AuxiliaryFunc::dismissAllFullScreenView(); };

    c.endLoginSession = [this] {
        if (userInfo_) userInfo_->setUserInfoItemWithResult(nullptr);
        if (callbacks_.resetUserCenterItem) callbacks_.resetUserCenterItem();
    };
    c.resetUserCenterItem = [this] {
        if (moreView_) moreView_->resetUserCenterItem();
    };
    c.reloadMoreBanner = [this] {
        if (moreView_) moreView_->reloadScrollView();
    };
    c.holdsUserCenter = [](const kit::NavigationController& stack) {
        return stack.viewControllerOfClass<UserCenterView>() != nullptr;
    };
    c.popToBelowUserCenter = [](kit::NavigationController& stack) {
        return AuxiliaryFunc::popViewController<UserCenterView>(&stack, false);
    };
    c.makeLoginScreen = [](std::weak_ptr<void> delegate, std::function<void()> nickViewAction,
                           std::function<void()> loginViewAction, bool popup) {
        UserLoginViewController::LoginAction afterLogin;
        if (loginViewAction)
            afterLogin = [action = std::move(loginViewAction)](const std::optional<std::string>&) { action(); };
        auto login = UserLoginViewController::create(std::move(delegate), std::move(nickViewAction),
                                                     std::move(afterLogin));
        if (popup) login->setShouldPopup(true);
        return std::static_pointer_cast<kit::ViewController>(login);
    };

    c.makeSwitchCityScreen = [] {
        return std::static_pointer_cast<kit::ViewController>(SwitchCityController::initWithNibName());
    };
    c.makeLocationHelpScreen = [] {
        return std::static_pointer_cast<kit::ViewController>(std::make_shared<LocationHelpView>());
    };
    // The position report is one request, sent again on each first fix.
    auto positionReport = std::make_shared<std::shared_ptr<FeedbackRequest>>();
    c.sendPositionInfo = [positionReport] {
        // Only the common parameters, which carry the position, are sent.
        if (!*positionReport) *positionReport = std::make_shared<FeedbackRequest>();
        (*positionReport)->sendFeedbackRequest();
    };
    c.retrieveUserSurvey = [this](int cityId) {
        if (!retrieveUserSurveyRequest_) return;
        retrieveUserSurveyRequest_->setC(cityId);
        retrieveUserSurveyRequest_->sendSingleRequest();
    };
    c.busAlarmEnabled = [this] {
        auto alarms = alarmManager();
        return alarms && alarms->haveEnabledAlarm();
    };
    c.userSessionId = [this]() -> std::optional<std::string> {
        return userInfo_ ? userInfo_->sessionId : std::nullopt;
    };
    c.recordResultForDataType = recordOpResultForDataType;

    // What the caller supplied goes over the app's own.
    const Callbacks& given = options_.callbacks;
    auto over = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    over(c.addRecord, given.addRecord);
    over(c.setDisplayMd5, given.setDisplayMd5);
    over(c.writeStartExitToFile, given.writeStartExitToFile);
    over(c.truncateFileToDeleteExit, given.truncateFileToDeleteExit);
    over(c.newDayIsComing, given.newDayIsComing);
    over(c.reallocAndSendUserBehaviorRequest, given.reallocAndSendUserBehaviorRequest);
    over(c.logIn, given.logIn);
    over(c.uploadLogSwitch, given.uploadLogSwitch);
    over(c.upgradeUrlOffered, given.upgradeUrlOffered);
    over(c.alixPaySwitch, given.alixPaySwitch);
    over(c.setStateForAppEnterBackground, given.setStateForAppEnterBackground);
    over(c.setStateForAppEnterForeground, given.setStateForAppEnterForeground);
    over(c.downloadSubwayMapAfterDelay, given.downloadSubwayMapAfterDelay);
    over(c.cancelSubwayMapRequest, given.cancelSubwayMapRequest);
    over(c.clearTileImageMemoryCache, given.clearTileImageMemoryCache);
    over(c.drawOff, given.drawOff);
    over(c.drawOn, given.drawOn);
    over(c.enterMapInitState, given.enterMapInitState);
    over(c.refreshMap, given.refreshMap);
    over(c.writeAllUndownloadCityNameToFile, given.writeAllUndownloadCityNameToFile);
    over(c.weChatKit, given.weChatKit);
    over(c.clearTileDiskCache, given.clearTileDiskCache);
    over(c.setBannerImageView, given.setBannerImageView);
    over(c.setZoomBtnShow, given.setZoomBtnShow);
    over(c.dismissOtherAlertView, given.dismissOtherAlertView);
    over(c.dismissOtherActionSheet, given.dismissOtherActionSheet);
    over(c.dismissAllFullScreenView, given.dismissAllFullScreenView);
    over(c.endLoginSession, given.endLoginSession);
    over(c.resetUserCenterItem, given.resetUserCenterItem);
    over(c.reloadMoreBanner, given.reloadMoreBanner);
    over(c.holdsUserCenter, given.holdsUserCenter);
    over(c.popToBelowUserCenter, given.popToBelowUserCenter);
    over(c.makeLoginScreen, given.makeLoginScreen);
    over(c.makeSwitchCityScreen, given.makeSwitchCityScreen);
    over(c.makeLocationHelpScreen, given.makeLocationHelpScreen);
    over(c.sendPositionInfo, given.sendPositionInfo);
    over(c.retrieveUserSurvey, given.retrieveUserSurvey);
    over(c.busAlarmEnabled, given.busAlarmEnabled);
    over(c.userSessionId, given.userSessionId);
    over(c.recordResultForDataType, given.recordResultForDataType);
}

void KovraMapInit::registerTeardown() {
    teardown_ = [this] {
        mapTip_.reset();
        if (qxMapObjectPool::contextPool() == mapObjectPool_.get())
            qxMapObjectPool::setContextPool(nullptr);
        if (labelIconSource_) qxLabel::setIconSource(nullptr);
        // The render threads read the engine's tables: they stop before the engine goes, even
        // when a view tree still holds the map view.
        if (mapView_ && mapView_->geoTileEngine()) {
            if (const auto& map = mapView_->geoTileEngine()->tileMapView(); map && map->tileThreadPool)
                map->tileThreadPool->stopAllThreads();
        }
        if (mapEngine_) mapEngine_->tileEngine.reset();
        mapViewController_.reset();
        mapView_.reset();
    };
}

SoftSettingHooks KovraMapInit::mapPositionHooks() {
    SoftSettingHooks hooks;
    hooks.mapCenterLonLat = [this]() -> std::optional<kit::Point> {
        if (!mapEngine_ || !mapEngine_->tileEngine) return std::nullopt;
        MapPoint center = mapEngine_->tileEngine->getCenterLatlon();
        return kit::Point{center.x, center.y};
    };
    hooks.zoomLevel = [this]() {
        return mapEngine_ && mapEngine_->tileEngine
                   ? static_cast<int>(mapEngine_->tileEngine->getZoomLevel())
                   : 14;
    };
    hooks.selectedCity = [this]() -> std::optional<std::string> { return selectedCity_; };
    return hooks;
}

void KovraMapInit::shouldReallocUserBehaviorRequest() {
    // The old logger writes what it holds before the new one takes the file over.
    userBehaviorRequest_.reset();
    userBehaviorRequest_ = std::make_shared<UserBehaviorRequest>();
}
