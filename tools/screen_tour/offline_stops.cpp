// Screen tour stops of the offline map screen and city switching: the empty list, the add-city
// page with a province open, a city mid-download beside a waiting one, a row's sheet, the list
// with both cities downloaded, and the change-city screen unfolded and searching.
#include <memory>

#include "context/kovra_map_init.h"
#include "context/soft_setting_config.h"
#include "mapdata/screens/download_map_view.h"
#include "mapdata/screens/switch_city_controller.h"
#include "context/server_url_list.h"
#include "tests/support/map_data_server.h"
#include "tests/support/region_builder.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::MapDataServer;

bool offlineMaps(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->downloadMapView()) return false;
    // The cities this stop downloads, from a map server of its own.
    MapDataServer server;
    server.setRegion(2, testing_support::buildRegion(testing_support::simpleRegionSpec({900, 400, 200})));
    server.setRegion(3, testing_support::buildRegion(testing_support::simpleRegionSpec({800, 300, 100})));
    context->softSettingConfig()->setValue(server.host(), ServerUrlList::kDownloadHost.key);
    context->serverUrlList()->resetUrlList();
    auto screen = context->downloadMapView();
    tour.navigation->pushViewController(screen, false);
    bool ok = tour.shoot("301_offline_empty.png");

    if (!tour.ui.tapText("添加城市") || !tour.ui.tapText("广东")) return false;
    ok = tour.shoot("302_offline_add_city.png") && ok;

    // Guangzhou's first tile answer breaks off halfway, so the picture catches it mid-download.
    server.setChunking(3, 256);
    server.pushFault(MapDataServer::Fault::cut("td", 3000));
    if (!tour.ui.tapText("广州") || !tour.ui.tapText("深圳") || !tour.ui.tapText("下载管理")) return false;
    auto guangzhou = screen->itemWithCityName("广州");
    if (!guangzhou || !tour.waitFor([&] { return guangzhou->downloadMapManager()->isWaitingForRetry(); }))
        return false;
    ok = tour.shoot("303_offline_mid_download.png") && ok;

    if (!tour.ui.tap(*guangzhou)) return false;
    ok = tour.shoot("304_offline_row_sheet.png") && ok;
    tour.ui.tapSheetButton("取消");
    // The rest downloads, so the list ends complete.
    tour.ui.advance(15);
    auto shenzhen = screen->itemWithCityName("深圳");
    const bool finished = tour.waitFor([&] {
        return shenzhen && shenzhen->state() == DownloadMapItem::kStateFinished &&
               guangzhou->state() == DownloadMapItem::kStateFinished;
    });
    return finished && tour.shoot("303_offline_finished.png") && ok;
}

bool changeCity(Tour& tour) {
    auto screen = SwitchCityController::initWithNibName();
    tour.navigation->pushViewController(screen, false);
    if (!tour.ui.tapText("广东")) return false;
    bool ok = tour.shoot("305_change_city.png");
    if (!tour.ui.tap(*screen->switchCityView()->provinceCityListView()->topSearchBar()->textField())) return false;
    tour.ui.type("sh");
    return tour.shoot("306_change_city_search.png") && ok;
}

TourStopRegistration offlineStop(301, "offline maps", offlineMaps);
TourStopRegistration changeCityStop(305, "change city", changeCity);

}  // namespace
