#include "protocol/log_in_server.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "protocol/records/launching_show_img.h"
#include "context/launching_show_img_config_manage.h"
#include "kit/base/paths.h"
#include "kit/net/reachability.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/base/application.h"
#include "protocol/user_behavior_request.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;

constexpr const char* kBoot = "/bootstrap/local";

class LogInServerTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        pointBootstrapHostsAt({server.host(), server.host(), server.host()});
    }
    void TearDown() override {
        login.reset();
        RequestTest::TearDown();
    }

    void pointBootstrapHostsAt(const std::vector<std::string>& hosts) {
        for (int i = 0; i < LogInServer::kHostCount; ++i)
            context->softSettingConfig()->setValue(hosts[i], LogInServer::kBootstrapHosts[i].key);
        makeLogin();
    }
    void makeLogin() { login = std::make_shared<LogInServer>(); }

    // Logs in and waits until the last bootstrap attempt has been answered or has failed.
    void logInAndWait(size_t expectedAtServer) {
        const size_t before = server.receivedCount(kBoot);
        login->logIn();
        ASSERT_TRUE(waitFor([&] {
            return server.receivedCount(kBoot) >= before + expectedAtServer &&
                   kit::HttpClient::shared().openTransfers() == 0;
        }));
        loop.runUntilIdle();
    }

    // The log holds a record from an earlier run, so an upload has something to send.
    void logWithARecord() {
        context->userBehaviorRequest()->addRecord("EAA");
        context->shouldReallocUserBehaviorRequest();
        server.script("/ruvarovir/local", Answer::map(responseMap(200)));
    }
    // Uploads reach the fixed search address with the log text.
    size_t uploads() const {
        size_t n = 0;
        for (const auto& r : server.received("/ruvarovir/local"))
            if (r.parameter("at") == "f" && r.parameter("tr")) ++n;
        return n;
    }

    std::shared_ptr<LogInServer> login;
};

