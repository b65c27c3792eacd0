// The one application context: owns every long-lived service, screen and store of the process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/kept_objects.h"
#include "kit/base/value.h"

namespace kit {
class LocationProvider;
class NavigationController;
class Telephony;
}  // namespace kit

// Members made by the application's own folders that context.h does not already declare. Each
// type is declared here so that a folder can add its member without every includer of the
// context paying for its header.
class AlarmTrigger;
class FindCdv;
class HotelMainViewData;
class LocationInfoSender;
class LogInServer;
class MapEngine;
class RetrieveUserSurveyRequest;
struct SoftSettingHooks;
class VendorList;
class qxMapObjectPool;
class SkinLabelIconSource;

class KovraMapInit final : public Context {
public:
    // Calls into the layers above the context (context/context_callbacks.h).
    using Callbacks = ContextCallbacks;

    // How the members of layers above the context that are made on first use are made; the app
    // registers them.
    struct Makers {
        std::function<std::shared_ptr<AlarmManager>()> alarmManager;
        std::function<std::shared_ptr<AlarmTrigger>(const std::shared_ptr<AlarmManager>&)> alarmTrigger;
        std::function<std::shared_ptr<SubwayMapDownloader>()> subwayMapDownloader;
        std::function<std::shared_ptr<BusAlarmViewController>()> busAlarmViewController;
        std::function<std::shared_ptr<LoadingView>()> loadingView;
        std::function<std::shared_ptr<LoadingAnimationView>()> loadingAnimationView;
        std::function<std::shared_ptr<LoadMaskView>()> loadMaskView;
    };

    // What the process supplies from outside: the screen comes from kit::Application's device
    // profile, the folders from kit::Paths.
    struct Options {
        // A computer has no SIM; null means none.
        const kit::Telephony* telephony = nullptr;
        // Where fixes and headings come from; null means a device that never finds itself.
        std::shared_ptr<kit::LocationProvider> locationProvider;
        // Tests of services and requests leave out the map (engine, map view) and the screens,
        // which need engine resources and an OpenGL display.
        bool withMap = true;
        bool withScreens = true;
        // Makes the shared map view's tile engine instead of the GL adapter (unit tests of the
        // map screen put a fake here).
        std::function<std::shared_ptr<TileEngine>(const kit::Rect&)> makeTileEngine;
        // Settings set before anything reads them (server hosts of a run, for example).
        std::map<std::string, std::string> settings;
        // Each callback set here replaces the one the app registers (tests watch them so).
        Callbacks callbacks;
    };

    // Builds every member in its fixed order; each may reach the ones made before it through
    // shared(). Sets the context pointer before anything is made.
    explicit KovraMapInit(Options options);
    KovraMapInit() : KovraMapInit(Options{}) {}
    ~KovraMapInit() override;
    KovraMapInit(const KovraMapInit&) = delete;
    KovraMapInit& operator=(const KovraMapInit&) = delete;

    // The context pointer: the one context, or null before it is made and after it is gone.
    static KovraMapInit* shared();
    static void setShared(KovraMapInit* context);

    // The door's answers (context/context.h).
    const TileEngineMaker& tileEngineMaker() const override { return options_.makeTileEngine; }
    std::string text(const std::string& key) const override;
    std::optional<std::string> setting(const std::string& key) const override;
    void setSetting(const std::string& key, const std::string& value) override;
    MapPoint deviceLocation() const override;
    double horizontalAccuracy() const override;
    double deviceDirection() const override;
    void addRecord(const std::string& code) override;

    // The calls into the layers above, and what they are now.
    Callbacks& callbacks() { return callbacks_; }
    const Callbacks& callbacks() const override { return callbacks_; }

    // Screen and device.
    float screenWidth() const override { return screenWidth_; }
    float screenHeight() const override { return screenHeight_; }
    float iosVersion() const override { return iosVersion_; }
    float scaleFactor() const override { return scaleFactor_; }
    float screenScale() const override { return screenScale_; }
    int isIpad() const override { return isIpad_; }
    float tableGap() const override { return tableGap_; }
    const std::shared_ptr<DeviceInfo>& deviceInfo() const override { return deviceInfo_; }

