/*
 * Records what the application registers, sends and is opened with. Sends fail whenever
 * isApiSupported is false, and that includes WeChat not being installed. An opened address is
 * WeChat's when its scheme, the text before "://", is a registered app id; only then is every
 * queued incoming request, then every response, delivered to the delegate.
 */
#include "kit/services/wechat_kit.h"

#include <algorithm>

namespace kit {

bool RecordingWeChatKit::registerApp(const std::string& appId) {
    registeredAppIds.push_back(appId);
    return !appId.empty();
}

bool RecordingWeChatKit::sendRequest(const WeChatSendRequest& request) {
    if (!isApiSupported()) return false;
    sentRequests.push_back(request);
    return true;
}

bool RecordingWeChatKit::sendResponse(const WeChatResponse& response) {
    if (!isApiSupported()) return false;
    sentResponses.push_back(response);
    return true;
}

bool RecordingWeChatKit::handleOpenUrl(const std::string& url, WeChatDelegate& delegate) {
    handledUrls.push_back(url);
    auto colon = url.find("://");
    // A colon at position 0 means an empty scheme, which no app id matches.
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    if (std::find(registeredAppIds.begin(), registeredAppIds.end(), scheme) == registeredAppIds.end())
        return false;
    // Taken out first, so a delegate that queues more does not see them now.
    auto requests = std::move(incomingRequests_);
    auto responses = std::move(incomingResponses_);
    // A moved-from vector is valid but unspecified, so clearing guarantees both queues are empty
    // before any delegate runs.
    incomingRequests_.clear();
    incomingResponses_.clear();
    for (const auto& r : requests) delegate.onRequest(r);
    for (const auto& r : responses) delegate.onResponse(r);
    return true;
}

}  // namespace kit
