// A driven window on the virtual clock with an application context and a recorded action log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

// The action codes the context records, in order, in place of its log.
struct RecordedActions {
    std::vector<std::string> codes;
};

class DrivenContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options options;
        options.withMap = false;
        options.withScreens = false;
        options.callbacks.addRecord = [a = actions](const std::string& code) { a->codes.push_back(code); };
        options.settings = testing_support::withLoopbackHosts(std::move(options.settings));
        context = std::make_unique<KovraMapInit>(options);
    }
    void TearDown() override {
        context.reset();
        kit::Paths::reset();
    }

    testing_support::TempDir docs;
    testing_support::UiDriver ui;
    std::shared_ptr<RecordedActions> actions = std::make_shared<RecordedActions>();
    std::unique_ptr<KovraMapInit> context;
};
