// The photo grid and album of a hotel: cell geometry, downloads five at a time from a loopback
// server (one per URL, every cell of a URL filled), leaving with downloads queued, the album's
// pages, captions and swipe codes; and the introduction screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "context/skin_config_manage.h"
#include "hotel/screens/hotel_detail_view_data_source_imp.h"
#include "hotel/screens/hotel_info_controller.h"
#include "hotel/screens/photo_album_view_controller.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "kit/gfx/image.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "tests/hotel/hotel_journey_world.h"

namespace {

using namespace hotel_journey;

TEST(PhotoGridGeometryTest, CellsFillRowsWithEvenGaps) {
    struct Case {
        float width, cell;
        int count, columns;
        float gap;
        std::vector<kit::Point> origins;  // the first ones
    };
    const Case cases[] = {
        {320, 66, 5, 4, 11.2f, {{11.2f, 11.2f}, {88.4f, 11.2f}, {165.6f, 11.2f}, {242.8f, 11.2f}, {11.2f, 88.4f}}},
        // Eight columns would leave no gap: seven with 12.
        {768, 96, 9, 7, 12, {{12, 12}, {120, 12}, {228, 12}, {336, 12}, {444, 12}, {552, 12}, {660, 12}, {12, 120}}},
        {320, 66, 0, 4, 11.2f, {}},
    };
    for (const Case& c : cases) {
        auto g = PhotoGridView::layoutCells(c.width, c.cell, c.count);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_NEAR(g.gap, c.gap, 1e-3);
        ASSERT_EQ(g.origins.size(), size_t(c.count));
        for (size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_NEAR(g.origins[i].x, c.origins[i].x, 1e-3) << c.width << " " << i;
            EXPECT_NEAR(g.origins[i].y, c.origins[i].y, 1e-3) << c.width << " " << i;
        }
    }
}

class HotelPhotosTest : public ::testing::Test, public HotelJourneyWorld {
protected:
    HotelPhotosTest() : HotelJourneyWorld(false) {}
    PoiPicture picture(const std::string& name, const std::string& path) {
        return PoiPicture{name, server.url(path)};
    }
    void servePicture(const std::string& path, kit::Color color) {
        server.script(path, Answer::raw(photo(color, {60, 90})));
    }
    size_t fetched(const std::string& path) const { return server.receivedCount(path); }
    size_t waiting() {
        size_t n = 0;
        for (const auto& r : server.received()) n += r.path.rfind("/p/", 0) == 0;
        return n;
    }
    // Until every download ended and its arrival ran.
    void downloaded(const std::shared_ptr<PhotoGridViewController>& grid) {
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return grid->downloads->activeCount() == 0; }, 10));
        answered();
    }
    bool showsPhoto(const PhotoGridViewController& grid, size_t i) const {
        const auto& image = grid.photoGridView->imageViews[i]->image;
        return image && image != grid.photoGridView->loadingImage;
    }
};

