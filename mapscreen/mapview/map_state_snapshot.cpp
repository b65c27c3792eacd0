/*
 * Captures and restores the shared map's centre, zoom level and scale-bar position through the
 * context's tile engine and map engine. A missing engine leaves the default point or zoom 0 in the
 * snapshot.
 */
#include "mapscreen/mapview/map_state_snapshot.h"

#include "context/context.h"
#include "render/tile_engine.h"

std::shared_ptr<MapStateSnapshot> MapStateSnapshot::getCurrentMapStateSnapshot() {
    auto engine = Context::current().tileEngine();
    MapEngine* facade = Context::current().mapEngine().get();
    auto snapshot = std::make_shared<MapStateSnapshot>(engine ? engine->getCenterLatlon() : MapPoint{},
                                                       facade ? facade->getZoomLevel() : 0);
    if (engine) snapshot->scaleViewXY = engine->getScaleTopLeftXY();
    return snapshot;
}

void MapStateSnapshot::restoreMapToMapStateSnapshot(const MapStateSnapshot& s) {
    // Centre and zoom are applied only when this engine check passes for the saved location and
    // level; the scale bar below is restored either way.
    if (MapEngine::isInChinaWithLocation(s.location, static_cast<float>(s.zoomLevel))) {
        if (MapEngine* facade = Context::current().mapEngine().get())
            facade->moveMapToLocation(s.location, static_cast<float>(s.zoomLevel));
    }
    if (auto engine = Context::current().tileEngine()) engine->setScaleTopLeftXY(s.scaleViewXY);
}
