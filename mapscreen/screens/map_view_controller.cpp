/*
 * Runs the root map screen. On load it hides the navigation bar and, on first setup or after an
 * update, covers everything with a one-page education picture. That page's button removes the
 * cover and then shows the main-page guidance if its setting asks for it. Each appearance puts the
 * shared map at the top of this view and shows the main bar in the map's bottom bar. The first
 * appearance also centres the map on the device, or on the saved centre and zoom. Disappearing
 * hides the bottom bar and moves the map up out of sight.
 */
#include "mapscreen/screens/map_view_controller.h"

#include <cstdio>

#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "context/context.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/screens/navigation_bar_view.h"
#include "ui/base/view_helper.h"

namespace {
// An unset key never equals "YES", so a missing setting counts as off.
bool settingIsYes(const char* key) { return Context::current().setting(key) == "YES"; }
}  // namespace

MapViewController::MapViewController() {
    setEnableSwipeRightReturn(false);
    // The bar view comes from the context, so the same bar object is reused on every appearance.
    navigationBarView_ = Context::current().navigationBarView();
}

void MapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    view()->backgroundColor = ViewHelper::getUIColorOfRGBColor(0xF1F0EB);
    if (settingIsYes("firstSetup") || settingIsYes("updateSetup")) {
        // The cover is 20 points taller than the screen height, so it also reaches over the strip
        // above the screen's content.
        const kit::Rect whole{0, 0, Context::current().screenWidth(), Context::current().screenHeight() + 20};
        userEducationView1_ = std::make_shared<kit::View>(whole);
        userEducationScrollView_ = std::make_shared<kit::ScrollView>(whole);
        addUserEducationView();
    }
}

void MapViewController::addUserEducationView() {
    kit::NavigationController* nav = navigationController();
    if (nav) {
        // Adding the cover to the navigation controller's view places it above the bar as well as
        // the map.
        nav->view()->addSubview(userEducationView1_);
    } else {
        view()->addSubview(userEducationView1_);
    }
    // The count is only ever set to 1 here. Under any other settings it stays 0, which leaves an
    // empty cover with no pages and no button.
    if (settingIsYes("updateSetup") || settingIsYes("firstSetup")) userEducationNumber_ = 1;
    Context& c = Context::current();
    const float w = Context::current().screenWidth();
    const float h = Context::current().screenHeight();
    const bool tablet = c.isIpad();
    // Tablets and screens 480 high or less use the short picture names. For i = 0 the names are
    // userEducation0Image and userEducation50Image.
    const char* pattern = tablet || h <= 480 ? "userEducation%dImage" : "userEducation5%dImage";
    auto& scroll = *userEducationScrollView_;
    scroll.backgroundColor = kit::Color::clear();
    scroll.directionalLockEnabled = true;
    scroll.showsHorizontalScrollIndicator = false;
    scroll.showsVerticalScrollIndicator = false;
    scroll.pagingEnabled = true;
    scroll.bounces = false;
    // The content is one screen width per page, so paging steps a whole screen at a time.
    scroll.setContentSize({w * userEducationNumber_, scroll.bounds().size.height});
    userEducationView1_->addSubview(userEducationScrollView_);
    for (int i = 0; i < userEducationNumber_; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        auto page = std::make_shared<kit::ImageView>(kit::Rect{w * i, 0, w, h + 20});
        page->image = c.skin() ? c.skin()->getImageWithDevInfo(name) : nullptr;
        page->userInteractionEnabled = true;
        scroll.addSubview(page);
        // Only the last page gets the button that dismisses the cover.
        if (i != userEducationNumber_ - 1) continue;
        auto art = c.skin() ? c.skin()->getImageWithDevInfo("rushExperienceImage") : nullptr;
        // If the button art is missing, the button is still 150 by 44, centred, and 90 points (180
        // on tablets) above the bottom.
        const kit::Size s = art ? art->size() : kit::Size{150, 44};
        auto button = kit::Button::create(kit::ButtonType::Custom,
                                          {w * i + (w - s.width) * 0.5f, h - (tablet ? 180.0f : 90.0f), s.width, s.height});
        button->setBackgroundImage(art);
        // The button holds the screen only weakly, so it never keeps the screen alive.
        // shared_from_this requires the screen to be owned by a shared pointer.
        std::weak_ptr<MapViewController> weak = std::static_pointer_cast<MapViewController>(shared_from_this());
        button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
            if (auto self = weak.lock()) self->removeUserEducationView();
        });
        scroll.addSubview(button);
    }
}

