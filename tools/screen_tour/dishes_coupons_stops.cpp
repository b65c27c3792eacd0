// Screen tour stops of a place's menu and coupons, each against its own loopback answers: the
// recommended dishes, all dishes by sift and classification, the photo upload, the coupon list
// and a coupon's page, the add-menu page.
#include "channels/screens/coupons/coupon_detail_controller.h"
#include "channels/screens/coupons/coupon_list_controller.h"
#include "channels/screens/dishes/add_menu_info_controller.h"
#include "channels/screens/dishes/dish_lists.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "context/soft_setting_config.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "personal/stores/favor_manager.h"
#include "search/records/poi.h"
#include "tests/support/channel_answers.h"
#include "tests/support/place_answer_builder.h"
#include "tools/screen_tour/tour.h"
#include "ui/web/default_web_view.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

// Unlike the flat pictures elsewhere, these pictures are drawn by bandedPicture.
std::vector<uint8_t> picture(float red, float green, float blue, kit::Size size) {
    return testing_support::bandedPicture(kit::Color{red, green, blue, 1}, size);
}

// Answers by request kind: action type, data type and, for place requests, the field list.
std::string path() { return ServerUrlList::kNewPoiTrafficPath; }
// Every request without a keyed script here gets a 404.
void scriptByKind(Tour& tour) {
    tour.server.script(path(), Answer::status(404));
    tour.server.scriptBy(path(), [](const ProtocolServer::Received& r) {
        const std::string at = r.parameter("at").value_or("");
        // The nf parameter joins the key only for at "s". A place request with dty "24" and nf
        // "01" gives "s2401", the recommended dishes; a request with at "d" and dty "24" gives
        // "d24" whatever its nf.
        return at + r.parameter("dty").value_or("") + (at == "s" ? r.parameter("nf").value_or("") : "");
    });
}

// Twelve names, one for each dish in serveMenu's loop.
const char* kDishNames[] = {"水煮鱼", "回锅肉", "麻婆豆腐", "宫保鸡丁", "夫妻肺片", "毛血旺", "口水鸡", "蒜泥白肉",
                            "酸辣粉", "担担面", "龙抄手", "钟水饺"};

void serveMenu(Tour& tour) {
    std::vector<XValue> dishes;
    for (int n = 0; n < 12; ++n) {
        // The ids run from 100 to 111, the prices from 18 to 84 元/份, and the third value from 3 to
        // 80; dish 11 gets 18+66 and 3+77.
        testing_support::DishSpec dish{100 + n, kDishNames[n], std::to_string(18 + 6 * n) + "元/份",
                                       3 + 7 * n, std::nullopt};
        // Every fourth dish has no picture yet.
        if (n % 4 != 3) {
            // Only dishes 103, 107 and 111 are left without a picture.
            const std::string file = "/pic/dish" + std::to_string(n) + ".png";
            tour.server.script(file, Answer::raw(picture(0.85f - 0.05f * n, 0.3f + 0.04f * n, 0.2f, {260, 146})));
            dish.pictureUrl = tour.server.url(file);
        }
        dishes.push_back(testing_support::dishMap(dish));
    }
    // The keys are kept exactly as spelled here. Each dish id is a string naming one of dishes 100
    // to 111, and a dish may sit in more than one classification, as 100 and 107 do.
    const std::string sifts =
        R"([{"sift_id":1,"sift_name":"热菜","classsfication_list":[)"
        R"({"classfication_id":11,"classfication_name":"招牌菜","dishes_list":["100","101","102"]},)"
        R"({"classfication_id":12,"classfication_name":"小炒","dishes_list":["103","105","107"]},)"
        R"({"classfication_id":13,"classfication_name":"干锅","dishes_list":["100","104"]}]},)"
        R"({"sift_id":2,"sift_name":"凉菜","classsfication_list":[{"classfication_id":21,"classfication_name":"凉拌","dishes_list":["106","107"]}]},)"
        R"({"sift_id":3,"sift_name":"面点","classsfication_list":[{"classfication_id":31,"classfication_name":"面食","dishes_list":["108","109","110","111"]}]}])";
    // The full menu answers the place request that carries the long field list.
    tour.server.script(path() + "#s240102030405070809", Answer::map(testing_support::menuAnswer(dishes, sifts)));
    tour.server.script(path() + "#s2401",
                       Answer::map(testing_support::recommendedDishesAnswer({100, 102, 104, 103, 106, 101})));
    // This request gets only the status entry.
    tour.server.script(path() + "#d24", Answer::map(XValue::map({{0, XValue::integer(200)}})));
}

