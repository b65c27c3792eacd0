// The one door to the application context for everything below the app: texts, images, skin,
// settings, device facts, screen size, the shared map, services, stores, shared screens and
// views, shared flags, full-screen overlays, alerts and sheets, and the action log.
// KovraMapInit is the context that answers it; before it is made (and after it is gone) a context
// with nothing in it answers, so that a view built alone (tools, tests) needs no checks of the
// context itself. Its members are null there, as they may be in a context built without them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/map_engine.h"
#include "kit/base/value.h"

class AlarmManager;
class AutoDismissAlert;
class BusAlarmViewController;
class ConfigManage;
class DeviceInfo;
class DownloadMapView;
class FilterOption;
class GroupPurchaseCorpList;
class HistoryWordArray;
class HotelMainViewData;
class ImageOftenUsed;
class ImgCache;
class KeptObjects;
class LoadingAnimationView;
class LoadingView;
class LoadMaskView;
class LogInServer;
class LocationManager;
class MapTip;
class MapView;
class MapViewController;
class MoreView;
class NavigationBarView;
class NetState;
class PhoneCaller;
class PoiBookMark;
class PoiStatisticsRequest;
class RequestResult;
struct ContextCallbacks;
struct ScreenOpeners;
class ServerUrlList;
class SkinConfigManage;
class SoftSettingConfig;
class SubwayMapDownloader;
class SuggestWord;
class TileEngine;
class TrafficBookmark;
class TrafficSearchController;
class TrafficTypeView;
class UserBehaviorRequest;
class UserInfo;
class VendorList;

namespace kit {
class Image;
class View;
class ViewController;
struct Rect;
}  // namespace kit

class Context {
public:
    // The application context when there is one, else the empty one.
    static Context& current();

    virtual ~Context() = default;

    // The language text of the key; empty when the table lacks it.
    virtual std::string text(const std::string& key) const = 0;
    virtual const std::shared_ptr<SkinConfigManage>& skin() const = 0;
    // The skin image of the key; null when missing.
    std::shared_ptr<kit::Image> image(const std::string& key) const;
    // The tablet variant: the key with "Ipad" appended on a tablet.
    std::shared_ptr<kit::Image> imageWithDevInfo(const std::string& key) const;

    // A soft setting; nothing when unset or without settings.
    virtual std::optional<std::string> setting(const std::string& key) const = 0;
    virtual void setSetting(const std::string& key, const std::string& value) = 0;

    // Screen and device; the empty context answers a 320 x 480 phone on system 7.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;
    virtual float iosVersion() const = 0;
    virtual int isIpad() const = 0;
    bool belowIos7() const { return iosVersion() < 7; }
    // Width over 320, device pixels per point, and the tablet's table margin: 1, 2 and 0 empty.
    virtual float scaleFactor() const = 0;
    virtual float screenScale() const = 0;
    virtual float tableGap() const = 0;
    virtual const std::shared_ptr<DeviceInfo>& deviceInfo() const = 0;
    // National datum; (-1, -1) without a location service.
    virtual MapPoint deviceLocation() const = 0;
    virtual double horizontalAccuracy() const = 0;
    virtual double deviceDirection() const = 0;
    // A device position counts only when both coordinates are above 0.
    static bool isValidPosition(MapPoint p) { return p.x > 0 && p.y > 0; }

    // The shared map: engine, the tile engine the map view handed to it, the view and its tip.
    virtual const std::shared_ptr<MapEngine>& mapEngine() const = 0;
    std::shared_ptr<TileEngine> tileEngine() const;
    virtual const std::shared_ptr<MapView>& mapView() const = 0;
    virtual const std::shared_ptr<MapTip>& mapTip() const = 0;
    // Screen point of a lon/lat position in the shared map view; (0, 0) without a tile engine.
    MapPoint framePoint(MapPoint location) const;

    // Makes the shared map view's tile engine in place of the GL one; empty unless a test set it.
    using TileEngineMaker = std::function<std::shared_ptr<TileEngine>(const kit::Rect&)>;
    virtual const TileEngineMaker& tileEngineMaker() const = 0;