    // Configuration and look.
    const std::shared_ptr<ConfigManage>& languageConfig() const override { return languageConfig_; }
    const std::shared_ptr<SkinConfigManage>& skin() const override { return skin_; }
    const std::shared_ptr<SoftSettingConfig>& softSettingConfig() const override {
        return softSettingConfig_;
    }
    const std::shared_ptr<ImageOftenUsed>& imageOftenUsed() const override { return imageOftenUsed_; }

    // Services and requests. A member whose folder has not made it yet is null.
    const std::shared_ptr<UserBehaviorRequest>& userBehaviorRequest() const override {
        return userBehaviorRequest_;
    }
    const std::shared_ptr<LogInServer>& logInServer() const override { return logInServer_; }
    const std::shared_ptr<ServerUrlList>& serverUrlList() const override { return serverUrlList_; }
    const std::shared_ptr<RetrieveUserSurveyRequest>& retrieveUserSurveyRequest() const {
        return retrieveUserSurveyRequest_;
    }
    const std::shared_ptr<PoiStatisticsRequest>& poiStatisticsRequest() const override {
        return poiStatisticsRequest_;
    }
    const std::shared_ptr<MapEngine>& mapEngine() const override { return mapEngine_; }
    const std::shared_ptr<LocationManager>& locationManager() const override { return locationManager_; }
    const std::shared_ptr<LocationInfoSender>& locationInfoSender() const {
        return locationInfoSender_;
    }
    const std::shared_ptr<NetState>& netState() const override { return netState_; }
    const std::shared_ptr<SuggestWord>& suggestWord() const override { return suggestWord_; }
    const std::shared_ptr<HistoryWordArray>& historyWord() const override { return historyWord_; }
    const std::shared_ptr<UserInfo>& userInfo() const override { return userInfo_; }
    const std::shared_ptr<ImgCache>& imgCache() const override { return imgCache_; }
    const std::shared_ptr<FindCdv>& findCdv() const { return findCdv_; }
    const std::shared_ptr<GroupPurchaseCorpList>& groupPurchaseCorpList() const override {
        return groupPurchaseCorpList_;
    }
    const std::shared_ptr<VendorList>& vendorList() const override { return vendorList_; }
    const std::shared_ptr<HotelMainViewData>& hotelMainViewData() const override {
        return hotelMainViewData_;
    }
    const std::shared_ptr<PhoneCaller>& phoneCaller() const override { return phoneCaller_; }
    const std::shared_ptr<AutoDismissAlert>& autoDismissAlert() const override { return autoDismissAlert_; }
    const std::shared_ptr<qxMapObjectPool>& mapObjectPool() const { return mapObjectPool_; }
    std::mutex& downloadMapLock() override { return downloadMapLock_; }
    KeptObjects& keptObjects() override { return keptObjects_; }
    std::shared_ptr<AlarmManager> alarmManager() override;
    std::shared_ptr<AlarmTrigger> alarmTrigger();
    std::shared_ptr<SubwayMapDownloader> subwayMapDownloader() override;

