// A deal list in the sample city against the loopback server, page by page with a filter, its
// deals on the map, a deal's detail; then the film list to its third page.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/film_list_controller.h"
#include "channels/screens/group_purchase_list_controller.h"
#include "channels/screens/group_purchase_view_controller.h"
#include "channels/screens/lists/find_result_list_view.h"
#include "context/server_url_list.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/source_paths.h"

namespace {

using namespace search_testing;
using namespace testing_support;

// Draws a one-colour bitmap of the given size at scale 1 and returns it as PNG bytes. Served as
// the deal pictures, it gives the screenshot a known colour to look for.
std::vector<uint8_t> solid(kit::Color color, kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

// The colour of one pixel of a saved picture, as 0xRRGGBB.
uint32_t pixelOf(const std::string& path, int x, int y) {
    // A missing file, or a point past the right or bottom edge, gives 0. That is the same value as
    // black, so a check for any other colour then fails.
    auto image = kit::Image::fromFile(path);
    if (!image || x >= image->pixelWidth() || y >= image->pixelHeight()) return 0;
    cairo_surface_t* s = image->surface();
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    // Rows are stride bytes apart and pixels are four bytes wide. Read as one native-endian word,
    // the low 24 bits hold red, green and blue, and the mask drops alpha.
    return *reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) & 0xFFFFFF;
}

// Search screen fixture that routes the search path's answers by request parameters. It adds
// helpers for deal pages, sent list requests, recorded channel codes and screenshots.
class ChannelListsEndToEnd : public SearchScreenTest {
protected:
    ChannelListsEndToEnd() {
        // The path is served once scripted; its answers then go by kind and data type.
        server.script(kSearchPath, Answer::status(404));
        // The key joins the at and dty values, and an absent one counts as empty. For example, at
        // "s" with dty "2" gives "s2", which is answered from what was scripted under kSearchPath
        // + "#s2".
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
        std::filesystem::create_directories(screenshotDir());
    }
    // Builds numbered deals from first to first + count - 1, each with its picture at
    // /pic/dealN.png on the loopback server. The total reported is 45, whatever the page holds.
    ChannelPage deals(int first, int count) {
        ChannelPage page;
        for (int n = first; n < first + count; ++n)
            page.items.push_back(numberedDeal(n, server.url("/pic/deal" + std::to_string(n) + ".png")));
        page.total = 45;
        return page;
    }
    // Returns the list requests (at "s") of one data type, in the order the server lists them.
    // Index 0 is the first load, 1 the next, and so on.
    std::vector<ProtocolServer::Received> sent(const std::string& dty) {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (r.parameter("at") == "s" && r.parameter("dty") == dty) out.push_back(r);
        return out;
    }
    std::vector<std::string> channelCodes() {
        std::vector<std::string> out;
        for (const auto& code : records())
            if (code.rfind("FB", 0) == 0 || code.rfind("FE", 0) == 0 || code.rfind("FR", 0) == 0) out.push_back(code);
        return out;
    }
    // A failed screenshot is a non-fatal failure named after the file. The path comes back anyway,
    // and pixelOf then reads 0 from it.
    std::string shot(const std::string& name) {
        std::string path = screenshotDir() + "/" + name;
        EXPECT_TRUE(ui().screenshot(path)) << name;
        return path;
    }
};

TEST_F(ChannelListsEndToEnd, ADealListFilteredPagedMappedAndOpened) {
    // 0.2, 0.4 and 0.8 of 255 are 51, 102 and 204, that is 0x33, 0x66 and 0xCC. This is the colour
    // solid() paints into every row picture.
    const uint32_t rowColour = 0x3366CC;
    for (int n = 0; n < 40; ++n)
        server.script("/pic/deal" + std::to_string(n) + ".png",
                      Answer::raw(solid(kit::Color{0.2f, 0.4f, 0.8f, 1}, {200, 120})));
    ChannelPage first = deals(0, 20);
    first.cityMeta = filterMetadata("c1", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"体育西", 1}});
    first.countryMeta = filterMetadata("n1", std::nullopt,
                                       FilterItems{{"全部分类", -1}, {"美食", -1}, {"火锅", 1}, {"西餐", 1}},
                                       FilterItems{{"默认排序", -1}, {"离我最近", -1}});
    first.scopePicker = std::vector<int64_t>{0, 0, 1, 2};
    first.typePicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    first.sortPicker = std::vector<int64_t>{0, 0, 1};
    first.dataVersion = "dbv-1";
    ChannelPage filtered = deals(100, 20);
    ChannelPage second = deals(120, 20);
    // These three answers go out in request order: first load, filtered reload, next page. The
    // checks on the second and third requests rely on that order.
    server.script(std::string(kSearchPath) + "#s2",
                  {Answer::map(channelPage(first)), Answer::map(channelPage(filtered)), Answer::map(channelPage(second))});
    server.script(std::string(kSearchPath) + "#d2",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {2, XValue::map({{5, XValue::text("仅售")},
                                                            {20, XValue::map({{1, XValue::text(server.url("/pic/top.png"))}})},
                                                            {25, XValue::text("支持随时退款")},
                                                            {15, XValue::text("请预约")}})}})));
    server.script(std::string(kSearchPath) + "#d16",
                  Answer::map(XValue::map({{0, XValue::integer(200)}, {2, XValue::map({{89, XValue::text("020-1")}})}})));
    server.script("/pic/top.png", Answer::raw(solid(kit::Color{0.8f, 0.3f, 0.1f, 1}, {640, 390})));

    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    // The results map's first-use prompt stays out of the pictures.
    world->context->setSetting("showResultMapPrompt", "NO");
    auto partner = std::make_shared<GroupPurchaseCorp>();
    partner->name = "橙团";
    partner->tel = "020-0660";
    partner->refundDes = "七天内随时退款";
    world->context->groupPurchaseCorpList()->groupPurchaseCorpDic["1"] = partner;

    auto list = std::make_shared<GroupPurchaseListController>();
    navigation().setNavigationBarHidden(false, false);
    navigation().pushViewController(list, false);
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 20 && list->pendingPictureCount() == 0 &&
                                   server.receivedCount("/pic/deal5.png") == 1; }));
    ASSERT_TRUE(until([&] { return server.receivedCount("/pic/deal19.png") == 1; }));
    ui().settle(1);
    auto view = list->findResultListView();
    ASSERT_TRUE(view);
    const std::string listShot = shot("deals_list.png");
    // The sample point, 2 * 247 = 494 down and 116 across, must show the row pictures' colour.
    EXPECT_EQ(pixelOf(listShot, 116, 2 * (63 + 45 + 93 + 46)), rowColour);
    // Scrolled to its end, the last row ends above the floating order button.
    {
        auto& table = *view->baseTableView();
        const auto* order = static_cast<GroupPurchaseListView*>(view.get())->orderButton().get();
        ASSERT_TRUE(order && !order->hidden);
        table.setContentOffset(table.maximumOffset());
        table.layoutIfNeeded();
        const int rows = table.numberOfRows(0);
        // Both rects go to window coordinates through a null target. That way the row and the
        // button, which sit in different views, compare directly.
        const kit::Rect last = table.convertRectTo(table.rectForRow({0, rows - 1}), nullptr);
        const kit::Rect button = order->superview()->convertRectTo(order->frame(), nullptr);
        EXPECT_LE(last.maxY(), button.minY()) << "the last row's distance and prices clear of the button";
        table.setContentOffset({0, 0});
    }
    // The metadata files stand on disk; the first request sent no version yet.
    EXPECT_EQ(sent("2")[0].parameter("i"), "0");
    EXPECT_FALSE(sent("2")[0].parameter("cfv"));

    // The type picker: a first-level row with entries, then its second level.
    ui().tap(*view->filterButton(FindResultListView::kTypeTag));
    ui().settle(1);
    shot("deals_picker.png");
    // Main entry 1, then the cell named 火锅, then sub entry 1 of main entry 1 drive the picker
    // through its delegate calls in that order.
    view->customPickerViewSelectMainIndex(*view->pickerView(), 1);
    view->customPickerViewDidSelectedTableCell(*view->pickerView(), "火锅");
    view->customPickerViewSelectSubIndexWithMainIndex(*view->pickerView(), 1, 1);
    // A count of 20 after the second request shows the filtered page replaced the list rather than
    // adding to it.
    ASSERT_TRUE(until([&] { return sent("2").size() == 2 && list->listDataSource()->numResultObtained() == 20; }));
    // A filter change starts again at index 0. dbv echoes the first page's dataVersion, and nfv
    // echoes the "n1" given to the country metadata.
    EXPECT_EQ(sent("2")[1].parameter("i"), "0");
    EXPECT_EQ(sent("2")[1].parameter("flt"), "11:0;12:2;13:0");
    EXPECT_EQ(sent("2")[1].parameter("dbv"), "dbv-1");
    EXPECT_EQ(sent("2")[1].parameter("nfv"), "n1");

    // Pulled up: the next page from 20.
    view->hasScrolledToBottom(*view->baseTableView());
    // The next page adds to the filtered one: the count reaches 40, and the request starts at 20,
    // the number already held.
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 40; }));
    EXPECT_EQ(sent("2")[2].parameter("i"), "20");

    // The map button shows the visible window on the map; back returns to the list.
    list->rightButtonItemClicked(nullptr);
    ui().settle(2);
    EXPECT_EQ(top()->className(), "GroupPurchaseResultOnMapController");
    navigation().popViewController(false);
    ui().settle(2);
    ASSERT_EQ(top(), list.get());

    // A row opens the detail, which fetches the deal and its shop, then its picture.
    view->didSelectRow(*view->baseTableView(), {0, 0});
    ui().settle(1);
    auto* detail = topAs<GroupPurchaseViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->detailView() && detail->detailView()->topImageView()->image; }));
    EXPECT_TRUE(detail->result()->isNewwest);
    EXPECT_EQ(detail->result()->price, "110");  // from the list, kept
    auto page = detail->detailView();
    const float barY = page->rushPurchaseViewInitRect().origin.y;
    page->scrollView()->setContentOffset({0, barY + 30}, false);
    // Past its resting place the bar trails the scroll offset by one point, so offset barY + 30
    // puts it at barY + 29.
    EXPECT_FLOAT_EQ(page->rushPurchaseView()->frame().origin.y, barY + 29);
    page->scrollView()->setContentOffset({0, 0}, false);
    page->showOrHideRefundBottomView();
    ui().settle(1);
    EXPECT_TRUE(page->refundViewExpanded());
    shot("deal_detail.png");

    // The detail's appearance ("FE") and its data's arrival ("FEB") race on the network: either order is right.
    auto codes = channelCodes();
    ASSERT_GE(codes.size(), 3u);
    // Sorting only the second- and third-to-last codes turns either arrival order into "FE" then
    // "FEB", since a prefix sorts first. The last code, "FEL", stays put, and the size check above
    // keeps the iterators in range.
    std::sort(codes.end() - 3, codes.end() - 1);
    EXPECT_EQ(codes, (std::vector<std::string>{"FBK", "FB", "FBL", "FBE", "FBG", "FBL", "FBI", "FBL", "FBC", "FBA",
                                               "FBO-0", "FB", "FBH", "FEA", "FBA", "FBO-0", "FE", "FEB", "FEL"}));
}

