// From the hotel list to the detail and its photos, on the virtual clock with loopback servers:
// the filter-only list request, the real one and a second page with pictures, the retrieve for
// the stay, the booking call, a new stay through the picker and the room table growing, the
// photo grid with five downloads and a shared address, the album both ways, leaving with
// downloads queued, the introduction; a list row's arriving picture fading in; and the grid on
// a tablet.
// Pictures: screenshots/hotel_detail_view.png, hotel_detail_stay_picker.png,
// hotel_photos_grid.png, hotel_photos_album.png, hotel_photos_grid_tablet.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hotel/records/vendor.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/requests/vendor_request.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_info_controller.h"
#include "hotel/screens/hotel_list_controller.h"
#include "hotel/screens/photo_album_view_controller.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/image_view.h"
#include "search/records/hotel_list_picture.h"
#include "tests/hotel/hotel_journey_world.h"
#include "tests/support/hotel_answers.h"
#include "tests/support/xobject_writer.h"
#include "ui/lists/cell_table_view.h"
#include "ui/masks/mask_view.h"

namespace {

using namespace hotel_journey;
using testing_support::XValue;

// Every list, filter and detail request goes to this one path; the server tells them apart by the
// key that `sent` and `scriptBy` build from their parameters.
constexpr const char* kSearchPath = "/ruvarovir/local";
// This is the number of pictures in every retrieve answer, and so the count the grid and album
// show, as in "40张 " and "2/40".
constexpr int kPhotos = 40;

// Builds list record n. Only the `_112_112` variant of its picture address is scripted below, so
// the list must ask for that form before `pendingPictureCount` can reach zero.
XValue listHotel(ProtocolServer& server, int n) {
    return XValue::map({{0, XValue::integer(1)},
                        {1, XValue::text("h" + std::to_string(n))},
                        {5, XValue::text("酒店" + std::to_string(n))},
                        {3, XValue::integer(11332000 + 100 * n)},
                        {4, XValue::integer(2313500)},
                        {9, XValue::text("天河路" + std::to_string(n) + "号")},
                        {83, XValue::text(server.url("/list/h" + std::to_string(n) + ".png"))},
                        {87, XValue::integer(5)},
                        // A review mode of 0 is given all the same; the property is not.
                        {18, XValue::integer(0)},
                        {20, XValue::integer(1)}});
}

// Wraps hotels `first` to `first + count - 1` in a status-200 page; for example, `listPage(server,
// 20, 5)` gives h20 to h24, the second page.
XValue listPage(ProtocolServer& server, int first, int count) {
    std::vector<XValue> hotels;
    for (int n = first; n < first + count; ++n) hotels.push_back(listHotel(server, n));
    return XValue::map({{0, XValue::integer(200)},
                        {3, XValue::map({{1, XValue::integer(25)}, {2, XValue::array(0x21, hotels)}})}});
}

// One package for `room` with a fixed price and vendor 7; the ids are prefixed copies of the name,
// so "标准间" gives "fx-标准间" and "tc-标准间".
XValue package(const std::string& room) {
    testing_support::PackageSpec spec;
    spec.roomId = "fx-" + room;
    spec.packageId = "tc-" + room;
    spec.name = room;
    spec.price = "398";
    spec.vendorId = 7;
    return testing_support::packageMap(spec);
}

// The photo addresses: the fourth shares the second's; the first five answer at once.
std::string photoPath(int n) { return "/photo/p" + std::to_string(n == 3 ? 1 : n) + ".jpg"; }

// The detail answer has one package per room and kPhotos pictures; picture n is captioned "图n" and
// points at `photoPath(n)`, so picture 3 shares p1.jpg with picture 1.
XValue retrieved(ProtocolServer& server, std::vector<std::string> rooms) {
    std::vector<XValue> packages, pictures;
    for (const auto& room : rooms) packages.push_back(package(room));
    for (int n = 0; n < kPhotos; ++n)
        pictures.push_back(XValue::map({{1, XValue::text("图" + std::to_string(n))},
                                        {2, XValue::text(server.url(photoPath(n)))}}));
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{0, XValue::integer(1)},
                                         {1, XValue::text("h0")},
                                         {84, XValue::array(0x21, pictures)},
                                         {85, XValue::array(0x21, packages)},
                                         {89, XValue::text("酒店位于天河路，近地铁。")}})}});
}

