#include "app/context_services.h"

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "context/location_manager.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/downloads/subway_map_downloader.h"
#include "mapscreen/mapview/map_view.h"
#include "protocol/log_in_server.h"
#include "protocol/user_behavior_request.h"

namespace {
std::shared_ptr<ContextServices>& current() {
    static std::shared_ptr<ContextServices> services = std::make_shared<ContextServices>();
    return services;
}
}  // namespace

ContextServices& ContextServices::shared() { return *current(); }

void ContextServices::setShared(std::shared_ptr<ContextServices> services) {
    current() = services ? std::move(services) : std::make_shared<ContextServices>();
}

// A member the context has not made is a message to nothing, as it would be to a null member.

namespace {
UserBehaviorRequest* userBehaviorRequest() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->userBehaviorRequest().get() : nullptr;
}
LocationManager* locationManager() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? context->locationManager().get() : nullptr;
}
}  // namespace

void ContextServices::addRecord(const std::string& code) {
    if (auto* log = userBehaviorRequest()) log->addRecord(code);
}
void ContextServices::setDisplayMd5(const std::optional<std::string>& md5) {
    if (auto* log = userBehaviorRequest()) log->setDisplayMd5(md5);
}
void ContextServices::writeStartExitToFile(int kind) {
    if (auto* log = userBehaviorRequest()) log->writeStartExitToFile(kind);
}
void ContextServices::truncateFileToDeleteExit() {
    if (auto* log = userBehaviorRequest()) log->truncateFileToDeleteExit();
}
void ContextServices::newDayIsComing() {
    if (auto* log = userBehaviorRequest()) log->newDayIsComing();
}
void ContextServices::reallocAndSendUserBehaviorRequest() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    context->shouldReallocUserBehaviorRequest();
    if (auto* log = userBehaviorRequest()) log->sendUserBehaviorRequest();
}

void ContextServices::logIn() {
    if (KovraMapInit* context = KovraMapInit::shared(); context && context->logInServer())
        context->logInServer()->logIn();
}
std::optional<std::string> ContextServices::uploadLogSwitch() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->logInServer() ? context->logInServer()->uploadLogSwitch()
                                             : std::nullopt;
}
bool ContextServices::upgradeUrlOffered() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->logInServer() &&
           context->logInServer()->upgradeSoftwareVersion()->upgradeUrl.has_value();
}

void ContextServices::setStateForAppEnterBackground() {
    if (auto* location = locationManager()) location->setStateForAppEnterBackground();
}
void ContextServices::setStateForAppEnterForeground() {
    if (auto* location = locationManager()) location->setStateForAppEnterForeground();
}

void ContextServices::downloadSubwayMapAfterDelay(int cityId, double seconds) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    if (auto downloader = context->subwayMapDownloader()) {
        downloader->setCityId(cityId);
        downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(seconds);
    }
}
void ContextServices::cancelSubwayMapRequest() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    if (auto downloader = context->subwayMapDownloader()) downloader->cancelRequest();
}

namespace {
TileEngineGeoImp* tileEngine() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->mapView() ? context->mapView()->geoTileEngine() : nullptr;
}
}  // namespace

void ContextServices::clearTileImageMemoryCache() {
    if (TileEngineGeoImp* engine = tileEngine()) engine->clearTileImageMemoryCache();
}
void ContextServices::drawOff() {
    if (TileEngineGeoImp* engine = tileEngine()) engine->drawOff();
}
void ContextServices::drawOn() {
    if (TileEngineGeoImp* engine = tileEngine()) engine->drawOn();
}

void ContextServices::writeAllUndownloadCityNameToFile() {
    KovraMapInit* context = KovraMapInit::shared();
    if (context && context->downloadMapView()) context->downloadMapView()->writeAllUndownloadCityNameToFile();
}

void ContextServices::enterMapInitState() {
    KovraMapInit* context = KovraMapInit::shared();
    if (context && context->mapView()) context->mapView()->enterInitState();
}

void ContextServices::dismissOtherAlertView() { AuxiliaryFunc::dismissOtherAlertView(); }
void ContextServices::dismissOtherActionSheet() { AuxiliaryFunc::dismissOtherActionSheet(); }
void ContextServices::dismissAllFullScreenView() { AuxiliaryFunc::dismissAllFullScreenView(); }
