// A services-only application context over a fresh Documents folder, for tests of services.
#pragma once

#include <memory>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace testing_support {

class LightContext {
public:
    LightContext() {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
    }
    ~LightContext() {
        context.reset();
        kit::Paths::reset();
    }
    // Made on demand so that a test can prepare the folder (settings, log file) first.
    KovraMapInit& make() {
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        return *context;
    }

    TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

}  // namespace testing_support
