// Objects a context keeps once for its whole life, one per type (the stores read from the
// documents folder). A new context starts with none, so a restart in tests and tools reads the
// files again.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

class KeptObjects {
public:
    // The kept T, or a new one from make() when none is kept or stillValid(kept) is false.
    // Making may ask for other kept objects, hence the recursive lock.
    template <class T, class StillValid, class Make>
    std::shared_ptr<T> get(StillValid stillValid, Make make) {
        std::lock_guard lock(mutex_);
        auto& slot = objects_[std::type_index(typeid(T))];
        auto object = std::static_pointer_cast<T>(slot);
        if (!object || !stillValid(*object)) {
            object = make();
            slot = object;
        }
        return object;
    }

private:
    std::recursive_mutex mutex_;
    std::map<std::type_index, std::shared_ptr<void>> objects_;
};
