/*
 * Builds and handles the report request. The constructor fixes the version, the action type "f"
 * and a URL taken from the current context's server list. createQueryPara appends the six report
 * fields after the base parameters. resetParaForNewRequest installs a fresh FeedbackResult, which
 * getResultWithXobject fills from the answer map. commonHandleWithResult turns that result into a
 * notification, navigation or an alert, and an action-log record.
 */
#include "protocol/feedback_request.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/server_url_list.h"
#include "protocol/user_behavior_request.h"

void FeedbackResult::parseResultWithXmap(const Xmap& map) {
    // Key 0 holds the code and key 1 the description; a missing key leaves the value the fresh
    // result started with (0 or nothing).
    if (auto code = map.get<Xint>(0)) responseCode = static_cast<int32_t>(code->value);
    if (auto des = map.get<Xstring>(1)) responseDes = des->string;
}

FeedbackRequest::FeedbackRequest(std::weak_ptr<void> delegate,
                                 FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    v = kVersion;
    at = "f";
    requestUrl = defaultFeedbackUrl();
}

std::string FeedbackRequest::defaultFeedbackUrl() {
    Context& context = Context::current();
    ServerUrlList fallback;
    // Without a server list in the context, a default-constructed list supplies the default host,
    // so a URL is still composed.
    const ServerUrlList& list =
        context.serverUrlList() ? *context.serverUrlList() : fallback;
    return ServerUrlList::composeServerUrl(list.defaultHost(ServerUrlList::kSearchHost),
                                           ServerUrlList::kNewPoiTrafficPath);
}

bool FeedbackRequest::isEmptyOrWhitespace(const std::optional<std::string>& text) {
    return !text || text->empty();
}

void FeedbackRequest::appendPiece(const char* name, const std::optional<std::string>& value) {
    if (isEmptyOrWhitespace(value)) return;
    // Example: md set to "x1" appends "&md=x1"; an unset or empty field adds nothing, so the
    // server sees only fields that carry text.
    requestParameter_ += std::string("&") + name + "=" + withoutParameterBreaks(*value);
}

void FeedbackRequest::createQueryPara() {
    // Base parameters come first, then the report fields in their fixed order.
    BaseRequest::createQueryPara();
    appendPiece("fe", fe);
    appendPiece("md", md);
    appendPiece("mi", mi);
    appendPiece("nc", nc);
    appendPiece("sat", sat);
    appendPiece("lip", lip);
}

void FeedbackRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    // Each new send starts from an empty result, so values a previous answer set do not survive
    // when the new answer lacks a key.
    setResult(std::make_shared<FeedbackResult>());
}

void FeedbackRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                           const std::vector<uint8_t>& data) {
    auto feedback = std::dynamic_pointer_cast<FeedbackResult>(result_);
    // The answer is parsed only with a map, a FeedbackResult and a non-empty body; otherwise the
    // code stays 0, which commonHandleWithResult treats as not accepted.
    if (map && feedback && !data.empty()) feedback->parseResultWithXmap(*map);
}

void FeedbackRequest::requestFailed(HttpConnection&) {
    isLoading_ = false;
    // The finish path gets a null result at once; the send is not retried.
    notifyDelegate(nullptr);
}

void FeedbackRequest::commonHandleWithResult(const std::shared_ptr<FeedbackResult>& result,
                                             kit::NavigationController* navigationController) {
    // Only a code of exactly 200 accepts. A null result (the request failed) gives the "netError"
    // alert, and a result with any other code gives "failToSubmitFeedback".
    const bool accepted = result && result->responseCode == 200;
    // The loading view and the confirmation are the screens' views: the app's observer shows them.
    std::map<std::string, kit::Value> info{{"accepted", kit::Value(accepted)}};
    if (accepted) info["message"] = kit::Value(AuxiliaryFunc::languageText("successToSubmitFeedback"));
    // Posted before popping or alerting, so observers hide the waiting view first.
    kit::NotificationCenter::defaultCenter().post(kReportHandledNotification, {}, std::move(info));
    auto record = [](const char* code) { Context::current().addRecord(code); };
    if (accepted) {
        if (navigationController) navigationController->popViewController(true);
        record("SJB");
        return;
    }
    AuxiliaryFunc::showOkAlertViewWithMessage(
        AuxiliaryFunc::languageText(result ? "failToSubmitFeedback" : "netError"));
    record("SJC");
}
