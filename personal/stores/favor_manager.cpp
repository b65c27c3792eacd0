#include "personal/stores/favor_manager.h"

std::shared_ptr<FavorManager> FavorManager::sharedFavorManager() {
    // A function-local static is created once even when threads race for it.
    static const std::shared_ptr<FavorManager> shared = std::make_shared<FavorManager>();
    return shared;
}
