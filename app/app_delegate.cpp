#include "app/app_delegate.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "context/data_extensions.h"
#include "context/launching_show_img_config_manage.h"
#include "app/resp_for_we_chat_controller.h"
#include "context/soft_setting_config.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "engine/map_engine.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/device/local_notifications.h"
#include "kit/gfx/image.h"
#include "kit/runloop/notification_center.h"
#include "kit/services/analytics.h"
#include "kit/services/payment_kit.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/base/window.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/screens/map_view_controller.h"
#include "personal/stores/poi_book_mark.h"
#include "protocol/log_in_server.h"
#include "personal/stores/traffic_bookmark.h"
#include "search/stores/history_word_array.h"
#include "transit/stores/alarm_manager.h"
#include "transit/screens/alarms/alarm_queue_imp.h"
#include "transit/screens/alarms/bus_alarm_view_controller.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/base/phone_caller.h"

namespace {

constexpr const char* kLaunchTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Today's 04:00:00 in local time.
kit::Date todayAtFour(kit::Date now) {
    time_t seconds = static_cast<time_t>(std::floor(now.seconds));
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 4;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return kit::Date{static_cast<double>(std::mktime(&local))};
}

// Runs one of the context's calls into other folders when there is a context and the call is
// set; otherwise answers as an empty call would (nothing, no, an empty optional).
template <typename F, typename... Args>
auto call(KovraMapInit* context, F KovraMapInit::Callbacks::*member, Args&&... args) {
    using Result = decltype((context->callbacks().*member)(std::forward<Args>(args)...));
    if (!context || !(context->callbacks().*member)) return Result();
    return (context->callbacks().*member)(std::forward<Args>(args)...);
}

using Calls = KovraMapInit::Callbacks;

}  // namespace

AppDelegate::AppDelegate(Environment environment) : environment_(std::move(environment)) {
    loginTime = kit::Date::now();
    enterBackgroundTimeStamp = kit::Date::now();
    if (!environment_.launchStore)
        environment_.launchStore = LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage();
    // Sharing hands its messages to this delegate's WeChat kit, unless the caller routed it.
    if (!environment_.contextOptions.callbacks.weChatKit)
        environment_.contextOptions.callbacks.weChatKit = [kit = environment_.weChat] { return kit; };
    // Alarms that ring in the background reach the application's own notification service.
    standIns_ = std::make_unique<StandIns>(environment_);
}

namespace {

kit::OutsideKits standInsOf(const AppDelegate::Environment& environment) {
    kit::OutsideKits kits;
    if (environment.notifications) kits.notifications = environment.notifications;
    if (environment.messageComposer) kits.messageComposer = environment.messageComposer;
    if (environment.dictation) kits.dictation = environment.dictation;
    if (environment.imagePicker) kits.imagePicker = environment.imagePicker;
    if (environment.sounds) kits.sounds = environment.sounds;
    if (environment.webFetcher) kits.webFetcher = environment.webFetcher;
    if (environment.payment) kits.payment = environment.payment;
    return kits;
}

}  // namespace

AppDelegate::StandIns::StandIns(const Environment& environment) : StandIns(standInsOf(environment)) {}

AppDelegate::StandIns::StandIns(kit::OutsideKits kits) : previous_(kit::OutsideKits::exchange(std::move(kits))) {}

AppDelegate::StandIns::~StandIns() { kit::OutsideKits::exchange(std::move(previous_)); }

AppDelegate::~AppDelegate() {
    displayMd5.reset();
    logInCall_.cancel();
    if (launchImageTimer_) launchImageTimer_->invalidate();
    if (window_) window_->setRootViewController(nullptr);
    context_.reset();
    enterBackgroundTimeStamp.reset();
    standIns_.reset();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const LaunchOptions& options) {
    // The application key is a setting; the settings file is not set up yet, so it is read
    // as it stands, with the built-in key when there is none.
    auto key = ConfigManage(SoftSettingConfig::settingsPath())
                   .getConfigStringValueFromKey(SoftSettingConfig::kAnalyticsAppKeyKey);
    environment_.analytics->startWithAppKey(
        key && !key->empty() ? *key : SoftSettingConfig::kAnalyticsAppKeyDefault, kAnalyticsChannel);
    environment_.notifications->setBadgeNumber(0);
    if (options.localNotification) needPushBusAlarmControllerWhenLanch = true;
    environment_.notifications->registerForRemoteNotifications(7);
    kit::Application::shared().statusBarHidden = false;

    window_ = std::make_shared<kit::Window>(kit::Application::shared().screenBounds());
    window_->makeKeyAndVisible();

    showLaunchImageView = shouldShowLaunchImageView();
    if (showLaunchImageView) {
        // The context is built after this callback has returned, once the image is on screen.
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        kit::RunLoop::main().post([weak] {
            if (auto self = weak.lock()) self->launch();
        });
    } else {
        launch();
    }
    return true;
}