// Splits `nf` into two-character codes, so "0607" gives {"06", "07"}; a trailing odd character is
// dropped because the loop needs `at + 1 < size`.
std::set<std::string> keysOf(const std::string& nf) {
    std::set<std::string> keys;
    for (size_t at = 0; at + 1 < nf.size(); at += 2) keys.insert(nf.substr(at, 2));
    return keys;
}

// The codes of `wanted` appear in `codes` in this order (others may come between).
bool inOrder(const std::vector<std::string>& codes, const std::vector<std::string>& wanted) {
    // Each search starts just after the previous match, so {"A", "A"} needs two A's in `codes`. An
    // empty `wanted` gives true.
    auto at = codes.begin();
    for (const auto& code : wanted) {
        at = std::find(at, codes.end(), code);
        if (at == codes.end()) return false;
        ++at;
    }
    return true;
}

// Converts the bounds to window coordinates, since a null target is passed, and samples the
// horizontal centre but only a quarter of the height down.
kit::Point centreOf(const kit::View& view) {
    const kit::Rect r = view.convertRectTo(view.bounds(), nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 4};
}

class HotelDetailJourneyTest : public ::testing::Test {
protected:
    // Passes false here; the tablet test below passes true.
    HotelJourneyWorld world{false};
    // Uses the same key as the `scriptBy` router: `appendaction` if present, else `at` followed by
    // `dty`, so at=d, dty=1 gives "d1".
    std::vector<ProtocolServer::Received> sent(const std::string& key) {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : world.server.received(kSearchPath))
            if (r.parameter("appendaction").value_or(r.parameter("at").value_or("") + r.parameter("dty").value_or("")) == key)
                out.push_back(r);
        return out;
    }
};

