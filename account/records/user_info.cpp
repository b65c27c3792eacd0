#include "account/records/user_info.h"

#include "context/context.h"
#include "context/soft_setting_config.h"

namespace {
SoftSettingConfig* settings() {
    return Context::current().softSettingConfig().get();
}
}  // namespace

UserInfo::UserInfo() {
    SoftSettingConfig* config = settings();
    if (!config) return;
    sessionId = config->getConfigStringValueFromKey("sessionId");
    nick = config->getConfigStringValueFromKey("nick");
    userId = config->getConfigIntValueFromKey("userId", 10);
    timeout = config->getConfigIntValueFromKey("timeout", 10);
}

void UserInfo::setUserInfoItemWithResult(const Xmap* result) {
    // Reading a login answer belongs to the account screens; without one the session ends.
    if (result) return;
    sessionId.reset();
    nick.reset();
    userId = -1;
    timeout = -1;
    if (SoftSettingConfig* config = settings()) {
        config->setValue(std::nullopt, "sessionId");
        config->setValue(std::nullopt, "nick");
        config->setValue("-1", "userId");
        config->setValue("-1", "timeout");
        config->writeToFile();
    }
}
