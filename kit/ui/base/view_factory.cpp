/*
 * Keeps a process-wide registry of named layout builders behind a mutex, held in a function-local
 * static so it exists before the first registration. load copies the builder out under the lock
 * and runs it after unlocking.
 */
#include "kit/ui/base/view_factory.h"

#include <map>
#include <mutex>

namespace kit {

namespace {
struct Layouts {
    std::mutex mutex;
    std::map<std::string, ViewFactory::Builder> builders;
};
Layouts& layouts() {
    static Layouts l;
    return l;
}
}  // namespace

void ViewFactory::registerLayout(const std::string& name, Builder builder) {
    std::lock_guard lock(layouts().mutex);
    layouts().builders[name] = std::move(builder);
}

bool ViewFactory::hasLayout(const std::string& name) {
    std::lock_guard lock(layouts().mutex);
    return layouts().builders.count(name) > 0;
}

std::vector<std::shared_ptr<View>> ViewFactory::load(const std::string& name, void* owner) {
    Builder b;
    {
        std::lock_guard lock(layouts().mutex);
        auto it = layouts().builders.find(name);
        if (it == layouts().builders.end()) return {};
        // The builder is copied, so a re-registration during the build cannot replace the function
        // that is running.
        b = it->second;
    }
    // Built outside the lock: a layout may load others.
    return b ? b(owner) : std::vector<std::shared_ptr<View>>{};
}

}  // namespace kit
