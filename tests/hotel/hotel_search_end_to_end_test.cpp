// The hotel road in the sample city against the loopback server: the home screen and its
// choices, a typed position, the list and its second page, the map, a hotel's packages for a
// changed stay, a full package and a bookable one that opens the order form.
#include <gtest/gtest.h>

#include <filesystem>

#include "hotel/records/hotel_order.h"
#include "hotel/requests/hotel_candidate_position_request.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/screens/hotel_detail_view.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_list_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/select_position_controller.h"
#include "kit/base/date_format.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/source_paths.h"
#include "ui/base/screen_openers.h"
#include "ui/lists/cell_table_view.h"

namespace {

using namespace search_testing;
using namespace testing_support;

// Path of the partner room check. It is scripted apart from the search path.
constexpr const char* kPartnerPath = "/thirdparty/13";
// Seconds in a day, used to build and compare the stay dates.
constexpr double kDay = 86400;

// Draws a bitmap of one colour and returns its PNG bytes. The list pictures are served this way so
// a pixel check can find the colour on screen.
std::vector<uint8_t> solid(kit::Color color, kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

// Hotel n has id "h"+n, a name, an address and a price. Keys 3 and 4 hold coordinates as scaled
// integers that grow by 100 per hotel. Key 83 holds its picture on this server. Key 87 is 0 for
// hotel 1 and 5 for the others.
XValue hotelRecord(const ProtocolServer& server, int n) {
    return XValue::map({{0, XValue::integer(1)},
                        {1, XValue::text("h" + std::to_string(n))},
                        {5, XValue::text("酒店" + std::to_string(n))},
                        {3, XValue::integer(11332000 + n * 100)},
                        {4, XValue::integer(2313000 + n * 100)},
                        {9, XValue::text("天河路" + std::to_string(n) + "号")},
                        {23, XValue::text("¥" + std::to_string(200 + n) + "起")},
                        {83, XValue::text(server.url("/pic/h" + std::to_string(n) + ".png"))},
                        {87, XValue::integer(n == 1 ? 0 : 5)}});
}

// One list page of hotels first to first+count-1, with the total under key 3. For example,
// hotelPage(server, 20, 5, 25) holds hotels 20 to 24.
XValue hotelPage(const ProtocolServer& server, int first, int count, int total) {
    std::vector<XValue> hotels;
    for (int n = first; n < first + count; ++n) hotels.push_back(hotelRecord(server, n));
    return XValue::map({{0, XValue::integer(200)},
                        {3, XValue::map({{1, XValue::integer(total)}, {2, XValue::array(0x21, hotels)}})}});
}

// Key 0's "fx-" value later comes back as the roomid of the partner check, and key 18's 7 comes
// back as the order's vendorId.
XValue package(const std::string& room, int left) {
    return XValue::map({{0, XValue::text("fx-" + room)}, {1, XValue::text("tc-" + room)}, {2, XValue::text(room)},
                        {8, XValue::text("398")},        {9, XValue::integer(left)},      {18, XValue::integer(7)},
                        {19, XValue::text("鹭行")},       {20, XValue::text("vh-9")}});
}

// Answers a retrieve for hotel h1 with the given packages at key 85 and an introduction at key 89.
XValue retrieveAnswer(const std::vector<XValue>& packages) {
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{0, XValue::integer(1)},
                                         {1, XValue::text("h1")},
                                         {5, XValue::text("酒店1")},
                                         {9, XValue::text("天河路1号")},
                                         {85, XValue::array(0x21, packages)},
                                         {89, XValue::text("位于天河商圈。")}})}});
}

// The order form as far as this road goes: the screen that receives the checked order.
class OrderFormProbe : public BaseViewController {
public:
    // Keeps the order it receives so the test can read what the detail screen handed over.
    explicit OrderFormProbe(std::shared_ptr<HotelOrder> order) : hotelOrder(std::move(order)) {}
    std::string className() const override { return "OrderFormProbe"; }
    std::shared_ptr<HotelOrder> hotelOrder;
};