void MapViewController::removeUserEducationView() {
    if (userEducationView1_) userEducationView1_->removeFromSuperview();
    // The pages never come back in this run: their full-screen pictures are let go.
    if (userEducationScrollView_) {
        for (const auto& page : userEducationScrollView_->subviews())
            if (auto* picture = dynamic_cast<kit::ImageView*>(page.get())) picture->image.reset();
    }
    showPromptViewIfNeeded();
}

void MapViewController::showPromptViewIfNeeded() {
    if (!settingIsYes("showMainPagePrompt")) return;
    mainPagePromptView_ = PromptView::initWithKey("showMainPagePrompt");
    // shared_from_this here also requires shared ownership. The screen becomes the overlay's
    // delegate so it receives handlePromptViewEvent.
    mainPagePromptView_->setDelegate(std::static_pointer_cast<MapViewController>(shared_from_this()));
    const float w = Context::current().screenWidth();
    const float h = Context::current().screenHeight();
    if (auto image = Context::current().image("longPressPromptViewImage"))
        mainPagePromptView_->addImageWithImage(image, {(w - image->size().width) * 0.5f, (h - image->size().height) * 0.5f});
    if (auto image = Context::current().image("localSearchButtonViewImage"))
        mainPagePromptView_->addImageWithImage(image, {w * 0.25f - 50 - 30, h - image->size().height + 20 + 2});
    mainPagePromptView_->show();
}

void MapViewController::handlePromptViewEvent(PromptView& overlay) {
    Context& c = Context::current();
    // Events from any other overlay are ignored.
    if (!c.locationManager() || &overlay != mainPagePromptView_.get()) return;
    const MapPoint p = c.locationManager()->location();
    // Only a location that still reads exactly (0, 0) turns on the alert and sets the failure
    // state; any other value leaves the manager alone.
    if (p.x != 0 || p.y != 0) return;
    c.locationManager()->setShouldAlert(true);
    c.locationManager()->setLocationFailState();
}

void MapViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true, true);
    auto map = Context::current().mapView();
    if (!map) return;
    kit::Rect f = map->frame();
    // Keeps the map's x, width and height and moves only its top to 0. This undoes the upward
    // shift made in viewWillDisappear.
    map->setFrame({f.origin.x, 0, f.width(), f.height()});
    view()->addSubview(map);
    map->setManualZoom(false);
    map->setNeedResetZoomButtonPosition(true);
    map->enterCommonStateIfNot();
    // The loan is taken once and kept across appearances, so later appearances reuse the same
    // handle.
    if (!mapHandle_) mapHandle_ = map->borrow();
    // This must follow the borrow, because the bar is added through the handle.
    mapHandle_.addViewToBottomBarView(navigationBarView_);
    map->hideBottomBarView(false, false);
    map->setSubViewRectWithFlag(false, 0);
    map->refreshMapImmediately();
    map->hideClearButton(true);
}

void MapViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Positioning happens only on the first appearance. The flag is cleared before the engine
    // check, so a missing engine is not retried later.
    if (!firstLoading_) return;
    firstLoading_ = false;
    MapEngine* engine = Context::current().mapEngine().get();
    auto map = Context::current().mapView();
    if (!engine) return;
    const MapPoint here = Context::current().deviceLocation();
    if (Context::isValidPosition(here)) {
        engine->moveMapToLocation(here);
        if (map) map->refreshMap();
        // The selected city follows the device's position only; the saved-centre path leaves it
        // unchanged.
        Context::current().setSelectedCity(engine->getCityNameFromLonLat(here));
        return;
    }
    const auto& settings = Context::current().softSettingConfig();
    if (!settings) return;
    const MapPoint saved{static_cast<float>(settings->getConfigFloatValueFromKey("mapCenterPointLon")),
                         static_cast<float>(settings->getConfigFloatValueFromKey("mapCenterPointLat"))};
    // Without a usable saved centre the map stays where it opened, never at (0, 0) or (-1, -1).
    if (!Context::isValidPosition(saved)) return;
    // A missing zoom setting falls back to level 10.
    engine->moveMapToLocation(saved, static_cast<float>(settings->getConfigIntValueFromKey("zoomLevel", 10)));
    if (map) map->refreshMap();
}

void MapViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The bar leaves the map's bottom bar here and is added back in viewWillAppear.
    if (navigationBarView_) navigationBarView_->removeFromSuperview();
    auto map = Context::current().mapView();
    if (!map) return;
    map->hideBottomBarView(true, false);
    kit::Rect f = map->frame();
    // Moves the map's top 45 points up when belowIos7 is set and 65 otherwise, keeping its x and
    // size.
    map->setFrame({f.origin.x, Context::current().belowIos7() ? -45.0f : -65.0f, f.width(), f.height()});
}