TEST_F(LogInServerTest, ParametersCarryTheSetupStateAndNoLocation) {
    server.script(kBoot, Answer::map(XValue::map({})));
    setDeviceLocation({116.5f, 39.75f});  // never sent: a login prepares no location
    struct Case {
        const char* firstSetup;
        const char* updateSetup;
        unsigned openMethods;
        std::string tail;
    };
    const std::vector<Case> cases = {
        {"YES", "NO", 1, "&lt=2&fe=update&firstlogin=0"},
        {"NO", "YES", 1, "&lt=2&fe=update&firstlogin=1"},
        {"NO", "NO", 1, "&lt=2&fe=update"},
        {"YES", "YES", 2, "&lt=2&fe=update&dsrc=weixin&firstlogin=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        context->softSettingConfig()->setValue(std::string(c.firstSetup), "firstSetup");
        context->softSettingConfig()->setValue(std::string(c.updateSetup), "updateSetup");
        context->openMethods = c.openMethods;
        logInAndWait(1);
        auto got = server.received(kBoot).back();
        const std::string uuid =
            context->softSettingConfig()->getConfigStringValueFromKey("uuid").value_or("");
        EXPECT_EQ(got.afterDevicePart(),
                  "&at=l&v=13&sg=25&lac=2255&ci=20582&sv=1&ss=82&c=0&clientuid=" + uuid + c.tail);
        EXPECT_EQ(got.seen.header("qxServiceType"), "lakers");
    }
}

TEST_F(LogInServerTest, HostsAreTriedInTurnAndTheAnsweringOneIsKept) {
    server.script(kBoot, Answer::map(XValue::map({})));
    pointBootstrapHostsAt({ProtocolServer::refusedHost(), server.host(), server.host()});
    logInAndWait(1);
    EXPECT_FALSE(login->LogFailed());
    EXPECT_EQ(LogInServer::hostIndex(), 1);
    EXPECT_EQ(login->requestUrl, server.url(kBoot));
    // The next day starts with the host that answered.
    logInAndWait(1);
    EXPECT_EQ(server.receivedCount(kBoot), 2u);

    // Every host failing: the request ends failed; a later login tries only the last host.
    server.script(kBoot, Answer::status(500));
    login->resetConnectTime();
    logInAndWait(2);  // the first host refuses, the other two answer 500
    EXPECT_EQ(server.receivedCount(kBoot), 4u);
    EXPECT_TRUE(login->LogFailed());
    EXPECT_EQ(LogInServer::hostIndex(), 2);
    logInAndWait(1);
    EXPECT_EQ(server.receivedCount(kBoot), 5u);
    EXPECT_TRUE(login->LogFailed());
}

TEST_F(LogInServerTest, AnswerSetsServersPromotionsAndSwitches) {
    kit::Reachability::shared().setHostReachable("unreachable.example", false);
    auto promotions = [](std::vector<XValue> items) {
        return XValue::map({{1, XValue::array(0x21, std::move(items))}});
    };
    server.script(kBoot, std::vector<Answer>{
        Answer::map(XValue::map({
            {2, XValue::map({{4, XValue::text("poi.example:81")},
                             {5, XValue::text("unreachable.example")},
                             {9, XValue::text("ignored.example")}})},
            {3, promotions({XValue::map({{1, XValue::text("App")}, {5, XValue::text("i.png")}}),
                            XValue::map({})})},
            {4, XValue::text("off")},
            {5, XValue::text("on")},
        })),
        Answer::map(XValue::map({{4, XValue::text("on")}})),  // no key 3: promotions stay
        Answer::map(XValue::map({{3, XValue::map({})}})),     // key 3 without items: emptied
    });
    const std::string userDefault = context->serverUrlList()->urlUserCenter;
    logWithARecord();
    logInAndWait(1);
    EXPECT_EQ(context->serverUrlList()->urlNewPoiTraffic, "http://poi.example:81/ruvarovir/local");
    EXPECT_EQ(context->serverUrlList()->urlUserCenter, userDefault);
    ASSERT_EQ(login->promotionArray().size(), 1u);  // the empty element is skipped
    EXPECT_EQ(login->promotionArray()[0]->softwareName, "App");
    EXPECT_EQ(login->promotionArray()[0]->imageUrl, "i.png");
    EXPECT_EQ(login->uploadLogSwitch(), "off");
    EXPECT_EQ(login->alixPaySwitch(), "on");
    EXPECT_EQ(uploads(), 0u);  // the server said no

    logInAndWait(1);
    EXPECT_EQ(login->promotionArray().size(), 1u);
    EXPECT_EQ(login->uploadLogSwitch(), "on");
    logInAndWait(1);
    EXPECT_TRUE(login->promotionArray().empty());
    EXPECT_EQ(login->uploadLogSwitch(), "on");  // no key 4: as it was
}

TEST_F(LogInServerTest, WithoutALogSwitchTheLogIsUploaded) {
    server.script(kBoot, Answer::map(XValue::map({{5, XValue::text("on")}})));
    logWithARecord();
    int notices = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(
        LogInServer::kUpgradeOfferedNotification, [&notices](const kit::Notification&) { ++notices; });
    logInAndWait(1);
    EXPECT_EQ(notices, 0) << "no upgrade address, no notice";
    EXPECT_FALSE(login->uploadLogSwitch());
    ASSERT_TRUE(waitFor([&] { return uploads() == 1; }));
    EXPECT_NE(server.received("/ruvarovir/local").back().parameter("tr")->find("EAA"),
              std::string::npos);
}

TEST_F(LogInServerTest, ADamagedAnswerChangesNothing) {
    const std::string search = context->serverUrlList()->urlNewPoiTraffic;
    server.script(kBoot, std::vector<Answer>{Answer::garbage(),
                                             Answer::truncated(XValue::map({{4, XValue::text("off")}})),
                                             Answer::map(XValue::integer(3))});
    for (int i = 0; i < 3; ++i) logInAndWait(1);
    EXPECT_EQ(server.receivedCount(kBoot), 3u);  // answered: no other host is tried
    EXPECT_FALSE(login->LogFailed());
    EXPECT_FALSE(login->uploadLogSwitch());
    EXPECT_EQ(context->serverUrlList()->urlNewPoiTraffic, search);
}

TEST_F(LogInServerTest, UpgradeIsOfferedOnWiFiUnlessDeclinedForThatVersion) {
    auto offer = [](const char* version) {
        return Answer::map(XValue::map({{1, XValue::map({{1, XValue::integer(7)},
                                                         {2, XValue::text(version)},
                                                         {3, XValue::text("http://up/app")},
                                                         {4, XValue::text("新功能")}})}}));
    };
    struct Case {
        const char* prompt;    // "promptNewVersionAlert"
        const char* declined;  // "latestPromptNewVersionAlertVersion"
        const char* offered;
        bool wifi;
        bool shown;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, "5.6", true, true},
        {"NO", "5.52", "5.6", true, true},   // "5.52" sorts before "5.6"
        {"NO", "5.52", "5.52", true, false},
        {"NO", nullptr, "5.6", true, false},
        {nullptr, nullptr, "5.6", false, false},
    };
    int notices = 0;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(
        LogInServer::kUpgradeOfferedNotification, [&notices](const kit::Notification&) { ++notices; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + (c.wifi ? " wifi" : " cellular"));
        notices = 0;
        auto& settings = *context->softSettingConfig();
        settings.setValue(c.prompt ? std::optional<std::string>(c.prompt) : std::nullopt,
                          "promptNewVersionAlert");
        settings.setValue(c.declined ? std::optional<std::string>(c.declined) : std::nullopt,
                          "latestPromptNewVersionAlertVersion");
        kit::Reachability::shared().setViaWiFi(c.wifi);
        server.script(kBoot, offer(c.offered));
        makeLogin();
        logInAndWait(1);
        EXPECT_EQ(login->upgradeSoftwareVersion()->softwareId, 7);
        EXPECT_EQ(login->upgradeSoftwareVersion()->upgradeUrl, "http://up/app");
        EXPECT_EQ(login->upgradeAlert() != nullptr, c.shown);
        EXPECT_EQ(notices, 1) << "the navigation bar hears of every offer, prompted or not";
    }
}

