#include "kit/ui/containers/web_engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/web_engine.h"

namespace kit {

namespace {

std::atomic<bool> enabled{false};

// The module sits beside the program, or one folder up (tests and tools live in subfolders of
// the build folder).
std::string findModule() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const auto& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
        auto candidate = dir / kWebEngineModuleName;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

struct Loaded {
    std::unique_ptr<WebEngine> engine;
    WebEngineHost host;
    std::string reason;
};

Loaded& load() {
    static Loaded loaded = [] {
        Loaded l;
        std::string path = findModule();
        if (path.empty()) {
            l.reason = std::string(kWebEngineModuleName) + " not found beside the program";
            return l;
        }
        // Never unloaded: GTK cannot be shut down and started again in one process.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            l.reason = why ? why : "cannot load the web module";
            return l;
        }
        auto make = reinterpret_cast<MakeWebEngineFunction>(dlsym(module, kMakeWebEngineSymbol));
        if (!make) {
            l.reason = "the web module has no engine";
            return l;
        }
        l.host.post = [](std::function<void()> fn) { RunLoop::main().post(std::move(fn)); };
        std::string error;
        l.engine.reset(make(&l.host, &error));
        if (!l.engine) l.reason = error.empty() ? "the engine did not start" : error;
        return l;
    }();
    return loaded;
}

}  // namespace

void setWebEngineEnabled(bool on) { enabled = on; }

WebEngine* sharedWebEngine() {
    // Disabled, nothing is loaded: a later enabling may still load it.
    Loaded* l = enabled ? &load() : nullptr;
    if (!l || !l->engine) {
        static std::once_flag said;
        std::call_once(said, [&] {
            std::fprintf(stderr, "kovramap: web pages are shown as their addresses (%s)\n",
                         l ? l->reason.c_str() : "no display");
        });
        return nullptr;
    }
    return l->engine.get();
}

}  // namespace kit