TEST_F(HotelDetailJourneyTest, FromTheListToThePhotosAndTheIntroduction) {
    ProtocolServer& server = world.server;
    // Any key with no script of its own answers 404.
    server.script(kSearchPath, Answer::status(404));
    // Routes each request to the "#key" script for its key; the scripts below are named by these
    // keys.
    server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
        if (auto action = r.parameter("appendaction")) return *action;
        return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
    });
    server.script(std::string(kSearchPath) + "#nosearch", Answer::map(XValue::map({{0, XValue::integer(200)}})));
    // The two answers go out in order: the first page of 20, then a page of 5 after scrolling.
    server.script(std::string(kSearchPath) + "#s1", {Answer::map(listPage(server, 0, 20)), Answer::map(listPage(server, 20, 5))});
    server.script(std::string(kSearchPath) + "#s11", Answer::map(XValue::map({{0, XValue::integer(200)}})));
    // The first retrieve has one room and the second has four, so the room table grows once the
    // stay changes.
    server.script(std::string(kSearchPath) + "#d1", {Answer::map(retrieved(server, {"标准间"})),
                                                      Answer::map(retrieved(server, {"标准间", "豪华间", "套房", "家庭房"}))});
    for (int n = 0; n < 25; ++n)
        server.script("/list/h" + std::to_string(n) + "_112_112.png", Answer::raw(photo(kit::Color{0.1f, 0.6f, 0.3f, 1}, {112, 112})));
    const kit::Color arrived{0.2f, 0.3f, 0.8f, 1};
    // Picture 3 is skipped because its address is picture 1's. Pictures 0 to 4 answer at once; the
    // rest wait behind the world's gate until `openGate`.
    for (int n = 0; n < kPhotos; ++n) {
        if (n == 3) continue;
        if (n < 5) server.script(photoPath(n), Answer::raw(photo(arrived, {600, 900}, true)));
        else world.serveWhenOpen(photoPath(n), photo(arrived, {600, 900}, true));
    }
    // Supplies the booking vendor whose phone string feeds the booking call's sheet; the sheet
    // must show the second number.
    auto vendors = std::make_shared<VendorResult>();
    vendors->responseCode = 200;
    vendors->vendorArray.push_back(std::make_shared<Vendor>());
    vendors->vendorArray[0]->vendorId = HotelDetailView::kBookingVendorId;
    vendors->vendorArray[0]->reservePhoneNum = "鹭行$020-09333333|020-09888888";
    world.context->vendorList()->setVendorDic(vendors);

    // The filter lists first, then the search itself.
    const kit::Date in{kThursdayTen}, out{kThursdayTen + kDay};
    // A `nosearch` request routes under its `appendaction` key, not under at+dty.
    auto filters = std::make_shared<HotelListRequest>();
    filters->setC(20);
    filters->appendAction = "nosearch";
    filters->sendNewRequest();
    ASSERT_TRUE(world.until([&] { return !filters->isLoading(); }));
    ASSERT_TRUE(filters->hotelListResult());
    EXPECT_EQ(filters->hotelListResult()->responseCode, 200);
    auto search = std::make_shared<HotelListRequest>();
    search->setC(20);
    search->setCheckIn(std::string("2014-12-11"));
    search->setCheckOut(std::string("2014-12-12"));
    search->sendNewRequest();
    ASSERT_TRUE(world.until([&] { return !search->isLoading(); }));
    auto list = std::make_shared<HotelListController>(search, nullptr, in, out);
    world.nav->pushViewController(list, false);
    // Waits for the first 20 rows and for every list picture to arrive; the first one must then be
    // cached.
    ASSERT_TRUE(world.until([&] { return list->listDataSource()->numResultObtained() == 20 && list->pendingPictureCount() == 0; }));
    auto first = search->hotelListResult()->hotelAt(0);
    ASSERT_TRUE(first && first->listPicture);
    EXPECT_EQ(first->listPicture->dataStatus(), Picture::Cached);
    // Reaching the bottom asks for the next page, so the `i` offsets sent are 0 and then 20.
    list->findResultListView()->hasScrolledToBottom(*list->findResultListView()->baseTableView());
    ASSERT_TRUE(world.until([&] { return list->listDataSource()->numResultObtained() == 25; }));
    ASSERT_EQ(sent("s1").size(), 2u);
    EXPECT_EQ(sent("s1")[0].parameter("i"), "0");
    EXPECT_EQ(sent("s1")[1].parameter("i"), "20");

    // The detail asks for what the list record lacks, for the stay.
    list->tableCellClicked(first);
    std::shared_ptr<HotelDetailViewController> detail;
    ASSERT_TRUE(world.until([&] {
        detail = world.top<HotelDetailViewController>();
        return detail && detail->poiRequestSuccess && detail->currentRequestCount() == 0;
    }));
    world.answered();
    ASSERT_EQ(sent("d1").size(), 1u);
    // These are the codes the detail asks for on its first retrieve; `nf` is compared as a set, so
    // their order is not checked.
    EXPECT_EQ(keysOf(sent("d1")[0].parameter("nf").value_or("")),
              (std::set<std::string>{"06", "07", "08", "0b", "13", "15", "16", "17", "52", "54", "55", "56", "58", "59"}));
    EXPECT_EQ(sent("d1")[0].parameter("checkin"), "2014-12-11");
    EXPECT_EQ(sent("d1")[0].parameter("checkout"), "2014-12-12");
    HotelDetailView& view = *detail->hotelDetailView;
    world.shot("hotel_detail_view.png");
    EXPECT_TRUE(world.shows("40张 "));

    // The booking call offers both numbers.
    ASSERT_TRUE(view.bookingButton);
    view.labelImgViewButtonClicked(*view.bookingButton->bgButton(), *view.bookingButton);
    world.ui.settle(1);
    ASSERT_EQ(world.ui.sheets().size(), 1u);
    EXPECT_TRUE(world.shows("020-09888888"));
    world.ui.tapSheetButton(2);
    world.ui.settle(1);

    // A new stay: 13 December, two nights.
    view.didSelectRow(*view.dateAndRoomTypeTable, kit::IndexPath{0, 0});
    world.ui.settle(1);
    ASSERT_TRUE(view.selectTimeMaskView);
    auto panel = std::dynamic_pointer_cast<SelectTimeView>(view.selectTimeMaskView->contentView());
    ASSERT_TRUE(panel);
    CustomPickerView& picker = *panel->customPickerView();
    // Main row 2 and sub row 1 give "12月13日入住 2晚", which is sent later as check-in 12-13 and
    // check-out 12-15.
    picker.didSelectRow(2, *picker.mainTableView());
    picker.didSelectRow(1, *picker.subTableView());
    world.ui.settle(1);
    EXPECT_EQ(panel->titleText(), "12月13日入住 2晚");
    world.shot("hotel_detail_stay_picker.png");
    // The band over the top row is grey on the white list.
    const kit::Rect lists = picker.convertRectTo(picker.bounds(), nullptr);
    const kit::Color band = world.ui.pixel({lists.origin.x + 4, lists.origin.y + 22});
    const kit::Color below = world.ui.pixel({lists.origin.x + 4, lists.origin.y + 45 + 22});
    EXPECT_LT(band.r, below.r);
    // These are saved before confirming: after the four-room answer, the picture block must move
    // down by exactly the room table's growth.
    const float rooms = view.roomTypeView->frame().size.height;
    const float picture = view.descriptionBorderView->frame().origin.y;
    panel->okCancelViewOkButtonClicked(*panel->okCancelView()->okButton());
    ASSERT_TRUE(world.until([&] { return sent("d1").size() == 2 && !detail->isRequestFangXing; }));
    EXPECT_EQ(sent("d1")[1].parameter("checkin"), "2014-12-13");
    EXPECT_EQ(sent("d1")[1].parameter("checkout"), "2014-12-15");
    EXPECT_NE(keysOf(sent("d1")[1].parameter("nf").value_or("")).count("55"), 0u);
    const float grown = view.roomTypeView->frame().size.height - rooms;
    EXPECT_GT(grown, 0);
    EXPECT_FLOAT_EQ(view.descriptionBorderView->frame().origin.y, picture + grown);

    // The photos: five downloads at once, the shared address once, the rest queued.
    detail->hotelPictureClicked();
    world.ui.settle(1);
    auto grid = world.top<PhotoGridViewController>();
    ASSERT_TRUE(grid);
    // Counts requests for pictures 5 to 39, the ones held by the gate.
    auto gated = [&] {
        size_t n = 0;
        for (int k = 5; k < kPhotos; ++k) n += server.receivedCount(photoPath(k));
        return n;
    };
    // An arrival runs on the main loop a moment before its worker lets go of the address: the
    // count of open downloads settles after it.
    ASSERT_TRUE(world.until([&] {
        return grid->picUrlToUIImageDic.size() == 4 && gated() == PhotoDownloads::kMaxWorkers &&
               grid->downloads->activeCount() == 35u;
    }));
    // The shared address is fetched once for both pictures 1 and 3.
    EXPECT_EQ(server.receivedCount(photoPath(1)), 1u);
    world.shot("hotel_photos_grid.png");
    // Grid cell 3 shows the shared picture's blue; cell 10 is still waiting and must look clearly
    // different.
    const kit::Color shared = world.ui.pixel(centreOf(*grid->photoGridView->imageViews[3]));
    EXPECT_NEAR(shared.b, 0.8f, 0.05f);
    const kit::Color waiting = world.ui.pixel(centreOf(*grid->photoGridView->imageViews[10]));
    EXPECT_GT(std::abs(waiting.b - shared.b) + std::abs(waiting.r - shared.r), 0.2f);

    // The album on the second photo, swiped on and back.
    world.ui.tap(*grid->photoGridView->bgImageViews[1]);
    world.ui.settle(1);
    auto album = world.top<PhotoAlbumViewController>();
    ASSERT_TRUE(album);
    world.shot("hotel_photos_album.png");
    EXPECT_TRUE(world.shows("图1 2/40")) << testing::PrintToString(world.ui.visibleTexts());
    PhotoAlbumView& pages = *album->albumView;
    const float width = pages.frame().size.width;
    // Each offset is followed by a manual end-of-deceleration call, so the album moves to page
    // three and then back to page one.
    pages.pagingScrollView->setContentOffset({width * 2, 0}, false);
    pages.scrollViewDidEndDecelerating(*pages.pagingScrollView);
    pages.pagingScrollView->setContentOffset({0, 0}, false);
    pages.scrollViewDidEndDecelerating(*pages.pagingScrollView);
    album->leftButtonItemClicked(nullptr);
    world.ui.settle(1);

    // Back with thirty downloads queued: they are dropped, the running five still finish.
    std::weak_ptr<PhotoDownloads> work = grid->downloads;
    std::weak_ptr<PhotoGridViewController> gone = grid;
    grid->leftButtonItemClicked(nullptr);
    grid.reset();
    album.reset();
    world.ui.settle(1);
    EXPECT_TRUE(gone.expired());
    // After the gate opens, the gated count stays at the worker limit, so none of the thirty
    // queued downloads were ever sent.
    world.openGate();
    ASSERT_TRUE(world.until([&] { return work.expired(); }));
    EXPECT_EQ(gated(), PhotoDownloads::kMaxWorkers);

    // The introduction.
    detail->descriptionClicked();
    world.ui.settle(1);
    ASSERT_TRUE(world.top<HotelInfoController>());
    EXPECT_TRUE(world.shows("酒店位于天河路，近地铁。"));
    // The statistics codes must appear in this order across the whole journey; other codes may
    // come between them.
    EXPECT_TRUE(inOrder(world.takeCodes(), {"HD", "SEBO-鹭行", "SEBA", "HAE", "SEBH", "HG", "HGA", "HH", "HHB", "HHA",
                                            "HHC", "HGB", "SEBI", "HF"}));
}

