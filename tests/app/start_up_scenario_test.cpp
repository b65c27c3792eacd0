// The application started headless on a fresh data folder with every server host at one loopback
// server: the bootstrap login after 3 s, host fallback, the answer's effects, the next day's login.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/config_manage.h"
#include "app/context_services.h"
#include "app/launching_show_img_config_manage.h"
#include "app/soft_setting_config.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/device/local_notifications.h"
#include "kit/net/reachability.h"
#include "kit/runloop/clock.h"
#include "kit/services/analytics.h"
#include "kit/services/payment_kit.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/application.h"
#include "protocol/log_in_server.h"
#include "protocol/server_url_list.h"
#include "tests/support/protocol_server.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

constexpr double kWait = 10;  // real seconds; only reached when something is broken
constexpr const char* kBoot = "/bootstrap/local";
constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";

class StartUpScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Application::reset();
        kit::DeviceProfile phone;
        phone.screenSize = {320, 568};
        phone.scale = 2;
        kit::Application::shared().setDevice(phone);
        kit::Reachability::shared().reset();
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(resourcesWithHosts());
        setWallTime("2014-12-11 10:00:00");
    }
    void TearDown() override {
        delegate.reset();
        kit::Date::setClock(nullptr);
        kit::Reachability::shared().reset();
        kit::Paths::reset();
        kit::Application::reset();
    }

    // The shipped resources, with the shipped settings defaults naming the loopback hosts: a
    // first start then finds every kind of server there. The first bootstrap host refuses.
    std::filesystem::path resourcesWithHosts() {
        namespace fs = std::filesystem;
        const fs::path source = KOVRA_SOURCE_RESOURCES;
        const fs::path target = resources.path();
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != SoftSettingConfig::kDefaultFileName)
                fs::create_directory_symlink(entry.path(), target / entry.path().filename());
        ConfigManage defaults(source / SoftSettingConfig::kDefaultFileName);
        ConfigManage shipped(target / SoftSettingConfig::kDefaultFileName);
        for (const auto& [key, value] : defaults.dictionary()) shipped.setValue(value, key);
        for (const auto& kind : {ServerUrlList::kDownloadHost, ServerUrlList::kSearchHost,
                                 ServerUrlList::kUserHost, ServerUrlList::kNoticeHost,
                                 ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
            shipped.setValue(server.host(), kind.key);
        shipped.setValue(ProtocolServer::refusedHost(), LogInServer::kBootstrapHosts[0].key);
        shipped.setValue(server.host(), LogInServer::kBootstrapHosts[1].key);
        shipped.setValue(server.host(), LogInServer::kBootstrapHosts[2].key);
        EXPECT_TRUE(shipped.writeToFile());
        return target;
    }

    void setWallTime(const std::string& text) {
        const double wall = kit::parseDate(text, kFormat)->seconds;
        const double at = clock.now();
        kit::Date::setClock([this, wall, at] { return wall + clock.now() - at; });
    }

    void start() {
        AppDelegate::Environment environment;
        environment.analytics = std::make_shared<kit::RecordingAnalytics>();
        environment.weChat = std::make_shared<kit::RecordingWeChatKit>();
        environment.payment = std::make_shared<kit::RecordingPaymentKit>();
        environment.notifications = std::make_shared<kit::RecordingLocalNotifications>();
        environment.contextOptions.withMap = true;  // city ids come from the map engine
        environment.contextOptions.withScreens = false;
        delegate = std::make_shared<AppDelegate>(environment);
        delegate->applicationDidFinishLaunchingWithOptions({});
        clock.runUntilIdle();
    }

    // Waits in real time for the loopback exchanges to end, running their callbacks.
    bool waitFor(const std::function<bool()>& pred) {
        return kit::RunLoop::main().runUntil(pred, kWait);
    }

    XValue bootstrapAnswer() {
        return XValue::map({
            {1, XValue::map({{1, XValue::integer(42)},
                             {2, XValue::text("5.60")},
                             {3, XValue::text("http://example.com/upgrade")},
                             {4, XValue::text("更快的地图")}})},
            {2, XValue::map({{4, XValue::text("localhost:" + std::to_string(server.port()))}})},
            {4, XValue::text("on")},
            {6, XValue::map({{1, XValue::array(0x21, {XValue::map(
                                         {{1, XValue::text(server.url("/img/launch.png"))},
                                          {2, XValue::text("2014-12-01 00:00:00")},
                                          {3, XValue::text("2015-01-01 00:00:00")}})})}})},
        });
    }

    testing_support::TempDir docs;
    testing_support::TempDir resources;
    kit::VirtualClock clock;
    ProtocolServer server;
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(StartUpScenarioTest, BootstrapAfterThreeSecondsFallsBackAndAppliesTheAnswer) {
    const std::string picture = "\x89PNG launch picture";
    server.answer("/img/launch_640_1136.png", 200, picture);
    server.script(kBoot, Answer::map(bootstrapAnswer()));
    start();
    KovraMapInit* context = delegate->context();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->logInServer());
    const std::string searchDefault = context->serverUrlList()->urlNewPoiTraffic;

    clock.advance(2.9);
    EXPECT_EQ(server.receivedCount(kBoot), 0u);
    clock.advance(0.1);
    // The first host refuses; the second answers.
    ASSERT_TRUE(waitFor([&] { return server.receivedCount(kBoot) == 1; }));
    ASSERT_TRUE(waitFor([&] {
        return std::filesystem::exists(docs / "launch_640_1136.png");
    }));
    EXPECT_EQ(LogInServer::hostIndex(), 1);
    EXPECT_FALSE(context->logInServer()->LogFailed());

    // The login's parameters: the device part, then the protocol's fixed order.
    auto login = server.received(kBoot).at(0);
    const std::string uuid =
        context->softSettingConfig()->getConfigStringValueFromKey("uuid").value_or("?");
    // The login is made before the map engine, so it names no city; it prepares no location.
    EXPECT_EQ(login.afterDevicePart(),
              "&at=l&v=13&sg=25&lac=2255&ci=20582&sv=1&ss=82&c=0&clientuid=" + uuid +
                  "&lt=2&fe=update&firstlogin=0");
    EXPECT_EQ(login.seen.header("qxServiceType"), "lakers");
    EXPECT_TRUE(login.parameter("my"));

    // The answer: the search server moved, the upgrade offered, the log allowed.
    EXPECT_EQ(context->serverUrlList()->urlNewPoiTraffic,
              "http://localhost:" + std::to_string(server.port()) + "/ruvarovir/local");
    EXPECT_NE(context->serverUrlList()->urlNewPoiTraffic, searchDefault);
    EXPECT_EQ(context->logInServer()->upgradeSoftwareVersion()->version, "5.60");
    ASSERT_TRUE(context->logInServer()->upgradeAlert());
    EXPECT_EQ(context->logInServer()->upgradeAlert()->message(), "更快的地图");
    EXPECT_EQ(context->logInServer()->uploadLogSwitch(), "on");

    // The launch image: fetched and stored under its plain name, for the next start.
    std::ifstream stored(docs / "launch_640_1136.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), picture);
    ConfigManage store(docs / LaunchingShowImgConfigManage::kFileName);
    EXPECT_EQ(store.getConfigStringValueFromKey("launchingShowImgName"), "launch_640_1136.png");
    EXPECT_EQ(store.getConfigStringValueFromKey("launchingShowImgStartTime"), "2014-12-01 00:00:00");
    EXPECT_EQ(store.getConfigStringValueFromKey("launchingShowImgEndTime"), "2015-01-01 00:00:00");

    // Later that day the application comes back: no new login.
    clock.advance(3600);
    delegate->applicationDidEnterBackground();
    delegate->applicationWillEnterForeground();
    clock.runUntilIdle();
    EXPECT_EQ(server.receivedCount(kBoot), 1u);

    // The next day after 04:00: logged in again, at the host that answered last time.
    setWallTime("2014-12-12 04:00:05");
    delegate->applicationDidEnterBackground();
    delegate->applicationWillEnterForeground();
    ASSERT_TRUE(waitFor([&] { return server.receivedCount(kBoot) == 2; }));
    EXPECT_EQ(LogInServer::hostIndex(), 1);
    // Still the first start of the application: the setting changes at the next start.
    EXPECT_EQ(server.received(kBoot).at(1).parameter("firstlogin"), "0");
}

}  // namespace
