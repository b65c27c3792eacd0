// The login session: read from the settings, replaced by answers, written back, and the same
// after a restart.
#include "account/records/user_info.h"

#include <gtest/gtest.h>

#include "account/records/account_manage_result.h"
#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xobject_writer.h"
#include "protocol/decode_xobject.h"

namespace {

using testing_support::XValue;

class UserInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    void TearDown() override {
        context.reset();
        kit::Paths::reset();
    }
    // A new process over the same Documents folder; `settings` seeds a fresh settings file.
    UserInfo& start(std::map<std::string, std::string> settings = {}) {
        context.reset();
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = std::move(settings);
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        return *context->userInfo();
    }
    std::optional<std::string> stored(const char* key) {
        return context->softSettingConfig()->getConfigStringValueFromKey(key);
    }
    template <class R>
    std::shared_ptr<R> answer(const XValue& map) {
        auto result = std::make_shared<R>();
        auto bytes = map.encode();
        auto decoded = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        if (decoded) result->parseResultWithXmap(*decoded);
        return result;
    }

    testing_support::TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

TEST_F(UserInfoTest, ReadsTheFourSettings) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> settings;
        bool loggedIn;
        std::optional<std::string> nick;
        int64_t userId, timeout;
    };
    const std::vector<Case> cases = {
        {"nothing stored", {}, false, {}, -1, -1},
        {"a session", {{"sessionId", "S1"}, {"nick", "小明"}, {"userId", "42"}, {"timeout", "3600"}}, true, "小明", 42, 3600},
        {"an empty session id counts", {{"sessionId", ""}}, true, {}, -1, -1},
        {"non-numbers read 0", {{"sessionId", "S"}, {"userId", "abc"}, {"timeout", ""}}, true, {}, 0, 0},
        {"64-bit numbers", {{"sessionId", "S"}, {"userId", "8589934593"}, {"timeout", "-9000000000"}}, true, {}, 8589934593, -9000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo& user = start(c.settings);
        EXPECT_EQ(user.isLoggedIn(), c.loggedIn);
        EXPECT_EQ(user.nick, c.nick);
        EXPECT_EQ(user.userId, c.userId);
        EXPECT_EQ(user.timeout, c.timeout);
        // Start afresh for the next case.
        user.setUserInfoItemWithResult(nullptr);
    }
}

TEST_F(UserInfoTest, OnlyALoginOrRegistrationAnswerLogsIn) {
    const XValue session = XValue::map({{0, XValue::integer(200)}, {2, XValue::text("S7")}, {3, XValue::text("阿花")},
                                        {4, XValue::integer((int64_t{1} << 32) + 9)}, {5, XValue::integer(7200)}});
    const XValue withoutSession = XValue::map({{0, XValue::integer(200)}, {3, XValue::text("阿花")}});
    struct Case {
        const char* name;
        std::shared_ptr<RequestResult> result;
        bool loggedIn;
    };
    const std::vector<Case> cases = {
        {"login", answer<LogInResult>(session), true},
        {"registration", answer<CreateAccountResult>(session), true},
        {"a code answer", answer<VerifyCodeResult>(session), false},
        {"a password reset", answer<ResetPasswordResult>(session), false},
        {"a logout", answer<LogOutResult>(session), false},
        {"a login without key 2", answer<LogInResult>(withoutSession), false},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo& user = start({{"sessionId", "OLD"}, {"nick", "旧"}, {"userId", "1"}, {"timeout", "2"}});
        user.setUserInfoItemWithResult(c.result.get());
        EXPECT_EQ(user.isLoggedIn(), c.loggedIn);
        if (c.loggedIn) {
            EXPECT_EQ(stored("sessionId"), "S7");
            EXPECT_EQ(stored("nick"), "阿花");
            EXPECT_EQ(stored("userId"), "4294967305");
            EXPECT_EQ(stored("timeout"), "7200");
        } else if (c.result && std::string(c.name) == "a login without key 2") {
            // The answer's other fields are copied; without a session id nobody is logged in.
            EXPECT_FALSE(stored("sessionId"));
        } else {
            EXPECT_FALSE(stored("sessionId"));
            EXPECT_FALSE(stored("nick"));
            EXPECT_EQ(stored("userId"), "-1");
            EXPECT_EQ(stored("timeout"), "-1");
        }
    }
}

TEST_F(UserInfoTest, TheSessionSurvivesARestartAndALogoutClearsTheFile) {
    UserInfo& user = start();
    auto login = std::make_shared<LogInResult>();
    auto bytes = XValue::map({{0, XValue::integer(200)}, {2, XValue::text("S9")},
                              {4, XValue::integer((int64_t{1} << 33) + 1)}, {5, XValue::integer(60)}})
                     .encode();
    login->parseResultWithXmap(*xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes)));
    user.setUserInfoItemWithResult(login.get());
    user.modifyNick("新名字");
    {
        UserInfo& again = start();
        EXPECT_EQ(again.sessionId, "S9");
        EXPECT_EQ(again.nick, "新名字");
        EXPECT_EQ(again.userId, (int64_t{1} << 33) + 1);
        EXPECT_EQ(again.timeout, 60);
        again.setUserInfoItemWithResult(nullptr);
    }
    start();
    EXPECT_FALSE(stored("sessionId"));
    EXPECT_FALSE(stored("nick"));
    EXPECT_EQ(stored("userId"), "-1");
    EXPECT_EQ(stored("timeout"), "-1");
    EXPECT_FALSE(context->userInfo()->isLoggedIn());
}

}  // namespace

#include <filesystem>

namespace {

// Within the layer, requests include records and never the other way: the session and the user
// record stand on their own.
TEST(AccountFolders, RecordsIncludeNoRequest) {
    const auto records =
        (std::filesystem::path(testing_support::sourceResources()) / "..").lexically_normal() / "account" / "records";
    ASSERT_TRUE(std::filesystem::is_directory(records)) << records;
    for (const auto& entry : std::filesystem::directory_iterator(records)) {
        const auto text = kit::readTextFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        EXPECT_EQ(text->find("#include \"account/requests/"), std::string::npos) << entry.path().filename();
    }
}

}  // namespace