TEST(HotelListRows, APictureThatArrivesForAShownRowFadesIn) {
    HotelJourneyWorld world(false);
    auto hotel = std::make_shared<HotelPoi>();
    hotel->name = "酒店0";
    hotel->listPicture = HotelListPicture::initWithUrl(world.server.url("/list/h0.png"));
    // The picture is already loaded, so building the row needs no download.
    hotel->listPicture->image = kit::Image::fromBytes(photo(kit::Color::red(), {112, 112}));
    HotelTabelDataSource rows;
    rows.setLabelStringItems({hotel});
    kit::TableView table(kit::Rect(0, 0, 320, 400));
    // On the virtual clock the world's own timers stand still; the fade's end is the nearest.
    kit::RunLoop& loop = kit::RunLoop::main();
    loop.runUntilIdle();
    const auto quiet = loop.nextTimerTime();
    ASSERT_TRUE(!quiet || *quiet > loop.now() + 0.5);
    // A row built for the first time shows its picture at once.
    rows.cellForRow(table, kit::IndexPath{0, 0});
    // A first build adds no timer, so the next timer is unchanged.
    EXPECT_EQ(loop.nextTimerTime(), quiet);
    // Rebuilt because its picture arrived: the picture fades in over half a second.
    rows.setWillReloadCell(true);
    rows.cellForRow(table, kit::IndexPath{0, 0});
    ASSERT_TRUE(loop.nextTimerTime());
    EXPECT_DOUBLE_EQ(*loop.nextTimerTime(), loop.now() + 0.5);
}

