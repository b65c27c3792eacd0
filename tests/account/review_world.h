// The account world with the loopback review server on the search path, and a recorder of
// what the writing screen tells its creator.
#pragma once

#include "account/screens/publish_ruza_radu_view.h"
#include "context/server_url_list.h"
#include "kit/ui/controls/text_view.h"
#include "tests/account/account_world.h"
#include "tests/support/review_server.h"

namespace account_testing {

// The screen that opened the writing screen: pops back to itself on a saved review, as the
// creators do.
class Creator : public BaseViewController, public PublishRuzaRaduViewDelegate {
public:
    std::string className() const override { return "Creator"; }
    void makeStampAction(const std::shared_ptr<RuzaRadu>& review) override {
        stamped.push_back(review);
        if (auto* nav = navigationController()) nav->popToViewController(this, true);
    }
    void logOutAcion() override { ++logOuts; }
    std::vector<std::shared_ptr<RuzaRadu>> stamped;
    int logOuts = 0;
};

class ReviewWorld : public AccountWorld {
protected:
    void SetUp() override {
        start({{ServerUrlList::kSearchHost.key, server.host()}});
        context->softSettingConfig()->setValue("device-1", "uuid");
        creator = show(std::make_shared<Creator>());
    }
    // The writing screen for a place, opened by the creator.
    std::shared_ptr<PublishRuzaRaduView> write(int mode, std::shared_ptr<RuzaRadu> review = nullptr,
                                               const std::string& place = "P1") {
        return show(std::make_shared<PublishRuzaRaduView>(std::move(review), place, mode, creator));
    }
    void logIn(const std::string& nick = "小王") {
        // A session the servers know, as a login through the screens would leave it.
        reviews.addSession("S-test", 42);
        user().sessionId = "S-test";
        user().userId = 42;
        user().nick = nick.empty() ? std::nullopt : std::optional<std::string>(nick);
    }
    void typeReview(PublishRuzaRaduView& screen, const std::string& text) {
        screen.contentTextView->becomeFirstResponder();
        screen.contentTextView->setText("");
        screen.contentTextView->insertText(text);
        ui.settle(0);
    }
    // What the review server received of the operations, in order.
    std::vector<std::string> serverOps() const { return reviews.operations(); }

    testing_support::ReviewServer reviews{server, &users};
    std::shared_ptr<Creator> creator;
};

// Thirty Chinese characters: the shortest text that may be sent.
inline std::string words(int count, const std::string& one = "好") {
    std::string out;
    for (int i = 0; i < count; ++i) out += one;
    return out;
}

}  // namespace account_testing
