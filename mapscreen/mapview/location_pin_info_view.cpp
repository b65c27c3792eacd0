/*
 * Builds the info bubble for a map pin: a name line, an optional accuracy line, a hidden detail
 * button, and two bottom buttons for nearby search and routes. initWithDelegate must be used so
 * that wire can bind the buttons through shared_from_this. One resetLocation overload fills the
 * bubble for the device's own position from an accuracy; the other fills it for a tapped or
 * long-pressed point. For a tap with a known nearby name, a reverse POI lookup is sent, and a
 * usable answer reveals the detail button. The buttons open screens through MapScreenNavigation's
 * openers, and a pending lookup is cancelled on each reset and on destruction.
 */
#include "mapscreen/mapview/location_pin_info_view.h"

#include <cstdio>

#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "context/context.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "mapscreen/mapview/map_view.h"
#include "protocol/records/place_object.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace {
constexpr const char* kSelectedPoint = "选定的点";

// Only the first %@ is replaced; a pattern without one comes back unchanged.
std::string format(const char* pattern, const std::string& value) {
    std::string out = pattern;
    const auto at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::shared_ptr<kit::Image> stretched(const std::string& key) {
    auto image = Context::current().image(key);
    // A missing image gives null instead of a stretched image.
    return image ? image->stretchable(5, 0) : nullptr;
}

std::shared_ptr<kit::Label> makeLabel() {
    auto label = std::make_shared<kit::Label>();
    label->font = kit::Font::system(17);
    label->numberOfLines = 1;
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    // A one-space text lets sizeToFit give the label the height of one line before any real text
    // is set.
    label->text = " ";
    label->sizeToFit();
    return label;
}
}  // namespace

LocationPinInfoView::LocationPinInfoView(std::weak_ptr<LocationPinInfoViewDelegate> delegate)
    : delegate_(std::move(delegate)) {
    backgroundColor = kit::Color::whiteColor();
    fillView();
}

std::shared_ptr<LocationPinInfoView> LocationPinInfoView::initWithDelegate(
    std::weak_ptr<LocationPinInfoViewDelegate> delegate) {
    auto view = std::make_shared<LocationPinInfoView>(std::move(delegate));
    // wire uses shared_from_this, so it has to run after make_shared, not inside the constructor.
    view->wire();
    return view;
}

// A pending lookup is cancelled when the bubble goes away.
LocationPinInfoView::~LocationPinInfoView() { cancelLookup(); }

// Always returns a summary height of 60, whatever origin and width are passed.
float LocationPinInfoView::addSummaryViewwithY(float, float) const { return 60; }

