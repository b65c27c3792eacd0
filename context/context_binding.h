// Remembers which application context an object was made for, so that stores kept once per
// context are made again when a new context starts (a restart in tests and tools).
#pragma once

#include <memory>

class ContextBinding {
public:
    // The running context (or none) becomes the bound one.
    void bind();
    // The running context is the one bound, and still alive.
    bool isCurrent() const;

private:
    std::weak_ptr<const void> token_;
    bool boundToNone_ = false;
};