bool AppDelegate::shouldShowLaunchImageView() {
    const LaunchingShowImgConfigManage& store = *environment_.launchStore;
    auto name = store.getConfigStringValueFromKey("launchingShowImgName");
    auto start = store.getConfigStringValueFromKey("launchingShowImgStartTime");
    auto end = store.getConfigStringValueFromKey("launchingShowImgEndTime");
    if (!name || name->empty() || !start || start->empty() || !end || end->empty()) return false;

    std::string now = kit::formatDate(kit::Date::now(), kLaunchTimeFormat);
    if (!(now > *start && now < *end)) return false;

    // Only a plain file directly in Documents is shown: the name comes from the server.
    auto file = store.launchingShowImgFile();
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return false;
    auto bytes = kit::readFile(*file);
    if (!bytes) return false;
    auto image = kit::Image::fromBytes(*bytes);
    if (!image) return false;

    displayMd5 = MD5String(*bytes);
    kit::Rect frame = window_ ? window_->bounds() : kit::Application::shared().screenBounds();
    launchingImgView = std::make_shared<kit::ImageView>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    launchingImgView->image = image;
    if (window_) window_->addSubview(launchingImgView);
    launchImageTimer_ = kit::Timer::scheduleFor(
        shared_from_this(), kLaunchImageSeconds, false,
        [](AppDelegate& self, kit::Timer&) { self.removeLaunchingImgView(); });
    return true;
}

void AppDelegate::removeLaunchingImgView() {
    if (launchingImgView) {
        launchingImgView->removeFromSuperview();
        launchingImgView.reset();
    }
    timerFinished = true;
    shouldResetRootViewController();
}

void AppDelegate::launch() {
    context_ = std::make_unique<KovraMapInit>(environment_.contextOptions);
    KovraMapInit::setShared(context_.get());
    if (environment_.urlOpener) {
        if (const auto& caller = context_->phoneCaller()) caller->urlOpener = environment_.urlOpener;
        if (const auto& server = context_->logInServer()) server->urlOpener = environment_.urlOpener;
    }
    call(context_.get(), &Calls::setDisplayMd5, displayMd5);

    std::string appId = context_->softSettingConfig() ? context_->softSettingConfig()->weChatAppId()
                                                      : SoftSettingConfig::kWeChatAppIdDefault;
    environment_.weChat->registerApp(appId);

    std::weak_ptr<AppDelegate> weak = weak_from_this();
    logInCall_ = kit::RunLoop::main().after(kLogInDelay, [weak] {
        if (auto self = weak.lock()) self->logIn();
    });

    int cityId = context_->mapEngine() ? context_->mapEngine()->getCityIdFromCityName(context_->selectedCity())
                                       : -1;
    call(context_.get(), &Calls::downloadSubwayMapAfterDelay, cityId, kSubwayCheckDelay);

    launchFinished = true;
    shouldResetRootViewController();

    if (needPushBusAlarmControllerWhenLanch) {
        p_pushBusAlarmViewController();
        needPushBusAlarmControllerWhenLanch = false;
    }
}

void AppDelegate::shouldResetRootViewController() {
    if (!launchFinished) return;
    if (showLaunchImageView && !timerFinished) return;
    if (hasResetRootViewController) return;
    hasResetRootViewController = true;
    auto navigation = std::make_shared<CustomNavigationController>(
        context_ ? std::static_pointer_cast<kit::ViewController>(context_->mapViewController()) : nullptr);
    if (window_) window_->setRootViewController(navigation);
}

void AppDelegate::logIn() { call(context_.get(), &Calls::logIn); }

void AppDelegate::p_pushBusAlarmViewController() {
    environment_.notifications->cancelAll();
    if (!context_) return;
    auto alarms = context_->busAlarmViewController();
    kit::NavigationController* navigation = RespForWeChatController::getNavigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), alarms) != stack.end()) {
        navigation->popToViewController(alarms.get(), false);
    } else {
        alarms->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(alarms, false);
    }
}

void AppDelegate::applicationDidReceiveLocalNotification(const kit::LocalNotification&) {
    p_pushBusAlarmViewController();
}

void AppDelegate::applicationWillResignActive() {
    call(context_.get(), &Calls::clearTileImageMemoryCache);
    call(context_.get(), &Calls::drawOff);
}

