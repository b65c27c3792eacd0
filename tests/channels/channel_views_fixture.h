// A context without map or screens on a phone or a tablet, for tests of the channel views: the
// action codes it records, and readers of the labels a view tree shows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/ui/base/view.h"
#include "kit/ui/controls/label.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"

namespace channels_testing {

class ChannelViewsFixture : public ::testing::Test {
protected:
    explicit ChannelViewsFixture(bool tablet = false) : ui(profile(tablet)) {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options options;
        options.withMap = false;
        options.withScreens = false;
        options.callbacks.addRecord = [this](const std::string& code) { codes.push_back(code); };
        options.settings = testing_support::withLoopbackHosts(std::move(options.settings));
        context = std::make_unique<KovraMapInit>(options);
    }
    ~ChannelViewsFixture() override {
        context.reset();
        kit::Paths::reset();
    }
    static kit::DeviceProfile profile(bool tablet) {
        kit::DeviceProfile p;
        if (tablet) {
            p.screenSize = {768, 1024};
            p.idiom = kit::DeviceIdiom::Pad;
        }
        return p;
    }

    testing_support::TempDir docs;
    testing_support::UiDriver ui;
    std::vector<std::string> codes;
    std::unique_ptr<KovraMapInit> context;
};

// The texts of the labels under the root that show one, depth first; a hidden label counts
// unless `shownOnly` (its subviews are read either way).
inline std::vector<std::string> labelTexts(kit::View& root, bool shownOnly) {
    std::vector<std::string> out;
    std::function<void(kit::View&)> walk = [&](kit::View& v) {
        if (auto* l = dynamic_cast<kit::Label*>(&v); l && !l->text.empty() && !(shownOnly && l->hidden))
            out.push_back(l->text);
        for (const auto& child : v.subviews()) walk(*child);
    };
    walk(root);
    return out;
}

// The first label under the root, depth first, showing exactly the text; null when none does.
inline kit::Label* labelWith(kit::View& root, const std::string& text) {
    kit::Label* found = nullptr;
    std::function<void(kit::View&)> walk = [&](kit::View& v) {
        if (auto* l = dynamic_cast<kit::Label*>(&v); l && l->text == text && !found) found = l;
        for (const auto& child : v.subviews()) walk(*child);
    };
    walk(root);
    return found;
}

}  // namespace channels_testing
