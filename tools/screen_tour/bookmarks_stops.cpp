// Screen tour stops of the bookmark lists (places, routes, the rename overlay, an empty recent
// list and one with places and routes), the bookmark picker and the frequent places with their
// address input and success tip.
#include "context/kovra_map_init.h"
#include "personal/screens/bookmark_folder_view.h"
#include "personal/screens/bookmark_view.h"
#include "personal/screens/popular_place_controller.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "tests/support/bookmark_records.h"
#include "tools/screen_tour/tour.h"
#include "kit/ui/base/control.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using namespace testing_support;

// Registers screen tour stops that seed the bookmark and recent-browse stores with fixed places,
// lines and route plans. Each stop pushes a bookmark, recent, picker or frequent-place screen onto
// the tour navigation and drives it through taps, typing or direct handler calls, shooting each
// state. Every stop returns true only when all of its shots succeed. Results are folded as
// `shoot(...) && ok`, so each shot is still taken after an earlier one fails. The stops are
// registered by number through TourStopRegistration objects at namespace scope.
void fillStores(KovraMapInit& context) {
    // The station is held in a variable and added second. The office is held so its alias can be
    // set before it is stored.
    auto home = storedPlace("北京站", "bj", 116.427, 39.903, "毛家湾胡同甲13号");
    context.poiBookMark()->addRecord(storedPlace("天安门广场", "tam", 116.3975, 39.9032, "东长安街"));
    context.poiBookMark()->addRecord(home);
    auto office = storedPlace("岚桥大厦", "gm", 116.458, 39.909, "建国门外大街88号");
    // The alias is set before addRecord, so the stored office record already carries it.
    office->aliasForBookmark = "公司";
    context.poiBookMark()->addRecord(office);
    context.trafficBookMark()->addRecord(storedLine("1路", "老山公交场站", "四惠枢纽站"));
    context.trafficBookMark()->addRecord(storedPlan(2, "北京站", "岚桥大厦", "地铁2号线→地铁1号线"));
    context.trafficBookMark()->addRecord(storedPlan(3, "天安门广场", "北京站", ""));
    context.trafficBookMark()->addRecord(storedPlan(1, "北京站", "崇文门", ""));
}

// Shoots the places segment, then the routes segment. It then returns to places and opens the
// rename overlay from the accessory control of row {0, 1}.
bool bookmarkLists(Tour& tour) {
    fillStores(tour.context);
    auto screen = BookmarkView::initWithType(0);
    tour.navigation->pushViewController(screen, false);
    bool ok = tour.shoot("1201_bookmarks_places.png");
    tour.ui.tap(*screen->segmentedControl()->segments()[1]);
    ok = tour.shoot("1202_bookmarks_routes.png") && ok;
    // Segment 0 is tapped back before the row lookup, so the cell comes from the places list shown
    // first.
    tour.ui.tap(*screen->segmentedControl()->segments()[0]);
    // If the row is absent, or its accessory view is not a kit::Control, no overlay is opened, and
    // the rename shot is still taken.
    if (auto cell = screen->baseTableView->cellForRow({0, 1}))
        if (auto* rename = dynamic_cast<kit::Control*>(cell->accessoryView().get())) screen->editAliasButtonClicked(*rename);
    ok = tour.shoot("1203_bookmarks_rename.png") && ok;
    // The overlay is closed through its own cancel handler, so the screen is left without it.
    screen->editAliasView()->cancelButtonClicked();
    return ok;
}

// Adds no records, so it shoots the type-1 recent list with whatever the recent stores hold when
// it runs.
bool emptyRecentList(Tour& tour) {
    tour.navigation->pushViewController(RecentBrowserView::initWithType(1), false);
    return tour.shoot("1204_bookmarks_recent_empty.png");
}

// Picker delegate whose selection callback does nothing, so choosing a place in the picker
// triggers no action.
class NoChoice : public BookmarkFolderViewDelegate {
public:
    void didSelectPoi(const std::shared_ptr<Poi>&) override {}
};

bool pickerAndFrequentPlaces(Tour& tour) {
    fillStores(tour.context);
    auto delegate = std::make_shared<NoChoice>();
    tour.navigation->pushViewController(BookmarkFolderView::initWithDelegate(delegate), false);
    bool ok = tour.shoot("1205_bookmarks_picker.png");
    // The picker is popped first, so the frequent-place screen is the top controller for the shots
    // that follow.
    tour.navigation->popViewController(false);
    auto screen = PopularPlaceController::initWithCityId(1);
    tour.navigation->pushViewController(screen, false);
    ok = tour.shoot("1206_bookmarks_frequent_places.png") && ok;
    // Row {0, 0} is selected through the handler directly. The settle gives the input time to
    // appear before the name is typed.
    screen->didSelectRowAtIndexPath({0, 0});
    tour.ui.settle(1);
    tour.ui.type("北京站");
    ok = tour.shoot("1206_bookmarks_frequent_place_input.png") && ok;
    // Sets the same name, address and coordinates that fillStores uses for 北京站, putting the screen
    // in its set state for the next shot.
    screen->setText("北京站", std::string("毛家湾胡同甲13号"), {116.427f, 39.903f});
    // The success tip goes after a few seconds.
    tour.settleSeconds = 1;
    ok = tour.shoot("1207_bookmarks_frequent_place_set.png") && ok;
    // Set back to 5 after the short-settle shot, so later shots settle for the longer time again.
    tour.settleSeconds = 5;
    return ok;
}

// Each stop number is the prefix of its first shot. Stop 1205 also takes the 1206 and 1207 shots.
TourStopRegistration bookmarkListsStop(1201, "bookmark lists", bookmarkLists);
TourStopRegistration emptyRecentStop(1204, "empty recent list", emptyRecentList);

// Places and routes browsed lately, newest first.
bool recentList(Tour& tour) {
    auto& places = *tour.context.poiRecentBrowser();
    places.addRecord(storedPlace("天安门广场", "tam", 116.3975, 39.9032, "东长安街"));
    places.addRecord(storedPlace("北京站", "bj", 116.427, 39.903, "毛家湾胡同甲13号"));
    places.addRecord(storedPlace("东方大厦", "df", 116.458, 39.909, "建国门外大街101号"));
    auto& routes = *tour.context.trafficRecentBrowser();
    routes.addRecord(storedLine("1路", "老山公交场站", "四惠枢纽站"));
    routes.addRecord(storedPlan(2, "北京站", "东方大厦", "地铁2号线→地铁1号线"));
    auto screen = RecentBrowserView::initWithType(1);
    tour.navigation->pushViewController(screen, false);
    bool ok = tour.shoot("1208_bookmarks_recent_places.png");
    // Segment 1 switches the same screen to the routes for the second shot.
    tour.ui.tap(*screen->segmentedControl()->segments()[1]);
    return tour.shoot("1208_bookmarks_recent_routes.png") && ok;
}

TourStopRegistration recentStop(1208, "recent list", recentList);
TourStopRegistration frequentPlacesStop(1205, "bookmark picker and frequent places", pickerAndFrequentPlaces);

}  // namespace
