// Puts a process-wide setting back when the scope ends, also when an assertion leaves it early.
#pragma once

#include <functional>
#include <utility>

namespace testing_support {

class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> restore) : restore_(std::move(restore)) {}
    ~ScopeExit() {
        if (restore_) restore_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> restore_;
};

}  // namespace testing_support
