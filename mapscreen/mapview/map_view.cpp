/*
 * Builds and runs the shared map view. initWithFrame picks a tile engine: the context's maker if
 * set, else a GL adapter whose render-thread pool is wired to a map-data downloader, else none.
 * build() then stacks the map layers, the skinned controls and the hidden bottom bar, and starts
 * the blink timer and the lifecycle and location observers. The layout methods place the GPS
 * button from the bottom bar's visibility, and the zoom buttons always follow the GPS button. Map
 * operations go to the tile engine only when one exists. The destructor stops the timers and
 * observers, then the render threads, then the downloader.
 */
#include "mapscreen/mapview/map_view.h"

#include <cmath>

#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapdata/requests/download_map_request.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "context/context.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_views.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_helper.h"

namespace {

// The GL adapter over the frame, with the downloader that fetches the region data its render
// threads find missing (its thread starts before the render threads).
std::shared_ptr<TileEngineGeoImp> makeGeoTileEngine(const kit::Rect& frame,
                                                    std::unique_ptr<qxMapDownloadService>& downloader,
                                                    std::shared_ptr<MapDownloadTaskForwarder>& forwarder) {
    Context& context = Context::current();
    GeoMapView::Options options;
    options.contentScale = context.screenScale();
    options.cachesFolder = kit::Paths::documents();
    // Threads start only further down, after the downloader and its lost-data handler are wired,
    // so no render thread can report missing data before someone listens.
    options.startThreads = false;
    // A startup alert joins the context's alerts, so that the dismiss helpers reach it.
    auto listAlert = [](const std::shared_ptr<kit::View>& alert) {
        if (auto* alerts = Context::current().alertViews()) alerts->push_back(alert);
    };
    auto engine = TileEngineGeoImp::initWithTileMapViewRect({0, 0, frame.size.width, frame.size.height},
                                                            options, listAlert);
    // Without a map view or thread pool, no forwarder or downloader is made and both
    // out-parameters stay null; mapDownloadService() then returns null.
    if (const auto& map = engine->tileMapView(); map && map->tileThreadPool) {
        GeoTileThreadPool* pool = map->tileThreadPool.get();
        // The forwarder turns download outcomes into pool calls through a raw pool pointer; the
        // destructor stops the pool's threads and detaches the forwarder before the downloader
        // goes.
        forwarder = std::make_shared<MapDownloadTaskForwarder>([pool] { pool->doDownloadSuccess(); },
                                                               [pool] { pool->doDownloadFailed(); });
        downloader = std::make_unique<qxMapDownloadService>(MapDataContext::of(context));
        downloader->onDownloadDone = [] { kit::RunLoop::main().post([] {}); };
        // The order here is: handler installed, then the downloader thread started, then the
        // render threads started.
        pool->lostDataHandler = downloader->lostDataHandler(forwarder);
        downloader->startThread();
        pool->startAllThreads();
    }
    engine->setRecordUserAction([](const std::string& code) { Context::current().addRecord(code); });
    return engine;
}

}  // namespace

// A context maker wins and goes through the second overload, which skips the settings restore
// below. Otherwise a GL adapter is made only when the context has a map engine; with no engine the
// view is built without a map.
std::shared_ptr<MapView> MapView::initWithFrame(const kit::Rect& frame) {
    Context& context = Context::current();
    if (context.tileEngineMaker())
        return initWithFrame(frame, context.tileEngineMaker()(frame));
    auto view = std::make_shared<MapView>(frame);
    std::shared_ptr<TileEngine> engine;
    if (context.mapEngine())
        engine = makeGeoTileEngine(frame, view->downloader_, view->forwarder_);
    view->tileEngine_ = engine;
    view->build();
    // The map opens where it was left (the settings keep the centre and zoom on leaving).
    if (engine && context.softSettingConfig()) {
        const auto& settings = context.softSettingConfig();
        // Example: lon 116.4, lat 39.9 and zoom 0 move the map there at zoom 14; with no zoom key
        // the default 10 is used. Only a positive lon and lat cause a move.
        double lon = settings->getConfigFloatValueFromKey("mapCenterPointLon");
        double lat = settings->getConfigFloatValueFromKey("mapCenterPointLat");
        long zoom = settings->getConfigIntValueFromKey("zoomLevel", 10);
        if (lon > 0 && lat > 0)
            engine->moveMapToLocation({static_cast<float>(lon), static_cast<float>(lat)},
                                      static_cast<float>(zoom > 0 ? zoom : 14));
    }
    return view;
}

