#include "context/kovra_map_init.h"

#include "account/records/user_info.h"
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
#include "kit/ui/application.h"
#include "channels/records/find_cdv.h"
#include "channels/records/group_purchase_corp_list.h"
#include "hotel/records/hotel_main_view_data.h"
#include "hotel/records/vendor_list.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_view.h"
#include "render/geo_tile_thread_pool.h"
#include "render/qx_label.h"
#include "render/qx_map_object_pool.h"
#include "mapscreen/screens/map_view_controller.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "personal/stores/bookmark.h"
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

namespace {
KovraMapInit* g_context = nullptr;
}

KovraMapInit* KovraMapInit::shared() { return g_context; }
void KovraMapInit::setShared(KovraMapInit* context) { g_context = context; }

KovraMapInit::KovraMapInit(Options options) : options_(options) {
    g_context = this;

    // Screen metrics, fixed at start.
    const kit::Application& app = kit::Application::shared();
    const kit::DeviceProfile& device = app.device();
    kit::Rect frame = app.applicationFrame();
    screenWidth_ = frame.size.width;
    screenHeight_ = frame.size.height;
    iosVersion_ = static_cast<float>(device.systemVersionNumber());
    scaleFactor_ = screenWidth_ / 320.0f;
    screenScale_ = screenWidth_ > 0 ? device.screenSize.width * device.scale / screenWidth_ : 1;
    isIpad_ = device.isPad() ? 1 : 0;
    tableGap_ = device.isPad() ? 40 : 0;

    kit::DeviceIdentity identity;
    identity.model = device.isPad() ? "iPad" : "iPhone";
    identity.vendorIdentifier = kit::newVendorIdentifier();
    deviceInfo_ = std::make_shared<DeviceInfo>(identity, device, options_.telephony);

    hotelOrderListNeedSync = true;

    languageConfig_ = LanguageConfig::load();
    SkinEnvironment skinEnvironment;
    skinEnvironment.screenScale = screenScale_;
    skinEnvironment.isTablet = device.isPad();
    skinEnvironment.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    skin_ =
        SkinConfigManage::initWithFile(kit::Paths::resources() / "defaultSkin", skinEnvironment);
    softSettingConfig_ = SoftSettingConfig::initWithFile(SoftSettingConfig::settingsPath());
    if (softSettingConfig_ && !options_.settings.empty()) {
        for (const auto& [key, value] : options_.settings) softSettingConfig_->setValue(value, key);
        softSettingConfig_->writeToFile();
    }

    auto city = softSettingConfig_
                    ? softSettingConfig_->getConfigStringValueFromKey("searchCityName")
                    : std::nullopt;
    if (!city || city->empty()) city = languageConfig_->getConfigStringValueFromKey("beiJing");
    selectedCity_ = city.value_or("");

    historyWord_ = std::make_shared<HistoryWordArray>();
    // The filter dictionaries start empty.

    userInfo_ = std::make_shared<UserInfo>();
    setUserSessionIdSource([this]() -> std::optional<std::string> {
        return userInfo_ ? userInfo_->sessionId : std::nullopt;
    });
    setRecordResultMaker(recordOpResultForDataType);
    findCdv_ = std::make_shared<FindCdv>();
    imgCache_ = std::make_shared<ImgCache>();
    netState_ = std::make_shared<NetState>();
    hotelMainViewData_ = std::make_shared<HotelMainViewData>();
    poiStatisticsRequest_ = std::make_shared<PoiStatisticsRequest>();

    locationManager_ = LocationManager::create(options_.locationProvider);
    locationInfoSender_ = LocationInfoSender::create();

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
        downloadMapView_ = DownloadMapView::init(MapDataContext::fromKovraMapInit());
        trafficSearchController_ = std::make_shared<TrafficSearchController>();
        navigationBarView_ = std::make_shared<NavigationBarView>();
        moreView_ = std::make_shared<MoreView>();
        mapViewController_ = std::make_shared<MapViewController>();
    }

    poiBookMark_ = PoiBookMark::initWithType(0, "poibookmark.xml");
    poiRecentBrowser_ = PoiBookMark::initWithType(1, "recentbrowsepoi.xml");
    trafficBookMark_ = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
    trafficRecentBrowser_ = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");

    phoneCaller_ = std::make_shared<PhoneCaller>();

    groupPurchaseCorpList_ = std::make_shared<GroupPurchaseCorpList>();
    groupPurchaseCorpList_->sendNewRequest();
    vendorList_ = std::make_shared<VendorList>();
    vendorList_->sendNewRequest();

    if (options_.withScreens) trafficTypeView_ = TrafficTypeView::initDefaultTrafficTypeView();

    openMethods = 1;
    initBusAlarm();

    wireServiceNotices(*this);

    mapObjectPool_ = qxMapObjectPool::init(screenWidth_, screenHeight_);
    qxMapObjectPool::setContextPool(mapObjectPool_.get());
    // Map labels take their icons and backgrounds from the skin.
    if (skin_) {
        labelIconSource_ = std::make_unique<SkinLabelIconSource>(*skin_);
        qxLabel::setIconSource(labelIconSource_.get());
    }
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