TEST_F(ChannelListsEndToEnd, TheFilmListToItsThirdPage) {
    std::vector<Answer> pages;
    for (int page = 0; page < 3; ++page) {
        ChannelPage films;
        // Films run 1 to 20, 21 to 40 and 41 to 60 (page * 20 + n).
        for (int n = 1; n <= 20; ++n) films.items.push_back(numberedFilm(page * 20 + n));
        films.total = 100;
        pages.push_back(Answer::map(channelPage(films)));
    }
    server.script(std::string(kSearchPath) + "#s4", pages);
    auto list = std::make_shared<FilmListController>();
    navigation().pushViewController(list, false);
    ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 20; }));
    EXPECT_TRUE(list->navigationItem().rightBarButtonItems().empty());
    for (int more = 1; more <= 2; ++more) {
        // Waiting for 20 * (more + 1) results, 40 then 60, keeps each pull-up from starting before
        // the previous page has arrived.
        list->findResultListView()->hasScrolledToBottom(*list->findResultListView()->baseTableView());
        ASSERT_TRUE(until([&] { return list->listDataSource()->numResultObtained() == 20 * (more + 1); }));
    }
    auto third = sent("4")[2];
    EXPECT_EQ(third.parameter("i"), "40");
    // The third request names the last film of the second page, number 40 (1 * 20 + 20), beside
    // its start index 40.
    EXPECT_EQ(third.parameter("mvuid"), "film40");
    EXPECT_EQ(channelCodes(), (std::vector<std::string>{"FBK", "FR", "FBL", "FBI", "FBL", "FBI", "FBL"}));
}

}  // namespace
