/*
 * Answers reachability questions from flags that the setters change under one mutex, so threads
 * that read and write at once each see a whole update; reset restores the reachable, Wi-Fi,
 * no-per-host state.
 */
#include "kit/net/reachability.h"

namespace kit {

Reachability& Reachability::shared() {
    static Reachability r;
    return r;
}

bool Reachability::isReachable() const {
    std::lock_guard lock(mutex_);
    return reachable_;
}

bool Reachability::isReachableViaWiFi() const {
    std::lock_guard lock(mutex_);
    return reachable_ && wifi_;
}

bool Reachability::isHostReachable(const std::string& host) const {
    if (host.empty()) return false;
    std::lock_guard lock(mutex_);
    auto it = hosts_.find(host);
    // A host's own entry can only narrow the network flag: an entry of true still reads false
    // while the network is down.
    return it != hosts_.end() ? it->second && reachable_ : reachable_;
}

void Reachability::setReachable(bool reachable) {
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

void Reachability::setViaWiFi(bool wifi) {
    std::lock_guard lock(mutex_);
    wifi_ = wifi;
}

void Reachability::setHostReachable(const std::string& host, bool reachable) {
    std::lock_guard lock(mutex_);
    hosts_[host] = reachable;
}

void Reachability::reset() {
    std::lock_guard lock(mutex_);
    reachable_ = true;
    wifi_ = true;
    hosts_.clear();
}

}  // namespace kit