void AppDelegate::applicationDidBecomeActive() { call(context_.get(), &Calls::drawOn); }

void AppDelegate::applicationDidEnterBackground() {
    KovraMapInit* context = context_.get();
    kit::NotificationCenter::defaultCenter().post("applicationDidEnterBackground");
    if (context) context->addRecord("EFB");
    call(context, &Calls::writeStartExitToFile, 1);
    if (context_) context_->alarmManager()->save();
    recordEnterForeground = true;

    if (enterBackgroundTimeStamp) {
        // Whole seconds, fraction dropped, sign ignored.
        long elapsed = static_cast<long>(std::fabs(kit::Date::now().timeIntervalSince(*enterBackgroundTimeStamp)));
        if (elapsed > kLogUploadInterval) {
            auto uploadSwitch = call(context, &Calls::uploadLogSwitch);
            if (!uploadSwitch || *uploadSwitch == "on") {
                call(context, &Calls::reallocAndSendUserBehaviorRequest);
                enterBackgroundTimeStamp = kit::Date::now();
                recordEnterForeground = false;
            }
        }
    }

    if (context_ && context_->mapView()) context_->mapView()->enterCommonStateIfNot();
    call(context, &Calls::setStateForAppEnterBackground);
    if (context_) {
        if (context_->historyWord()) context_->historyWord()->writeAllHistoryWord();
        if (context_->poiRecentBrowser()) context_->poiRecentBrowser()->writeAllRecordsToFile();
        if (context_->trafficRecentBrowser()) context_->trafficRecentBrowser()->writeAllRecordsToFile();
        if (context_->groupPurchaseCorpList()) context_->groupPurchaseCorpList()->writeRecord();
        if (context_->softSettingConfig()) context_->softSettingConfig()->saveSoftSettingConfig();
    }
    call(context, &Calls::writeAllUndownloadCityNameToFile);
    if (context_) context_->openMethods = 1;
    call(context, &Calls::cancelSubwayMapRequest);
}

void AppDelegate::applicationWillEnterForeground() {
    KovraMapInit* context = context_.get();
    environment_.notifications->setBadgeNumber(0);
    kit::NotificationCenter::defaultCenter().post("applicationWillEnterForeground");
    call(context, &Calls::setStateForAppEnterForeground);
    if (recordEnterForeground) {
        call(context, &Calls::truncateFileToDeleteExit);
        if (context) context->addRecord("EFA");
    }
    RespForWeChatController::refreshPoiDetailView();
    shouldLogin();
}

void AppDelegate::applicationWillTerminate() {
    environment_.notifications->cancelAll();
    kit::NotificationCenter::defaultCenter().post("applicationWillTerminate");
}

void AppDelegate::shouldLogin() {
    kit::Date now = kit::Date::now();
    kit::Date boundary = todayAtFour(now);
    if (loginTime < boundary && !(now < boundary)) {
        loginTime = now;
        call(context_.get(), &Calls::newDayIsComing);
        call(context_.get(), &Calls::logIn);
    }
}

bool AppDelegate::applicationHandleOpenURL(const std::string& url) {
    return environment_.weChat->handleOpenUrl(url, *this);
}

bool AppDelegate::applicationOpenURL(const std::string& url, const std::string& sourceApplication) {
    const std::string weChatBundleId = context_ && context_->softSettingConfig()
                                           ? context_->softSettingConfig()->weChatBundleId()
                                           : SoftSettingConfig::kWeChatBundleIdDefault;
    if (sourceApplication == weChatBundleId) {
        RespForWeChatController::showPoiDetailView(url);
        return environment_.weChat->handleOpenUrl(url, *this);
    }
    return parseURL(url);
}

bool AppDelegate::parseURL(const std::string& url) {
    // The payment result is read by the payment kit; nothing further is done with it here.
    if (environment_.payment) environment_.payment->resultFromUrl(url);
    return true;
}

void AppDelegate::onRequest(const kit::WeChatIncomingRequest& request) {
    switch (request.kind) {
    case kit::WeChatIncomingRequest::Kind::GetMessage:
        if (context_) context_->openMethods = 2;
        if (context_) context_->addRecord("SEAB");
        RespForWeChatController::refreshPoiDetailView();
        break;
    case kit::WeChatIncomingRequest::Kind::ShowMessage:
        if (request.extensionInfo) RespForWeChatController::showPoiDetailView(*request.extensionInfo);
        break;
    default:
        break;
    }
}

void AppDelegate::onResponse(const kit::WeChatIncomingResponse&) {}
