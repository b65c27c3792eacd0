/*
 * Opens the library once in the constructor; later symbol lookups go through that handle, and
 * reason() reports a load failure before any missing entry point.
 */
#include "kit/base/runtime_library.h"

#include <dlfcn.h>

namespace kit {

RuntimeLibrary::RuntimeLibrary(const char* soname) : soname_(soname) {
    module_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        const char* why = dlerror();
        // dlerror may give null, so a message is built from the name instead.
        loadError_ = why ? why : "cannot load " + soname_;
    }
}

void* RuntimeLibrary::symbol(const char* name) const {
    return module_ ? dlsym(module_, name) : nullptr;
}

std::string RuntimeLibrary::reason() const {
    if (!module_) return loadError_;
    if (!missing_.empty()) return soname_ + " has no " + missing_;
    return {};
}

}  // namespace kit
