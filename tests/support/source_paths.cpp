#include "tests/support/source_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kit/base/paths.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

const std::string& sourceResources() {
    static const std::string path = [] {
        std::string set = environment("KOVRA_SOURCE_RESOURCES");
        if (!set.empty()) return set;
        fs::path found = kit::Paths::sourceTreeResources();
        return found.empty() ? std::string("resources") : found.string();
    }();
    return path;
}

const std::string& screenshotDir() {
    static const std::string path = [] {
        std::string set = environment("KOVRA_SCREENSHOT_DIR");
        std::error_code error;
        if (set.empty()) {
            fs::path exe = fs::read_symlink("/proc/self/exe", error).parent_path();
            // Test programs sit in <build>/tests, benchmarks in <build>/bench.
            if (exe.filename() == "tests" || exe.filename() == "bench") exe = exe.parent_path();
            set = (exe / "screenshots").string();
        }
        // Made here, so that the first picture of a fresh build has somewhere to go.
        fs::create_directories(set, error);
        return set;
    }();
    return path;
}

}  // namespace testing_support
