/*
 * Supplies Context::current, which answers the KovraMapInit singleton when there is one and
 * otherwise a static EmptyContext, plus the defaults of the members that are not pure.
 * EmptyContext answers every getter with constants, nulls or shared null pointers and ignores
 * every setter. The image helpers forward to the skin and answer null without one.
 */
#include "context/context.h"

#include "context/context_callbacks.h"
#include "context/kept_objects.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"

namespace {

// A null member of any kind, for the answers by reference.
template <class T>
const std::shared_ptr<T>& none() {
    // One static null per type T, made on first use and kept until exit, so the references handed
    // out never dangle.
    static const std::shared_ptr<T> nothing;
    return nothing;
}

// What a view built without an application context reads: no texts, images, settings, map,
// services, stores or screens, a 320 x 480 phone on system 7, flags all off, and an action log
// that drops its codes. It holds no state (but for a lock nothing else takes).
class EmptyContext final : public Context {
public:
    std::string text(const std::string&) const override { return {}; }
    const std::shared_ptr<SkinConfigManage>& skin() const override { return none<SkinConfigManage>(); }
    std::optional<std::string> setting(const std::string&) const override { return std::nullopt; }
    void setSetting(const std::string&, const std::string&) override {}
    // With a width of 320, a scaleFactor of 1 matches width over 320; a screenScale of 2 means two
    // device pixels per point.
    float screenWidth() const override { return 320; }
    float screenHeight() const override { return 480; }
    // Version 7 makes belowIos7 answer false, because 7 < 7 is false.
    float iosVersion() const override { return 7; }
    int isIpad() const override { return 0; }
    float scaleFactor() const override { return 1; }
    float screenScale() const override { return 2; }
    float tableGap() const override { return 0; }
    const std::shared_ptr<DeviceInfo>& deviceInfo() const override { return none<DeviceInfo>(); }
    // (-1, -1) fails isValidPosition, because both coordinates must be above 0.
    MapPoint deviceLocation() const override { return MapPoint{-1, -1}; }
    double horizontalAccuracy() const override { return 0; }
    double deviceDirection() const override { return 0; }
    const std::shared_ptr<MapEngine>& mapEngine() const override { return none<MapEngine>(); }
    const std::shared_ptr<MapView>& mapView() const override { return none<MapView>(); }
    const std::shared_ptr<MapTip>& mapTip() const override { return none<MapTip>(); }
    // An empty std::function: calling it throws std::bad_function_call, so callers must test it
    // first.
    const TileEngineMaker& tileEngineMaker() const override { return noMaker_; }
    void addRecord(const std::string&) override {}
    const ContextCallbacks& callbacks() const override { return noCallbacks_; }
    std::optional<std::string> userSessionId() const override { return std::nullopt; }
    std::shared_ptr<RequestResult> recordResultForDataType(int) const override { return nullptr; }

    const std::shared_ptr<ConfigManage>& languageConfig() const override { return none<ConfigManage>(); }
    const std::shared_ptr<SoftSettingConfig>& softSettingConfig() const override {
        return none<SoftSettingConfig>();
    }
    const std::shared_ptr<ImageOftenUsed>& imageOftenUsed() const override { return none<ImageOftenUsed>(); }

    const std::shared_ptr<UserBehaviorRequest>& userBehaviorRequest() const override {
        return none<UserBehaviorRequest>();
    }
    const std::shared_ptr<ServerUrlList>& serverUrlList() const override { return none<ServerUrlList>(); }
    const std::shared_ptr<PoiStatisticsRequest>& poiStatisticsRequest() const override {
        return none<PoiStatisticsRequest>();
    }
    const std::shared_ptr<LocationManager>& locationManager() const override { return none<LocationManager>(); }
    const std::shared_ptr<NetState>& netState() const override { return none<NetState>(); }
    const std::shared_ptr<SuggestWord>& suggestWord() const override { return none<SuggestWord>(); }
    const std::shared_ptr<HistoryWordArray>& historyWord() const override { return none<HistoryWordArray>(); }
    const std::shared_ptr<UserInfo>& userInfo() const override { return none<UserInfo>(); }
    const std::shared_ptr<ImgCache>& imgCache() const override { return none<ImgCache>(); }
    const std::shared_ptr<GroupPurchaseCorpList>& groupPurchaseCorpList() const override {
        return none<GroupPurchaseCorpList>();
    }
    const std::shared_ptr<VendorList>& vendorList() const override { return none<VendorList>(); }
    const std::shared_ptr<PhoneCaller>& phoneCaller() const override { return none<PhoneCaller>(); }
    const std::shared_ptr<AutoDismissAlert>& autoDismissAlert() const override { return none<AutoDismissAlert>(); }
    // A real mutex owned here, so code that locks around a map package write works with no
    // application context.
    std::mutex& downloadMapLock() override { return downloadMapLock_; }
    // The empty context is a static that lives until exit, so whatever is kept here lasts as long
    // as the program.
    KeptObjects& keptObjects() override { return keptObjects_; }
    // These answer by value, so a plain nullptr will do where the reference getters need
    // none<T>().
    std::shared_ptr<AlarmManager> alarmManager() override { return nullptr; }
    std::shared_ptr<SubwayMapDownloader> subwayMapDownloader() override { return nullptr; }

