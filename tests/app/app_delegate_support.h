// A started application for the delegate tests: temporary Documents, virtual clock with a
// local wall time, recording kits and recording context services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "context/launching_show_img_config_manage.h"
#include "kit/base/date.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/device/local_notifications.h"
#include "kit/device/url_opener.h"
#include "kit/runloop/clock.h"
#include "kit/services/analytics.h"
#include "kit/services/payment_kit.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/base/application.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace app_test {

// Every call the delegate makes into other folders' services, in order.
class RecordingServices {
public:
    virtual ~RecordingServices() = default;
    std::vector<std::string> calls;
    std::optional<std::string> switchValue;
    std::optional<std::string> md5;

    // The context's calls into other folders, each noted here instead.
    virtual KovraMapInit::Callbacks callbacks() {
        KovraMapInit::Callbacks c;
        auto note = [this](const char* call) { return [this, call] { calls.push_back(call); }; };
        c.addRecord = [this](const std::string& code) { calls.push_back("record " + code); };
        c.setDisplayMd5 = [this](const std::optional<std::string>& value) {
            md5 = value;
            calls.push_back("displayMd5");
        };
        c.writeStartExitToFile = [this](int kind) { calls.push_back("marker " + std::to_string(kind)); };
        c.truncateFileToDeleteExit = note("truncate");
        c.newDayIsComing = note("newDay");
        c.reallocAndSendUserBehaviorRequest = note("upload");
        c.logIn = note("logIn");
        c.uploadLogSwitch = [this] { return switchValue; };
        c.setStateForAppEnterBackground = note("location background");
        c.setStateForAppEnterForeground = note("location foreground");
        c.downloadSubwayMapAfterDelay = [this](int, double seconds) {
            calls.push_back("subway " + std::to_string(static_cast<int>(seconds)));
        };
        c.cancelSubwayMapRequest = note("subway cancel");
        c.writeAllUndownloadCityNameToFile = note("undownloaded cities");
        c.dismissOtherAlertView = note("dismiss alerts");
        c.dismissOtherActionSheet = note("dismiss sheets");
        c.dismissAllFullScreenView = note("dismiss full screen");
        return c;
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class AppDelegateTest : public ::testing::Test {
protected:
    static constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";

    void SetUp() override {
        kit::Application::reset();
        kit::DeviceProfile phone;
        phone.screenSize = {320, 568};
        phone.scale = 2;
        kit::Application::shared().setDevice(phone);
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        setWallTime("2014-12-11 03:00:00");
        services = std::make_shared<RecordingServices>();
        launchStore = std::make_shared<LaunchingShowImgConfigManage>(docs / LaunchingShowImgConfigManage::kFileName);
    }
    void TearDown() override {
        delegate.reset();
        kit::Date::setClock(nullptr);
        kit::Paths::reset();
        kit::Application::reset();
    }

    // The local wall time at the clock's present moment; it moves with the virtual clock.
    void setWallTime(const std::string& text) {
        double wall = kit::parseDate(text, kFormat)->seconds;
        double at = clock.now();
        kit::Date::setClock([this, wall, at] { return wall + clock.now() - at; });
    }
    std::string wallTime() const { return kit::formatDate(kit::Date::now(), kFormat); }

    std::shared_ptr<AppDelegate> makeDelegate(bool withScreens = true) {
        AppDelegate::Environment environment;
        environment.analytics = analytics;
        environment.weChat = weChat;
        environment.payment = payment;
        environment.notifications = notifications;
        environment.launchStore = launchStore;
        environment.urlOpener = urlOpener;
        environment.contextOptions.withMap = false;
        environment.contextOptions.withScreens = withScreens;
        environment.contextOptions.callbacks = services->callbacks();
        auto& settings = environment.contextOptions.settings;
        settings = testing_support::withLoopbackHosts(std::move(settings));
        delegate = std::make_shared<AppDelegate>(environment);
        return delegate;
    }
    std::shared_ptr<AppDelegate> start(AppDelegate::LaunchOptions options = {}) {
        makeDelegate();
        delegate->applicationDidFinishLaunchingWithOptions(options);
        clock.runUntilIdle();
        return delegate;
    }

    testing_support::TempDir docs;
    kit::VirtualClock clock;
    std::shared_ptr<RecordingServices> services;
    std::shared_ptr<LaunchingShowImgConfigManage> launchStore;
    std::shared_ptr<kit::RecordingAnalytics> analytics = std::make_shared<kit::RecordingAnalytics>();
    std::shared_ptr<kit::RecordingWeChatKit> weChat = std::make_shared<kit::RecordingWeChatKit>();
    std::shared_ptr<kit::RecordingPaymentKit> payment = std::make_shared<kit::RecordingPaymentKit>();
    std::shared_ptr<kit::RecordingLocalNotifications> notifications =
        std::make_shared<kit::RecordingLocalNotifications>();
    // Null: the context keeps its own.
    std::shared_ptr<kit::UrlOpener> urlOpener;
    std::shared_ptr<AppDelegate> delegate;
};

}  // namespace app_test
