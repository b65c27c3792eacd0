// Named notifications delivered synchronously to observers that are held weakly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/base/value.h"

namespace kit {

struct Notification {
    std::string name;
    Value object;
    std::map<std::string, Value> userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The handler runs for each post of `name` (every name when empty) while `owner` lives;
    // the owner is kept alive for the length of each call. Handlers run in the order added.
    template <class T>
    void addObserver(const std::shared_ptr<T>& owner, const std::string& name, Handler handler) {
        add(std::weak_ptr<void>(owner), static_cast<const void*>(owner.get()), name,
            std::move(handler));
    }
    // For an observer that is not shared: the registration lasts as long as the returned token.
    [[nodiscard]] std::shared_ptr<void> addObserver(const std::string& name, Handler handler);

    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    // Synchronous: every current observer has run when this returns. Observers added during
    // delivery wait for the next post; observers removed during delivery are not called.
    void post(const std::string& name, Value object = {},
              std::map<std::string, Value> userInfo = {});

    size_t observerCount() const;

private:
    struct Entry {
        std::weak_ptr<void> owner;
        const void* key;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    void add(std::weak_ptr<void> owner, const void* key, const std::string& name, Handler h);
    void prune();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace kit
