#include "app/context_services.h"

#include "app/kovra_map_init.h"
#include "mapdata/subway_map_downloader.h"
#include "mapscreen/map_view.h"
#include "protocol/log_in_server.h"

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

// The members below join the context as their folders make them; until then each call is a
// message to nothing, as it would be to a null member.

void ContextServices::addRecord(const std::string&) {}
void ContextServices::setDisplayMd5(const std::optional<std::string>&) {}
void ContextServices::writeStartExitToFile(int) {}
void ContextServices::truncateFileToDeleteExit() {}
void ContextServices::newDayIsComing() {}
void ContextServices::reallocAndSendUserBehaviorRequest() {}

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

void ContextServices::setStateForAppEnterBackground() {}
void ContextServices::setStateForAppEnterForeground() {}

void ContextServices::downloadSubwayMapAfterDelay(int cityId, double) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    // The delayed "download when missing" query joins with the subway package query.
    if (auto downloader = context->subwayMapDownloader()) downloader->setCityId(cityId);
}
void ContextServices::cancelSubwayMapRequest() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    if (auto downloader = context->subwayMapDownloader()) downloader->cancelRequest();
}

namespace {
TileEngineGeoImp* tileEngine() {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->mapView() ? context->mapView()->tileEngine().get() : nullptr;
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

void ContextServices::writeAllUndownloadCityNameToFile() {}

void ContextServices::dismissOtherAlertView() {}
void ContextServices::dismissOtherActionSheet() {}
void ContextServices::dismissAllFullScreenView() {}