std::shared_ptr<kit::Button> LocationPinInfoView::bottomButton(const std::string& title,
                                                               const std::string& image,
                                                               const std::string& background,
                                                               const std::string& selectedBackground,
                                                               kit::Rect frame) {
    auto button = kit::Button::create(kit::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(kit::Color::black());
    button->setTitleFont(kit::Font::system(14));
    button->setImage(Context::current().image(image));
    button->setBackgroundImage(stretched(background));
    button->setBackgroundImage(stretched(selectedBackground), kit::ControlStateHighlighted);
    addSubview(button);
    return button;
}

void LocationPinInfoView::fillView() {
    const float w = Context::current().screenWidth();
    // The summary width leaves room for the 50-point detail button, its 8-point margin and 16
    // points of inset.
    const float s = addSummaryViewwithY(8, w - 50 - 8 - 16);
    const float h = s + 8;
    // The button is centred in the summary band: with s = 60, h is 68 and the button's y is (68 -
    // 40) / 2 = 14.
    showDetailButton_ = kit::Button::create(kit::ButtonType::Custom, {w - 50 - 8, (h - 40) * 0.5f, 50, 40});
    showDetailButton_->setBackgroundImage(stretched("confirmImage"));
    showDetailButton_->setBackgroundImage(stretched("confirmPressImage"), kit::ControlStateHighlighted);
    showDetailButton_->setTitle("详情");
    showDetailButton_->setTitleColor(kit::Color::whiteColor());
    showDetailButton_->setTitleFont(kit::Font::system(14));
    showDetailButton_->hidden = true;
    addSubview(showDetailButton_);
    const kit::Rect detail = showDetailButton_->frame();
    // The bottom buttons start 12 points below the detail button: 14 + 40 + 12 = 66.
    const float y = detail.maxY() + 12;
    searchAroundButton_ = bottomButton("搜周边", "pinSearchImage", "pinSearchBackgroundImage",
                                       "pinSearchBackgroundSelectedImage", {8, y, w * 0.5f - 8, 44});
    searchTrafficButton_ = bottomButton("查路线", "pinTrafficImage", "pinTrafficBackgroundImage",
                                        "pinTrafficBackgroundSelectedImage", {w * 0.5f, y, w * 0.5f - 8, 44});
    accuracyLabel_ = makeLabel();
    // The label spans from x = 16 to the detail button's left edge.
    accuracyLabel_->setFrame({16, 14, detail.origin.x - 16, accuracyLabel_->frame().height()});
    accuracyLabel_->hidden = true;
    addSubview(accuracyLabel_);
    nameLabel_ = makeLabel();
    const float lh = nameLabel_->frame().height();
    nameLabel_->setFrame({16, detail.origin.y + (detail.height() - lh) * 0.5f - 4, detail.origin.x - 16, lh});
    addSubview(nameLabel_);
    // The bubble is placed at the bottom edge of the screen, 20 points lower when belowIos7 is
    // false. Its height is the band plus 52, for example 68 + 52 = 120.
    const float top = Context::current().screenHeight() + (Context::current().belowIos7() ? 0 : 20);
    setFrame({frame().origin.x, top, w, h + 52});
    layer.shadowOffset = {1, 1};
    layer.shadowOpacity = 0.7f;
    layer.shadowColor = kit::Color::black();
    layer.borderWidth = 0;
    layer.borderColor = kit::Color::whiteColor();
}

void LocationPinInfoView::wire() {
    auto self = std::static_pointer_cast<LocationPinInfoView>(shared_from_this());
    showDetailButton_->addTarget(self, &LocationPinInfoView::onShowDetailButtonClicked,
                                 kit::ControlEventTouchUpInside);
    searchAroundButton_->addTarget(self, &LocationPinInfoView::onSearchAroundButtonClicked,
                                   kit::ControlEventTouchUpInside);
    searchTrafficButton_->addTarget(self, &LocationPinInfoView::onSearchTrafficButtonClicked,
                                    kit::ControlEventTouchUpInside);
}

void LocationPinInfoView::cancelLookup() {
    if (request_) request_->cancelRequest();
}

void LocationPinInfoView::resetLocation(MapPoint location, float accuracy) {
    // Marks the bubble as showing the device's own position; both bottom buttons check this flag.
    locationSearch_ = true;
    showDetailButton_->hidden = true;
    cancelLookup();
    char line[96];
    // Accuracy is shown with one decimal, so 12.34 appears as 12.3; snprintf cuts the text to fit
    // the 96-byte buffer.
    std::snprintf(line, sizeof line, "我的位置（定位精度%.1fm）", static_cast<double>(accuracy));
    accuracyLabel_->text = line;
    accuracyLabel_->hidden = false;
    locationName_ = "我的位置";
    kit::Rect f = nameLabel_->frame();
    // The name line moves to just below the accuracy line, which is now visible.
    f.origin.y = accuracyLabel_->frame().maxY() + 2;
    nameLabel_->setFrame(f);
    location_ = location;
    MapEngine* engine = Context::current().mapEngine().get();
    // Without an engine, the city id is -1 and the nearby name is empty.
    cityId_ = engine ? engine->getCityIdFromLonLat(location) : -1;
    const std::string near = engine ? engine->getPoiNameWithLocation(location, nullptr) : std::string();
    // When there is no nearby name, the label keeps its earlier text.
    if (!near.empty()) {
        nameLabel_->text = format("%@附近", near);
        nameLabel_->font = kit::Font::system(14);
        Context& context = Context::current();
        // Uses the skin's colour when a skin exists, otherwise a fixed grey.
        nameLabel_->textColor = context.skin() ? context.skin()->contentFontColor()
                                               : kit::Color::rgb(0x8B8B8B);
    }
    setNeedsDisplay();
}

void LocationPinInfoView::resetLocation(MapPoint location, bool isLongPress) {
    isLongPress_ = isLongPress;
    locationSearch_ = false;
    showDetailButton_->hidden = true;
    cancelLookup();
    accuracyLabel_->hidden = true;
    const kit::Rect button = showDetailButton_->frame();
    kit::Rect f = nameLabel_->frame();
    // The name line is centred on the detail button again, since no accuracy line is shown.
    f.origin.y = button.origin.y + (button.height() - f.height()) * 0.5f;
    nameLabel_->setFrame(f);
    location_ = location;
    MapEngine* engine = Context::current().mapEngine().get();
    cityId_ = engine ? engine->getCityIdFromLonLat(location) : -1;
    const std::string near = engine ? engine->getPoiNameWithLocation(location, nullptr) : std::string();
    locationName_ = near;
    nameLabel_->font = kit::Font::system(17);
    nameLabel_->textColor = kit::Color::black();
    if (isLongPress) {
        // An empty name or the unknown-POI text falls back to the fixed selected-point text, for
        // both the label and the stored name.
        if (!near.empty() && near != Context::current().text("unKnownPoi")) {
            nameLabel_->text = format("%@附近", near);
        } else {
            nameLabel_->text = kSelectedPoint;
            locationName_ = kSelectedPoint;
        }
    } else if (!near.empty()) {
        auto engineTiles = Context::current().tileEngine();
        locationName_ = engineTiles ? engineTiles->getPinLabelName().value_or("") : std::string();
        nameLabel_->text = locationName_;
        sendreversePoiRequest();
    }
    setNeedsDisplay();
}

void LocationPinInfoView::sendreversePoiRequest() {
    // The earlier POI is dropped first, so the detail button cannot act on a stale answer.
    poi_.reset();
    cancelLookup();
    std::weak_ptr<LocationPinInfoView> weak =
        std::static_pointer_cast<LocationPinInfoView>(shared_from_this());
    // The bubble is the request's delegate: the answer reaches it only while it lives.
    request_ = std::make_shared<ReverseLocatePoiRequest>(
        weak, [weak](const std::shared_ptr<RequestResult>& result) {
            if (auto self = weak.lock())
                self->reverseLocatePoiRequestFinished(std::dynamic_pointer_cast<ReverseLocatePoiResult>(result));
        });
    // The query carries the shown name, the point and the city id from the last reset.
    request_->k = locationName_;
    request_->x = location_.x;
    request_->y = location_.y;
    request_->setC(cityId_);
    request_->sendNewRequest();
}

void LocationPinInfoView::reverseLocatePoiRequestFinished(const std::shared_ptr<ReverseLocatePoiResult>& result) {
    // Only codes 200 and 201 count as success; a failed or missing result hides the detail button.
    if (!result || (result->responseCode != 200 && result->responseCode != 201)) {
        showDetailButton_->hidden = true;
        return;
    }
    // An empty list leaves the detail button as it was, and both resets had already hidden it.
    if (result->poiListArray.empty() || !result->poiListArray.front()) return;
    poi_ = result->poiListArray.front();
    poi_->setIsNewwest(true);
    // Detail is offered only for a POI with a non-empty uuid.
    if (poi_->uuid && !poi_->uuid->empty()) showDetailButton_->hidden = false;
}

void LocationPinInfoView::onSearchAroundButtonClicked() {
    std::shared_ptr<PlaceObject> place;
    bool fromMainPage = false;
    // For the device's own position, the search centres on the device location, or on the map
    // centre when that position is invalid, and is flagged as coming from the main page.
    if (locationSearch_) {
        MapPoint p = Context::current().deviceLocation();
        if (!Context::isValidPosition(p)) {
            auto engine = Context::current().mapEngine().get();
            p = engine ? engine->getCenterLatlon() : MapPoint{};
        }
        place = std::make_shared<PlaceObject>(locationName_, p.x, p.y, 0);
        fromMainPage = true;
    } else {
        // A picked point uses its own coordinates, and the code recorded depends on whether it was
        // long-pressed.
        place = std::make_shared<PlaceObject>(locationName_, location_.x, location_.y, 3);
        Context::current().addRecord(isLongPress_ ? "DAO" : "DAL");
    }
    const ScreenOpeners* openers = MapScreenNavigation::openers();
    if (openers && openers->makeNearbySearch)
        MapScreenNavigation::push(openers->makeNearbySearch(place, fromMainPage),
                                  Context::current().setting("showLocalSearchPagePrompt") != "YES");
}

void LocationPinInfoView::onSearchTrafficButtonClicked() {
    const ScreenOpeners* openers = MapScreenNavigation::openers();
    // For the device's own position, the route search screen opens directly, with no place passed.
    if (locationSearch_) {
        if (openers && openers->trafficSearch) MapScreenNavigation::push(openers->trafficSearch(), true);
        return;
    }
    auto place = std::make_shared<PlaceObject>(locationName_, location_.x, location_.y, 0);
    // The address comes from the looked-up POI when there is one.
    place->setAddress(poi_ ? poi_->address : std::nullopt);
    Context::current().addRecord(isLongPress_ ? "DAP" : "DAM");
    if (openers && openers->showTrafficTypes) openers->showTrafficTypes(place);
}

void LocationPinInfoView::onShowDetailButtonClicked() { pushPoiDetailViewController(); }

void LocationPinInfoView::pushPoiDetailViewController() {
    auto hideLoading = [] {
        if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
    };
    // Every exit path hides the loading view, including the early returns.
    if (!poi_) {
        hideLoading();
        return;
    }
    const ScreenOpeners* openers = MapScreenNavigation::openers();
    std::shared_ptr<kit::ViewController> detail;
    // Subtype 0 opens a POI detail and subtype 1 a hotel detail; any other subtype ends with no
    // screen.
    if (poi_->subtype == 0) {
        if (openers && openers->poiDetail) detail = openers->poiDetail(poi_, shouldReplace_);
    } else if (poi_->subtype == 1) {
        checkInDate_ = kit::Date::now();
        // The hotel stay defaults to one night: check-out is 86400 seconds, or 24 hours, after
        // check-in.
        checkOutDate_ = checkInDate_.addingSeconds(86400);
        if (openers && openers->makeHotelDetail)
            detail = openers->makeHotelDetail(poi_, shouldReplace_, false, checkInDate_, checkOutDate_);
    }
    if (!detail) {
        hideLoading();
        return;
    }
    detail->hidesBottomBarWhenPushed = true;
    // When the top screen is a result map, the map's location bubble and POI pin are removed
    // first.
    if (MapScreenNavigation::topIsResultMap()) {
        if (auto map = Context::current().mapView()) map->removeLocationPinInfoViewAndMapPoiPin();
    }
    if (kit::NavigationController* navigation = MapScreenNavigation::navigation()) {
        // With more than the root on the stack, the top screen is popped before the detail is
        // pushed, so the detail takes its place.
        if (navigation->viewControllers().size() > 1) navigation->popViewController(false);
        navigation->pushViewController(detail, false);
    }
    hideLoading();
}