// Takes the caller's engine as is: no downloader, no forwarder and no restored centre.
std::shared_ptr<MapView> MapView::initWithFrame(const kit::Rect& frame, std::shared_ptr<TileEngine> engine) {
    auto view = std::make_shared<MapView>(frame);
    view->tileEngine_ = std::move(engine);
    view->build();
    return view;
}

MapView::MapView(const kit::Rect& frame) : kit::View(frame) {
    backgroundColor = ViewHelper::getUIColorOfRGBColor(0xF1F0EB);
}

MapView::~MapView() {
    // The timers are stopped first, so no tick reaches a view being torn down.
    invalidateBlinkTimer();
    if (scaleTimer_) scaleTimer_->invalidate();
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    LocationManager::removeLocationUpdateAndFailObserverAndUpdateDirection(this);
    // The render threads offer tasks to the downloader: they stop first, then the downloader.
    if (TileEngineGeoImp* geo = geoTileEngine()) {
        if (const auto& map = geo->tileMapView(); map && map->tileThreadPool) map->tileThreadPool->stopAllThreads();
    }
    // Detaching means any outcome the downloader still reports no longer reaches the stopped pool;
    // only then is the downloader destroyed.
    if (forwarder_) forwarder_->detach();
    downloader_.reset();
}

// The button takes its size from the skin image, or 44 by 44 when the image is missing; a null
// action adds no target. shared_from_this needs the view to be owned already, so this runs only
// from build(), after make_shared.
std::shared_ptr<kit::Button> MapView::skinButton(const std::string& key, void (MapView::*action)()) {
    auto image = Context::current().image(key);
    const kit::Size size = image ? image->size() : kit::Size{44, 44};
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, size.width, size.height});
    button->setBackgroundImage(image);
    auto self = std::static_pointer_cast<MapView>(shared_from_this());
    if (action) button->addTarget(self, action, kit::ControlEventTouchUpInside);
    return button;
}

void MapView::buildTopButton(float w) {
    // Below iOS 7 the bar spans the full width at y 0; otherwise it is inset 8 each side and sits
    // 20 lower, under the status bar (w 320 gives {8, 20, 304, 44}).
    const bool old = Context::current().belowIos7();
    topButton_ = skinButton("mapViewSearchBarBgImage", &MapView::topButtonClicked);
    topButton_->setFrame(old ? kit::Rect{0, 0, w, 44} : kit::Rect{8, 20, w - 16, 44});
    if (auto bg = Context::current().image("mapViewSearchBarBgImage")) {
        // Caps at half the image's size leave a single stretch point in the middle, so the rounded
        // ends keep their shape at any width.
        auto stretched = bg->stretchable(static_cast<int>(bg->size().width * 0.5f),
                                         static_cast<int>(bg->size().height * 0.5f));
        topButton_->setBackgroundImage(stretched);
        topButton_->setBackgroundImage(stretched, kit::ControlStateHighlighted);
    }
    auto glass = std::make_shared<kit::ImageView>(Context::current().image("fangDaJingImage"));
    const kit::Size gs = glass->bounds().size;
    // The magnifier and the hint label are both centred vertically in the 44-point bar, and the
    // label starts at the magnifier's right edge.
    glass->setFrame({8, (44 - gs.height) * 0.5f, gs.width, gs.height});
    topButton_->addSubview(glass);
    auto label = std::make_shared<kit::Label>();
    label->text = Context::current().text("searchAddressAndLine");
    label->textColor = kit::Color{197 / 255.0f, 197 / 255.0f, 203 / 255.0f, 1};
    label->font = kit::Font::system(14);
    label->sizeToFit();
    const kit::Size ls = label->bounds().size;
    label->setFrame({glass->frame().maxX(), (44 - ls.height) * 0.5f, ls.width, ls.height});
    topButton_->addSubview(label);
    topButton_->setContentEdgeInsets({0, 30, 0, 0});
    topButton_->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
}