TEST_F(LogInServerTest, UpgradeAlertButtons) {
    server.script(kBoot, Answer::map(XValue::map(
                             {{1, XValue::map({{2, XValue::text("5.6"), },
                                               {3, XValue::text("http://up/app")}})}})));
    auto opener = std::make_shared<kit::RecordingUrlOpener>();
    login->urlOpener = opener;
    logInAndWait(1);
    auto alert = login->upgradeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), context->languageConfig()->getConfigStringValueFromKey("gladToUpgrade"));
    EXPECT_EQ(context->alertViewArray().size(), 1u);
    login->alertViewClickedButtonAtIndex(*alert, 1);
    EXPECT_EQ(opener->opened, std::vector<std::string>{"http://up/app"});
    EXPECT_TRUE(context->alertViewArray().empty());

    logInAndWait(1);
    ASSERT_TRUE(login->upgradeAlert());
    login->alertViewClickedButtonAtIndex(*login->upgradeAlert(), 0);
    auto& settings = *context->softSettingConfig();
    EXPECT_EQ(settings.getConfigStringValueFromKey("promptNewVersionAlert"), "NO");
    EXPECT_EQ(settings.getConfigStringValueFromKey("latestPromptNewVersionAlertVersion"), "5.6");
    ConfigManage reread(settings.fileName());  // written
    EXPECT_EQ(reread.getConfigStringValueFromKey("promptNewVersionAlert"), "NO");
}

