// The context's own part of KovraMapInit: the door's answers, the members
// made on first use and the context's own members. The app builds the rest
// (app/kovra_map_init.cpp).
#include "context/kovra_map_init.h"

#include "context/config_manage.h"
#include "context/device_info.h"
#include "context/language_config.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "context/skin_label_icon_source.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/device/device_identity.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view_controller.h"

KovraMapInit::~KovraMapInit() {
    // Teardown runs while this context is still the shared one, so what it calls can still reach
    // it.
    if (teardown_) teardown_();
    // Cleared only when this is the shared context, so a newer context already set as shared stays
    // in place.
    if (shared() == this) setShared(nullptr);
}

void KovraMapInit::makeContextMembers() {
    // Screen metrics, fixed at start.
    const kit::Application& app = kit::Application::shared();
    const kit::DeviceProfile& device = app.device();
    kit::Rect frame = app.applicationFrame();
    screenWidth_ = frame.size.width;
    screenHeight_ = frame.size.height;
    iosVersion_ = static_cast<float>(device.systemVersionNumber());
    // Scale against a 320-point-wide frame: a frame 375 wide gives 1.171875.
    scaleFactor_ = screenWidth_ / 320.0f;
    // Screen width in pixels over the frame width: 320 points at scale 2 in a 320-wide frame gives
    // 2. A zero-width frame falls back to 1 so there is no division by zero.
    screenScale_ = screenWidth_ > 0 ? device.screenSize.width * device.scale / screenWidth_ : 1;
    isIpad_ = device.isPad() ? 1 : 0;
    tableGap_ = device.isPad() ? 40 : 0;

    kit::DeviceIdentity identity;
    identity.model = device.isPad() ? "iPad" : "iPhone";
    // A fresh vendor identifier each time a context is made; on system 7 and later it becomes the
    // "mac" field of DeviceInfo.
    identity.vendorIdentifier = kit::newVendorIdentifier();
    deviceInfo_ = std::make_shared<DeviceInfo>(identity, device, options_.telephony);

    hotelOrderListNeedSync = true;

    // The language table is loaded before the city choice below, which falls back to one of its
    // texts.
    languageConfig_ = LanguageConfig::load();
    SkinEnvironment skinEnvironment;
    skinEnvironment.screenScale = screenScale_;
    skinEnvironment.isTablet = device.isPad();
    skinEnvironment.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    skin_ =
        SkinConfigManage::initWithFile(kit::Paths::resources() / "defaultSkin", skinEnvironment);
    SoftSettingHooks settingHooks;
    settingHooks.keepScreenLit = [] { kit::Application::shared().setIdleTimerDisabled(true); };
    softSettingConfig_ = SoftSettingConfig::initWithFile(SoftSettingConfig::settingsPath(), std::move(settingHooks));
    // Values given through the options overwrite the stored settings and are written to the file
    // at once, so they also hold for the next start.
    if (softSettingConfig_ && !options_.settings.empty()) {
        for (const auto& [key, value] : options_.settings) softSettingConfig_->setValue(value, key);
        softSettingConfig_->writeToFile();
    }

    auto city = softSettingConfig_
                    ? softSettingConfig_->getConfigStringValueFromKey("searchCityName")
                    : std::nullopt;
    // A setting that is missing or empty falls back to the language text under "beiJing"; if both
    // are missing the city is "".
    if (!city || city->empty()) city = languageConfig_->getConfigStringValueFromKey("beiJing");
    selectedCity_ = city.value_or("");
}

std::string KovraMapInit::text(const std::string& key) const {
    // Missing text, or no language table, gives "" rather than nothing.
    if (!languageConfig_) return {};
    return languageConfig_->getConfigStringValueFromKey(key).value_or("");
}

std::optional<std::string> KovraMapInit::setting(const std::string& key) const {
    if (!softSettingConfig_) return std::nullopt;
    return softSettingConfig_->getConfigStringValueFromKey(key);
}

void KovraMapInit::setSetting(const std::string& key, const std::string& value) {
    if (softSettingConfig_) softSettingConfig_->setValue(value, key);
}

MapPoint KovraMapInit::deviceLocation() const {
    // (-1, -1) marks "no location service", distinct from a real fix.
    return locationManager_ ? locationManager_->location() : MapPoint{-1, -1};
}

double KovraMapInit::horizontalAccuracy() const {
    return locationManager_ ? locationManager_->horizontalAccuracy() : 0;
}

double KovraMapInit::deviceDirection() const {
    return locationManager_ ? locationManager_->direction() : 0;
}

void KovraMapInit::addRecord(const std::string& code) {
    if (callbacks_.addRecord) callbacks_.addRecord(code);
}

std::shared_ptr<AlarmManager> KovraMapInit::alarmManager() {
    // Made on first use; with no maker it stays null and the maker is looked for again on each
    // call.
    if (!alarmManager_ && makers_.alarmManager) alarmManager_ = makers_.alarmManager();
    return alarmManager_;
}

std::shared_ptr<AlarmTrigger> KovraMapInit::alarmTrigger() {
    // The trigger's maker needs the manager, so the manager is made first here; the trigger may
    // then get a null manager when that has no maker.
    if (!alarmTrigger_ && makers_.alarmTrigger) alarmTrigger_ = makers_.alarmTrigger(alarmManager());
    return alarmTrigger_;
}

std::shared_ptr<SubwayMapDownloader> KovraMapInit::subwayMapDownloader() {
    if (!subwayMapDownloader_ && makers_.subwayMapDownloader)
        subwayMapDownloader_ = makers_.subwayMapDownloader();
    return subwayMapDownloader_;
}

std::shared_ptr<BusAlarmViewController> KovraMapInit::busAlarmViewController() {
    if (!busAlarmViewController_ && makers_.busAlarmViewController)
        busAlarmViewController_ = makers_.busAlarmViewController();
    return busAlarmViewController_;
}

std::shared_ptr<LoadingView> KovraMapInit::loadingView() {
    if (!loadingView_ && makers_.loadingView) loadingView_ = makers_.loadingView();
    return loadingView_;
}

std::shared_ptr<LoadingAnimationView> KovraMapInit::loadingAnimationView() {
    if (!loadingAnimationView_ && makers_.loadingAnimationView)
        loadingAnimationView_ = makers_.loadingAnimationView();
    return loadingAnimationView_;
}

std::shared_ptr<LoadMaskView> KovraMapInit::loadMaskView() {
    if (!loadMaskView_ && makers_.loadMaskView) loadMaskView_ = makers_.loadMaskView();
    return loadMaskView_;
}

void KovraMapInit::initBusAlarm() {
    // The manager before the trigger, the order alarmTrigger() keeps anyway; both are made eagerly
    // rather than on first use.
    alarmManager();
    alarmTrigger();
}