// build() runs after the owner exists because it shares self. The map views go in first and every
// control after them, so the controls draw above the map and above any tip inserted just over the
// map views.
void MapView::build() {
    const float w = Context::current().screenWidth();
    const float screenH = Context::current().screenHeight();
    const float h = viewHeight();
    const bool old = Context::current().belowIos7();
    auto self = std::static_pointer_cast<MapView>(shared_from_this());
    if (tileEngine_) {
        tileEngine_->setMapEventHandler(self);
        if (MapEngine* engine = Context::current().mapEngine().get()) engine->tileEngine = tileEngine_;
    }
    mapViews_ = MapViews::initWithFrame({0, 0, bounds().size.width, h},
                                        tileEngine_ ? tileEngine_->mapDisplayView() : nullptr);
    addSubview(mapViews_);

    buildTopButton(w);
    addSubview(topButton_);
    toolSuitButton_ = skinButton("toolSuitImage", &MapView::toolSuitButtonClicked);
    {
        kit::Rect f = toolSuitButton_->frame();
        // The tool button sits 6 from the right edge and 8 under the top bar; the clear button
        // goes right under it at the same x.
        toolSuitButton_->setFrame({w - 6 - f.width(), topButton_->frame().maxY() + 8, f.width(), f.height()});
    }
    addSubview(toolSuitButton_);
    addToolSuitView();
    locationPinInfoView_ = LocationPinInfoView::initWithDelegate(self);
    clearButton_ = skinButton("clearImage", &MapView::clearButtonClicked);
    {
        kit::Rect f = clearButton_->frame();
        clearButton_->setFrame({toolSuitButton_->frame().origin.x, toolSuitButton_->frame().maxY(), f.width(), f.height()});
    }
    addSubview(clearButton_);
    gpsButton_ = skinButton("unLocationImage", &MapView::gpsButtonClicked);
    {
        kit::Rect f = gpsButton_->frame();
        // Example: w 320, h 568 and a 44-point button give origin (270, 504); below iOS 7 it is 20
        // higher.
        gpsButton_->setFrame({w - 50, h - 20 - f.height() - (old ? 20 : 0), f.width(), f.height()});
    }
    addSubview(gpsButton_);
    locatingImageView_ = std::make_shared<kit::ImageView>(Context::current().image("locatingImage"));
    {
        const kit::Size g = gpsButton_->bounds().size;
        const kit::Size s = locatingImageView_->bounds().size;
        // The locating image is pinned to the GPS button's bottom-right corner, inside the button.
        locatingImageView_->setFrame({g.width - s.width, g.height - s.height, s.width, s.height});
    }
    locatingImageView_->hidden = true;
    gpsButton_->addSubview(locatingImageView_);
    pointToNorthButton_ = skinButton("指南针", &MapView::p_pointToNorthButtonClicked);
    pointToNorthButton_->setBackgroundImage(Context::current().image("指南针-按下"), kit::ControlStateHighlighted);
    // Centre x is 32 (10 + 22), in line with the tool button's top.
    pointToNorthButton_->setFrame({32 - 22, toolSuitButton_->frame().origin.y, 44, 44});
    pointToNorthButton_->hidden = true;
    addSubview(pointToNorthButton_);
    positionRotateImage_ = Context::current().image("positionRotateImage");
    positionRotateLightImage_ = Context::current().image("positionRotateLightImage");
    {
        const kit::Size s = positionRotateImage_ ? positionRotateImage_->size() : kit::Size{};
        lightImageView_ = std::make_shared<kit::ImageView>(
            kit::Rect{(w - s.width) * 0.5f, (screenH + 20 - s.height) * 0.5f, s.width, s.height});
    }
    lightImageView_->hidden = true;
    addSubview(lightImageView_);
    zoomOutBtn_ = skinButton("zoomOutImage", &MapView::zoomOut);
    // Each zoom button sits in its own parent view; resetZoomBtnsFrame moves the parents, while
    // setZoomBtnShow hides only the buttons.
    zoomOutBtnParentView_ = std::make_shared<kit::View>(zoomOutBtn_->frame());
    zoomOutBtnParentView_->addSubview(zoomOutBtn_);
    addSubview(zoomOutBtnParentView_);
    zoomInBtn_ = skinButton("zoomInImage", &MapView::zoomIn);
    zoomInBtnParentView_ = std::make_shared<kit::View>(zoomInBtn_->frame());
    zoomInBtnParentView_->addSubview(zoomInBtn_);
    addSubview(zoomInBtnParentView_);
    // This needs the GPS button already placed, since the zoom stack is measured from it.
    resetZoomBtnsFrame();
    setZoomBtnShow();

    scheduleBlinkTimer();
    // The handlers hold only a weak view, so a notification after the view is gone does nothing.
    std::weak_ptr<MapView> weak = self;
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self, kit::Application::kDidEnterBackgroundNotification, [weak](const kit::Notification&) {
        if (auto v = weak.lock()) v->invalidateBlinkTimer();
    });
    center.addObserver(self, kit::Application::kWillEnterForegroundNotification, [weak](const kit::Notification&) {
        if (auto v = weak.lock()) v->scheduleBlinkTimer();
    });
    LocationManager::addLocationUpdateAndFailObserverAndUpdateDirection(self);

    clipsToBounds = true;
    // The bar starts 45 high at the bottom and hidden; addViewToBottomBarView resizes it to its
    // content.
    bottomBarView_ = std::make_shared<kit::View>(kit::Rect{0, h - 45, w, 45});
    bottomBarView_->backgroundColor = kit::Color::whiteColor();
    bottomBarView_->hidden = true;
    bottomBarView_->layer.shadowOffset = {1, 1};
    bottomBarView_->layer.shadowOpacity = 0.5f;
    bottomBarView_->layer.shadowColor = kit::Color::black();
    addSubview(bottomBarView_);
    if (tileEngine_) tileEngine_->setEnableRotating(true);
}

