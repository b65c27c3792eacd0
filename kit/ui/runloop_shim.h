// TEMPORARY stand-in for kit/runloop until it lands; deleted on rebase.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace kit::shim {

struct VirtualTime {
    double now = 0;
    std::multimap<double, std::function<void()>> queue;
    static VirtualTime& get() {
        static VirtualTime t;
        return t;
    }
    void advance(double s) {
        double end = now + s;
        while (!queue.empty() && queue.begin()->first <= end) {
            auto it = queue.begin();
            now = it->first;
            auto fn = std::move(it->second);
            queue.erase(it);
            fn();
        }
        now = end;
    }
};

inline void advance_to_shim(double s) { VirtualTime::get().advance(s); }
inline double now() { return VirtualTime::get().now; }
inline void after(double seconds, std::function<void()> fn) {
    VirtualTime::get().queue.emplace(now() + seconds, std::move(fn));
}

}  // namespace kit::shim