KovraMapInit::~KovraMapInit() {
    mapTip_.reset();
    if (qxMapObjectPool::contextPool() == mapObjectPool_.get()) qxMapObjectPool::setContextPool(nullptr);
    if (labelIconSource_) qxLabel::setIconSource(nullptr);
    // The render threads read the engine's tables: they stop before the engine goes, even when
    // a view tree still holds the map view.
    if (mapView_ && mapView_->geoTileEngine()) {
        if (const auto& map = mapView_->geoTileEngine()->tileMapView(); map && map->tileThreadPool)
            map->tileThreadPool->stopAllThreads();
    }
    if (mapEngine_) mapEngine_->tileEngine.reset();
    mapViewController_.reset();
    mapView_.reset();
    if (g_context == this) g_context = nullptr;
}

void KovraMapInit::initBusAlarm() {
    if (!alarmManager_) alarmManager_ = std::make_shared<AlarmManager>();
    if (!alarmTrigger_) alarmTrigger_ = AlarmTrigger::initWithAlarmManager(alarmManager_);
}

std::shared_ptr<AlarmManager> KovraMapInit::alarmManager() {
    if (!alarmManager_) alarmManager_ = std::make_shared<AlarmManager>();
    return alarmManager_;
}

std::shared_ptr<AlarmTrigger> KovraMapInit::alarmTrigger() {
    if (!alarmTrigger_) alarmTrigger_ = AlarmTrigger::initWithAlarmManager(alarmManager());
    return alarmTrigger_;
}

std::shared_ptr<SubwayMapDownloader> KovraMapInit::subwayMapDownloader() {
    if (!subwayMapDownloader_) subwayMapDownloader_ = SubwayMapDownloader::init();
    return subwayMapDownloader_;
}

std::shared_ptr<BusAlarmViewController> KovraMapInit::busAlarmViewController() {
    if (!busAlarmViewController_) busAlarmViewController_ = std::make_shared<BusAlarmViewController>();
    return busAlarmViewController_;
}

std::shared_ptr<LoadingView> KovraMapInit::loadingView() {
    if (!loadingView_) loadingView_ = std::make_shared<LoadingView>();
    return loadingView_;
}

std::shared_ptr<LoadingAnimationView> KovraMapInit::loadingAnimationView() {
    if (!loadingAnimationView_) loadingAnimationView_ = std::make_shared<LoadingAnimationView>();
    return loadingAnimationView_;
}

std::shared_ptr<LoadMaskView> KovraMapInit::loadMaskView() {
    if (!loadMaskView_) loadMaskView_ = std::make_shared<LoadMaskView>();
    return loadMaskView_;
}

void KovraMapInit::shouldReallocUserBehaviorRequest() {
    // The old logger writes what it holds before the new one takes the file over.
    userBehaviorRequest_.reset();
    userBehaviorRequest_ = std::make_shared<UserBehaviorRequest>();
}