void MapView::scheduleBlinkTimer() {
    // A foreground after a foreground must not leave two timers.
    invalidateBlinkTimer();
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    // The repeating timer holds only a weak view, so it never keeps the view alive.
    changeImageTimer_ = kit::Timer::schedule(0.5, true, [weak](kit::Timer&) {
        if (auto v = weak.lock()) v->changeImage();
    });
}

void MapView::invalidateBlinkTimer() {
    if (changeImageTimer_) changeImageTimer_->invalidate();
    // Clearing the pointer is what makes blinkTimerRunning() report false.
    changeImageTimer_.reset();
}

// --- Layout ---

void MapView::hideBottomBarView(bool hide, bool hasNavBar) {
    // The hidden flag is set first because moveGpsButtonWithNavBarStatus reads it, and the zoom
    // buttons then follow the new GPS position.
    bottomBarView_->hidden = hide;
    moveGpsButtonWithNavBarStatus(hasNavBar);
    resetZoomBtnsFrame();
}

void MapView::addViewToBottomBarView(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    const kit::Rect bar = bottomBarView_->frame();
    const float vh = view->frame().height();
    // The bar is pinned to the view's bottom at the content's height (view height 568 and content
    // 50 give y 518, or 498 below iOS 7), and the content sits at the bar's origin.
    bottomBarView_->setFrame({bar.origin.x, viewHeight() - vh - (Context::current().belowIos7() ? 20 : 0),
                              bar.width(), vh});
    kit::Rect f = view->frame();
    view->setFrame({0, 0, f.width(), f.height()});
    bottomBarView_->addSubview(view);
}

void MapView::setGpsButtonY(float y) {
    kit::Rect f = gpsButton_->frame();
    gpsButton_->setFrame({f.origin.x, y, f.width(), f.height()});
}

