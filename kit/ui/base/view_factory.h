// Layouts the original loaded from interface files, built in code and registered by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {

class ViewFactory {
public:
    // Makes the top-level objects of one layout; the owner is whoever asked for it (may be null).
    using Builder = std::function<std::vector<std::shared_ptr<View>>(void* owner)>;

    // A later registration under the same name replaces the earlier one.
    static void registerLayout(const std::string& name, Builder builder);
    static bool hasLayout(const std::string& name);
    // The top-level objects, or none for a name nobody registered.
    static std::vector<std::shared_ptr<View>> load(const std::string& name, void* owner = nullptr);
    // The first top-level object that is a T (or derives from it); null when there is none.
    template <typename T>
    static std::shared_ptr<T> loadFirst(const std::string& name, void* owner = nullptr) {
        for (auto& v : load(name, owner))
            if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
        return nullptr;
    }
};

}  // namespace kit
