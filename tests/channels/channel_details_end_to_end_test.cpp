// A place's film and show against the loopback server: the film's detail with its cinema's
// show times, all cinemas of the film page by page, the show's detail from the place with its
// telephone and route rows, and a deal's branches.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "channels/screens/merchants/merchant_list_controller.h"
#include "channels/screens/show_detail_controller.h"
#include "kit/device/url_opener.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "search/records/poi.h"
#include "search/screens/common_poi_detail_controller.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/source_paths.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/base/phone_caller.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "channels/records/data_list_result.h"

namespace {

using namespace search_testing;
using namespace testing_support;

uint32_t pixelOf(const std::string& path, float x, float y) {
    auto image = kit::Image::fromFile(path);
    const int px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
    if (!image || px >= image->pixelWidth() || py >= image->pixelHeight()) return 0;
    cairo_surface_t* s = image->surface();
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    return *reinterpret_cast<uint32_t*>(data + py * cairo_image_surface_get_stride(s) + px * 4) & 0xFFFFFF;
}

XValue showings(int today, int tomorrow) {
    std::vector<XValue> items;
    for (int n = 0; n < today + tomorrow; ++n)
        items.push_back(XValue::map({{66, XValue::text(std::to_string(10 + n) + ":30")},
                                     {67, XValue::text(n == 0 ? "3D" : "")},
                                     {68, XValue::integer(n < today ? 1 : 2)}}));
    return maps(std::move(items));
}

XValue cinema(int n) {
    return XValue::map({{32, XValue::text("news" + std::to_string(n))},
                        {38, XValue::integer(11330000 + n)},
                        {39, XValue::integer(2313000 + n)},
                        {40, XValue::text("影院" + std::to_string(n))},
                        {41, XValue::text("天河路" + std::to_string(n) + "号")},
                        {42, XValue::text("020-100" + std::to_string(n))},
                        {43, XValue::text(std::to_string(n + 1) + "00m")},
                        {44, showings(2, 1)}});
}

ChannelPage cinemaPage(int first, int count) {
    ChannelPage page;
    for (int n = first; n < first + count; ++n) page.items.push_back(cinema(n));
    page.total = 25;
    return page;
}

ChannelPage branchPage(int first, int count) {
    ChannelPage page;
    for (int n = first; n < first + count; ++n)
        page.items.push_back(XValue::map({{80, XValue::text("shop" + std::to_string(n))},
                                          {88, XValue::text("分店" + std::to_string(n))},
                                          {89, XValue::text("020-200" + std::to_string(n))},
                                          {91, XValue::text("体育西路" + std::to_string(n) + "号")}}));
    page.total = 25;
    return page;
}

class ChannelDetailsEndToEnd : public SearchScreenTest {
protected:
    ChannelDetailsEndToEnd() {
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
        // The place's statistics, sent when its detail opens.
        server.script(std::string(kSearchPath) + "#b", Answer::map(XValue::map({{0, XValue::integer(200)}})));
        std::filesystem::create_directories(screenshotDir());
        navigation().setNavigationBarHidden(false, false);
    }
    std::vector<ProtocolServer::Received> sent(const std::string& at, const std::string& dty) {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (r.parameter("at") == at && r.parameter("dty") == dty) out.push_back(r);
        return out;
    }
    std::vector<std::string> channelCodes() {
        return world->services->startingWith({"FE", "FS", "FU", "FL", "FG", "EG", "SEP", "SEY"});
    }
    // The record answer and the screen's appearance race on the network: an item's "FEB" is
    // put after the appearance code that it may come before.
    static std::vector<std::string> answersAfterAppearance(std::vector<std::string> codes) {
        for (size_t n = 0; n + 1 < codes.size(); ++n)
            if (codes[n] == "FEB" && (codes[n + 1] == "FS" || codes[n + 1] == "FL")) std::swap(codes[n], codes[n + 1]);
        return codes;
    }
    std::string shot(const std::string& name) {
        std::string path = screenshotDir() + "/" + name;
        EXPECT_TRUE(ui().screenshot(path)) << name;
        return path;
    }
    void tapRow(MerchantInfoView& block, int row) {
        block.tableView()->tableDelegate.lock()->didSelectRow(*block.tableView(), {0, row});
        ui().advance(MerchantInfoView::kTapPause);
    }
};

TEST_F(ChannelDetailsEndToEnd, AFilmItsCinemasAShowAndABranchList) {
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    server.script("/pic/film.png", Answer::raw([] {
                      kit::ImageContext bitmap({210, 300}, 1, true);
                      bitmap.context().setFillColor(kit::Color{0.1f, 0.3f, 0.7f, 1});
                      bitmap.context().fillRect(kit::Rect(0, 0, 210, 300));
                      return bitmap.image()->pngData();
                  }()));
    server.script(std::string(kSearchPath) + "#d4",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {2, XValue::map({{5, XValue::text("一支探险队穿越虫洞。")},
                                                            {11, XValue::text("导演甲")},
                                                            {20, XValue::map({{1, XValue::text(server.url("/pic/film.png"))}})}})}})));
    server.script(std::string(kSearchPath) + "#d3",
                  Answer::map(XValue::map({{0, XValue::integer(200)}, {2, cinema(0)}})));
    server.script(std::string(kSearchPath) + "#s3",
                  {Answer::map(channelPage(cinemaPage(0, 20))), Answer::map(channelPage(cinemaPage(20, 5)))});
    server.script(std::string(kSearchPath) + "#d13",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {2, XValue::map({{1, XValue::text("话剧《茶馆》")},
                                                            {7, XValue::integer(11332000)},
                                                            {8, XValue::integer(2313500)},
                                                            {12, XValue::text("020-8350|020-8351")},
                                                            {15, XValue::text("大剧院")},
                                                            {16, XValue::text("珠江路1号")}})}})));
    server.script(std::string(kSearchPath) + "#s16",
                  {Answer::map(channelPage(branchPage(0, 20))), Answer::map(channelPage(branchPage(20, 5)))});

    // The place: a film at this cinema and a show among its activities.
    auto poi = richPlace();
    auto film = std::make_shared<Film>();
    film->uuid = "film1";
    film->name = "星际穿越";
    film->numCinema = 25;
    film->filmNews->uuid = "news0";
    film->filmNews->poiName = "影院0";
    poi->filmListResult->dataListArray = {film};
    auto show = std::make_shared<Show>();
    poi->dyPoiAbstractArray[0]->result = show;
    poi->dyPoiAbstractArray[0]->masterUid = "show9";
    auto place = std::make_shared<CommonPoiDetailController>(poi, false, true);
    navigation().pushViewController(place, false);
    ui().settle(1);

    // The film block opens the film; both records are asked and answered in either order.
    place->dyFilmCellClicked(film);
    ui().settle(1);
    auto* detail = topAs<FilmDetailController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->loadingViewHidden() && detail->imageUrlArray().empty() &&
                                   !detail->imgRequestIsLoading(); }));
    EXPECT_EQ(sent("d", "4").at(0).parameter("nf"), "0205080a0b0c14");
    EXPECT_EQ(sent("d", "4").at(0).parameter("dsrc"), "cinemadetail");
    EXPECT_EQ(sent("d", "3").at(0).parameter("nf"), "2122232425262728292a2c");  // the place gave the distance
    auto* view = dynamic_cast<FilmDetailView*>(detail->detailView().get());
    ASSERT_TRUE(view && view->cinemaInfoView());
    auto times = view->cinemaInfoView()->showTimesView();
    EXPECT_EQ(times->currDayIdx(), 0);  // the caller's day
    ui().settle(1);
    const std::string filmShot = shot("channel_detail_film.png");
    // The first showing's format icon, and the cinema block's border beside it.
    kit::View* icon = nullptr;
    for (const auto& v : times->timesView()->subviews())
        if (dynamic_cast<kit::ImageView*>(v.get())) icon = v.get();
    ASSERT_TRUE(icon);
    const kit::Rect iconRect = icon->convertRectTo(icon->bounds(), nullptr);
    EXPECT_NE(pixelOf(filmShot, iconRect.origin.x + 3, iconRect.origin.y + iconRect.size.height / 2), 0xFFFFFFu);

    // Tomorrow, then all cinemas from the title row.
    EXPECT_TRUE(ui().tap(*times->btnArray()[1]));
    ui().settle(1);
    EXPECT_EQ(times->currDayIdx(), 1);
    tapRow(*view->cinemaInfoView(), 0);
    ui().settle(1);
    auto* list = topAs<CinemaListController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titleText, "25家影院");
    ASSERT_TRUE(until([&] { return list->listView() && !list->loading(); }));
    auto cinemas = std::dynamic_pointer_cast<CinemaListView>(list->listView());
    list->hasScrolledToBottom(*cinemas->tableView());
    ASSERT_TRUE(until([&] { return !list->loading() && cinemas->tableDataSource()->cellCount() == 25; }));
    EXPECT_EQ(sent("s", "3").at(1).parameter("i"), "20");
    auto second = cinemas->cinemaBlockAt(1);
    const float thirdY = cinemas->tableView()->rectForRow({0, 2}).origin.y;
    EXPECT_TRUE(ui().tap(*second->showTimesView()->btnArray()[0]));
    ui().settle(1);
    EXPECT_FLOAT_EQ(cinemas->tableView()->rectForRow({0, 2}).origin.y, thirdY + 41);
    const std::string listShot = shot("channel_detail_cinemas.png");
    const kit::Rect secondRect = second->convertRectTo(second->bounds(), nullptr);
    // Inside the opened block the row is white; the block's border line runs just left of it.
    const float rowY = secondRect.origin.y + secondRect.size.height - 10;
    EXPECT_EQ(pixelOf(listShot, secondRect.origin.x + 100, rowY), 0xFFFFFFu);
    bool border = false;
    for (float x = secondRect.origin.x - 4; x < secondRect.origin.x; x += 0.5f)
        border = border || pixelOf(listShot, x, rowY) != 0xFFFFFFu;
    EXPECT_TRUE(border);

    // Back to the place, then its show: one retrieve, none the second time.
    list->leftButtonItemClicked(nullptr);
    ui().settle(1);
    detail->leftButtonItemClicked(nullptr);
    ui().settle(1);
    ASSERT_EQ(top(), place.get());
    place->dyPoiCellClicked("0");
    ui().settle(1);
    auto* showDetail = topAs<ShowDetailController>();
    ASSERT_TRUE(showDetail);
    ASSERT_TRUE(until([&] { return showDetail->loadingViewHidden(); }));
    EXPECT_EQ(sent("d", "13").at(0).parameter("dataid"), "show9");
    showDetail->leftButtonItemClicked(nullptr);
    ui().settle(1);
    place->dyPoiCellClicked("0");
    ui().settle(1);
    showDetail = topAs<ShowDetailController>();
    ASSERT_TRUE(showDetail && showDetail->loadingViewHidden());
    EXPECT_EQ(sent("d", "13").size(), 1u);

    // The venue's telephone offers its two numbers; the first is dialled.
    auto* showView = dynamic_cast<FindResultDetailView*>(showDetail->detailView().get());
    auto venue = showView->merchantInfoView();
    ASSERT_EQ(venue->rowRoles(), (std::vector<MerchantInfoView::Row>{MerchantInfoView::Row::Title, MerchantInfoView::Row::Name,
                                                                     MerchantInfoView::Row::Address, MerchantInfoView::Row::Phone}));
    tapRow(*venue, 3);
    ui().settle(1);
    auto caller = world->context->phoneCaller();
    EXPECT_EQ(caller->numberArray(), (std::vector<std::string>{"020-8350", "020-8351"}));
    ui().tapSheetButton(0);
    ui().settle(1);
    auto opener = std::dynamic_pointer_cast<kit::RecordingUrlOpener>(caller->urlOpener);
    ASSERT_TRUE(opener);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_NE(opener->opened[0].find("020-8350"), std::string::npos);
    // The route row hands the venue to the route sheet.
    tapRow(*venue, 2);
    ui().settle(1);
    auto sheet = world->context->trafficTypeView();
    ASSERT_TRUE(sheet && sheet->destination);
    EXPECT_EQ(sheet->destination->name, "大剧院");
    EXPECT_EQ(sheet->destination->address, "珠江路1号");
    sheet->hideAndSendMsgToDelegate();
    ui().settle(1);
    showDetail->leftButtonItemClicked(nullptr);
    ui().settle(1);

    // A deal's branches, two pages.
    auto branches = std::make_shared<MerchantListController>("gp1", "11:0;12:0;13:0", "全城25家分店", kit::Point{}, nullptr);
    navigation().pushViewController(branches, false);
    ASSERT_TRUE(until([&] { return branches->listView() && !branches->loading(); }));
    branches->hasScrolledToBottom(*branches->listView()->tableView());
    ASSERT_TRUE(until([&] { return !branches->loading() && branches->listView()->tableDataSource()->cellCount() == 25; }));
    EXPECT_EQ(sent("s", "16").at(0).parameter("tguid"), "gp1");
    EXPECT_EQ(sent("s", "16").at(1).parameter("i"), "20");

    EXPECT_EQ(answersAfterAppearance(channelCodes()),
              (std::vector<std::string>{"SEY", "FEA", "FS", "FEB", "EG1", "FSD", "FSE", "FU", "EG0", "FUD",
                                        "FS", "FED", "FSE", "SEP", "FEA", "FL", "FEB", "FED", "FLD", "SEP", "FEA",
                                        "FL", "FLC", "FLB", "FED", "FLD", "FG"}));
}

}  // namespace