void MapView::moveGpsButtonWithNavBarStatus(bool hasNavBar) {
    // While the pin info view is showing, the GPS button and the scale stay where they are.
    if (locationPinInfoViewShowing) return;
    const bool old = Context::current().belowIos7();
    const float gh = gpsButton_->frame().height();
    float y;
    // Example: h 568 and a 44-point button give y 508 with the bar hidden; with the bar at y 523
    // it is 463.
    if (bottomBarView_->hidden) {
        y = viewHeight() - gh - 16 - (old ? 20 : 0);
    } else {
        const float e = old && !hasNavBar ? 20 : 0;
        y = bottomBarView_->frame().origin.y - gh - 16 - e;
    }
    setGpsButtonY(y);
    // The scale's top-left is 20 above the GPS button's bottom edge, 10 from the left.
    if (tileEngine_) tileEngine_->setScaleTopLeftXY({10, y + gh - 20});
}

void MapView::setSubViewRectWithFlag(bool hasNavBar, float offset) {
    if (!locatingImageView_->hidden) startAnimation();
    moveGpsButtonWithNavBarStatus(hasNavBar);
    // The 22 is half the 44-point button, so the offset moves the button's top edge.
    pointToNorthButton_->setCenter({32, toolSuitButton_->frame().origin.y + offset + 22});
    resetZoomBtnsFrame();
}

void MapView::resetZoomBtnsFrame() {
    const float w = Context::current().screenWidth();
    kit::Rect out = zoomOutBtnParentView_->frame();
    // The zoom-out button goes 12 above the GPS button and zoom-in directly above it. With the GPS
    // button at y 508 and 44-point buttons, zoom-out is at y 452 and zoom-in at 408.
    out.origin = {w - 50, gpsButton_->frame().origin.y - 12 - out.height()};
    zoomOutBtnParentView_->setFrame(out);
    kit::Rect in = zoomInBtnParentView_->frame();
    in.origin = {w - 50, out.origin.y - out.height()};
    zoomInBtnParentView_->setFrame(in);
}

void MapView::hideClearButton(bool hide) { clearButton_->hidden = hide; }
void MapView::hideGpsButton(bool hide) { gpsButton_->hidden = hide; }
void MapView::hideToolSuitButton(bool hide) { toolSuitButton_->hidden = hide; }

void MapView::setZoomBtnShow() {
    // Anything but the exact value "NO", including no value, shows the buttons.
    const bool shown = Context::current().setting("zoomButtonShow") != "NO";
    if (checkButton_) checkButton_->setSelected(shown);
    zoomInBtn_->hidden = !shown;
    zoomOutBtn_->hidden = !shown;
}

void MapView::setZoomBtnEnable() {
    // Without a tile engine both buttons are disabled.
    zoomInBtn_->setEnabled(tileEngine_ && tileEngine_->canZoomIn());
    zoomOutBtn_->setEnabled(tileEngine_ && tileEngine_->canZoomOut());
}

// --- Map operations ---

void MapView::refreshMap() {
    if (tileEngine_) tileEngine_->refreshMap();
}

void MapView::refreshMapImmediately() {
    if (tileEngine_) tileEngine_->refreshMapImmediately();
}

void MapView::rotateToDirection(double a) {
    if (tileEngine_) tileEngine_->rotateToDirection(a);
    if (compassPin_) {
        compassPin_->setDirection(a);
        // The compass pin gets the same angle and is synchronised into the pin overlay, so it
        // turns with the map.
        if (tileEngine_) tileEngine_->syncronizeMapPin(compassPin_, TileEngine::kPinOverlay);
    }
    refreshMap();
    pointToNorthButton_->setTransform(kit::AffineTransform::rotation(static_cast<float>(a)));
    // Only an angle of exactly 0 hides the north button. The prompt check runs only when the
    // button goes from hidden to shown, not on each rotation step.
    if (a == 0) {
        pointToNorthButton_->hidden = true;
    } else if (pointToNorthButton_->hidden) {
        pointToNorthButton_->hidden = false;
        p_enterNonDueNorth();
    }
}

