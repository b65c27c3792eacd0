// A bounded dictionary that forgets its least recently used entry when it grows past its
// capacity, handing each forgotten value to an eviction callback (e.g. to delete a texture).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

#include "render/base/geo_config.h"

// No lock of its own: its owner serialises access.
template <class K, class V, class Hash = std::hash<K>>
class GeoDictionary {
public:
    using DelFunc = std::function<void(const V&)>;

    GeoDictionary(int32_t size, DelFunc delFunc)
        : size_(size), delFunc_(std::move(delFunc)) {
        dic_.reserve(size > 0 ? static_cast<size_t>(size) : 0);
    }
    GeoDictionary(const GeoDictionary&) = delete;
    GeoDictionary& operator=(const GeoDictionary&) = delete;

    // The entry becomes the most recently used; then at most one entry is evicted. Storing a
    // key that is present replaces its value (the old value goes to the callback).
    void setObject(const V& value, const K& key) {
        if constexpr (requires(const V& v) { v == nullptr; }) {
            if (value == nullptr) {
                GeoLogger::warn("Dictionary setObject object nil");
                return;
            }
        }
        if constexpr (requires(const K& k) { k == nullptr; }) {
            if (key == nullptr) {
                GeoLogger::warn("Dictionary setObject key nil");
                return;
            }
        }
        auto it = dic_.find(key);
        if (it != dic_.end()) {
            V old = std::move(it->second->second);
            it->second->second = value;
            order_.splice(order_.end(), order_, it->second);
            if (delFunc_) delFunc_(old);
            return;
        }
        order_.emplace_back(key, value);
        dic_.emplace(key, std::prev(order_.end()));
        if (count() > size_) {
            V evicted = std::move(order_.front().second);
            dic_.erase(order_.front().first);
            order_.pop_front();
            if (delFunc_) delFunc_(evicted);
        }
    }

    // A hit makes the entry the most recently used.
    std::optional<V> objectForKey(const K& key) {
        auto it = dic_.find(key);
        if (it == dic_.end()) return std::nullopt;
        order_.splice(order_.end(), order_, it->second);
        return it->second->second;
    }
    bool containsKey(const K& key) const { return dic_.count(key) != 0; }

    // Every value goes to the callback once.
    void removeAllObjects() {
        auto values = std::move(order_);
        order_.clear();
        dic_.clear();
        if (delFunc_) {
            for (const auto& entry : values) delFunc_(entry.second);
        }
    }

    int32_t count() const { return static_cast<int32_t>(dic_.size()); }
    int32_t size() const { return size_; }

    // Keys from least to most recently used.
    template <class F>
    void forEach(F fn) const {
        for (const auto& entry : order_) fn(entry.first, entry.second);
    }

private:
    using Order = std::list<std::pair<K, V>>;
    const int32_t size_;
    DelFunc delFunc_;
    Order order_;  // front: least recently used
    std::unordered_map<K, typename Order::iterator, Hash> dic_;
};
