/*
 * Keeps observer entries in one vector under one mutex and delivers each post synchronously on the
 * posting thread. Each entry holds a weak owner, a raw key, the handler and a removed flag.
 * Removal only sets the flag, and prune() erases entries that are flagged or whose owner has
 * expired. post() copies matching entry pointers first, then re-checks each entry under the lock
 * just before calling it.
 */
#include "kit/runloop/notification_center.h"

#include <algorithm>

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::add(std::weak_ptr<void> owner, const void* key, const std::string& name,
                             Handler h) {
    if (!h || owner.expired()) return;
    auto e = std::make_shared<Entry>();
    e->owner = std::move(owner);
    e->key = key;
    e->name = name;
    e->handler = std::move(h);
    std::lock_guard lock(mutex_);
    prune();
    entries_.push_back(std::move(e));
}

std::shared_ptr<void> NotificationCenter::addObserver(const std::string& name, Handler handler) {
    // The token is the owner: the entry lives while the caller holds it, and its address is the
    // key removeObserver() matches.
    auto token = std::make_shared<char>(0);
    addObserver(token, name, std::move(handler));
    return token;
}

void NotificationCenter::prune() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
        return e->removed || e->owner.expired();
    });
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e->key == owner) e->removed = true;
    prune();
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e->key == owner && e->name == name) e->removed = true;
    prune();
}

void NotificationCenter::post(const std::string& name, Value object,
                              std::map<std::string, Value> userInfo) {
    const Notification n{name, std::move(object), std::move(userInfo)};
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(mutex_);
        // An empty entry name matches every post. Only entries present now are copied, so
        // observers added by a handler wait for the next post.
        for (auto& e : entries_)
            if (!e->removed && (e->name.empty() || e->name == name)) snapshot.push_back(e);
    }
    for (auto& e : snapshot) {
        Handler handler;
        std::shared_ptr<void> owner;
        {
            std::lock_guard lock(mutex_);
            if (e->removed) continue;
            // Locking the owner keeps it alive through the handler call. An expired owner is
            // skipped here and erased by a later prune().
            owner = e->owner.lock();
            if (!owner) continue;
            // A copy: the handler may remove its own entry while it runs.
            handler = e->handler;
        }
        handler(n);
    }
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return std::count_if(entries_.begin(), entries_.end(), [](const std::shared_ptr<Entry>& e) {
        return !e->removed && !e->owner.expired();
    });
}

}  // namespace kit
