#include "mapscreen/map_view.h"

#include "app/kovra_map_init.h"
#include "engine/map_engine.h"

MapView::MapView(const kit::Rect& frame) : kit::View(frame) {
    containerView_ = std::make_shared<kit::View>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    containerView_->backgroundColor = kit::Color::rgb(0xE0E0E0);
    addSubview(containerView_);
}

MapView::~MapView() = default;

void MapView::attachTileEngine(std::shared_ptr<MapTileEngine> engine,
                               std::shared_ptr<kit::View> tileMapView) {
    tileEngine_ = std::move(engine);
    if (KovraMapInit* context = KovraMapInit::shared(); context && context->mapEngine())
        context->mapEngine()->tileEngine = tileEngine_;
    if (tileMapView) {
        tileMapView->setFrame(containerView_->bounds());
        containerView_->addSubview(tileMapView);
    }
}

void MapView::setLocationState(LocationState state) {
    if (state == locationState_) return;
    locationState_ = state;
    handleMapStateChanged(state);
}

void MapView::handleMapStateChanged(LocationState) { ++stateChanges_; }

void MapView::enterCommonStateIfNot() { setLocationState(LocationState::Common); }

void MapView::enterInitState() {
    enterCommonStateIfNot();
    rotation_ = 0;
}

void MapView::refreshMap() {
    if (tileEngine_) tileEngine_->refreshMapToZoomLevel(tileEngine_->getZoomLevel());
}