class HotelSearchEndToEnd : public SearchScreenTest {
protected:
    // Rebuilds the world so the partner base address is this server. The hotel order opener now
    // returns an OrderFormProbe.
    HotelSearchEndToEnd() {
        // The partner service of the room check is this server too.
        auto setup = phoneWithServer(server.host());
        setup.settings["serverBaseThirdParty"] = "http://" + server.host();
        world.reset();
        world = std::make_unique<MapScreenWorld>(setup);
        world->showRoot();
        world->context->screenOpeners()->makeHotelOrderForm = [](std::shared_ptr<HotelOrder> order) {
            return std::make_shared<OrderFormProbe>(std::move(order));
        };
        server.script(kSearchPath, Answer::status(404));
        // Routes a search request to a script by its appendaction value, or else by at and dty
        // joined. A request whose pair joins to "s1" takes the answers scripted under "#s1".
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            if (auto action = r.parameter("appendaction")) return *action;
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
        server.script(kPartnerPath, Answer::status(404));
        // The place detail's reviews answer empty.
        server.script(std::string(kSearchPath) + "#s11", Answer::map(XValue::map({{0, XValue::integer(200)}})));
        // Partner requests are routed by their task parameter, for example to "#1".
        server.scriptBy(kPartnerPath, [](const ProtocolServer::Received& r) { return r.parameter("task").value_or(""); });
        std::filesystem::create_directories(screenshotDir());
    }
    // Search requests without appendaction whose at plus dty equals kind, in the order the server
    // received them.
    std::vector<ProtocolServer::Received> sent(const std::string& kind) {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (!r.parameter("appendaction") && r.parameter("at").value_or("") + r.parameter("dty").value_or("") == kind)
                out.push_back(r);
        return out;
    }
    // The recorded codes that start with HA, HC, HD or SEB, in the order they were recorded.
    std::vector<std::string> hotelCodes() {
        std::vector<std::string> out;
        for (const auto& code : records())
            if (code.rfind("HA", 0) == 0 || code.rfind("HC", 0) == 0 || code.rfind("HD", 0) == 0 ||
                code.rfind("SEB", 0) == 0)
                out.push_back(code);
        return out;
    }
    std::string shot(const std::string& name) {
        std::string path = screenshotDir() + "/" + name;
        EXPECT_TRUE(ui().screenshot(path)) << name;
        return path;
    }
};

