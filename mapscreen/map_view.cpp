/*
 * Creates the shared map view. initWithFrame builds the tile engine adapter without starting its
 * threads, then routes the tile thread pool's missing-data requests to a download service. The
 * downloader thread starts before the render threads. It then registers the view as the map event
 * handler, hands the adapter to the map engine and restores the saved centre and zoom. The
 * destructor undoes this in reverse order: render threads stop, the forwarder is detached, and the
 * downloader is destroyed.
 */
#include "mapscreen/map_view.h"

#include "app/context_services.h"
#include "app/kovra_map_init.h"
#include "app/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/download_map_request.h"
#include "mapdata/qx_map_download_service.h"
#include "render/geo_tile_thread_pool.h"

std::shared_ptr<MapView> MapView::initWithFrame(const kit::Rect& frame) {
    auto view = std::make_shared<MapView>(frame);
    KovraMapInit* context = KovraMapInit::shared();
    // Without the shared context or its map engine, the view comes back with only its grey
    // container and no adapter.
    if (!context || !context->mapEngine()) return view;
    GeoMapView::Options options;
    options.contentScale = context->screenScale();
    options.cachesFolder = kit::Paths::documents();
    // Threads stay off here so the lost-data handler is in place before any render thread can ask
    // for data.
    options.startThreads = false;
    view->tileEngine_ = TileEngineGeoImp::initWithTileMapViewRect(
        {0, 0, frame.size.width, frame.size.height}, options);
    // Missing region data goes to the downloader, whose thread starts before the render threads.
    if (const auto& map = view->tileEngine_->tileMapView(); map && map->tileThreadPool) {
        GeoTileThreadPool* pool = map->tileThreadPool.get();
        // The forwarder carries download success and failure to the pool; the destructor detaches
        // it, so outcomes stop reaching the pool during teardown.
        view->forwarder_ = std::make_shared<MapDownloadTaskForwarder>(
            [pool] { pool->doDownloadSuccess(); }, [pool] { pool->doDownloadFailed(); });
        view->downloader_ =
            std::make_unique<qxMapDownloadService>(MapDataContext::fromKovraMapInit());
        view->downloader_->onDownloadDone = [] { kit::RunLoop::main().post([] {}); };
        pool->lostDataHandler = view->downloader_->lostDataHandler(view->forwarder_);
        view->downloader_->startThread();
        pool->startAllThreads();
    }
    view->tileEngine_->setMapEventHandler(view);
    view->tileEngine_->setRecordUserAction(
        [](const std::string& code) { ContextServices::shared().addRecord(code); });
    context->mapEngine()->tileEngine = view->tileEngine_;
    // The map opens where it was left (the settings keep the centre and zoom on leaving).
    if (const auto& settings = context->softSettingConfig()) {
        double lon = settings->getConfigFloatValueFromKey("mapCenterPointLon");
        double lat = settings->getConfigFloatValueFromKey("mapCenterPointLat");
        long zoom = settings->getConfigIntValueFromKey("zoomLevel", 10);
        // The saved position is used only when both coordinates are positive. A missing zoom key
        // reads as 10, and a zoom of zero or less becomes 14; a stored 0, for example, opens at
        // level 14.
        if (lon > 0 && lat > 0)
            view->tileEngine_->moveMapToLocation({static_cast<float>(lon), static_cast<float>(lat)},
                                                 static_cast<float>(zoom > 0 ? zoom : 14));
    }
    if (const auto& map = view->tileEngine_->tileMapView()) view->containerView_->addSubview(map);
    return view;
}

MapView::MapView(const kit::Rect& frame) : kit::View(frame) {
    containerView_ =
        std::make_shared<kit::View>(kit::Rect{0, 0, frame.size.width, frame.size.height});
    containerView_->backgroundColor = kit::Color::rgb(0xE0E0E0);
    addSubview(containerView_);
}

MapView::~MapView() {
    // The render threads offer tasks to the downloader: they stop first, then the downloader.
    if (tileEngine_) {
        if (const auto& map = tileEngine_->tileMapView(); map && map->tileThreadPool)
            map->tileThreadPool->stopAllThreads();
    }
    if (forwarder_) forwarder_->detach();
    downloader_.reset();
}

void MapView::setLocationState(int state) {
    // Setting the same state again does nothing and is not counted as a change.
    if (state == locationState_) return;
    locationState_ = state;
    handleMapStateChanged(state);
}

void MapView::handleMapStateChanged(int) { ++stateChanges_; }

void MapView::enterCommonStateIfNot() { setLocationState(kCommon); }

void MapView::enterInitState() {
    enterCommonStateIfNot();
    // The local rotation is zeroed even when there is no engine to rotate.
    rotation_ = 0;
    if (tileEngine_) {
        tileEngine_->rotateToDirection(0);
        tileEngine_->setMapPoiLabelNil();
    }
}

void MapView::refreshMap() {
    if (tileEngine_) tileEngine_->refreshMap();
}
