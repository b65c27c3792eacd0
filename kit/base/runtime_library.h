// A shared library loaded when first needed instead of at start-up, and kept for the process:
// its entry points are bound by name into typed slots.
#pragma once

#include <string>

namespace kit {

class RuntimeLibrary {
public:
    // Opens the library (never closed: the ones loaded this way keep threads or connections).
    explicit RuntimeLibrary(const char* soname);

    // Fills `slot` with the entry point `name`, or null; the first one missing is remembered.
    template <class F>
    void bind(const char* name, F& slot) {
        slot = reinterpret_cast<F>(symbol(name));
        if (!slot && missing_.empty()) missing_ = name;
    }

    // The library is open and every entry point bound so far was found.
    bool usable() const { return module_ != nullptr && missing_.empty(); }
    // Why it is not: the loader's words, or the first entry point missing.
    std::string reason() const;

private:
    void* symbol(const char* name) const;

    std::string soname_;
    void* module_ = nullptr;
    std::string loadError_;
    std::string missing_;
};

}  // namespace kit
