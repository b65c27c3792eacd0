/*
 * Keeps a map from address to scripted result and a log of every fetched address, both under one
 * mutex. fetch resolves an answer and either calls back at once or, while holding is on, queues it
 * until releaseAnswers or holdAnswers(false).
 */
#include "tests/support/scripted_web_pages.h"

namespace testing_support {

void ScriptedWebPages::page(const std::string& url, std::string body) {
    std::lock_guard lock(mutex_);
    // A later page or fail call for the same address replaces the earlier one.
    pages_[url] = kit::WebFetchResult{true, 200, std::move(body), {}};
}

void ScriptedWebPages::fail(const std::string& url, std::string reason) {
    std::lock_guard lock(mutex_);
    pages_[url] = kit::WebFetchResult{false, 0, {}, std::move(reason)};
}

std::vector<std::string> ScriptedWebPages::fetched() const {
    std::lock_guard lock(mutex_);
    return fetched_;
}

void ScriptedWebPages::fetch(const std::string& url, std::function<void(kit::WebFetchResult)> done) {
    // An address with neither a script nor answerEveryAddress fails with status 404.
    kit::WebFetchResult result{false, 404, {}, "no such page"};
    {
        std::lock_guard lock(mutex_);
        // Every call is logged, including those with no script.
        fetched_.push_back(url);
        auto it = pages_.find(url);
        // The lookup without the query runs only when the full address has no entry.
        if (it == pages_.end()) it = pages_.find(url.substr(0, url.find('?')));
        if (it != pages_.end()) result = it->second;
        else if (answerEveryAddress) result = kit::WebFetchResult{true, 200, "<p>" + url + "</p>", {}};
        if (hold_) {
            held_.emplace_back(std::move(done), std::move(result));
            return;
        }
    }
    // The callback runs outside the lock, so it may fetch again or call the fetcher without
    // deadlocking.
    done(std::move(result));
}

void ScriptedWebPages::holdAnswers(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    // Turning holding off delivers everything queued.
    if (!hold) releaseAnswers();
}

void ScriptedWebPages::releaseAnswers() {
    decltype(held_) answers;
    {
        std::lock_guard lock(mutex_);
        // The queue is swapped out under the lock and delivered after it; answers queued by these
        // callbacks wait for the next release.
        answers.swap(held_);
    }
    for (auto& [done, result] : answers) done(std::move(result));
}

// The token is inserted unchanged between a fixed encoded prefix and suffix.
std::string ScriptedWebPages::gatewayServiceUrl(const std::string& host, const std::string& token) {
    // The token travels percent-encoded inside the request data, as the gateway expects it.
    return "http://" + host + "/service/rest.htm?req_data=%3Creq%3E%3Crequest_token%3E" + token +
           "%3C%2Frequest_token%3E%3C%2Freq%3E";
}

std::string ScriptedWebPages::gatewayCashierUrl(const std::string& host) {
    return "http://" + host + "/cashier/wapcashier_login.htm?awid=1";
}

}  // namespace testing_support
