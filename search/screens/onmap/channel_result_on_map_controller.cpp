/*
 * Gives every channel result map the same behaviour: each user action writes that channel's code
 * from codes_ and then defers to ResultOnMapController. A subclass provides detailScreen and calls
 * setUpResultView once the screen is owned by a shared_ptr, because the view takes
 * shared_from_this as its controller.
 */
#include "search/screens/onmap/channel_result_on_map_controller.h"

#include "context/context.h"
#include "mapscreen/mapview/map_screen_navigation.h"

std::optional<std::string> ChannelResultOnMapViewDataSource::overlayImageName(int index, int currentIndex) const {
    // Out-of-range indexes have no pin image.
    if (index < 0 || index >= count_) return std::nullopt;
    // The current result gets a different pin.
    return index == currentIndex ? "placePoiImage" : "poiImage";
}

ChannelResultOnMapController::ChannelResultOnMapController(std::vector<kit::Value> results, int baseIndex, bool isList,
                                                           int firstIndexInArray,
                                                           std::shared_ptr<PlaceObject> basePlace,
                                                           ChannelResultCodes codes)
    : ResultOnMapController(std::move(results), baseIndex, isList, firstIndexInArray, std::move(basePlace)),
      codes_(std::move(codes)) {}

void ChannelResultOnMapController::setUpResultView(std::shared_ptr<ResultOnMapViewDataSource> source,
                                                   std::shared_ptr<PlaceObject> viewBasePlace) {
    dataSource_ = source;
    // The view is 45 shorter than the screen and takes this screen as its controller.
    resultOnMapView_ = ResultOnMapView::initWithFrame(
        {0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45},
        std::static_pointer_cast<ChannelResultOnMapController>(shared_from_this()), std::move(source),
        std::move(viewBasePlace));
    // The slide codes may be empty.
    setSlideLogWithLeftString(codes_.lowerPage, codes_.higherPage);
}

void ChannelResultOnMapController::viewDidAppear(bool animated) {
    ResultOnMapController::viewDidAppear(animated);
    // Logged after the base handling. The three click handlers below log first instead.
    Context::current().addRecord(codes_.appear);
}

void ChannelResultOnMapController::viewDidDisappear(bool animated) {
    ResultOnMapController::viewDidDisappear(animated);
    Context::current().addRecord(codes_.disappear);
}

void ChannelResultOnMapController::showDetailClicked(int index) {
    Context::current().addRecord(codes_.detail);
    ResultOnMapController::showDetailClicked(index);
}

void ChannelResultOnMapController::searchAroundClicked(int index) {
    Context::current().addRecord(codes_.around);
    ResultOnMapController::searchAroundClicked(index);
}

void ChannelResultOnMapController::searchTrafficClicked(int index) {
    Context::current().addRecord(codes_.route);
    ResultOnMapController::searchTrafficClicked(index);
}

void ChannelResultOnMapController::pushDetailViewWithResult(const kit::Value& result) {
    // The clean-up runs even for a result that has no detail to open.
    popToPrevControllerName(codes_.prevClass, nextClassName());
    // Pushes animated, and only when the subclass returned a screen.
    if (auto detail = detailScreen(result)) MapScreenNavigation::push(detail, true);
}

std::shared_ptr<PlaceObject> ChannelResultOnMapController::chosenPlace(const std::string& name, kit::Point location,
                                                                      std::optional<std::string> address) {
    auto place = std::make_shared<PlaceObject>(name, location, PlaceObject::kChosenPlace);
    place->setAddress(std::move(address));
    return place;
}

std::shared_ptr<MapPinInfoView> ChannelResultOnMapController::ownBubble(std::shared_ptr<MapPinInfoView> bubble,
                                                                       int index) {
    // A null bubble is passed through unchanged.
    if (!bubble) return nullptr;
    bubble->delegate = std::static_pointer_cast<ChannelResultOnMapController>(shared_from_this());
    bubble->tag = index;
    return bubble;
}