TEST_F(HotelPhotosTest, GridDownloadsEachUrlOnceAndFillsEveryCellOfIt) {
    // The photos wait until the test listens for them.
    serveWhenOpen("/p/a.png", photo(kit::Color::red(), {60, 90}));
    serveWhenOpen("/p/b.png", photo(kit::Color::black(), {60, 90}));
    server.script("/p/missing.png", Answer::status(404));
    server.script("/p/text.png", Answer::raw({'n', 'o', 't'}));
    const std::vector<uint8_t> cached = photo(kit::Color::whiteColor(), {60, 90});
    context->imgCache()->writeToFileWithName("http://cached.example/c.png", cached);
    std::vector<PoiPicture> pictures = {picture("大堂", "/p/a.png"), picture("客房", "/p/b.png"),
                                        picture("大堂", "/p/a.png"), picture("无", "/p/missing.png"),
                                        picture("文字", "/p/text.png"), {"缓存", "http://cached.example/c.png"}};
    auto grid = show(PhotoGridViewController::initWithPictureArray(pictures, "酒店图片", "(6张)"));
    // The cached photo shows at once; the others wait with the loading picture.
    EXPECT_TRUE(showsPhoto(*grid, 5));
    EXPECT_FALSE(showsPhoto(*grid, 0));
    std::vector<int64_t> posted;
    auto observer = kit::NotificationCenter::defaultCenter().addObserver(
        PhotoGridViewController::kImageChanged,
        [&](const kit::Notification& n) { posted.push_back(n.userInfo.at("index").toInt(-1)); });
    openGate();
    downloaded(grid);
    const bool shown[] = {true, true, true, false, false, true};
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(showsPhoto(*grid, i), shown[i]) << i;
    EXPECT_EQ(fetched("/p/a.png"), 1u);
    EXPECT_EQ(fetched("/p/b.png"), 1u);
    std::sort(posted.begin(), posted.end());
    EXPECT_EQ(posted, (std::vector<int64_t>{0, 1, 2}));
    // A body that is no picture is cached all the same.
    EXPECT_TRUE(context->imgCache()->imageIsExist(server.url("/p/text.png")));
    EXPECT_FALSE(context->imgCache()->imageIsExist(server.url("/p/missing.png")));
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HG"}));
    ASSERT_EQ(grid->photoGridView->bgImageViews.size(), 6u);
    EXPECT_FLOAT_EQ(grid->photoGridView->bgImageViews[4]->frame().origin.y, 88.4f);
}

TEST_F(HotelPhotosTest, AnAddressIsFetchedOnceEvenAfterItsFirstDownloadEnded) {
    servePicture("/p/a.png", kit::Color::red());
    auto downloads = std::make_shared<PhotoDownloads>(
        std::vector<PoiPicture>{picture("大堂", "/p/a.png"), picture("泳池", "/p/a.png")}, context->imgCache());
    size_t arrivals = 0;
    downloads->arrived = [&arrivals](const std::string&) { ++arrivals; };
    auto ended = [&] { return kit::RunLoop::main().runUntil([&] { return downloads->activeCount() == 0; }, 10); };
    PhotoDownloads::requestImageFromUrl(downloads, 0);
    ASSERT_TRUE(ended());
    answered();
    // The second cell of the address asks only now, on a slow main loop.
    PhotoDownloads::requestImageFromUrl(downloads, 1);
    EXPECT_EQ(downloads->activeCount(), 0u);
    ASSERT_TRUE(ended());
    answered();
    EXPECT_EQ(fetched("/p/a.png"), 1u);
    EXPECT_EQ(arrivals, 1u);
}

TEST_F(HotelPhotosTest, LeavingCancelsQueuedDownloadsAndRunningOnesStillFillTheCache) {
    std::vector<PoiPicture> pictures;
    for (int i = 0; i < 12; ++i) {
        const std::string path = "/p/" + std::to_string(i) + ".png";
        serveWhenOpen(path, photo(kit::Color::black(), {60, 90}));
        pictures.push_back(picture("图" + std::to_string(i), path));
    }
    auto grid = show(PhotoGridViewController::initWithPictureArray(pictures, "酒店图片", "(12张)"));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return waiting() == PhotoDownloads::kMaxWorkers; }, 10));
    EXPECT_EQ(grid->downloads->activeCount(), 12u);
    std::weak_ptr<PhotoGridViewController> gone = grid;
    std::weak_ptr<PhotoDownloads> work = grid->downloads;
    grid->leftButtonItemClicked(nullptr);
    grid.reset();
    ui.settle(1);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(top<BaseViewController>(), root);
    // The running five are answered now; nothing else is fetched.
    openGate();
    // The downloads let go of themselves once their last work has run.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return work.expired(); }, 10));
    size_t cachedCount = 0;
    for (const auto& p : pictures) cachedCount += context->imgCache()->imageIsExist(p.picUrl);
    EXPECT_EQ(cachedCount, PhotoDownloads::kMaxWorkers);
    EXPECT_EQ(server.receivedCount(), PhotoDownloads::kMaxWorkers);
}