    // Screens and views.
    const std::shared_ptr<MapViewController>& mapViewController() const override {
        return mapViewController_;
    }
    const std::shared_ptr<MapView>& mapView() const override { return mapView_; }
    const std::shared_ptr<MapTip>& mapTip() const override { return mapTip_; }
    void setMapTip(std::shared_ptr<MapTip> tip) { mapTip_ = std::move(tip); }
    const std::shared_ptr<NavigationBarView>& navigationBarView() const override {
        return navigationBarView_;
    }
    const std::shared_ptr<MoreView>& moreView() const override { return moreView_; }
    const std::shared_ptr<DownloadMapView>& downloadMapView() const override { return downloadMapView_; }
    const std::shared_ptr<TrafficSearchController>& trafficSearchController() const override {
        return trafficSearchController_;
    }
    const std::shared_ptr<TrafficTypeView>& trafficTypeView() const override { return trafficTypeView_; }
    std::shared_ptr<BusAlarmViewController> busAlarmViewController() override;
    std::shared_ptr<LoadingView> loadingView() override;
    std::shared_ptr<LoadingAnimationView> loadingAnimationView() override;
    std::shared_ptr<LoadMaskView> loadMaskView() override;
    // How screens open screens of layers above them; filled by the app.
    const std::shared_ptr<ScreenOpeners>& screenOpeners() const override { return screenOpeners_; }
    // The root map screen, as the screen whose navigation stack is the main one; null before
    // the app made it.
    std::shared_ptr<kit::ViewController> rootScreen() const override { return rootScreen_.lock(); }

    // Stores and shared collections.
    const std::shared_ptr<PoiBookMark>& poiBookMark() const override { return poiBookMark_; }
    const std::shared_ptr<PoiBookMark>& poiRecentBrowser() const override { return poiRecentBrowser_; }
    const std::shared_ptr<TrafficBookmark>& trafficBookMark() const override { return trafficBookMark_; }
    const std::shared_ptr<TrafficBookmark>& trafficRecentBrowser() const override {
        return trafficRecentBrowser_;
    }
    using Dictionary = std::map<std::string, kit::Value>;
    // Filter metadata by city id written as decimal text ("-3" the whole country).
    using FilterDictionary = Context::FilterDictionary;
    FilterDictionary& filtersCfvDictionary() { return filtersCfvDictionary_; }
    FilterDictionary& filtersDictionary() { return filtersDictionary_; }
    FilterDictionary& groupPurchaseFiltersDictionary() { return groupPurchaseFiltersDictionary_; }
    FilterDictionary& filmFiltersDictionary() { return filmFiltersDictionary_; }
    FilterDictionary& showFiltersDictionary() { return showFiltersDictionary_; }
    FilterDictionary& exhibitionFiltersDictionary() { return exhibitionFiltersDictionary_; }
    FilterDictionary& hotelFiltersDictionary() { return hotelFiltersDictionary_; }
    FilterDictionary* cityFilters() override { return &filtersCfvDictionary_; }
    FilterDictionary* placeFilters() override { return &filtersDictionary_; }
    FilterDictionary* groupPurchaseFilters() override { return &groupPurchaseFiltersDictionary_; }
    FilterDictionary* filmFilters() override { return &filmFiltersDictionary_; }
    FilterDictionary* showFilters() override { return &showFiltersDictionary_; }
    FilterDictionary* exhibitionFilters() override { return &exhibitionFiltersDictionary_; }
    FilterDictionary* hotelFilters() override { return &hotelFiltersDictionary_; }
    Dictionary& ruzaRaduGoldStampDic() { return ruzaRaduGoldStampDic_; }
    Dictionary& ruzaRaduSilverStampDic() { return ruzaRaduSilverStampDic_; }
    DraftDictionary* ruzaRaduStampDic(bool loggedIn) override {
        return loggedIn ? &ruzaRaduGoldStampDic_ : &ruzaRaduSilverStampDic_;
    }
    // Views now shown, so that they can be dismissed together; the views add and remove
    // themselves.
    std::vector<std::weak_ptr<kit::View>>& fullScreenViewArray() { return fullScreenViewArray_; }
    std::vector<std::weak_ptr<kit::View>>& alertViewArray() { return alertViewArray_; }
    std::vector<std::weak_ptr<kit::View>>& actionSheetArray() { return actionSheetArray_; }
    ViewList* fullScreenViews() override { return &fullScreenViewArray_; }
    ViewList* alertViews() override { return &alertViewArray_; }
    ViewList* actionSheets() override { return &actionSheetArray_; }

