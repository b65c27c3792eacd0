/*
 * Chooses where a nearby search starts and records typed words in the shared history, both through
 * the current context. getCurrentSearchPlaceObject reads the map engine and the location manager;
 * addHistoryWordWithString forwards each word to the context's history store with type 1.
 */
#include "search/stores/auxiliary_func_places.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/location_manager.h"
#include "engine/map_engine.h"
#include "search/stores/history_word_array.h"
#include "protocol/records/place_object.h"

namespace AuxiliaryFunc {

std::shared_ptr<PlaceObject> getCurrentSearchPlaceObject() {
    Context& context = Context::current();
    MapEngine* engine = context.mapEngine().get();
    if (engine && context.locationManager()) {
        MapPoint location = context.locationManager()->location();
        // A position with a zero or negative coordinate counts as unknown and falls through to the
        // map centre.
        if (location.x > 0 && location.y > 0) {
            MapPoint screen = engine->getFramePointFromLatlon(location);
            int metres = engine->getScaleInMeters(engine->getZoomLevel());
            // The point must lie strictly inside the screen, with the edges excluded, and the
            // scale bar must be at most 1000 m; at 2000 m the map centre is used even when the
            // user is on screen.
            if (screen.x > 0 && screen.x < context.screenWidth() && screen.y > 0 &&
                screen.y < context.screenHeight() && metres <= 1000)
                return std::make_shared<PlaceObject>(languageText("myPosition"), location.x,
                                                     location.y, 1);
        }
    }
    // Without an engine, a default-built MapPoint gives the centre.
    MapPoint centre = engine ? engine->getCenterLatlon() : MapPoint{};
    return std::make_shared<PlaceObject>(languageText("mapCenter"), centre.x, centre.y, 2);
}

void addHistoryWordWithString(const std::string& word, const std::optional<std::string>& address,
                              kit::Point location) {
    // Compared with the localized texts, so the words that are skipped follow the current
    // language.
    if (word == languageText("myPosition") || word == languageText("thePoint")) return;
    Context& context = Context::current();
    // Without a history store the word is dropped silently.
    if (!context.historyWord()) return;
    context.historyWord()->addHistoryWordWithType(1, word, address, location);
}

void addHistoryWordWithString(const std::string& word) {
    addHistoryWordWithString(word, std::nullopt, kit::Point{0, 0});
}

}  // namespace AuxiliaryFunc