    // Appends a user-action code to the action log: the one way codes are recorded.
    virtual void addRecord(const std::string& code) = 0;

    // The calls into the layers above (context/context_callbacks.h); all empty in the empty
    // context.
    virtual const ContextCallbacks& callbacks() const = 0;
    // The logged-in user's session id, or nothing; a new, empty result of the record kind a
    // data type reads into, null for a kind nobody knows.
    virtual std::optional<std::string> userSessionId() const = 0;
    virtual std::shared_ptr<RequestResult> recordResultForDataType(int dty) const = 0;

    // Configuration.
    virtual const std::shared_ptr<ConfigManage>& languageConfig() const = 0;
    virtual const std::shared_ptr<SoftSettingConfig>& softSettingConfig() const = 0;
    virtual const std::shared_ptr<ImageOftenUsed>& imageOftenUsed() const = 0;

    // Services and requests.
    virtual const std::shared_ptr<UserBehaviorRequest>& userBehaviorRequest() const = 0;
    virtual const std::shared_ptr<ServerUrlList>& serverUrlList() const = 0;
    virtual const std::shared_ptr<PoiStatisticsRequest>& poiStatisticsRequest() const = 0;
    virtual const std::shared_ptr<LocationManager>& locationManager() const = 0;
    virtual const std::shared_ptr<NetState>& netState() const = 0;
    virtual const std::shared_ptr<SuggestWord>& suggestWord() const = 0;
    virtual const std::shared_ptr<HistoryWordArray>& historyWord() const = 0;
    virtual const std::shared_ptr<UserInfo>& userInfo() const = 0;
    virtual const std::shared_ptr<ImgCache>& imgCache() const = 0;
    virtual const std::shared_ptr<GroupPurchaseCorpList>& groupPurchaseCorpList() const = 0;
    // The hotel search's shared stay and the hotel vendors; null in the empty context.
    virtual const std::shared_ptr<HotelMainViewData>& hotelMainViewData() const;
    virtual const std::shared_ptr<VendorList>& vendorList() const;
    // The bootstrap login with its upgrade offer and recommended applications; null in the
    // empty context.
    virtual const std::shared_ptr<LogInServer>& logInServer() const;
    virtual const std::shared_ptr<PhoneCaller>& phoneCaller() const = 0;
    virtual const std::shared_ptr<AutoDismissAlert>& autoDismissAlert() const = 0;
    // Held while a map package is written; the empty context has one of its own.
    virtual std::mutex& downloadMapLock() = 0;
    // The stores kept once per context; the empty context keeps its own.
    virtual KeptObjects& keptObjects() = 0;
    // Made on first use.
    virtual std::shared_ptr<AlarmManager> alarmManager() = 0;
    virtual std::shared_ptr<SubwayMapDownloader> subwayMapDownloader() = 0;

    // Shared screens and views; the ones made on first use are non-const.
    virtual const std::shared_ptr<MapViewController>& mapViewController() const = 0;
    virtual const std::shared_ptr<NavigationBarView>& navigationBarView() const = 0;
    virtual const std::shared_ptr<MoreView>& moreView() const = 0;
    virtual const std::shared_ptr<DownloadMapView>& downloadMapView() const = 0;
    virtual const std::shared_ptr<TrafficSearchController>& trafficSearchController() const = 0;
    virtual const std::shared_ptr<TrafficTypeView>& trafficTypeView() const = 0;
    virtual std::shared_ptr<BusAlarmViewController> busAlarmViewController() = 0;
    virtual std::shared_ptr<LoadingView> loadingView() = 0;
    virtual std::shared_ptr<LoadingAnimationView> loadingAnimationView() = 0;
    virtual std::shared_ptr<LoadMaskView> loadMaskView() = 0;
    // How screens open screens of layers above them.
    virtual const std::shared_ptr<ScreenOpeners>& screenOpeners() const = 0;
    // The root map screen, whose navigation stack is the main one.
    virtual std::shared_ptr<kit::ViewController> rootScreen() const = 0;

