// A phone (320 x 568) on the virtual clock with the application context and the map engine, a
// loopback protocol server behind the search host, a navigation stack at the window's root,
// and the action log recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/controls/text_view.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/xobject_writer.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/waiting/loading_animation_view.h"

namespace report_testing {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

constexpr const char* kSearchPath = "/ruvarovir/local";

inline Answer code(int responseCode) {
    return Answer::map(XValue::map({{0, XValue::integer(responseCode)}, {1, XValue::text("ok")}}));
}

inline testing_support::MapScreenSetup phoneSetup(const std::string& host, bool withScreens, float height = 568,
                                                  bool tablet = false) {
    testing_support::MapScreenSetup setup;
    setup.profile.screenSize = {320, height};
    if (tablet) {
        setup.profile.screenSize = {768, 1024};
        setup.profile.idiom = kit::DeviceIdiom::Pad;
    }
    setup.withScreens = withScreens;
    for (const auto& kind : {ServerUrlList::kSearchHost, ServerUrlList::kUserHost, ServerUrlList::kNoticeHost,
                             ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
        setup.settings[kind.key] = host;
    return setup;
}

class ReportWorld : public ::testing::Test {
protected:
    // A 320 x 568 phone unless told another height, or a 768 x 1024 tablet.
    explicit ReportWorld(bool withScreens = false, float height = 568, bool tablet = false)
        : world(phoneSetup(server.host(), withScreens, height, tablet)) {
        world.context->serverUrlList()->resetUrlList();
        server.script(kSearchPath, code(200));
        root = std::make_shared<BaseViewController>();
        nav = std::make_shared<CustomNavigationController>(root);
        ui().setRoot(nav);
        ui().settle(1);
    }
    ~ReportWorld() override {
        nav->popToRootViewController(false);
        ui().settle(1);
        ui().setRoot(nullptr);
    }

    testing_support::UiDriver& ui() { return world.driver; }
    KovraMapInit& context() { return *world.context; }

    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        nav->pushViewController(screen, false);
        ui().settle(1);
        return screen;
    }
    kit::ViewController* top() const { return nav->topViewController().get(); }
    std::vector<std::string> stack() const { return ui_const().navigationStack(); }

    bool loading() { return context().loadingAnimationView()->isLoading(); }
    // Waits for the answer of the request just sent (the client has no transfer open), then
    // lets the screens' timers and transitions run.
    void answered(double settleSeconds = 1) {
        kit::RunLoop& loop = kit::RunLoop::main();
        loop.runUntil([] { return false; }, 0);
        EXPECT_TRUE(loop.runUntil([] { return kit::HttpClient::shared().openTransfers() == 0; }, 10));
        loop.runUntilIdle();
        ui().settle(settleSeconds);
    }

    // What the server received on the search path: each report's text piece.
    std::vector<std::string> sent(const char* name = "md") const {
        std::vector<std::string> out;
        for (const auto& r : server.received(kSearchPath)) out.push_back(r.parameter(name).value_or("<none>"));
        return out;
    }
    std::optional<ProtocolServer::Received> lastReceived() const {
        auto all = server.received(kSearchPath);
        if (all.empty()) return std::nullopt;
        return all.back();
    }

    // Types into a field as a person would: focus, clear, type.
    void typeInto(kit::TextField& field, const std::string& text) {
        EXPECT_TRUE(field.becomeFirstResponder() || field.isEditing());
        field.setText("");
        ui().type(text);
        ui().settle(0);
    }
    void typeInto(kit::TextView& view, const std::string& text) {
        EXPECT_TRUE(view.becomeFirstResponder() || view.isEditing());
        view.setText("");
        ui().type(text);
        ui().settle(0);
    }

    std::vector<std::string> codes() const { return world.services->records; }
    std::vector<std::string> takeCodes() {
        auto taken = world.services->records;
        world.services->records.clear();
        return taken;
    }
    std::vector<std::string> alertMessages() {
        std::vector<std::string> out;
        for (const auto& alert : ui().alerts()) out.push_back(alert->message());
        return out;
    }
    void closeAlerts() {
        while (!ui().alerts().empty() && ui().tapAlertButton(0)) ui().settle(1);
    }
    std::string text(const char* key) { return context().text(key); }
    // What a validating field shows: its tip, "red" for the red border, "" when unmarked.
    static std::string mark(const TextField_Tip& field) {
        if (!field.tipLabel()->hidden) return field.tipLabel()->text;
        if (field.layer.borderColor.a > 0) return "red";
        return "";
    }
    bool submitEnabled(BaseViewController& screen) { return screen.getRightButtonItemEnabled(); }
    // The message of the self-dismissing confirmation that shows within the next two seconds
    // of the clock; empty when none does.
    std::string confirmation() {
        for (int step = 0; step < 40; ++step) {
            if (auto alert = context().autoDismissAlert()->currentAlert()) return alert->message();
            ui().advance(0.05);
        }
        return {};
    }

    ProtocolServer server;
    testing_support::MapScreenWorld world;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<CustomNavigationController> nav;

private:
    const testing_support::UiDriver& ui_const() const { return world.driver; }
};

}  // namespace report_testing
