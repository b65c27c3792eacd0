#include "mapscreen/map_view.h"

#include "app/context_services.h"
#include "app/kovra_map_init.h"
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
