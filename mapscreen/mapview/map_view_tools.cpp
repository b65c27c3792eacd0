// The shared map view's tool suite: the panel with its four tools and the zoom-button check
// box, and the map capture.
#include "context/auxiliary_func_alerts.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/view_renderer.h"
#include "context/context.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_views.h"
#include "transit/records/city_subway_info.h"
#include "ui/base/screen_openers.h"
#include "ui/buttons/custom_segmented_control.h"

// Builds the tool panel once: a stretchable background holds the four-tool segmented control, a
// divider line, the zoom-button caption and its check box, all wrapped in a MaskView that
// toolSuitButtonClicked shows. This MapView must already be owned by a shared_ptr, because
// shared_from_this supplies the targets and the delegate. toolSuitButton_ must also exist, because
// the panel is placed under it.
void MapView::addToolSuitView() {
    const float w = Context::current().screenWidth();
    auto container = std::make_shared<kit::ImageView>();
    // The cap insets are half the image size on each axis, so only the centre stretches to fill
    // the panel.
    if (auto bg = Context::current().image("toolbarBackgroundImage"))
        container->image = bg->stretchable(static_cast<int>(bg->size().width * 0.5f),
                                           static_cast<int>(bg->size().height * 0.5f));
    container->userInteractionEnabled = true;
    // Four buttons laid out by their picture sizes; every tap sends its index, none stays selected.
    auto segments = CustomSegmentedControl::initWithFrame({0, 26, w - 24, 100}, 4);
    segments->setHasNoSelectedStates(true);
    auto self = std::static_pointer_cast<MapView>(shared_from_this());
    segments->addTarget(self, static_cast<void (MapView::*)(CustomSegmentedControl&)>(&MapView::segmentAction));
    const char* keys[] = {"subwayMapImage", "snatchScreenImage", "distanceMeasuringImage", "magneticNeedleImage"};
    for (int i = 0; i < 4; ++i) segments->setButtonSelectedImage(nullptr, Context::current().image(keys[i]), i);
    segments->resizeFrameForBigGap();
    const kit::Rect sf = segments->frame();
    // After resizeFrameForBigGap sets the control's width, this centres it horizontally inside w -
    // 16. For example, w 320 and width 280 give x = (304 - 280) / 2 = 12.
    segments->setFrame({(w - 16 - sf.width()) * 0.5f, sf.origin.y, sf.width(), sf.height()});
    container->addSubview(segments);
    // m is the row below the buttons. The divider sits at m - 16, the caption at m, and the
    // panel's height ends 28 points under the caption.
    const float m = segments->frame().height() + 42;
    auto lineImage = Context::current().image("lineImage");
    // Without a line picture the divider is 0.5 points high; otherwise it is half the picture's
    // height.
    auto line = std::make_shared<kit::ImageView>(
        kit::Rect{6, m - 16, w - 16, lineImage ? lineImage->size().height * 0.5f : 0.5f});
    line->image = lineImage;
    container->addSubview(line);
    auto label = std::make_shared<kit::Label>();
    label->text = Context::current().text("displayZoomButton");
    label->font = kit::Font::system(13);
    label->sizeToFit();
    const kit::Size ls = label->bounds().size;
    label->setFrame({24, m, ls.width, ls.height});
    container->addSubview(label);
    // The box is placed from the divider's width and the caption's bottom, so those frames must be
    // set first: 32 points in from the divider's right end and 26 above the caption's bottom.
    checkButton_ = kit::Button::create(kit::ButtonType::Custom,
                                       {line->frame().width() - 32, label->frame().maxY() - 26, 36, 36});
    // Any stored value other than "NO" starts the box checked.
    checkButton_->setSelected(Context::current().setting("zoomButtonShow") != "NO");
    checkButton_->setImage(Context::current().image("zoomBtnCheckedImage"), kit::ControlStateSelected);
    checkButton_->setImage(Context::current().image("zoomBtnUncheckedImage"), kit::ControlStateNormal);
    checkButton_->addTarget(self, &MapView::checkBoxClicked, kit::ControlEventTouchUpInside);
    container->addSubview(checkButton_);
    const float y0 = toolSuitButton_->frame().maxY() + (Context::current().belowIos7() ? 20 : 0);
    container->setFrame({2, y0, w - 4, m + ls.height + 28});
    toolSuitView_ = MaskView::initWithContentView(container, 0, 0);
    toolSuitView_->setBackgroundColor(kit::Color::clear());
    toolSuitView_->setDelegate(self);
}

void MapView::toolSuitButtonClicked() {
    Context::current().addRecord("EBI");
    toolSuitView_->show();
}

void MapView::checkBoxClicked() {
    // The old state decides everything. If the box was checked, the zoom buttons are hidden and
    // "NO" is stored; if it was unchecked, they are shown and "YES" is stored.
    const bool wasSelected = checkButton_->selected();
    Context::current().addRecord(wasSelected ? "EBM" : "EBN");
    checkButton_->setSelected(!wasSelected);
    zoomInBtn_->hidden = wasSelected;
    zoomOutBtn_->hidden = wasSelected;
    Context::current().setSetting("zoomButtonShow", wasSelected ? "NO" : "YES");
}

void MapView::segmentAction(CustomSegmentedControl& control) { segmentAction(control.getSelectedSegmentIndex()); }

