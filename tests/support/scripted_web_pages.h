// A page fetcher for web views that answers from a script of pages instead of the network: the
// payment gateway's service and cashier pages, the partners' fast-buy and order pages, or any
// page a test names. Answers arrive at once; the view hands them to the main loop.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "kit/ui/containers/web_view.h"

namespace testing_support {

class ScriptedWebPages : public kit::WebFetcher {
public:
    // The page for the address exactly; the same address without its query when none matches.
    void page(const std::string& url, std::string body);
    // Loads of the address fail as a lost connection does.
    void fail(const std::string& url, std::string reason = "connection lost");
    // Addresses without a page answer a small page of their own instead of failing.
    bool answerEveryAddress = false;
    // While set, answers wait for releaseAnswers(), so that a test sees a page still loading.
    void holdAnswers(bool hold);
    void releaseAnswers();

    // Every address fetched, in order.
    std::vector<std::string> fetched() const;

    void fetch(const std::string& url, std::function<void(kit::WebFetchResult)> done) override;

    // Gateway addresses as the partners' pages send a buyer to them.
    static std::string gatewayServiceUrl(const std::string& host, const std::string& token);
    static std::string gatewayCashierUrl(const std::string& host);

private:
    mutable std::mutex mutex_;
    std::map<std::string, kit::WebFetchResult> pages_;
    std::vector<std::string> fetched_;
    bool hold_ = false;
    std::vector<std::pair<std::function<void(kit::WebFetchResult)>, kit::WebFetchResult>> held_;
};

}  // namespace testing_support
