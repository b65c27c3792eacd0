// The logged-in user comes from the settings; ending the session clears the four settings.
#include "account/records/user_info.h"

#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

TEST(UserInfo, ReadsTheSessionFromTheSettingsAndClearsIt) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(testing_support::sourceResources());
    KovraMapInit::Options o;
    o.withMap = false;
    o.withScreens = false;
    o.settings = {{"sessionId", "S1"}, {"nick", "小明"}, {"userId", "42"}, {"timeout", "3600"}};
    {
        KovraMapInit context(o);
        UserInfo user;
        EXPECT_TRUE(user.isLoggedIn());
        EXPECT_EQ(user.sessionId, "S1");
        EXPECT_EQ(user.nick, "小明");
        EXPECT_EQ(user.userId, 42);
        EXPECT_EQ(user.timeout, 3600);
        user.setUserInfoItemWithResult(nullptr);
        EXPECT_FALSE(user.isLoggedIn());
        EXPECT_FALSE(user.nick);
        EXPECT_EQ(user.userId, -1);
    }
    o.settings.clear();
    KovraMapInit context(o);
    const auto& settings = *context.softSettingConfig();
    EXPECT_FALSE(settings.getConfigStringValueFromKey("sessionId"));
    EXPECT_FALSE(settings.getConfigStringValueFromKey("nick"));
    EXPECT_EQ(settings.getConfigStringValueFromKey("userId"), "-1");
    EXPECT_EQ(settings.getConfigStringValueFromKey("timeout"), "-1");
    EXPECT_FALSE(context.userInfo()->isLoggedIn());
    kit::Paths::reset();
}

}  // namespace