// Indices follow the picture keys in addToolSuitView: 0 subway map, 1 capture, 2 distance
// measuring, 3 needle. Any other index does nothing.
void MapView::segmentAction(int index) {
    switch (index) {
        case 0:
            subwayMap();
            break;
        case 1:
            Context::current().addRecord("EBJ");
            snatchScreen();
            break;
        case 2:
            Context::current().addRecord("EBK");
            kit::NotificationCenter::defaultCenter().post(kDistanceMeasuring);
            distanceMeasuring();
            break;
        case 3:
            Context::current().addRecord("EBL");
            magneticNeedle();
            break;
        default:
            break;
    }
}

namespace {
// The tools' screens come through the openers the app registered; an empty one opens nothing.
void pushTool(const std::shared_ptr<kit::ViewController>& screen, bool animated) {
    if (!screen) return;
    screen->hidesBottomBarWhenPushed = true;
    MapScreenNavigation::push(screen, animated);
}

// Looks the opener up by member pointer in the registry that MapScreenNavigation provides and
// calls it with the given arguments. No registry or an empty opener gives nullptr, which pushTool
// ignores.
template <typename... Args, typename Opener>
std::shared_ptr<kit::ViewController> open(const Opener ScreenOpeners::*opener, Args&&... args) {
    const ScreenOpeners* openers = MapScreenNavigation::openers();
    if (!openers || !(openers->*opener)) return nullptr;
    return (openers->*opener)(std::forward<Args>(args)...);
}
}  // namespace

void MapView::subwayMap() {
    toolSuitView_->hide();
    MapEngine* engine = Context::current().mapEngine().get();
    // Without an engine the city id is -1; otherwise it is the city under the map centre. A city
    // with a subway opens its map; any other opens the city list.
    const int city = engine ? engine->getCityIdFromLonLat(engine->getCenterLatlon()) : -1;
    CitySubwayInfo info;
    if (info.cityHasSubway(city)) {
        pushTool(open(&ScreenOpeners::subwayMap, city), true);
    } else {
        pushTool(open(&ScreenOpeners::subwayCityList, true), true);
    }
}

void MapView::snatchScreen() {
    toolSuitView_->hide();
    pushTool(open(&ScreenOpeners::snatchScreen, getCaptureMapViewImage()), true);
}

void MapView::distanceMeasuring() {
    toolSuitView_->hide();
    kit::NavigationController* nav = MapScreenNavigation::navigation();
    auto top = nav ? nav->topViewController() : nullptr;
    // If a DistanceMeasuringScreen is already on top, no second one is pushed. Unlike the other
    // tools, this push is not animated.
    if (top && dynamic_cast<DistanceMeasuringScreen*>(top.get())) return;
    pushTool(open(&ScreenOpeners::distanceMeasuring), false);
}

void MapView::magneticNeedle() {
    toolSuitView_->hide();
    pushTool(open(&ScreenOpeners::magneticNeedle), true);
}

// Returns nullptr when there is no tile engine, no captured map, a factor f that is not positive
// (NaN included), or no valid drawing context.
std::shared_ptr<kit::Image> MapView::getCaptureMapViewImage() {
    auto map = tileEngine_ ? tileEngine_->captureView() : nullptr;
    if (!map) return nullptr;
    // f: image pixels per point of the map view.
    const float f = tileEngine_->displaySizeToFrameSizeFactor();
    if (!(f > 0)) return nullptr;
    // The capture's size is turned into pixels and then into map-view points. For example, a 375 x
    // 600 image at scale 2 is 750 x 1200 pixels, and f = 2 gives 375 x 600 points.
    const kit::Size px{map->size().width * map->scale(), map->size().height * map->scale()};
    const kit::Size points{px.width / f, px.height / f};
    // Everything is drawn one over the other into one picture in points at f pixels each: the
    // map (its read-back is the canvas itself), the overlay's pin views and marker stretched
    // over it, then in the compass state the light image, the visible map tip and the
    // watermark at their frames.
    auto canvas = kit::ImageContext::over(std::move(map), f);
    if (!canvas.valid()) return nullptr;
    kit::GraphicsContext& g = canvas.context();
    if (auto tiles = mapViews_->tileMapView()) {
        const bool wasHidden = tiles->hidden;
        // The tile map view is hidden while the container draws, so the map already on the canvas
        // is not drawn a second time. Its earlier hidden flag is put back afterwards.
        tiles->hidden = true;
        g.save();
        const kit::Size own = mapViews_->bounds().size;
        // The container is scaled so its bounds fill the picture; for example, bounds of 375 x 600
        // on a 375 x 600 point picture give a scale of 1. Empty bounds skip the drawing but still
        // restore the state.
        if (own.width > 0 && own.height > 0) {
            g.scale(points.width / own.width, points.height / own.height);
            g.translate(-mapViews_->frame().origin.x, -mapViews_->frame().origin.y);
            kit::ViewRenderer::drawView(*mapViews_, g);
        }
        g.restore();
        tiles->hidden = wasHidden;
    }
    if (gpsButtonState_ == kCompass && lightImageView_->image)
        g.drawImage(*lightImageView_->image, lightImageView_->frame());
    auto tip = Context::current().mapTip();
    if (tip && !tip->hidden() && tip->tipView()) {
        if (auto picture = AuxiliaryFunc::captureView(*tip->tipView())) g.drawImage(*picture, tip->tipView()->frame());
    }
    // The shuiYinImage picture goes 12 points in from the bottom-right corner; for example, 60 x
    // 20 on 375 x 600 lands at (303, 568).
    if (auto mark = Context::current().image("shuiYinImage")) {
        const kit::Size s = mark->size();
        g.drawImage(*mark, {points.width - s.width - 12, points.height - s.height - 12, s.width, s.height});
    }
    return canvas.takeImage();
}
