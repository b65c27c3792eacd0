#include "account/records/user_info.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

#include "account/records/account_manage_result.h"
#include "context/context.h"
#include "context/soft_setting_config.h"

namespace {

SoftSettingConfig* settings() { return Context::current().softSettingConfig().get(); }

// Signed decimal of 64 bits; -1 for a missing key, 0 for a text that is no number.
int64_t readNumber(SoftSettingConfig& config, const char* key) {
    auto text = config.getConfigStringValueFromKey(key);
    if (!text) return -1;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (end == text->c_str() || errno == ERANGE) return 0;
    return value;
}

std::string decimal(int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return text;
}

}  // namespace

UserInfo::UserInfo() {
    SoftSettingConfig* config = settings();
    if (!config) return;
    sessionId = config->getConfigStringValueFromKey("sessionId");
    nick = config->getConfigStringValueFromKey("nick");
    userId = readNumber(*config, "userId");
    timeout = readNumber(*config, "timeout");
}

void UserInfo::setUserInfoItemWithResult(const RequestResult* result) {
    if (auto session = dynamic_cast<const SessionResult*>(result)) {
        sessionId = session->sessionId;
        nick = session->nick;
        userId = session->userId();
        timeout = session->timeout();
    } else {
        sessionId.reset();
        nick.reset();
        userId = -1;
        timeout = -1;
    }
    SoftSettingConfig* config = settings();
    if (!config) return;
    config->setValue(sessionId, "sessionId");
    config->setValue(nick, "nick");
    config->setValue(decimal(userId), "userId");
    config->setValue(decimal(timeout), "timeout");
    config->writeToFile();
}

void UserInfo::modifyNick(const std::string& newNick) {
    nick = newNick;
    if (SoftSettingConfig* config = settings()) {
        config->setValue(nick, "nick");
        config->writeToFile();
    }
}