// The seventh cell's x is 12 + 6 × (96 + 12) = 660, the eighth starts a new row at x 12, and its y
// is 12 + 96 + 12 = 120.
TEST(HotelPhotosTablet, GridHasSevenColumnsWithGapsOfTwelve) {
    HotelJourneyWorld world(true);
    std::vector<PoiPicture> pictures;
    for (int n = 0; n < 10; ++n) {
        const std::string path = "/photo/t" + std::to_string(n) + ".jpg";
        world.server.script(path, Answer::raw(photo(kit::Color{0.8f, 0.3f, 0.2f, 1}, {600, 900}, true)));
        pictures.push_back(PoiPicture{"图" + std::to_string(n), world.server.url(path)});
    }
    auto grid = PhotoGridViewController::initWithPictureArray(pictures, "酒店图片", "(10张)");
    world.nav->pushViewController(grid, false);
    // Waits until all ten distinct addresses are cached.
    ASSERT_TRUE(world.until([&] { return grid->picUrlToUIImageDic.size() == 10; }));
    world.answered();
    const auto& cells = grid->photoGridView->bgImageViews;
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_FLOAT_EQ(cells[0]->frame().size.width, 96);
    EXPECT_FLOAT_EQ(cells[6]->frame().origin.x, 660);
    EXPECT_FLOAT_EQ(cells[7]->frame().origin.x, 12);
    EXPECT_FLOAT_EQ(cells[7]->frame().origin.y, 120);
    // Each image is 6 points narrower than its 96-point cell.
    EXPECT_FLOAT_EQ(grid->photoGridView->imageViews[0]->frame().size.width, 90);
    world.shot("hotel_photos_grid_tablet.png");
    EXPECT_NEAR(world.ui.pixel(centreOf(*grid->photoGridView->imageViews[9])).r, 0.8f, 0.05f);
}

}  // namespace
