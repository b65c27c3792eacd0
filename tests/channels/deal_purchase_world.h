// A phone with the map screen whose search server answers the deal road: partners (all of them,
// or the order pages of some), a deal, its shop and order creation; web pages come from a script
// and the payment kit records what it is handed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "account/records/user_info.h"
#include "app/app_delegate.h"
#include "channels/requests/group_purchase_corp_list.h"
#include "kit/services/payment_kit.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/scripted_web_pages.h"

namespace deal_testing {

using search_testing::Answer;
using search_testing::kSearchPath;
using testing_support::ProtocolServer;
using testing_support::XValue;

struct PartnerSpec {
    int id = 12;
    std::string name = "橙团";
    std::optional<std::string> tips = "橙团订单", url = std::nullopt, tel = "02006605335";
    bool fast = false;
    // Absent: no wide-logo field in the answer.
    std::optional<std::vector<uint8_t>> longLogo = std::nullopt;
};

inline XValue partnerMap(const PartnerSpec& p) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{31, XValue::integer(p.id)}, {117, XValue::text(p.name)},
                                                  {119, XValue::integer(p.fast ? 1 : 0)}};
    if (p.tel) pairs.push_back({112, XValue::text(*p.tel)});
    if (p.url) pairs.push_back({114, XValue::text(*p.url)});
    if (p.tips) pairs.push_back({115, XValue::text(*p.tips)});
    if (p.longLogo) pairs.push_back({116, XValue::bytes(*p.longLogo)});
    return XValue::map(std::move(pairs));
}

inline XValue partnersAnswer(const std::vector<PartnerSpec>& partners, int code = 200) {
    std::vector<XValue> items;
    for (const auto& p : partners) items.push_back(partnerMap(p));
    const int64_t count = static_cast<int64_t>(items.size());
    return request_testing::responseMap(
        code, {{2, XValue::map({{1, XValue::integer(count)}, {2, XValue::array(0x21, std::move(items))}})}});
}

class DealWorldTest : public search_testing::SearchScreenTest {
protected:
    DealWorldTest() : standIns_(kits()) {
        // The registry's start-up request is answered before the test's own script takes over,
        // so that every partner request a test reads is its own.
        until([&] { return !world->context->groupPurchaseCorpList()->isLoading; });
        server.takePartnerRequests();
        server.respond(kSearchPath, [this](const ProtocolServer::Received& r) { return answer(r); });
    }

    // What the search server answers; set before the requests go.
    struct Script {
        std::vector<PartnerSpec> partners;
        int partnersCode = 200;
        // Order pages by partner id, for the order-page request.
        std::map<int, std::string> orderPages;
        int orderPagesCode = 200;
        std::optional<XValue> deal, shop;
        int dealCode = 200, shopCode = 200;
        // The order answer: code and the partner page's address.
        int orderCode = 200;
        std::optional<std::string> orderUrl;
        // While set, an order request waits unanswered; once cleared it is answered by the script.
        bool holdOrder = false;
    };
    void script(const std::function<void(Script&)>& change) {
        std::lock_guard lock(mutex_);
        change(script_);
        orderReleased_.notify_all();
    }
    // Order requests waiting for holdOrder to clear.
    size_t heldOrders() {
        std::lock_guard lock(mutex_);
        return heldOrders_;
    }
    ~DealWorldTest() override {
        // No server thread may still wait on this world once it is gone.
        std::unique_lock lock(mutex_);
        script_.holdOrder = false;
        orderReleased_.notify_all();
        orderReleased_.wait(lock, [&] { return heldOrders_ == 0; });
    }

    std::vector<ProtocolServer::Received> sent(const std::string& dty, const std::string& nf = "") {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (r.parameter("dty") == dty && (nf.empty() || r.parameter("nf") == nf)) out.push_back(r);
        return out;
    }
    std::vector<std::string> codesWith(const std::vector<std::string>& prefixes) {
        return world->services->startingWith(prefixes);
    }
    std::vector<std::string> alertMessages() {
        std::vector<std::string> out;
        for (const auto& alert : ui().alerts()) out.push_back(alert->message());
        return out;
    }
    void logIn(const std::string& session = "S7") {
        world->context->userInfo()->setSessionId(session);
        world->context->userInfo()->setNick("阿明");
    }

    std::shared_ptr<testing_support::ScriptedWebPages> pages = std::make_shared<testing_support::ScriptedWebPages>();
    std::shared_ptr<kit::RecordingPaymentKit> payment = std::make_shared<kit::RecordingPaymentKit>();

private:
    kit::OutsideKits kits() {
        pages->answerEveryAddress = true;
        kit::OutsideKits k;
        k.webFetcher = pages;
        k.payment = payment;
        return k;
    }
    Answer answer(const ProtocolServer::Received& r) {
        std::unique_lock lock(mutex_);
        const std::string dty = r.parameter("dty").value_or("");
        if (dty == "15") {
            if (r.parameter("nf") == "1f72") {
                std::vector<PartnerSpec> answered;
                for (const auto& [id, url] : script_.orderPages) answered.push_back(PartnerSpec{id, "", {}, url, {}});
                return Answer::map(partnersAnswer(answered, script_.orderPagesCode));
            }
            return Answer::map(partnersAnswer(script_.partners, script_.partnersCode));
        }
        if (dty == "2" && script_.deal)
            return Answer::map(request_testing::responseMap(script_.dealCode, {{2, *script_.deal}}));
        if (dty == "16" && script_.shop)
            return Answer::map(request_testing::responseMap(script_.shopCode, {{2, *script_.shop}}));
        if (dty == "8") {
            // Held here rather than by the server, whose release answers 503 and stays released:
            // each hold then ends in the answer the script names, however late the client is.
            ++heldOrders_;
            orderReleased_.wait(lock, [&] { return !script_.holdOrder; });
            --heldOrders_;
            orderReleased_.notify_all();
            std::vector<std::pair<uint8_t, XValue>> more;
            if (script_.orderUrl) more.push_back({2, XValue::text(*script_.orderUrl)});
            return Answer::map(request_testing::responseMap(script_.orderCode, std::move(more)));
        }
        return Answer::map(XValue::map({{0, XValue::integer(200)}}));
    }

    AppDelegate::StandIns standIns_;
    std::mutex mutex_;
    std::condition_variable orderReleased_;
    size_t heldOrders_ = 0;
    Script script_;
};

}  // namespace deal_testing