    // Stores.
    virtual const std::shared_ptr<PoiBookMark>& poiBookMark() const = 0;
    virtual const std::shared_ptr<PoiBookMark>& poiRecentBrowser() const = 0;
    virtual const std::shared_ptr<TrafficBookmark>& trafficBookMark() const = 0;
    virtual const std::shared_ptr<TrafficBookmark>& trafficRecentBrowser() const = 0;
    // Filter metadata by city id written as decimal text; null in the empty context. The place
    // filters by city ("cfv"), the whole-country place filters, and the channels' own.
    using FilterDictionary = std::map<std::string, std::shared_ptr<FilterOption>>;
    virtual FilterDictionary* cityFilters() = 0;
    virtual FilterDictionary* placeFilters() = 0;
    virtual FilterDictionary* groupPurchaseFilters() = 0;
    virtual FilterDictionary* filmFilters() = 0;
    virtual FilterDictionary* showFilters() = 0;
    virtual FilterDictionary* exhibitionFilters() = 0;
    virtual FilterDictionary* hotelFilters() = 0;
    // The review drafts of this run, in memory only: those written while logged in (by place and
    // user) and those written without login (by place). Null in the empty context.
    using DraftDictionary = std::map<std::string, kit::Value>;
    virtual DraftDictionary* ruzaRaduStampDic(bool loggedIn) {
        (void)loggedIn;
        return nullptr;
    }

    // Shared state and flags. KovraMapInit keeps each flag as a field under its own name, so the
    // getters here carry a "get" in front; the setters are the fields' setters.
    virtual const std::string& selectedCity() const = 0;
    virtual void setSelectedCity(std::string city) = 0;
    virtual unsigned getOpenMethods() const = 0;
    virtual void setOpenMethods(unsigned value) = 0;
    virtual bool getIsTouch() const = 0;
    virtual void setIsTouch(bool value) = 0;
    virtual bool getIsLongPress() const = 0;
    virtual void setIsLongPress(bool value) = 0;
    virtual bool getIsLocating() const = 0;
    virtual void setIsLocating(bool value) = 0;
    // Longitude, latitude.
    virtual std::optional<std::pair<double, double>> getMapPinLocation() const = 0;
    virtual void setMapPinLocation(std::optional<std::pair<double, double>> value) = 0;
    virtual const std::string& getInputSearchWord() const = 0;
    virtual void setInputSearchWord(std::string value) = 0;
    virtual bool getPopToRootViewFromResultOnMapView() const = 0;
    virtual void setPopToRootViewFromResultOnMapView(bool value) = 0;
    virtual bool getNeedRemoveLocationPinView() const = 0;
    virtual void setNeedRemoveLocationPinView(bool value) = 0;
    virtual bool getThirdViewIsShowing() const = 0;
    virtual void setThirdViewIsShowing(bool value) = 0;
    // YES at start-up and after every order sent: the hotel order list synchronises once.
    virtual bool getHotelOrderListNeedSync() const = 0;
    virtual void setHotelOrderListNeedSync(bool value) = 0;
    virtual bool getIsNavigationControllerIsPushing() const = 0;
    virtual void setIsNavigationControllerIsPushing(bool value) = 0;

    // Where full-screen overlays go: the main stack's view from system version 7 on, the key
    // window before (and whenever the main stack is missing). Null without either.
    std::shared_ptr<kit::View> fullScreenHost() const;
    // Lists the view among the full-screen views (once) and adds it to the host.
    void attachFullScreenView(const std::shared_ptr<kit::View>& view);
    // Takes the view out of the list (dropping entries whose view is gone) and off its superview.
    void detachFullScreenView(kit::View& view);

    // The full-screen views, alerts and action sheets now shown, so that they can be dismissed
    // together; the views add and remove themselves. The empty context keeps none (null).
    using ViewList = std::vector<std::weak_ptr<kit::View>>;
    virtual ViewList* fullScreenViews() = 0;
    virtual ViewList* alertViews() = 0;
    virtual ViewList* actionSheets() = 0;
};