// The place has only a uuid and a name, which is all the screens here are given.
std::shared_ptr<Poi> place() {
    auto poi = std::make_shared<Poi>();
    poi->setUuid("place9");
    poi->name = "蜀香川菜馆";
    return poi;
}

bool dishesScreen(Tour& tour) {
    scriptByKind(tour);
    serveMenu(tour);
    // Dish 102 is marked before the screen opens, so the favourites view has an entry to show.
    FavorManager::sharedFavorManager()->addZanFavorWithId("102");
    auto screen = std::make_shared<DishesMainViewController>(place(), true);
    tour.navigation->pushViewController(screen, false);
    // The pictures come through the screen's own queue once a list's answer is in: a moment
    // between two reads has no transfer open, so the shot waits for the queue itself.
    auto shootDishes = [&](const char* name) {
        tour.waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
        tour.ui.settle();
        tour.waitFor([&] { return screen->imageOperationQueue.operationCount() == 0; });
        return tour.shoot(name);
    };
    bool ok = shootDishes("1025_dishes_recommended.png");
    // The second segment switches from the recommended dishes to all dishes.
    tour.ui.tap(*screen->segmentedControl->buttonArray()[1]);
    // The second sift, then back to the first and its third classification.
    screen->dishesView->dishesSiftView->siftButtonClicked(1);
    screen->dishesView->dishesSiftView->siftButtonClicked(0);
    screen->dishesView->dishesSiftView->classficationCellsArray[0]->selectRow(1);
    ok = shootDishes("1025_dishes_all.png") && ok;
    // The favourites shot goes through tour.shoot directly, without shootDishes' waits for
    // transfers and the picture queue.
    tour.ui.tap(*screen->segmentedControl->buttonArray()[0]);
    tour.ui.tap(*screen->segmentedViewControl->buttonArray()[0]);
    ok = tour.shoot("1025_dishes_favourites.png") && ok;
    // The upload screen gets an 800 by 600 picture for dish "103", one of the dishes that has no
    // picture on the menu.
    auto upload = std::make_shared<UploadDishesPictureViewController>(
        kit::Image::fromBytes(picture(0.7f, 0.45f, 0.2f, {800, 600})), "103");
    tour.navigation->pushViewController(upload, false);
    return tour.shoot("1025_dish_upload.png") && ok;
}

XValue coupon(int n, const std::string& pictureUrl) {
    const char* offers[] = {"凭券消费满100元减20元", "午市套餐8.8折，节假日通用", "生日当天到店赠送长寿面一份",
                            "团体聚餐满500元赠送果盘"};
    // The offers repeat every four coupons, and the last value runs 120, 157, 194, 231. Coupon 1's
    // 157 matches key 3 in the coupon page's answer.
    return testing_support::couponMap({"c" + std::to_string(n), offers[n % 4], pictureUrl, 120 + 37 * n});
}

