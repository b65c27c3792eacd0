// What screen tests over one application context and its main navigation stack share: pushing a
// screen and letting it appear, the top screen, waiting for the answers of requests, the recorded
// action codes, the alerts on show and the texts in view.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/ui_driver.h"
#include "ui/waiting/loading_animation_view.h"

namespace testing_support {

// The shared part on its own, for worlds that are members of a test rather than its fixture.
class StackScreens {
public:
    explicit StackScreens(const kit::DeviceProfile& profile = {}) : ui(profile) {}

    // Pushes a screen over the stack and lets it appear.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        nav->pushViewController(screen, false);
        ui.settle(1);
        return screen;
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    // Waits until no request is open (and the waiting view is down, where answers always lower
    // it), then lets the screens' timers and transitions run.
    void answered(double settleSeconds = 1) {
        auto loading = answersLowerLoading ? context->loadingAnimationView() : nullptr;
        kit::RunLoop& loop = kit::RunLoop::main();
        EXPECT_TRUE(loop.runUntil(
            [&] {
                const bool down = !loading || !loading->isLoading();
                return down && kit::HttpClient::shared().openTransfers() == 0;
            },
            10));
        loop.runUntilIdle();
        ui.settle(settleSeconds);
    }
    std::vector<std::string> takeCodes() {
        auto taken = *codes;
        codes->clear();
        return taken;
    }
    // The message of every alert on show.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> out;
        for (const auto& alert : ui.alerts()) out.push_back(alert->message());
        return out;
    }
    void closeAlerts() {
        while (!ui.alerts().empty() && ui.tapAlertButton(0)) ui.settle(1);
    }
    bool shows(const std::string& text) const {
        for (const auto& t : ui.visibleTexts())
            if (t == text) return true;
        return false;
    }

    UiDriver ui;
    // The action log, filled by the context's record callback.
    std::shared_ptr<std::vector<std::string>> codes = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<kit::NavigationController> nav;
    // Set by worlds whose every answer lowers the waiting view, so a wait also covers the
    // screen's own handling of the answer.
    bool answersLowerLoading = false;
};

class StackWorld : public ::testing::Test, public StackScreens {
protected:
    explicit StackWorld(const kit::DeviceProfile& profile = {}) : StackScreens(profile) {}
};

}  // namespace testing_support