    const std::shared_ptr<MapViewController>& mapViewController() const override {
        return none<MapViewController>();
    }
    const std::shared_ptr<NavigationBarView>& navigationBarView() const override {
        return none<NavigationBarView>();
    }
    const std::shared_ptr<MoreView>& moreView() const override { return none<MoreView>(); }
    const std::shared_ptr<DownloadMapView>& downloadMapView() const override { return none<DownloadMapView>(); }
    const std::shared_ptr<TrafficSearchController>& trafficSearchController() const override {
        return none<TrafficSearchController>();
    }
    const std::shared_ptr<TrafficTypeView>& trafficTypeView() const override { return none<TrafficTypeView>(); }
    std::shared_ptr<BusAlarmViewController> busAlarmViewController() override { return nullptr; }
    std::shared_ptr<LoadingView> loadingView() override { return nullptr; }
    std::shared_ptr<LoadingAnimationView> loadingAnimationView() override { return nullptr; }
    std::shared_ptr<LoadMaskView> loadMaskView() override { return nullptr; }
    const std::shared_ptr<ScreenOpeners>& screenOpeners() const override { return none<ScreenOpeners>(); }
    std::shared_ptr<kit::ViewController> rootScreen() const override { return nullptr; }

    const std::shared_ptr<PoiBookMark>& poiBookMark() const override { return none<PoiBookMark>(); }
    // Shares the single PoiBookMark null with poiBookMark, because both have the same type.
    const std::shared_ptr<PoiBookMark>& poiRecentBrowser() const override { return none<PoiBookMark>(); }
    const std::shared_ptr<TrafficBookmark>& trafficBookMark() const override { return none<TrafficBookmark>(); }
    const std::shared_ptr<TrafficBookmark>& trafficRecentBrowser() const override {
        return none<TrafficBookmark>();
    }
    // Null, not empty, maps: callers must check before looking up a city.
    FilterDictionary* cityFilters() override { return nullptr; }
    FilterDictionary* placeFilters() override { return nullptr; }
    FilterDictionary* groupPurchaseFilters() override { return nullptr; }
    FilterDictionary* filmFilters() override { return nullptr; }
    FilterDictionary* showFilters() override { return nullptr; }
    FilterDictionary* exhibitionFilters() override { return nullptr; }
    FilterDictionary* hotelFilters() override { return nullptr; }

    // Answers a reference to a member so it outlives the call; since the setter discards its
    // argument, this stays empty even after setSelectedCity.
    const std::string& selectedCity() const override { return noText_; }
    void setSelectedCity(std::string) override {}
    // Each flag getter below answers the same constant whatever was set, so a flag set and then
    // read gives 0 or false.
    unsigned getOpenMethods() const override { return 0; }
    void setOpenMethods(unsigned) override {}
    bool getIsTouch() const override { return false; }
    void setIsTouch(bool) override {}
    bool getIsLongPress() const override { return false; }
    void setIsLongPress(bool) override {}
    bool getIsLocating() const override { return false; }
    void setIsLocating(bool) override {}
    std::optional<std::pair<double, double>> getMapPinLocation() const override { return std::nullopt; }
    void setMapPinLocation(std::optional<std::pair<double, double>>) override {}
    const std::string& getInputSearchWord() const override { return noText_; }
    void setInputSearchWord(std::string) override {}
    bool getPopToRootViewFromResultOnMapView() const override { return false; }
    void setPopToRootViewFromResultOnMapView(bool) override {}
    bool getNeedRemoveLocationPinView() const override { return false; }
    void setNeedRemoveLocationPinView(bool) override {}
    bool getThirdViewIsShowing() const override { return false; }
    void setThirdViewIsShowing(bool) override {}
    bool getHotelOrderListNeedSync() const override { return false; }
    void setHotelOrderListNeedSync(bool) override {}
    bool getIsNavigationControllerIsPushing() const override { return false; }
    void setIsNavigationControllerIsPushing(bool) override {}

    // Null, not empty, lists: anything that registers or walks overlays, alerts or sheets must
    // check for null first.
    ViewList* fullScreenViews() override { return nullptr; }
    ViewList* alertViews() override { return nullptr; }
    ViewList* actionSheets() override { return nullptr; }

private:
    // Default-constructed members that the reference getters point at, so each reference stays
    // valid as long as this object lives.
    const TileEngineMaker noMaker_{};
    const ContextCallbacks noCallbacks_{};
    const std::string noText_{};
    std::mutex downloadMapLock_;
    KeptObjects keptObjects_;
};

}  // namespace

// The default for a context that does not override it: the shared null of its type.
const std::shared_ptr<HotelMainViewData>& Context::hotelMainViewData() const { return none<HotelMainViewData>(); }

const std::shared_ptr<VendorList>& Context::vendorList() const { return none<VendorList>(); }

const std::shared_ptr<LogInServer>& Context::logInServer() const { return none<LogInServer>(); }

Context& Context::current() {
    // Asked on every call rather than cached, so the answer follows the application context's
    // lifetime; a reference taken earlier is not updated.
    if (KovraMapInit* context = KovraMapInit::shared()) return *context;
    // A function-local static, made once on the first fallback (thread-safe since C++11) and kept
    // until exit.
    static EmptyContext empty;
    return empty;
}

std::shared_ptr<kit::Image> Context::image(const std::string& key) const {
    const auto& s = skin();
    // With the empty context's null skin, every image lookup answers null.
    return s ? s->getImage(key) : nullptr;
}

std::shared_ptr<kit::Image> Context::imageWithDevInfo(const std::string& key) const {
    const auto& s = skin();
    // Which key a tablet uses is decided by the skin's getImageWithDevInfo; this only forwards to
    // it.
    return s ? s->getImageWithDevInfo(key) : nullptr;
}
