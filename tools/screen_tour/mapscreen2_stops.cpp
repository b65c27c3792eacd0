// Screen tour stops of the result maps: a place list's results and the channels' results.
#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "search/screens/onmap/exhibition_result_on_map_controller.h"
#include "search/screens/onmap/group_purchase_result_on_map_controller.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "tools/screen_tour/tour.h"

namespace {

std::shared_ptr<GroupPurchase> offer(const char* text, const char* shop, float lon, float lat) {
    auto g = std::make_shared<GroupPurchase>();
    g->introduction = text;
    g->price = "68";
    g->originalPrice = "128";
    g->groupPurchaseShop = std::make_shared<GroupPurchaseShop>();
    g->groupPurchaseShop->branchName = shop;
    g->groupPurchaseShop->location = {lon, lat};
    g->uuid = shop;
    return g;
}

// Three offers of a list around a searched place, then one exhibition from its detail screen, all
// inside the sample region so the map under them is drawn.
bool channelResultMaps(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->softSettingConfig()) return false;
    context->softSettingConfig()->setValue(std::string("NO"), "showResultMapPrompt");
    auto around = std::make_shared<PlaceObject>("榕汇城", kit::Point{113.300f, 23.200f}, PlaceObject::kChosenPlace);
    auto offers = GroupPurchaseResultOnMapController::initWithResultArray(
        {offer("双人下午茶套餐", "天河店", 113.297f, 23.203f), offer("单人自助晚餐", "体育西店", 113.303f, 23.197f),
         offer("四人火锅套餐", "珠江新城店", 113.306f, 23.194f)},
        0, true, "", "", {113.300f, 23.200f}, 1, around);
    tour.navigation->pushViewController(offers, false);
    if (!tour.shoot("210_group_purchase_results_map.png")) return false;
    tour.navigation->popToRootViewController(false);
    auto show = std::make_shared<Exhibition>();
    show->name = "岭南画派名家作品展";
    show->hot = 4;
    show->placeName = "云栖美术馆";
    show->location = {113.302f, 23.199f};
    show->uid = "e1";
    // Opened from the exhibition's detail screen, which shows the navigation bar.
    tour.navigation->setNavigationBarHidden(false, false);
    tour.navigation->pushViewController(
        ExhibitionResultOnMapController::initWithResultArray({show}, 0, false, 0, nullptr), false);
    return tour.shoot("211_exhibition_result_map.png");
}

TourStopRegistration channelResultMapsStop(210, "channel result maps", channelResultMaps);

std::shared_ptr<Poi> place(const char* name, const char* address, float lon, float lat, const char* uuid) {
    auto poi = std::make_shared<Poi>();
    poi->name = name;
    poi->address = address;
    poi->location = {lon, lat};
    poi->uuid = uuid;
    return poi;
}

// A place search's five results on the map, the second one chosen with its bubble.
bool placeResultsMap(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->softSettingConfig()) return false;
    context->softSettingConfig()->setValue(std::string("NO"), "showResultMapPrompt");
    auto screen = PoiResultOnMapController::initWithResultArray(
        {place("悦来茶餐厅", "天河路101号", 113.297f, 23.204f, "p1"), place("福满楼酒家", "体育西路22号", 113.302f, 23.201f, "p2"),
         place("小南粥铺", "林和西路8号", 113.299f, 23.197f, "p3"), place("金桂面馆", "天河北路66号", 113.305f, 23.199f, "p4"),
         place("晨光咖啡", "天河东路15号", 113.296f, 23.195f, "p5")},
        0, true, 1, nullptr, false);
    tour.navigation->pushViewController(screen, false);
    return tour.shoot("212_place_results_map.png");
}

TourStopRegistration placeResultsMapStop(212, "place results on the map", placeResultsMap);

}  // namespace