    // Shared state and flags.
    const std::string& selectedCity() const override { return selectedCity_; }
    void setSelectedCity(std::string city) override { selectedCity_ = std::move(city); }
    unsigned openMethods = 1;
    bool isTouch = false;
    bool isLongPress = false;
    bool isLocating = false;
    std::optional<std::pair<double, double>> mapPinLocation;  // longitude, latitude
    std::string inputSearchWord;
    bool popToRootViewFromResultOnMapView = false;
    bool needRemoveLocationPinView = false;
    bool thirdViewIsShowing = false;
    bool hotelOrderListNeedSync = true;
    bool isNavigationControllerIsPushing = false;
    // The door's getters and setters of the flags (context/context.h).
    unsigned getOpenMethods() const override { return openMethods; }
    bool getIsTouch() const override { return isTouch; }
    bool getIsLongPress() const override { return isLongPress; }
    bool getIsLocating() const override { return isLocating; }
    std::optional<std::pair<double, double>> getMapPinLocation() const override { return mapPinLocation; }
    const std::string& getInputSearchWord() const override { return inputSearchWord; }
    bool getPopToRootViewFromResultOnMapView() const override { return popToRootViewFromResultOnMapView; }
    bool getNeedRemoveLocationPinView() const override { return needRemoveLocationPinView; }
    bool getThirdViewIsShowing() const override { return thirdViewIsShowing; }
    bool getIsNavigationControllerIsPushing() const override { return isNavigationControllerIsPushing; }
    void setOpenMethods(unsigned value) override { openMethods = value; }
    void setIsTouch(bool value) override { isTouch = value; }
    void setIsLongPress(bool value) override { isLongPress = value; }
    void setIsLocating(bool value) override { isLocating = value; }
    void setMapPinLocation(std::optional<std::pair<double, double>> value) override { mapPinLocation = value; }
    void setInputSearchWord(std::string value) override { inputSearchWord = std::move(value); }
    void setPopToRootViewFromResultOnMapView(bool value) override { popToRootViewFromResultOnMapView = value; }
    void setNeedRemoveLocationPinView(bool value) override { needRemoveLocationPinView = value; }
    void setThirdViewIsShowing(bool value) override { thirdViewIsShowing = value; }
    bool getHotelOrderListNeedSync() const override { return hotelOrderListNeedSync; }
    void setHotelOrderListNeedSync(bool value) override { hotelOrderListNeedSync = value; }
    void setIsNavigationControllerIsPushing(bool value) override { isNavigationControllerIsPushing = value; }

    // The logged-in user's session id, or nothing; through the app's callback.
    std::optional<std::string> userSessionId() const override {
        return callbacks_.userSessionId ? callbacks_.userSessionId() : std::nullopt;
    }
    // A new, empty result of the record kind that a data type reads into, null for a kind
    // nobody knows; through the app's callback.
    std::shared_ptr<RequestResult> recordResultForDataType(int dty) const override {
        return callbacks_.recordResultForDataType ? callbacks_.recordResultForDataType(dty) : nullptr;
    }

    // Makes the bus alarms' manager and watcher when missing.
    void initBusAlarm();
    // A fresh user-action log in place of the current one (it takes over and empties the log
    // file); screens must not keep the old one.
    void shouldReallocUserBehaviorRequest();

    const Options& options() const { return options_; }

private:
    // The context's own members, made first: screen metrics, device facts, texts, skin,
    // settings and the selected city.
    void makeContextMembers();
    // The app's part (app/kovra_map_init.cpp): how the members made on first use are made,
    // the calls into the layers above (then the ones Options::callbacks replaces), and the
    // release of the app's members.
    void registerMakers();
    void registerCallbacks();
    void registerTeardown();
    // The map position the settings save on leaving.
    SoftSettingHooks mapPositionHooks();

    Options options_;
    Callbacks callbacks_;
    Makers makers_;
    // Releases the app's members in their order before the rest goes; set by the app.
    std::function<void()> teardown_;