TEST_F(LogInServerTest, TheUpgradeButtonOpensOnlyAWebAddress) {
    const std::pair<const char*, bool> cases[] = {
        {"https://up/app", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"/app/upgrade", false},
        {"http://up/my app", false},
        {"tel:15400010086", false},  // the system would dial it
        {"http:up/app", false},
    };
    auto opener = std::make_shared<kit::RecordingUrlOpener>();
    login->urlOpener = opener;
    for (auto [url, opens] : cases) {
        SCOPED_TRACE(url);
        opener->opened.clear();
        server.script(kBoot, Answer::map(XValue::map({{1, XValue::map({{2, XValue::text("5.6")},
                                                                       {3, XValue::text(url)}})}})));
        logInAndWait(1);
        auto alert = login->upgradeAlert();
        ASSERT_TRUE(alert);
        login->alertViewClickedButtonAtIndex(*alert, 1);
        EXPECT_EQ(opener->opened, opens ? std::vector<std::string>{url} : std::vector<std::string>{});
        EXPECT_TRUE(context->alertViewArray().empty()) << "the alert goes either way";
    }
}

class LaunchImageTest : public LogInServerTest {
protected:
    void TearDown() override {
        // The store is one per process: leave it empty for the next test.
        auto store = LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage();
        for (const char* key : {"launchingShowImgName", "launchingShowImgStartTime",
                                "launchingShowImgEndTime"})
            store->setValue(std::nullopt, key);
        LogInServerTest::TearDown();
    }
    Answer launchAnswer(const std::string& url) {
        return Answer::map(XValue::map(
            {{4, XValue::text("off")},
             {6, XValue::map({{1, XValue::array(0x21, {XValue::map(
                                         {{1, XValue::text(url)},
                                          {2, XValue::text("2026-01-01 00:00:00")},
                                          {3, XValue::text("2027-01-01 00:00:00")}})})}})}}));
    }
    std::optional<std::string> stored(const char* key) {
        return LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage()
            ->getConfigStringValueFromKey(key);
    }
    // The address the record asks for: sized for the screen.
    std::string sizedName(const std::string& stem) {
        const int h = context->screenHeight() > 480 ? 1136 : 960;
        return stem + "_640_" + std::to_string(h) + ".png";
    }
};

TEST_F(LaunchImageTest, TheImageIsFetchedAndStoredInDocuments) {
    const std::string name = sizedName("launch");
    const std::string picture = "\x89PNG picture bytes";
    server.answer("/img/" + name, 200, picture);
    server.script(kBoot, launchAnswer(server.url("/img/launch.png")));
    std::filesystem::create_directories(docs.path());
    kit::writeFileAtomically(docs / "old.png", std::string_view("old"));
    LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage()->setValue(
        std::string("old.png"), "launchingShowImgName");

    logInAndWait(1);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(docs / name); }));
    ASSERT_EQ(login->launchingShowImgArray().size(), 1u);
    EXPECT_EQ(stored("launchingShowImgName"), name);
    EXPECT_EQ(stored("launchingShowImgStartTime"), "2026-01-01 00:00:00");
    EXPECT_EQ(stored("launchingShowImgEndTime"), "2027-01-01 00:00:00");
    EXPECT_FALSE(std::filesystem::exists(docs / "old.png"));  // the picture shown before goes
    ConfigManage written(docs / LaunchingShowImgConfigManage::kFileName);
    EXPECT_EQ(written.getConfigStringValueFromKey("launchingShowImgName"), name);

    // Already there: not fetched again, only the store is written.
    const size_t fetches = server.requestCount();
    logInAndWait(1);
    loop.runUntilIdle();
    EXPECT_EQ(server.requestCount(), fetches + 1);  // the login alone
    EXPECT_EQ(stored("launchingShowImgName"), name);
}

TEST_F(LaunchImageTest, NamesThatCouldReachOtherFilesAreRefused) {
    EXPECT_EQ(LogInServer::launchImageFileName("http://h/a/b.PNG"), "b.PNG");
    for (const char* url : {"http://h/a/..", "http://h/kovramapNew.conf", "http://h/a/",
                            "http://h/userbehavior.txt", "http://h/.png", "noslash"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(LogInServer::launchImageFileName(url));
    }
    server.script(kBoot, launchAnswer(server.url("/x/kovramapNew")));  // no extension: sized
    logInAndWait(1);
    loop.runUntilIdle();
    EXPECT_FALSE(stored("launchingShowImgName"));
}

}  // namespace