bool couponScreens(Tour& tour) {
    scriptByKind(tour);
    std::vector<XValue> coupons;
    for (int n = 0; n < 4; ++n) {
        const std::string file = "/pic/coupon" + std::to_string(n);
        // The picture is scripted under the name with "_108_108" added, while the coupon carries
        // the plain name. The logo, tip and large pictures below are paired the same way with the
        // plain URLs in the coupon page's answer.
        tour.server.script(file + "_108_108.png", Answer::raw(picture(0.9f, 0.35f + 0.1f * n, 0.25f, {108, 108})));
        coupons.push_back(coupon(n, tour.server.url(file + ".png")));
    }
    tour.server.script(path() + "#s2200010203", Answer::map(testing_support::couponListAnswer(6, coupons)));
    tour.server.script("/pic/logo_124_28.png", Answer::raw(picture(0.2f, 0.4f, 0.8f, {124, 28})));
    tour.server.script("/pic/tip_106_106.png", Answer::raw(picture(0.95f, 0.6f, 0.1f, {106, 106})));
    tour.server.script("/pic/large_568_642.png", Answer::raw(picture(0.85f, 0.25f, 0.2f, {568, 642})));
    // The coupon's page answers the request keyed "d22".
    tour.server.script(
        path() + "#d22",
        Answer::map(XValue::map(
            {{0, XValue::integer(200)},
             {2, XValue::map({{1, XValue::text("凭券消费满100元减20元")},
                              {3, XValue::integer(157)},
                              {4, XValue::text("蜀香川菜馆代金券")},
                              {5, XValue::text(tour.server.url("/pic/large.png"))},
                              {6, XValue::text("有效期至2027年3月31日，每桌限用一张，不与其他优惠同享。")},
                              {8, XValue::text(tour.server.url("/pic/logo.png"))},
                              {9, XValue::text(tour.server.url("/pic/tip.png"))},
                              {16, XValue::text("1. 结账前出示本券\n2. 酒水除外\n3. 最终解释权归商家所有")}})}})));
    auto list = std::make_shared<CouponListController>(place());
    tour.navigation->pushViewController(list, false);
    bool ok = tour.shoot("1026_coupon_list.png");
    // Selecting the first row opens the coupon page, which is shot at once without waiting.
    list->couponListView->didSelectRow(*list->couponListView->tableView(), {0, 0});
    return tour.shoot("1026_coupon_page.png") && ok;
}

// The add-menu page on the loopback server, which plays the dish service.
bool addMenuPage(Tour& tour) {
    tour.showPages();
    // The add-menu page is served at the path the controller names.
    tour.server.answer(AddMenuInfoController::kDishPagePath, 200,
                       "<html><head><meta charset='utf-8'><meta name='viewport' content='width=device-width'></head>"
                       "<body style='margin:0;font-family:sans-serif;font-size:15px;color:#333'>"
                       "<div style='background:#e8553d;color:#fff;padding:12px 10px;font-size:18px'>添加菜单</div>"
                       "<div style='padding:10px'><p>商户名称</p>"
                       "<input style='width:95%;font-size:15px' value='蜀香川菜馆'>"
                       "<p>菜品名称与价格</p><textarea rows='6' style='width:95%;font-size:15px'>"
                       "水煮鱼 68元\n麻婆豆腐 22元</textarea>"
                       "<p><button style='width:100%;padding:8px;font-size:16px'>提交</button></p></div></body></html>",
                       "text/html; charset=utf-8");
    // The loopback host is stored under the key that kDishPageHost names, next to the page served
    // at kDishPagePath.
    tour.context.softSettingConfig()->setValue(tour.server.host(), AddMenuInfoController::kDishPageHost.key);
    auto screen = std::make_shared<AddMenuInfoController>();
    tour.navigation->pushViewController(screen, false);
    // The wait ends only once the screen's web view exists and has a page loaded.
    tour.waitForPage([&] { return screen->webView ? screen->webView->webView().get() : nullptr; });
    return tour.shoot("1027_add_menu_page.png");
}

TourStopRegistration dishesScreenStop(1025, "a place's menu", dishesScreen);
TourStopRegistration couponScreensStop(1026, "a place's coupons", couponScreens);
TourStopRegistration addMenuPageStop(1027, "a place's add-menu page", addMenuPage);

}  // namespace
