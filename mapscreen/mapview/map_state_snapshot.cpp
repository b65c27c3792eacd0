#include "mapscreen/mapview/map_state_snapshot.h"

#include "mapscreen/mapview/map_screen_context.h"
#include "render/tile_engine.h"

std::shared_ptr<MapStateSnapshot> MapStateSnapshot::getCurrentMapStateSnapshot() {
    auto engine = MapScreenContext::tileEngine();
    MapEngine* facade = MapScreenContext::mapEngine();
    auto snapshot = std::make_shared<MapStateSnapshot>(engine ? engine->getCenterLatlon() : MapPoint{},
                                                       facade ? facade->getZoomLevel() : 0);
    if (engine) snapshot->scaleViewXY = engine->getScaleTopLeftXY();
    return snapshot;
}

void MapStateSnapshot::restoreMapToMapStateSnapshot(const MapStateSnapshot& s) {
    if (MapEngine::isInChinaWithLocation(s.location, static_cast<float>(s.zoomLevel))) {
        if (MapEngine* facade = MapScreenContext::mapEngine())
            facade->moveMapToLocation(s.location, static_cast<float>(s.zoomLevel));
    }
    if (auto engine = MapScreenContext::tileEngine()) engine->setScaleTopLeftXY(s.scaleViewXY);
}
