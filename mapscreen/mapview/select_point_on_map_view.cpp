/*
 * Runs the pick-a-place screen on the shared map view. viewWillAppear inserts the map under the
 * screen's marker, city strip and hint, adds the confirm bar to the map's bottom bar, and turns
 * off the map's pin popups and buttons. viewWillDisappear restores the map state taken at
 * construction and turns them back on. The screen registers as a map observer in viewDidAppear,
 * and moves and zooms refresh the city strip and the place name read at the map centre. Confirm
 * passes that name and centre to the delegate.
 */
#include "mapscreen/mapview/select_point_on_map_view.h"

#include "search/stores/auxiliary_func_places.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

SelectPointOnMapView::SelectPointOnMapView(std::weak_ptr<SelectPointOnMapViewDelegate> d, int pinTitleType)
    : delegate(std::move(d)), pinTitleType_(pinTitleType) {
    setEnableSwipeRightReturn(false);
    const float w = Context::current().screenWidth();
    const float h = Context::current().screenHeight();
    currentCityTip_ = std::make_shared<kit::View>(kit::Rect{0, 0, w, 20});
    currentCityLabel_ = std::make_shared<kit::Label>(kit::Rect{12, 0, w, 20});
    selectPointImageView_ = ViewGenerator::getImageViewWithOriginPoint({0, 0}, "selectPointImage");
    p_addBottomView();
    auto hint = Context::current().image(pinTitleType == 0 ? "moveSelectStartImage" : "moveSelectEndImage");
    const kit::Size s = hint ? hint->size() : kit::Size{};
    // The hint sits above the 55-point bar. For example, screen height 568 and picture height 30
    // give y = 568 - 45 - 30 - 10 - 55 = 428.
    longPressTipImageView_ = std::make_shared<kit::ImageView>(
        kit::Rect{(w - s.width) / 2, h - 45 - s.height - 10 - 55, s.width, s.height});
    longPressTipImageView_->image = hint;
    preMapStateSnapShot_ = MapStateSnapshot::getCurrentMapStateSnapshot();
}

SelectPointOnMapView::~SelectPointOnMapView() {
    // The observer is also removed here, for a screen that goes away without viewWillDisappear
    // running.
    MapView::removeMapViewObserver(this);
    if (longPressTipImageViewTimer_) longPressTipImageViewTimer_->invalidate();
}

void SelectPointOnMapView::p_addBottomView() {
    const float w = Context::current().screenWidth();
    bottomView_ = std::make_shared<kit::View>(kit::Rect{0, 0, w, 55});
    captionLabel_ = std::make_shared<kit::Label>(kit::Rect{10, 6, 70, 20});
    // Types 0 and 1 each get their own caption; every other type shares a third.
    captionLabel_->text = pinTitleType_ == 0 ? "选择起点" : pinTitleType_ == 1 ? "选择终点" : "确定地点";
    captionLabel_->textColor = kit::Color{0.5f, 0.5f, 0.5f, 1};
    captionLabel_->font = kit::Font::system(13);
    bottomView_->addSubview(captionLabel_);
    auto image = Context::current().image("confirmImage");
    // Without the confirm picture the button is laid out as 60 x 35. The name label is 30 plus the
    // button width narrower than the screen, so it ends before the button. The button is centred
    // in the 55-point bar, for example (55 - 35) / 2 = 10.
    const kit::Size b = image ? image->size() : kit::Size{60, 35};
    poiNameLabel_ = std::make_shared<kit::Label>(kit::Rect{10, 26, w - 30 - b.width, 20});
    poiNameLabel_->font = kit::Font::system(15);
    poiNameLabel_->lineBreakMode = kit::LineBreakMode::TruncateTail;
    bottomView_->addSubview(poiNameLabel_);
    auto confirm = kit::Button::create(kit::ButtonType::Custom, {w - 10 - b.width, (55 - b.height) / 2, b.width, b.height});
    confirm->setBackgroundImage(image);
    confirm->setTitle(Context::current().text("ok"));
    confirm->setTitleFont(kit::Font::system(13));
    // The bar lives inside this screen's borrowed map: it never outlives the screen's use.
    confirm->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { confirmButtonClicked(); });
    bottomView_->addSubview(confirm);
}

void SelectPointOnMapView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("selectOnMap"));
    view()->backgroundColor = kit::Color::rgb(0xE0E0E0);
    auto shade = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 20});
    shade->backgroundColor = kit::Color::black();
    shade->setAlpha(0.25f);
    currentCityTip_->addSubview(shade);
    currentCityLabel_->font = kit::Font::boldSystem(12);
    currentCityLabel_->textColor = kit::Color::whiteColor();
    currentCityTip_->addSubview(currentCityLabel_);
    view()->addSubview(currentCityTip_);
    setCurrentCityLabelText();
    if (auto map = Context::current().mapView()) {
        // The marker is centred on the map's centre converted into this screen's coordinates, plus
        // 20 points below iOS 7. Without a map view it keeps its frame from construction.
        const kit::Point c = map->convertPointTo({map->bounds().size.width / 2, map->bounds().size.height / 2}, view().get());
        const kit::Size s = selectPointImageView_->bounds().size;
        selectPointImageView_->setFrame({c.x - s.width / 2, c.y - s.height / 2 + (Context::current().belowIos7() ? 20.0f : 0.0f),
                                         s.width, s.height});
    }
    view()->addSubview(selectPointImageView_);
    // A timer left from an earlier load is stopped first, so only one timer removes the hint. The
    // new timer holds the screen weakly and removes the hint after 3 seconds.
    if (longPressTipImageViewTimer_) longPressTipImageViewTimer_->invalidate();
    std::weak_ptr<SelectPointOnMapView> weak = std::static_pointer_cast<SelectPointOnMapView>(shared_from_this());
    longPressTipImageViewTimer_ = kit::Timer::schedule(3.0, false, [weak](kit::Timer&) {
        if (auto self = weak.lock()) self->removeLongPressTipImageViewFromSuperview();
    });
    view()->addSubview(longPressTipImageView_);
    // The map is refreshed to zoom level 15 only when it is at another level.
    if (MapEngine* engine = Context::current().mapEngine().get(); engine && engine->getZoomLevel() != 15)
        engine->refreshMapToZoomLevel(15);
    updateLabelImgViewContent();
}

