/*
 * Static shortcuts reach the shared context's engine, views, skin, language texts, soft settings
 * and location service. Every getter checks each link before use and falls back to a neutral value
 * when one is missing: null, an empty string, nullopt, 0, a 320×480 screen or the (-1, -1)
 * position. Nothing is cached, so each call reads the current context.
 */
#include "mapscreen/mapview/map_screen_context.h"

#include "context/config_manage.h"
#include "context/context.h"
#include "context/kovra_map_init.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "mapscreen/mapview/map_view.h"
#include "render/tile_engine.h"

KovraMapInit* MapScreenContext::context() { return KovraMapInit::shared(); }

MapEngine* MapScreenContext::mapEngine() {
    auto* c = context();
    return c ? c->mapEngine().get() : nullptr;
}

std::shared_ptr<TileEngine> MapScreenContext::tileEngine() {
    auto* engine = mapEngine();
    // Answers null both without an engine and when the engine's tile engine is not a TileEngine.
    return engine ? std::dynamic_pointer_cast<TileEngine>(engine->tileEngine) : nullptr;
}

std::shared_ptr<MapView> MapScreenContext::mapView() {
    auto* c = context();
    return c ? c->mapView() : nullptr;
}

std::shared_ptr<MapTip> MapScreenContext::mapTip() {
    auto* c = context();
    return c ? c->mapTip() : nullptr;
}

MapPoint MapScreenContext::framePoint(MapPoint location) {
    auto engine = tileEngine();
    return engine ? engine->getFramePointFromLatlon(location) : MapPoint{};
}

std::shared_ptr<kit::Image> MapScreenContext::image(const std::string& key) {
    auto* c = context();
    return c && c->skin() ? c->skin()->getImage(key) : nullptr;
}

std::string MapScreenContext::text(const std::string& key) {
    auto* c = context();
    if (!c || !c->languageConfig()) return {};
    // A missing key and a missing language config both give an empty string.
    return c->languageConfig()->getConfigStringValueFromKey(key).value_or("");
}

std::optional<std::string> MapScreenContext::setting(const std::string& key) {
    auto* c = context();
    if (!c || !c->softSettingConfig()) return std::nullopt;
    // Unlike text, this keeps the difference between a missing setting (nullopt) and an empty one.
    return c->softSettingConfig()->getConfigStringValueFromKey(key);
}

void MapScreenContext::setSetting(const std::string& key, const std::string& value) {
    auto* c = context();
    if (c && c->softSettingConfig()) c->softSettingConfig()->setValue(value, key);
}

void MapScreenContext::record(const std::string& code) { Context::current().addRecord(code); }

float MapScreenContext::screenWidth() {
    auto* c = context();
    // Without a context the screen falls back to 320 wide by 480 high.
    return c ? c->screenWidth() : 320;
}

float MapScreenContext::screenHeight() {
    auto* c = context();
    return c ? c->screenHeight() : 480;
}

bool MapScreenContext::belowIos7() {
    auto* c = context();
    // Without a context this answers false.
    return c && c->iosVersion() < 7;
}

MapPoint MapScreenContext::deviceLocation() {
    auto* c = context();
    // Answers (-1, -1) without a location service, which isValidPosition rejects.
    return c && c->locationManager() ? c->locationManager()->location() : MapPoint{-1, -1};
}

double MapScreenContext::horizontalAccuracy() {
    auto* c = context();
    return c && c->locationManager() ? c->locationManager()->horizontalAccuracy() : 0;
}

double MapScreenContext::deviceDirection() {
    auto* c = context();
    return c && c->locationManager() ? c->locationManager()->direction() : 0;
}