TEST_F(HotelPhotosTest, AlbumPagesCaptionsSwipesAndLateArrivals) {
    servePicture("/p/a.png", kit::Color::red());
    serveWhenOpen("/p/slow.png", photo(kit::Color::black(), {60, 90}));
    std::vector<PoiPicture> pictures = {picture("大堂", "/p/a.png"), picture("客房", "/p/slow.png"),
                                        picture("泳池", "/p/a.png"), picture("餐厅", "/p/a.png")};
    auto grid = show(PhotoGridViewController::initWithPictureArray(pictures, "酒店图片", "(4张)"));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return grid->downloads->activeCount() == 1; }, 10));
    kit::RunLoop::main().runUntilIdle();
    ui.settle(1);
    ASSERT_TRUE(ui.tap(*grid->photoGridView->bgImageViews[1]));
    ui.settle(1);
    auto album = top<PhotoAlbumViewController>();
    ASSERT_TRUE(album);
    PhotoAlbumView& view = *album->albumView;
    EXPECT_EQ(view.centerPhotoIndex, 1u);
    EXPECT_FLOAT_EQ(view.pagingScrollView->contentOffset().x, 320);
    EXPECT_EQ(view.pagingScrollView->contentSize().width, 4 * 320);
    auto placeholder = context->image("gpTipLoadImage");
    EXPECT_EQ(album->albumImageArray[1]->image, placeholder);
    EXPECT_NE(album->albumImageArray[0]->image, placeholder);
    EXPECT_EQ(PhotoAlbumView::captionText("客房", 1, 4), "客房 2/4");
    EXPECT_TRUE(shows("客房 2/4"));
    // The photo that arrives while the album is open replaces the placeholder.
    openGate();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return grid->downloads->activeCount() == 0; }, 10));
    answered();
    EXPECT_NE(album->albumImageArray[1]->image, placeholder);
    EXPECT_EQ(view.photoImageViewArray[1]->image, album->albumImageArray[1]->image);
    // Full width, proportions kept, centred; a page keeps the frame it was built with.
    EXPECT_FLOAT_EQ(view.photoImageViewArray[0]->frame().size.height, 320 * 90.0f / 60);
    EXPECT_FLOAT_EQ(view.photoImageViewArray[0]->frame().origin.y, (view.frame().size.height - 480) / 2);
    auto settleAt = [&](float x) {
        view.pagingScrollView->setContentOffset({x, 0}, false);
        view.scrollViewDidEndDecelerating(*view.pagingScrollView);
    };
    takeCodes();
    settleAt(3 * 320);  // two pages at once
    settleAt(3 * 320);
    settleAt(0);
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HHB", "HHA"}));
    EXPECT_EQ(view.centerPhotoIndex, 0u);
}

TEST_F(HotelPhotosTest, IntroductionScreenShowsTheTextOnlyWhenThereIsOne) {
    std::string longText;
    for (int i = 0; i < 80; ++i) longText += "酒店位于市中心，交通便利，设施齐全。";
    struct Case {
        std::optional<std::string> introduction;
        bool sectionShown;
    };
    const Case cases[] = {{longText, true}, {std::nullopt, false}};
    for (const Case& c : cases) {
        auto screen = show(HotelInfoController::initWithDataSource(
            std::make_shared<HotelInfoDataSource>("一家名字很长很长很长很长很长很长很长很长很长很长的酒店", "免费停车", c.introduction)));
        HotelInfoView& view = *screen->hotelInfoView;
        EXPECT_EQ(view.hotelNameLabel->frame().size.height, 16);
        EXPECT_EQ(bool(view.hotelIntroductionGapImageView), c.sectionShown);
        EXPECT_EQ(shows("酒店介绍"), c.sectionShown);
        EXPECT_FALSE(shows("免费停车"));
        const float content = view.bgScroll->contentSize().height;
        if (c.sectionShown) {
            EXPECT_FLOAT_EQ(view.hotelIntroductionLabel->frame().origin.x, 28);
            EXPECT_FLOAT_EQ(content, view.hotelIntroductionInfoLabel->frame().maxY() + 8);
            EXPECT_GT(content, view.bgScroll->frame().size.height);
        } else {
            EXPECT_FLOAT_EQ(content, 16 + 16 + 8);
        }
        EXPECT_EQ(screen->title(), "酒店简介");
        nav->popViewController(false);
        ui.settle(1);
    }
    EXPECT_EQ(takeCodes(), (std::vector<std::string>{"HF", "HF"}));
}

