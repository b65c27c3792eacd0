// Callbacks bound to an object held weakly: once the object is gone, calling them does nothing.
#pragma once

#include <memory>
#include <utility>

namespace kit {

// weakCallback(owner, [](Owner& o, Args... a) { ... }) -> callable(Args...).
// The owner is kept alive for the length of each call.
template <class T, class F>
auto weakCallback(const std::shared_ptr<T>& owner, F fn) {
    return [weak = std::weak_ptr<T>(owner), fn = std::move(fn)](auto&&... args) {
        if (auto strong = weak.lock()) fn(*strong, std::forward<decltype(args)>(args)...);
    };
}

template <class T, class F>
auto weakCallback(const std::weak_ptr<T>& owner, F fn) {
    return [weak = owner, fn = std::move(fn)](auto&&... args) {
        if (auto strong = weak.lock()) fn(*strong, std::forward<decltype(args)>(args)...);
    };
}

// weakMethod(owner, &Owner::method) -> callable(Args...) calling owner->method(args...).
template <class T, class R, class... Args>
auto weakMethod(const std::shared_ptr<T>& owner, R (T::*method)(Args...)) {
    return [weak = std::weak_ptr<T>(owner), method](Args... args) {
        if (auto strong = weak.lock()) ((*strong).*method)(std::forward<Args>(args)...);
    };
}

}  // namespace kit
