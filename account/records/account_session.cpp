#include "account/records/account_session.h"

#include "account/records/account_manage_result.h"
#include "account/records/user_info.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/soft_setting_config.h"

namespace AccountSession {

void logIn(const SessionResult& result, const std::string& phoneNumber) {
    if (const auto& user = Context::current().userInfo()) user->setUserInfoItemWithResult(&result);
    refreshMoreScreen();
    setPhoneNumber(phoneNumber);
}

void logOut(const RequestResult* result) {
    if (const auto& user = Context::current().userInfo()) user->setUserInfoItemWithResult(result);
    refreshMoreScreen();
}

void setPhoneNumber(const std::string& phoneNumber) {
    if (const auto& settings = Context::current().softSettingConfig()) {
        settings->setValue(phoneNumber, "phoneNumber");
        settings->writeToFile();
    }
}

void refreshMoreScreen() {
    if (const auto& reset = Context::current().callbacks().resetUserCenterItem) reset();
}

}  // namespace AccountSession
