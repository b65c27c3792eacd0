#include "account/requests/account_manage_request.h"

#include "account/records/user_info.h"
#include "context/context.h"
#include "context/server_url_list.h"

namespace {

std::string userCenterUrl() {
    Context& context = Context::current();
    return context.serverUrlList() ? context.serverUrlList()->urlUserCenter : std::string();
}

}  // namespace

AccountManageRequest::AccountManageRequest(std::weak_ptr<void> delegate,
                                           FinishedRequestAction finishedRequestAction,
                                           std::string operation)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)), op(std::move(operation)) {
    v = kVersion;
    at = "u";
    requestUrl = userCenterUrl();
}

void AccountManageRequest::resetParaForNewRequest() {
    // Not the base reset: the position stays out of account requests.
    requestUrl = userCenterUrl();
    setResult(makeResult());
}

void AccountManageRequest::setLocationPara() { requestParameter_ += "&lt=2"; }

void AccountManageRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    appendPara("op", op);
    appendOwnPara();
}

void AccountManageRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                const std::vector<uint8_t>& data) {
    auto answer = accountResult();
    if (map && answer && !data.empty()) answer->parseResultWithXmap(*map);
}

void AccountManageRequest::appendPara(const char* name, const std::optional<std::string>& value) {
    requestParameter_ += "&";
    requestParameter_ += name;
    requestParameter_ += "=";
    if (value) requestParameter_ += withoutParameterBreaks(*value);
}

void AccountManageRequest::appendSessionPara() {
    const auto& user = Context::current().userInfo();
    if (user && user->isLoggedIn()) appendPara("sessionid", user->sessionId);
}

void CreateAccountRequest::appendOwnPara() {
    appendPara("tel", tel);
    appendPara("pwd", pwd);
    appendPara("vc", vc);
    if (nick) appendPara("nick", nick);
}

void ModifyNickRequest::appendOwnPara() {
    appendSessionPara();
    appendPara("nick", nick);
}

void ModifyPasswordRequest::appendOwnPara() {
    appendPara("oldpwd", oldPwd);
    appendPara("pwd", pwd);
    appendSessionPara();
}

void ModifyPhoneNumRequest::appendOwnPara() {
    appendPara("tel", tel);
    appendPara("vc", vc);
    appendPara("pwd", pwd);
    appendSessionPara();
}

void ResetPasswordRequest::appendOwnPara() {
    appendPara("tel", tel);
    appendPara("pwd", pwd);
    appendPara("vc", vc);
}

void LogInRequest::appendOwnPara() {
    appendPara("tel", tel);
    appendPara("pwd", pwd);
}
