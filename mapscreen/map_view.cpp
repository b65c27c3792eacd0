#include "mapscreen/map_view.h"

#include "app/context_services.h"
#include "app/kovra_map_init.h"
#include "app/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"

std::shared_ptr<MapView> MapView::initWithFrame(const kit::Rect& frame) {
    auto view = std::make_shared<MapView>(frame);
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapEngine()) return view;
    GeoMapView::Options options;
    options.contentScale = context->screenScale();
    options.cachesFolder = kit::Paths::documents();
    view->tileEngine_ = TileEngineGeoImp::initWithTileMapViewRect(
        {0, 0, frame.size.width, frame.size.height}, options);
    view->tileEngine_->setMapEventHandler(view);
    view->tileEngine_->setRecordUserAction(
        [](const std::string& code) { ContextServices::shared().addRecord(code); });
    context->mapEngine()->tileEngine = view->tileEngine_;
    // The map opens where it was left (the settings keep the centre and zoom on leaving).
    if (const auto& settings = context->softSettingConfig()) {
        double lon = settings->getConfigFloatValueFromKey("mapCenterPointLon");
        double lat = settings->getConfigFloatValueFromKey("mapCenterPointLat");
        long zoom = settings->getConfigIntValueFromKey("zoomLevel", 10);
        if (lon > 0 && lat > 0)
            view->tileEngine_->moveMapToLocation(
                {static_cast<float>(lon), static_cast<float>(lat)},
                static_cast<float>(zoom > 0 ? zoom : 14));
    }
    if (const auto& map = view->tileEngine_->tileMapView()) view->containerView_->addSubview(map);
    return view;
}

MapView::MapView(const kit::Rect& frame) : kit::View(frame) {
    containerView_ = std::make_shared<kit::View>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    containerView_->backgroundColor = kit::Color::rgb(0xE0E0E0);
    addSubview(containerView_);
}

MapView::~MapView() = default;

void MapView::setLocationState(int state) {
    if (state == locationState_) return;
    locationState_ = state;
    handleMapStateChanged(state);
}

void MapView::handleMapStateChanged(int) { ++stateChanges_; }

void MapView::enterCommonStateIfNot() { setLocationState(kCommon); }

void MapView::enterInitState() {
    enterCommonStateIfNot();
    rotation_ = 0;
    if (tileEngine_) {
        tileEngine_->rotateToDirection(0);
        tileEngine_->setMapPoiLabelNil();
    }
}

void MapView::refreshMap() {
    if (tileEngine_) tileEngine_->refreshMap();
}
