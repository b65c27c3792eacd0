// A context without map or screens over a driven window whose root is a navigation stack, the
// host of full-screen overlays; user actions are recorded.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/view_controller.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

namespace testing_support {

// The action codes the context records, in order, in place of its log.
struct RecordedActions {
    std::vector<std::string> codes;
};

class ComponentTest : public ::testing::Test {
protected:
    explicit ComponentTest(kit::DeviceProfile profile = {}, std::map<std::string, std::string> settings = {})
        : ui(profile) {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setTemporary(temporary.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = std::move(settings);
        o.callbacks.addRecord = [a = actions](const std::string& code) { a->codes.push_back(code); };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        stack = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        ui.setRoot(stack);
    }
    ~ComponentTest() override {
        context.reset();
        kit::Paths::reset();
    }
    std::vector<std::string>& codes() { return actions->codes; }

    TempDir docs;
    TempDir temporary;
    UiDriver ui;
    std::shared_ptr<RecordedActions> actions = std::make_shared<RecordedActions>();
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<kit::NavigationController> stack;
};

}  // namespace testing_support
