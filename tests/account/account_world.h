// A phone on the virtual clock with an application context whose user server is a loopback
// server that keeps accounts, the More screen at the root of the main stack, and a recorded
// action log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/records/user_info.h"
#include "context/auxiliary_func.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/loopback_hosts.h"
#include "ui/base/custom_navigation_controller.h"
#include "personal/screens/more_view.h"
#include "tests/support/source_paths.h"
#include "tests/support/stack_world.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/user_server.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/waiting/loading_animation_view.h"

namespace account_testing {

inline const std::string kPhone = "15400138000";
inline const std::string kPassword = "secret_1";

class AccountWorld : public testing_support::StackWorld {
protected:
    AccountWorld() {
        answersLowerLoading = true;
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    void SetUp() override { start(); }
    void TearDown() override {
        nav.reset();
        ui.setRoot(nullptr);
        context.reset();
        kit::Paths::reset();
    }

    // A new process over the same Documents folder, the More screen at the root.
    void start(std::map<std::string, std::string> settings = {}) {
        nav.reset();
        more.reset();
        context.reset();
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        settings[ServerUrlList::kUserHost.key] = server.host();
        // The partner and vendor lists ask the search host at start-up: this server answers them at
        // once, so no start-up request to an outside host is still open while a test waits.
        settings.emplace(ServerUrlList::kSearchHost.key, server.host());
        o.settings = std::move(settings);
        o.callbacks.addRecord = [codes = codes](const std::string& code) { codes->push_back(code); };
        o.callbacks.resetUserCenterItem = [this] {
            if (more) more->resetUserCenterItem();
        };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        context->serverUrlList()->resetUrlList();
        more = std::make_shared<MoreView>();
        nav = std::make_shared<CustomNavigationController>(more);
        ui.setRoot(nav);
        ui.settle(1);
    }

    // Types into a field as a person would: taps it, clears it, types.
    void typeInto(kit::TextField& field, const std::string& text) {
        EXPECT_TRUE(field.becomeFirstResponder() || field.isEditing());
        field.setText("");
        ui.type(text);
        ui.settle(0);
    }
    // Pastes into a field: the whole text in one edit.
    void paste(kit::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.setText("");
        field.insertText(text);
    }

    std::optional<std::string> setting(const char* key) const {
        return context->softSettingConfig()->getConfigStringValueFromKey(key);
    }
    UserInfo& user() const { return *context->userInfo(); }
    std::string text(const char* key) const { return context->text(key); }
    // What a validating field shows: its tip, "cross" for the red cross alone, "" when unmarked.
    static std::string mark(const TextField_Tip& field) {
        if (!field.tipLabel()->hidden) return field.tipLabel()->text;
        if (field.layer.borderColor.a > 0) return "red";
        return "";
    }
    std::vector<std::string> stack() const { return ui.navigationStack(); }

    testing_support::TempDir docs;
    testing_support::ProtocolServer server;
    testing_support::UserServer users{server};
    std::shared_ptr<MoreView> more;
};

}  // namespace account_testing