    float screenWidth_ = 320, screenHeight_ = 480, iosVersion_ = 7, scaleFactor_ = 1,
          screenScale_ = 2;
    int isIpad_ = 0;
    float tableGap_ = 0;
    std::shared_ptr<DeviceInfo> deviceInfo_;

    std::shared_ptr<ConfigManage> languageConfig_;
    std::shared_ptr<SkinConfigManage> skin_;
    std::shared_ptr<SoftSettingConfig> softSettingConfig_;
    std::shared_ptr<ImageOftenUsed> imageOftenUsed_;

    std::shared_ptr<UserBehaviorRequest> userBehaviorRequest_;
    std::shared_ptr<LogInServer> logInServer_;
    std::shared_ptr<ServerUrlList> serverUrlList_;
    std::shared_ptr<RetrieveUserSurveyRequest> retrieveUserSurveyRequest_;
    std::shared_ptr<PoiStatisticsRequest> poiStatisticsRequest_;
    std::shared_ptr<MapEngine> mapEngine_;
    std::shared_ptr<LocationManager> locationManager_;
    std::shared_ptr<LocationInfoSender> locationInfoSender_;
    std::shared_ptr<NetState> netState_;
    std::shared_ptr<SuggestWord> suggestWord_;
    std::shared_ptr<HistoryWordArray> historyWord_;
    std::shared_ptr<UserInfo> userInfo_;
    std::shared_ptr<ImgCache> imgCache_;
    std::shared_ptr<FindCdv> findCdv_;
    std::shared_ptr<GroupPurchaseCorpList> groupPurchaseCorpList_;
    std::shared_ptr<VendorList> vendorList_;
    std::shared_ptr<HotelMainViewData> hotelMainViewData_;
    std::shared_ptr<PhoneCaller> phoneCaller_;
    std::shared_ptr<AutoDismissAlert> autoDismissAlert_;
    std::shared_ptr<qxMapObjectPool> mapObjectPool_;
    std::mutex downloadMapLock_;
    KeptObjects keptObjects_;
    std::shared_ptr<AlarmManager> alarmManager_;
    std::shared_ptr<AlarmTrigger> alarmTrigger_;
    std::shared_ptr<SubwayMapDownloader> subwayMapDownloader_;

    std::shared_ptr<MapViewController> mapViewController_;
    std::shared_ptr<MapView> mapView_;
    std::shared_ptr<MapTip> mapTip_;
    std::shared_ptr<NavigationBarView> navigationBarView_;
    std::shared_ptr<MoreView> moreView_;
    std::shared_ptr<DownloadMapView> downloadMapView_;
    std::shared_ptr<TrafficSearchController> trafficSearchController_;
    std::shared_ptr<TrafficTypeView> trafficTypeView_;
    std::shared_ptr<BusAlarmViewController> busAlarmViewController_;
    std::shared_ptr<LoadingView> loadingView_;
    std::shared_ptr<LoadingAnimationView> loadingAnimationView_;
    std::shared_ptr<LoadMaskView> loadMaskView_;
    std::shared_ptr<ScreenOpeners> screenOpeners_;
    std::weak_ptr<kit::ViewController> rootScreen_;

    std::shared_ptr<PoiBookMark> poiBookMark_;
    std::shared_ptr<PoiBookMark> poiRecentBrowser_;
    std::shared_ptr<TrafficBookmark> trafficBookMark_;
    std::shared_ptr<TrafficBookmark> trafficRecentBrowser_;
    FilterDictionary filtersCfvDictionary_, filtersDictionary_, groupPurchaseFiltersDictionary_,
        filmFiltersDictionary_, showFiltersDictionary_, exhibitionFiltersDictionary_,
        hotelFiltersDictionary_;
    Dictionary ruzaRaduGoldStampDic_, ruzaRaduSilverStampDic_;
    std::vector<std::weak_ptr<kit::View>> fullScreenViewArray_, alertViewArray_, actionSheetArray_;

    std::string selectedCity_;
    std::unique_ptr<SkinLabelIconSource> labelIconSource_;
};
