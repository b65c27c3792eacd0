// The application delegate: start-up, the launch image, the root screen, state changes and the
// addresses other applications open the application with.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "context/kovra_map_init.h"
#include "kit/base/date.h"
#include "kit/services/outside_kits.h"
#include "kit/runloop/run_loop.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/base/application.h"

namespace kit {
class Analytics;
class DictationKit;
class ImagePicker;
class MessageComposer;
class SystemSounds;
class WebFetcher;
class ImageView;
class LocalNotifications;
class PaymentKit;
class UrlOpener;
class Window;
struct LocalNotification;
}  // namespace kit
class LaunchingShowImgConfigManage;

class AppDelegate : public kit::ApplicationDelegate,
                    public kit::WeChatDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr const char* kAnalyticsChannel = "wap";
    static constexpr double kLaunchImageSeconds = 2.0;
    static constexpr double kLogInDelay = 3.0;
    static constexpr double kSubwayCheckDelay = 20.0;
    static constexpr long kLogUploadInterval = 120;

    // The outside kits and what the context is built with; the kits must be set.
    struct Environment {
        std::shared_ptr<kit::Analytics> analytics;
        std::shared_ptr<kit::WeChatKit> weChat;
        std::shared_ptr<kit::PaymentKit> payment;
        // Also where the bus-alarm queue presents its notifications.
        std::shared_ptr<kit::LocalNotifications> notifications;
        // The stand-ins that screens and records reach (kit::OutsideKits); null keeps the
        // recording one (the shared HTTP client for web pages).
        std::shared_ptr<kit::MessageComposer> messageComposer;
        std::shared_ptr<kit::DictationKit> dictation;
        std::shared_ptr<kit::ImagePicker> imagePicker;
        std::shared_ptr<kit::SystemSounds> sounds;
        std::shared_ptr<kit::WebFetcher> webFetcher;
        // Where the context's dialler and the log-in's offered addresses open theirs; null keeps
        // their recording ones.
        std::shared_ptr<kit::UrlOpener> urlOpener;
        // Null: the shared store over Documents.
        std::shared_ptr<LaunchingShowImgConfigManage> launchStore;
        KovraMapInit::Options contextOptions;
    };
    // Puts an environment's stand-ins in use for its lifetime and the earlier ones back at its
    // end, also when a test's assertion ends the test early. The delegate holds one while it
    // lives; tests that build no delegate hold one themselves.
    class StandIns {
    public:
        explicit StandIns(const Environment& environment);
        // The whole set as given: a null member is none at all.
        explicit StandIns(kit::OutsideKits kits);
        ~StandIns();
        StandIns(const StandIns&) = delete;
        StandIns& operator=(const StandIns&) = delete;

    private:
        kit::OutsideKits previous_;
    };

    struct LaunchOptions {
        // The launch came from a local (bus-alarm) notification.
        bool localNotification = false;
    };

    explicit AppDelegate(Environment environment);
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions& options);
    void launch();
    void shouldResetRootViewController();
    bool shouldShowLaunchImageView();
    void removeLaunchingImgView();
    void logIn();
    void p_pushBusAlarmViewController();
    void applicationDidReceiveLocalNotification(const kit::LocalNotification& notification);

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    // The new-day check at 04:00 local time.
    void shouldLogin();

    bool applicationHandleOpenURL(const std::string& url);
    bool applicationOpenURL(const std::string& url, const std::string& sourceApplication);
    bool parseURL(const std::string& url);
    void onRequest(const kit::WeChatIncomingRequest& request) override;
    void onResponse(const kit::WeChatIncomingResponse& response) override;

    const std::shared_ptr<kit::Window>& window() const { return window_; }
    KovraMapInit* context() const { return context_.get(); }

    kit::Date loginTime;
    std::optional<kit::Date> enterBackgroundTimeStamp;
    bool recordEnterForeground = false;
    std::shared_ptr<kit::ImageView> launchingImgView;
    bool showLaunchImageView = false;
    bool launchFinished = false;
    bool timerFinished = false;
    bool hasResetRootViewController = false;
    bool needPushBusAlarmControllerWhenLanch = false;
    std::optional<std::string> displayMd5;

private:
    Environment environment_;
    std::unique_ptr<StandIns> standIns_;
    std::shared_ptr<kit::Window> window_;
    std::unique_ptr<KovraMapInit> context_;
    std::shared_ptr<kit::Timer> launchImageTimer_;
    kit::DelayedCall logInCall_;
};