void MapView::p_enterNonDueNorth() {
    // With no stored setting the count is 0. With one, the count comes from the config (default
    // 10, negatives clamped to 0). A count above 2 or a prompt already shown stops here; otherwise
    // the count is raised by one and the prompt is shown.
    std::optional<std::string> stored = Context::current().setting("enterNotDueNorthTimes");
    long times = 0;
    if (stored) {
        Context& c = Context::current();
        times = c.softSettingConfig() ? c.softSettingConfig()->getConfigIntValueFromKey("enterNotDueNorthTimes", 10) : 0;
        if (times < 0) times = 0;
    }
    if (times > 2 || enterNonDueNorthImageView_) return;
    Context::current().setSetting("enterNotDueNorthTimes", std::to_string(times + 1));
    p_showEnterNonDueNorthPrompt();
}

void MapView::p_showEnterNonDueNorthPrompt() {
    enterNonDueNorthImageView_ = std::make_shared<kit::ImageView>(Context::current().image("恢复指北针提示"));
    kit::Rect f = enterNonDueNorthImageView_->frame();
    // The prompt is centred horizontally, 130 above the view's bottom, and hides itself after 3 s.
    enterNonDueNorthImageView_->setFrame({(bounds().size.width - f.width()) * 0.5f, viewHeight() - 130, f.width(), f.height()});
    addSubview(enterNonDueNorthImageView_);
    std::weak_ptr<kit::ImageView> prompt = enterNonDueNorthImageView_;
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    kit::RunLoop::main().after(3.0, [weak, prompt] {
        auto v = weak.lock();
        // Only the prompt this call showed.
        if (v && v->enterNonDueNorthImageView_ && v->enterNonDueNorthImageView_ == prompt.lock())
            v->p_hideEnterNonDueNorthPrompt();
    });
}

void MapView::p_hideEnterNonDueNorthPrompt() {
    // Does nothing when no prompt is shown, so the timer and the north button can both call it.
    if (!enterNonDueNorthImageView_) return;
    enterNonDueNorthImageView_->removeFromSuperview();
    enterNonDueNorthImageView_.reset();
}

std::shared_ptr<MapTipOverlay> MapView::getMapPinOverlay() const { return mapViews_->overlay(); }

void MapView::addMapTipView(const std::shared_ptr<kit::View>& view) {
    // Inserted just above the map views, so a tip covers the map but stays under every control
    // added in build().
    if (view) insertSubviewAbove(view, mapViews_.get());
}

void MapView::removeTipView(const std::shared_ptr<kit::View>& view) {
    if (view) view->removeFromSuperview();
}

MapViewHandle MapView::borrow() {
    // Each call takes a new owner id from the loans, so what one screen adds can be removed
    // without touching another's.
    return MapViewHandle(std::static_pointer_cast<MapView>(shared_from_this()), loans_.newOwner());
}

// --- Control actions ---

void MapView::topButtonClicked() {
    Context::current().addRecord("DAA");
    const ScreenOpeners* openers = MapScreenNavigation::openers();
    // Opens search without animation, and only when a search-input opener is registered.
    if (openers && openers->searchInput) MapScreenNavigation::push(openers->searchInput(), false);
}

void MapView::clearButtonClicked() {
    Context::current().addRecord("EBO");
    // The bubble and POI pin go before the stack is popped back to the root screen.
    removeLocationPinInfoViewAndMapPoiPin();
    if (kit::NavigationController* nav = MapScreenNavigation::navigation()) nav->popToRootViewController(true);
}

void MapView::zoomIn() {
    Context::current().addRecord("EBA");
    // The flags are set before handleManualZoom so it sees a button-driven zoom.
    manualZoom = true;
    manualButtonZoom = true;
    if (tileEngine_) tileEngine_->zoomIn();
    handleManualZoom();
}

void MapView::zoomOut() {
    Context::current().addRecord("EBB");
    manualZoom = true;
    manualButtonZoom = true;
    if (tileEngine_) tileEngine_->zoomOut();
    handleManualZoom();
}

void MapView::p_pointToNorthButtonClicked() {
    Context::current().addRecord("EBO");
    pointToNorthButton_->hidden = true;
    // Rotating to 0 keeps the button hidden; when the compass is active, the state then falls back
    // to following.
    rotateToDirection(0);
    p_hideEnterNonDueNorthPrompt();
    if (gpsButtonState_ == kCompass) setFollowState();
}
