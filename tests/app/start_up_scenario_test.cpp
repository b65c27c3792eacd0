// The application started headless on a fresh data folder with every server host at one loopback
// server: the bootstrap login after 3 s with host fallback and the answer's effects, the first
// position fix's report and survey, the log upload in the background, the next day's login.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "context/config_manage.h"
#include "context/launching_show_img_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/device/local_notifications.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/net/reachability.h"
#include "kit/runloop/clock.h"
#include "kit/services/analytics.h"
#include "kit/services/payment_kit.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/base/application.h"
#include "protocol/data_operate_request.h"
#include "protocol/log_in_server.h"
#include "context/server_url_list.h"
#include "tests/support/protocol_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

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
        const fs::path source = testing_support::sourceResources();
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
        environment.contextOptions.locationProvider = provider;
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
    std::shared_ptr<kit::ScriptedLocationProvider> provider =
        std::make_shared<kit::ScriptedLocationProvider>();
    std::shared_ptr<AppDelegate> delegate;
};

// The requests that reached the search address with the action type, and whether they carried
// the log text ("tr").
size_t countAt(const ProtocolServer& server, const std::string& at, bool withLog = false) {
    size_t n = 0;
    for (const auto& r : server.received("/ruvarovir/local"))
        if (r.parameter("at") == at && r.parameter("tr").has_value() == withLog) ++n;
    return n;
}

TEST_F(StartUpScenarioTest, FromStartToTheNextDay) {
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

    // A fix in the selected city: the position report and the survey for that city.
    server.script("/ruvarovir/local",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {1, XValue::text("ok")},
                                           {3, XValue::integer(0)},
                                           {4, XValue::text("http://survey.example/1")}})));
    kit::LocationFix fix;
    fix.latitude = 39.91;
    fix.longitude = 116.40;
    fix.horizontalAccuracy = 10;
    fix.timestamp = kit::Date::now().seconds;
    ASSERT_TRUE(provider->deliverFix(fix));
    ASSERT_TRUE(waitFor([&] { return countAt(server, "f") == 1 && countAt(server, "d") == 1; }));
    const int city = context->mapEngine()->getCityIdFromCityName(context->selectedCity());
    ASSERT_GT(city, 0);
    for (const auto& r : server.received("/ruvarovir/local")) {
        SCOPED_TRACE(*r.parameter("at"));
        EXPECT_EQ(r.parameter("c"), std::to_string(city));
        EXPECT_EQ(r.parameter("lc"), std::to_string(city));  // in the city: the position goes too
        EXPECT_TRUE(r.parameter("lx") && r.parameter("ly"));
    }
    auto survey = server.received("/ruvarovir/local");
    auto retrieve = std::find_if(survey.begin(), survey.end(),
                                 [](const auto& r) { return r.parameter("at") == "d"; });
    ASSERT_NE(retrieve, survey.end());
    EXPECT_EQ(retrieve->parameter("dty"), "21");
    EXPECT_EQ(retrieve->parameter("nf"), "00010304");
    ASSERT_TRUE(waitFor([&] { return !context->retrieveUserSurveyRequest()->isLoading(); }));

    // Into the background 121 s after start: the log goes up, with what this run recorded.
    clock.advance(118);
    delegate->applicationDidEnterBackground();
    ASSERT_TRUE(waitFor([&] { return countAt(server, "f", true) == 1; }));
    auto upload = server.received("/ruvarovir/local").back();
    EXPECT_NE(upload.parameter("tr")->find("EFB"), std::string::npos);
    delegate->applicationWillEnterForeground();
    clock.runUntilIdle();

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
