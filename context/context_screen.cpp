// The door's answers that reach the map and the windows: linked only where they are used.
#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "render/tile_engine.h"

// Null when there is no map engine, or when its tile engine is not a TileEngine; the cast lets
// callers reach the tile calls without knowing the engine's concrete type.
std::shared_ptr<TileEngine> Context::tileEngine() const {
    const auto& engine = mapEngine();
    return engine ? std::dynamic_pointer_cast<TileEngine>(engine->tileEngine) : nullptr;
}

// Without a tile engine the answer is a default-built MapPoint, not an error, so callers cannot
// tell "no engine" from a real point at that value.
MapPoint Context::framePoint(MapPoint location) const {
    auto engine = tileEngine();
    return engine ? engine->getFramePointFromLatlon(location) : MapPoint{};
}

// On system 7 and later full-screen views go over the main navigation controller's view; before 7,
// or when there is no such controller, they go on the key window.
std::shared_ptr<kit::View> Context::fullScreenHost() const {
    if (iosVersion() >= 7) {
        if (auto stack = AuxiliaryFunc::mainNavigationController()) return stack->view();
    }
    return kit::Application::shared().keyWindow();
}

// The list holds weak pointers, so a view is listed only once, but it is added to the host on
// every call.
void Context::attachFullScreenView(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    if (auto* list = fullScreenViews()) {
        bool listed = std::any_of(list->begin(), list->end(),
                                  [&](const std::weak_ptr<kit::View>& w) { return w.lock() == view; });
        if (!listed) list->push_back(view);
    }
    if (auto host = fullScreenHost()) host->addSubview(view);
}

void Context::detachFullScreenView(kit::View& view) {
    if (auto* list = fullScreenViews()) {
        // Entries whose view is already gone are dropped in the same pass as the one for this
        // view.
        std::erase_if(*list, [&](const std::weak_ptr<kit::View>& w) {
            auto shown = w.lock();
            return !shown || shown.get() == &view;
        });
    }
    view.removeFromSuperview();
}