void SelectPointOnMapView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto map = Context::current().mapView();
    if (!map) return;
    map->setSubViewRectWithFlag(true, 0);
    // Index 0 puts the map under every view this screen owns. The bring-to-front calls then fix
    // the order of the marker, city strip and hint.
    view()->insertSubview(map, 0);
    map->enterInitState();
    view()->bringSubviewToFront(selectPointImageView_.get());
    view()->bringSubviewToFront(currentCityTip_.get());
    view()->bringSubviewToFront(longPressTipImageView_.get());
    map->addViewToBottomBarView(bottomView_);
    map->hideBottomBarView(false, true);
    map->setNeedPopLocationPinViewTouchResult(false);
    map->setNeedPopLocationPinViewLongPressResult(false);
    map->setNeedPopLocationPinViewLocateResult(false);
    map->hideGpsButton(true);
    map->hideToolSuitButton(true);
    map->hideClearButton(true);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

void SelectPointOnMapView::viewDidAppear(bool animated) {
    Context::current().addRecord("TD");
    BaseViewController::viewDidAppear(animated);
    // Registered here; removed in viewWillDisappear and in the destructor.
    MapView::addMapViewObserver(std::static_pointer_cast<SelectPointOnMapView>(shared_from_this()));
}

void SelectPointOnMapView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("TDC");
    if (auto tip = Context::current().mapTip()) tip->setHidden(true);
    MapView::removeMapViewObserver(this);
    // The map goes back to the snapshot taken at construction. The selected city follows the
    // engine's city name when that name is present and not empty.
    if (preMapStateSnapShot_) {
        MapStateSnapshot::restoreMapToMapStateSnapshot(*preMapStateSnapShot_);
        MapEngine* engine = Context::current().mapEngine().get();
        if (engine) {
            if (auto city = engine->getCurrentCityName(); city && !city->empty()) Context::current().setSelectedCity(*city);
        }
    }
    // The confirm bar is taken off the map's bottom bar before the popups, GPS button and tool
    // suit button are turned back on.
    bottomView_->removeFromSuperview();
    auto map = Context::current().mapView();
    if (!map) return;
    map->hideBottomBarView(true, true);
    map->setNeedPopLocationPinViewTouchResult(true);
    map->setNeedPopLocationPinViewLongPressResult(true);
    map->setNeedPopLocationPinViewLocateResult(true);
    map->hideGpsButton(false);
    map->hideToolSuitButton(false);
}

void SelectPointOnMapView::handleMovedEndNotification(const kit::Notification&) {
    setCurrentCityLabelText();
    updateLabelImgViewContent();
}

void SelectPointOnMapView::handleManualZoomNotification(const kit::Notification&) {
    setCurrentCityLabelText();
    updateLabelImgViewContent();
}

void SelectPointOnMapView::setCurrentCityLabelText() {
    MapEngine* engine = Context::current().mapEngine().get();
    if (!engine) return;
    const int id = engine->getCurrentCityId();
    // Only a change of city id rewrites the label. Since the cache starts at 0, an id of 0 leaves
    // the label unset.
    if (id == mapCityId_) return;
    mapCityId_ = id;
    setCurrentCityLabelTextByCityName(engine->getCityNameFromCityId(id));
}

void SelectPointOnMapView::setCurrentCityLabelTextByCityName(const std::optional<std::string>& name) {
    // Produces the currentCity text, a colon, then the name, using the unknown text when the
    // engine has no name.
    currentCityLabel_->text = Context::current().text("currentCity") + ":" + name.value_or(Context::current().text("unknown"));
    currentCityLabel_->setNeedsDisplay();
}

void SelectPointOnMapView::updateLabelImgViewContent() {
    MapEngine* engine = Context::current().mapEngine().get();
    // Without an engine the location is a default MapPoint and the name falls back. An empty name
    // or the unKnownPoi text is replaced by the thePoint text.
    poiLocation_ = engine ? engine->getCenterLatlon() : MapPoint{};
    std::string name = engine ? engine->getDefaultPoiNameWithLocation(poiLocation_, nullptr) : std::string();
    if (name.empty() || name == Context::current().text("unKnownPoi")) name = Context::current().text("thePoint");
    poiName_ = name;
    poiNameLabel_->text = name;
    poiNameLabel_->setNeedsDisplay();
}

void SelectPointOnMapView::removeLongPressTipImageViewFromSuperview() {
    // Dropping the timer here means that, once it has fired, viewDidLoad and the destructor find
    // none to stop.
    longPressTipImageViewTimer_.reset();
    longPressTipImageView_->removeFromSuperview();
}

void SelectPointOnMapView::confirmButtonClicked() {
    Context::current().addRecord("TDB");
    // The place is added to the history before the delegate is told; a delegate that is gone is
    // simply skipped.
    AuxiliaryFunc::addHistoryWordWithString(poiName_, std::nullopt, kit::Point{poiLocation_.x, poiLocation_.y});
    if (auto d = delegate.lock()) d->didSelectPinViewText(poiName_, poiLocation_);
}
