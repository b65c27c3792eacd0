// The frequent places, kept in Documents/"popularPlaceObjectListData"; at least one, unset at first.
#pragma once

#include <memory>

#include "context/singleton_base_manager.h"
#include "personal/stores/popular_place_object.h"

class PopularPlaceObjectManager : public SingletonBaseManager {
public:
    static constexpr const char* kFileName = "popularPlaceObjectListData";

    PopularPlaceObjectManager();
    // The one store of the running context (a new context or Documents folder reads it again).
    static std::shared_ptr<PopularPlaceObjectManager> sharedPopularPlaceObjectManager();

    void setDataPath() override;
    void initializeDefaultDataList() override;
    std::shared_ptr<PopularPlaceObject> getPopularPlaceObjectWithIndex(size_t index) const {
        return std::dynamic_pointer_cast<PopularPlaceObject>(getObjectWithIndex(index));
    }
};