TEST_F(HotelSearchEndToEnd, FromTheHomeScreenToACheckedPackage) {
    // The order screens fill the opener in the program; here the probe stands in.
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    // The results map's first-use prompt stays out of the pictures.
    world->context->setSetting("showResultMapPrompt", "NO");
    world->fix(113.3, 23.2);
    ui().settle(1);
    // Each hotel's picture is served at the path with "_112_112" put before the dot, since that is
    // the address a list picture asks for.
    for (int n = 0; n < 25; ++n)
        server.script("/pic/h" + std::to_string(n) + "_112_112.png", Answer::raw(solid(kit::Color{0.1f, 0.6f, 0.3f, 1}, {112, 112})));
    // The filter data names the city's areas and the country's stars.
    server.script(std::string(kSearchPath) + "#nosearch",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {17, integers({0, 0, 1, 2, 3})},
                                           {33, filterMetadata("c1", FilterItems{{"全部区域", -1}, {"天河区", -2},
                                                                                 {"体育中心", 1}, {"珠江新城", 1}})},
                                           {34, filterMetadata("n1", std::nullopt,
                                                               FilterItems{{"不限", -1}, {"五星级", -1}, {"经济型", -1}})}})));
    const int city = world->context->mapEngine()->getCityIdFromCityName(std::string("广州"));
    auto home = std::make_shared<HotelMainView>(city);
    navigation().setNavigationBarHidden(false, false);
    navigation().pushViewController(home, false);
    // Waits for the filter answer. The star list then holds the three entries scripted under key
    // 34.
    ASSERT_TRUE(until([&] { return home->noSearchSuccessed(); }));
    EXPECT_EQ(home->currentTypePickerObject->mainPickerArray.size(), 3u);
    EXPECT_EQ(home->currentScopePickerObject->mainPickerArray.size(), 2u);
    const std::string homeShot = shot("hotel_search_home.png");
    // The step band's first quarter is lit.
    EXPECT_NE(ui().pixel({40, 556}), ui().pixel({280, 556}));

    // A typed landmark resolves to places; the first is chosen.
    server.script(std::string(kSearchPath) + "#s5",
                  Answer::map(XValue::map(
                      {{0, XValue::integer(200)},
                       {2, XValue::map({{2, XValue::array(0x21, {XValue::map({{0, XValue::integer(0)}, {1, XValue::text("p1")},
                                                                             {5, XValue::text("天河城")},
                                                                             {3, XValue::integer(11332000)},
                                                                             {4, XValue::integer(2313500)}})})}})}})));
    // Opens position selection. Typing 天河城 sends the s5 request, whose one place is then chosen.
    home->switchHotelPosition();
    ui().settle(1);
    auto* position = topAs<SelectPositionController>();
    ASSERT_TRUE(position);
    position->searchButtonClicked("天河城");
    ASSERT_TRUE(until([&] { return !position->candidateRequest()->isLoading(); }));
    auto& bar = *position->selectPositionView()->scrollSearchBarView();
    bar.didSelectRow(*bar.searchTableView(), kit::IndexPath{0, 0});
    ui().settle(1);
    ASSERT_EQ(top(), home.get());
    EXPECT_EQ(home->positionText(), "天河城");

    // Two nights from the first day offered, then five stars.
    home->switchCheckTime();
    ui().settle(1);
    auto stay = std::dynamic_pointer_cast<SelectTimeView>(home->maskView()->contentView());
    ASSERT_TRUE(stay);
    stay->customPickerViewSelectSubIndexWithMainIndex(*stay->customPickerView(), 1, 0);
    stay->okCancelViewOkButtonClicked(*stay->okCancelView()->okButton());
    ui().settle(1);
    EXPECT_DOUBLE_EQ(home->checkOutDate().seconds - home->checkInDate().seconds, 2 * kDay);
    home->switchHotelFilter();
    ui().settle(1);
    // Main index 1 is 五星级. It is checked below as hotelFilterIndex 1 and sent as flt "12:1".
    home->starLevelView()->customPickerViewSelectMainIndex(*home->starLevelView()->customPickerView(), 1);
    ui().settle(1);
    EXPECT_EQ(home->typeText(), "五星级");
    EXPECT_EQ(home->hotelFilterIndex, 1);

    // The search: the place's point and the star; the list opens with page 1, then page 2.
    server.script(std::string(kSearchPath) + "#s1",
                  {Answer::map(hotelPage(server, 0, 20, 25)), Answer::map(hotelPage(server, 20, 5, 25))});
    home->searchHotelWithOrder();
    ASSERT_TRUE(until([&] { return topAs<HotelListController>() != nullptr; }));
    auto* list = topAs<HotelListController>();
    // Waits for the 20 rows and for every picture, so the screenshot shows them.
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 20 && list->pendingPictureCount() == 0; }));
    ASSERT_EQ(sent("s1").size(), 1u);
    EXPECT_EQ(sent("s1")[0].parameter("flt"), "12:1");
    EXPECT_EQ(sent("s1")[0].parameter("checkin"), kit::formatDate(home->checkInDate(), "yyyy-MM-dd"));
    // The chosen place had 11332000 at key 3, and it is sent as an x starting "113.32".
    EXPECT_EQ(sent("s1")[0].parameter("x").value_or("").substr(0, 6), "113.32");
    ui().settle(1);
    shot("hotel_search_list.png");
    // Row 0 names the place searched around; the first hotel's picture is on row 1.
    const kit::Color picture = ui().pixel({40, 64 + 45 + 30 + 40});
    // The green and red of solid()'s colour show that the sized picture was drawn on row 1.
    EXPECT_NEAR(picture.g, 0.6f, 0.01f);
    EXPECT_NEAR(picture.r, 0.1f, 0.01f);
    auto view = list->findResultListView();
    // Reaching the bottom asks for page 2 with i=20, and that brings in the last 5 hotels.
    view->hasScrolledToBottom(*view->baseTableView());
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 25; }));
    EXPECT_EQ(sent("s1")[1].parameter("i"), "20");
    // The right button opens the results map, which is then popped.
    list->rightButtonItemClicked(nullptr);
    ui().settle(2);
    EXPECT_EQ(top()->className(), "PoiResultOnMapController");
    navigation().popViewController(false);
    ui().settle(2);

    // A hotel opens and asks for its packages for the stay.
    server.script(std::string(kSearchPath) + "#d1",
                  {Answer::map(retrieveAnswer({package("大床房", 9), package("双床房", 9)})),
                   Answer::map(retrieveAnswer({package("标准间", 9), package("豪华间", 2), package("套房", 5)}))});
    // Row 0 is the place, so row 2 is hotel 1, whose id h1 matches retrieveAnswer.
    view->didSelectRow(*view->baseTableView(), {0, 2});
    ui().settle(1);
    auto* detail = topAs<HotelDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->poiRequestSuccess && detail->hotelDetailView; }));
    ASSERT_GE(sent("d1").size(), 1u);
    // The list record carried no packages, so the retrieve asks for code 55.
    EXPECT_NE(sent("d1")[0].parameter("nf").value_or("").find("55"), std::string::npos);
    EXPECT_EQ(detail->hotelPoi->fangXingCount(), 2u);
    // The place's own side requests (reviews) end too.
    ASSERT_TRUE(until([&] { return detail->currentRequestCount() == 0; }));

    // New dates: the packages of the new stay.
    const kit::Date in = home->checkInDate().addingSeconds(kDay), out = in.addingSeconds(2 * kDay);
    // The new stay sends a second d1 with the new check-in. Its scripted answer holds three
    // packages.
    detail->dateChangedWithCheckInDate(in, out);
    ASSERT_TRUE(until([&] { return !detail->isRequestFangXing; }));
    EXPECT_EQ(sent("d1").back().parameter("checkin"), kit::formatDate(in, "yyyy-MM-dd"));
    EXPECT_EQ(detail->hotelPoi->fangXingCount(), 3u);
    EXPECT_EQ(detail->hotelDetailViewDataSource->checkInDate, in);

    // The first package turns out full; the second is bookable.
    server.script(std::string(kPartnerPath) + "#1",
                  {Answer::map(XValue::map({{0, XValue::integer(824)}})),
                   Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::real(398)}, {3, XValue::integer(2)}}))});
    // The partner answers code 824 for package 0. Its count left drops to 0, an alert shows, and
    // its button becomes a disabled "订满".
    detail->orderBtnClicked(0);
    ASSERT_TRUE(until([&] { return detail->hotelPoi->fangXingAt(0)->canBeOrderNum == 0; }));
    ASSERT_FALSE(ui().alerts().empty());
    EXPECT_EQ(ui().alerts().back()->message(), "该房型已经订满，\n建议换个房型吧！");
    ui().tapAlertButton(world->context->text("ok"));
    ui().settle(1);
    // The table's rows are made as they are laid out.
    shot("hotel_search_detail.png");
    auto* full = ui().find<kit::Button>([](const kit::Button& b) { return b.titleForState(kit::ControlStateNormal) == "订满"; });
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->enabled());
    // The second package's button (a package's button is tagged with its index), tapped where it shows.
    auto* book = ui().find<kit::Button>([&](const kit::Button& b) {
        // The button must also belong to the room table, since tag 1 alone could match other
        // buttons.
        return b.tag == 1 && b.isDescendantOf(detail->hotelDetailView->dateAndRoomTypeTable.get());
    });
    ASSERT_TRUE(book);
    ASSERT_TRUE(ui().tap(*book)) << "a finger reaches the package's button";
    ASSERT_TRUE(until([&] { return topAs<OrderFormProbe>() != nullptr; }));
    auto* form = topAs<OrderFormProbe>();
    ASSERT_TRUE(form->hotelOrder);
    // The order carries the tapped package's index, the new stay, the same hotel object and vendor
    // 7 from key 18.
    EXPECT_EQ(form->hotelOrder->selectedFanXingTaoCanIndex, 1u);
    EXPECT_EQ(form->hotelOrder->checkInDate, in);
    EXPECT_EQ(form->hotelOrder->checkOutDate, out);
    EXPECT_EQ(form->hotelOrder->hotelPoi, detail->hotelPoi);
    EXPECT_EQ(form->hotelOrder->vendorId, 7);
    const auto checks = server.received(kPartnerPath);
    // One check per tapped button. The second one names the room at index 1 of the three-package
    // answer and the new check-in.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[1].parameter("roomid"), "fx-豪华间");
    EXPECT_EQ(checks[1].parameter("checkindate"), kit::formatDate(in, "yyyy-MM-dd"));

    EXPECT_EQ(ui().navigationStack(),
              (std::vector<std::string>{"MapViewController", "HotelMainView", "HotelListController",
                                        "HotelDetailViewController", "OrderFormProbe"}));
    // HD appears twice, once for each order button tapped.
    EXPECT_EQ(hotelCodes(), (std::vector<std::string>{"HA", "HAC", "HC", "HCB-0", "HA", "HAD", "HAE", "HAG", "HAI",
                                                       "HD", "HDA", "HD", "SEBF"}))
        << "the booking button's tap is recorded";
}

}  // namespace