TEST_F(HotelPhotosTest, HotelPictureFollowsItsStateAndTheCache) {
    const std::string url = "http://pictures.example/h1_112_112.jpg";
    context->imgCache()->writeToFileWithName("http://pictures.example/cached_112_112.jpg",
                                             photo(kit::Color::red(), {8, 8}));
    auto loading = context->image("hotelPicLoadingImage"), failed = context->image("hotelPicLoadFailImage");
    auto without = context->image("hotelWithoutPicImage");
    enum Shown { kNothing, kLoading, kFailed, kCached, kWithout };
    struct Case {
        bool hasPicture;
        std::optional<std::string> address;
        int state;
        int status;
        Shown shown;
    };
    const Case cases[] = {
        {false, std::nullopt, 0, 1, kLoading},
        {true, std::nullopt, 3, 3, kWithout},
        {true, url, 0, 0, kNothing},
        {true, url, 1, 1, kLoading},
        {true, url, 2, 2, kLoading},
        // Emptied cache, no image in memory: nothing, and the screen fetches it again.
        {true, url, 3, 3, kNothing},
        {true, url, 4, 4, kFailed},
        {true, std::string("http://pictures.example/cached_112_112.jpg"), 4, 4, kCached},
        {true, std::string("http://pictures.example/cached_112_112.jpg"), 0, 0, kCached},
    };
    HotelPictureUtil util(nullptr);
    for (const Case& c : cases) {
        auto hotel = std::make_shared<HotelPoi>();
        if (c.hasPicture) {
            hotel->createHotelListPicture(c.address ? std::optional<std::string>("x") : std::nullopt);
            if (c.address) hotel->listPicture = HotelListPicture::initWithUrl(c.address);
            hotel->listPicture->setDataStatus(c.state);
        }
        util.setHotelPoi(hotel);
        EXPECT_EQ(util.status(), c.status) << c.address.value_or("-") << " " << c.state;
        auto image = util.getImage();
        switch (c.shown) {
            case kNothing: EXPECT_FALSE(image); break;
            case kLoading: EXPECT_EQ(image, loading); break;
            case kFailed: EXPECT_EQ(image, failed); break;
            case kWithout: EXPECT_EQ(image, without); break;
            case kCached:
                ASSERT_TRUE(image);
                EXPECT_NE(image, loading);
                EXPECT_NE(image, failed);
                break;
        }
    }
    // The placeholder is read once per util and reused, even after the skin's small cache let
    // it go (a second read would make a new image).
    auto waiting = std::make_shared<HotelPoi>();
    util.setHotelPoi(waiting);
    const auto first = util.getImage();
    auto& skin = *context->skin();
    for (const char* key : {"3DImage", "DMaxImage", "aboutUsLogoImage", "addDishesButtonImage", "addDishesImage",
                            "addMerchantAtListImage", "alarmDeleteBgImage", "alarmDeleteHighlightedBgImage",
                            "alarmDistanceBgImage", "alarmDistanceHighlightedBgImage", "alarmImage",
                            "alarmRingBgImage", "alarmRingHighlightedBgImage", "appRecommendLoadImage",
                            "arroundSearchButtonImage", "basePlaceImage", "blackBgImage", "blackRoundRectImage",
                            "bookMarkButtonImage", "bookmarkPoiImage", "borderImage", "bottomBgImage"})
        skin.getImage(key);
    const auto& kept = skin.imageNameKeys();
    ASSERT_EQ(std::find(kept.begin(), kept.end(), "hotelPicLoadingImage"), kept.end());
    ASSERT_NE(context->image("hotelPicLoadingImage"), first) << "a new read makes a new image";
    EXPECT_EQ(util.getImage(), first);
}

}  // namespace
