// Ways to open a screen of a layer above the caller. The app fills them when it builds the
// context, so the shared map view or one subsystem's screen opens another subsystem's screen
// without including it. An opener left empty opens nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/geometry.h"

#include "kit/base/date.h"

namespace kit {
class Image;
class NavigationController;
class View;
class ViewController;
}  // namespace kit
class BaseViewController;
class BusLine;
class Exhibition;
class Film;
class FilterDataSource;
class GroupPurchase;
class HotelOrder;
class PlaceObject;
class Poi;
class SetTextLocationProtocol;
class Show;
class TrafficPlan;
class UpdateRuzaRaduDelegate;

struct ScreenOpeners {
    // Opened from the shared map view and its pin views (the nearby search and a hotel's detail
    // come through makeNearbySearch and makeHotelDetail below).
    using Screen = std::shared_ptr<kit::ViewController>;
    // The root map screen's stack, which the map view pushes onto; null before there is one.
    std::function<kit::NavigationController*()> mapScreenNavigation;
    std::function<Screen()> searchInput;
    std::function<Screen()> trafficSearch;
    // Offers the ways of travel to or from the place.
    std::function<void(std::shared_ptr<PlaceObject> place)> showTrafficTypes;
    std::function<Screen(std::shared_ptr<Poi> poi, bool shouldReplace)> poiDetail;
    std::function<Screen(int cityId)> subwayMap;
    std::function<Screen(bool needPopToRootView)> subwayCityList;
    std::function<Screen(std::shared_ptr<kit::Image> mapPicture)> snatchScreen;
    std::function<Screen()> distanceMeasuring;
    std::function<Screen()> magneticNeedle;

    // Opened from one subsystem's screens by another's.
    //
    // These make the screen and hand it back: each caller puts it on the navigation stack its own
    // way (pushed, replacing itself, after its own pop). Null when left empty; callers then push
    // nothing.

    // The hotel screens sit above the place search screens (the hotel detail derives from the
    // place detail), so the search screens reach them here.
    // A hotel's detail screen for a stay (search/screens: the loading screen, the result list).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<Poi> hotel, bool shouldReplace,
                                                      bool showRightButton, kit::Date checkIn, kit::Date checkOut)>
        makeHotelDetail;
    // The hotel home screen of a city, -1 for none chosen yet (search/screens: the search input,
    // the nearby search).
    std::function<std::shared_ptr<BaseViewController>(int cityId)> makeHotelHome;
    // The order form of a checked package (hotel/screens: the hotel detail), so that the
    // detail does not depend on the order screens' files.
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<HotelOrder> order)> makeHotelOrderForm;

    // The transit screens sit below the place search screens.
    // The screen that fetches a place and then gives its place to the place's detail screen
    // (transit/screens/subway: a station tapped on the subway map).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<Poi> poi, bool shouldReplace)>
        makePlaceDetail;
    // The nearby search around a place (transit/screens/subway: the subway map's nearby search);
    // fromMainPage as the map screen's nearby button passes it.
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<PlaceObject> place, bool fromMainPage)>
        makeNearbySearch;

    // The place search screens sit above the account screens.
    // The loading and detail screen of a place opened from the review screens; the listener
    // hears of the place's changed reviews (account/screens: my reviews, the place chooser).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<Poi> poi, bool showRecommandPoi,
                                                      std::weak_ptr<UpdateRuzaRaduDelegate> reviewListener)>
        makeReviewedPlaceDetail;
    // The hotel-style row of a place in a list, without stamp or distance (account/screens:
    // the place chooser).
    std::function<std::shared_ptr<kit::View>(std::shared_ptr<Poi> poi)> makePlaceRowView;

    // The place search screens sit above the feedback screens.
    // A merchant category tree from its file among the category resources ("catagory_graph.xml");
    // null when there is no such file (feedback/screens: the name-error form).
    std::function<std::shared_ptr<FilterDataSource>(const std::string& fileName)> loadMerchantTypes;
    // The category picker over such a tree; chosen gets the main and sub index when the user picks
    // one, and the picker goes back by itself.
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<FilterDataSource> tree,
                                                      std::function<void(int mainIndex, int subIndex)> chosen)>
        makeMerchantTypePicker;

    // The hotel screens sit above the channel screens.
    // The hotel order list with the default stay set (channels/screens: the partner order
    // list's hotel entry).
    std::function<std::shared_ptr<BaseViewController>()> makeHotelOrderList;

    // The results-on-map screens sit above the channel screens.
    // Group purchases on the map with the title text; nextClass names the detail screen below the
    // map, which a detail opened there replaces instead of stacking a second one (channels/screens:
    // the list's and the details' map buttons).
    std::function<std::shared_ptr<BaseViewController>(
        std::vector<std::shared_ptr<GroupPurchase>> results, int baseIndex, bool isList, std::string flt,
        std::string scope, kit::Point location, int firstIndexInArray, std::shared_ptr<PlaceObject> specifyPlace,
        std::string title, std::string nextClass)>
        makeGroupPurchaseResultOnMap;

    // The bookmark screens sit below the transit and place screens.
    // The loading screen of a stored place: the loaded place replaces stored copies, no
    // recommendations (personal/screens: the bookmark and recent lists).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<Poi> poi)> makeBookmarkedPlaceLoading;
    // A decoded bus line's detail screen (personal/screens: the bookmark and recent lists).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<BusLine> line)> makeBuslineDetail;
    // A decoded plan's detail screen by its kind (1 walking, 2 bus, 3 car); null for another kind
    // (personal/screens: the bookmark and recent lists).
    std::function<std::shared_ptr<BaseViewController>(std::shared_ptr<TrafficPlan> plan)> makeTrafficPlanDetail;
    // The address input of a frequent place, answering the delegate (personal/screens: the
    // frequent places screen).
    std::function<std::shared_ptr<BaseViewController>(std::weak_ptr<SetTextLocationProtocol> delegate, int cityId,
                                                      std::string searchText)>
        makePopularPlaceAddrInput;
    // Shows and exhibitions on the map with the title text (channels/screens: the lists' map
    // buttons).
    std::function<std::shared_ptr<BaseViewController>(std::vector<std::shared_ptr<Show>> results, int baseIndex,
                                                      bool isList, int firstIndexInArray,
                                                      std::shared_ptr<PlaceObject> basePlace, std::string title)>
        makeShowResultOnMap;
    std::function<std::shared_ptr<BaseViewController>(std::vector<std::shared_ptr<Exhibition>> results,
                                                      int baseIndex, bool isList, int firstIndexInArray,
                                                      std::shared_ptr<PlaceObject> basePlace, std::string title)>
        makeExhibitionResultOnMap;
    // A film at its cinema on the map with the title text (channels/screens: the film detail's map
    // button); the film list's filter, scope, day and position go on to the film's detail there.
    std::function<std::shared_ptr<BaseViewController>(std::vector<std::shared_ptr<Film>> results, int baseIndex,
                                                      bool isList, std::string flt, std::string scope, int timeIndex,
                                                      kit::Point location, int firstIndexInArray,
                                                      std::shared_ptr<PlaceObject> specifyPlace, std::string title)>
        makeFilmResultOnMap;

    // The More screen's entries to screens above it (personal/screens: the More screen). The
    // partner order list with its hotel entry; the context's bus-alarm screen; the add-merchant
    // form for a city; the satisfaction survey; the feedback form.
    std::function<Screen()> makeOrderList;
    std::function<Screen()> busAlarmScreen;
    std::function<Screen(int cityId)> makeAddMerchant;
    std::function<Screen()> makeUserSatisfaction;
    std::function<Screen()> makeUserFeedback;
};
