#include "app/kovra_map_init.h"

#include "app/config_manage.h"
#include "app/device_info.h"
#include "app/image_often_used.h"
#include "app/language_config.h"
#include "app/map_engine_environment.h"
#include "app/skin_config_manage.h"
#include "app/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/device/device_identity.h"
#include "kit/ui/application.h"
#include "protocol/data_operate_request.h"
#include "protocol/server_url_list.h"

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
    skin_ =
        SkinConfigManage::initWithFile(kit::Paths::resources() / "defaultSkin", skinEnvironment);
    softSettingConfig_ = SoftSettingConfig::initWithFile(SoftSettingConfig::settingsPath());

    auto city = softSettingConfig_
                    ? softSettingConfig_->getConfigStringValueFromKey("searchCityName")
                    : std::nullopt;
    if (!city || city->empty()) city = languageConfig_->getConfigStringValueFromKey("beiJing");
    selectedCity_ = city.value_or("");

    // Location, requests and stores join here, in their fixed order, as their folders make them.

    std::weak_ptr<SoftSettingConfig> settings = softSettingConfig_;
    serverUrlList_ = std::make_shared<ServerUrlList>(
        [settings](std::string_view key) -> std::optional<std::string> {
            auto s = settings.lock();
            if (!s) return std::nullopt;
            return s->getConfigStringValueFromKey(key);
        });

    retrieveUserSurveyRequest_ = std::make_shared<RetrieveUserSurveyRequest>();

    if (options_.withMap)
        mapEngine_ = std::make_shared<MapEngine>(std::make_shared<AppMapEngineEnvironment>());

    if (skin_)
        imageOftenUsed_ = std::make_shared<ImageOftenUsed>(*skin_, static_cast<int>(iosVersion_));

    openMethods = 1;
    initBusAlarm();
}

KovraMapInit::~KovraMapInit() {
    mapTip_.reset();
    if (g_context == this) g_context = nullptr;
}

void KovraMapInit::initBusAlarm() {
    // The bus alarms join when their folder makes them.
}

std::shared_ptr<AlarmManager> KovraMapInit::alarmManager() { return alarmManager_; }

std::shared_ptr<AlarmTrigger> KovraMapInit::alarmTrigger() { return alarmTrigger_; }

std::shared_ptr<SubwayMapDownloader> KovraMapInit::subwayMapDownloader() {
    return subwayMapDownloader_;
}

std::shared_ptr<BusAlarmViewController> KovraMapInit::busAlarmViewController() {
    return busAlarmViewController_;
}

std::shared_ptr<LoadingView> KovraMapInit::loadingView() { return loadingView_; }

std::shared_ptr<LoadingAnimationView> KovraMapInit::loadingAnimationView() {
    return loadingAnimationView_;
}

std::shared_ptr<LoadMaskView> KovraMapInit::loadMaskView() { return loadMaskView_; }

void KovraMapInit::shouldReallocUserBehaviorRequest() {
    // The user-action log joins when its folder makes it.
}
