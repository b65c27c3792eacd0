// A place's menu and coupons from its detail, against the loopback server: recommendations, all
// dishes with a sift and a classification, a heart set offline and synchronised once the
// network is back, a photo uploaded for a dish, then the coupon block, the list and a coupon.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "channels/screens/coupons/coupon_detail_controller.h"
#include "channels/screens/coupons/coupon_list_controller.h"
#include "channels/screens/dishes/dish_lists.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "channels/screens/dynamic_poi_base_table.h"
#include "channels/screens/signature_dishes_table.h"
#include "context/data_extensions.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/image_view.h"
#include "personal/stores/favor_manager.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/channels/place_screens_world.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/source_paths.h"
#include "ui/buttons/custom_segmented_control.h"

namespace {

using namespace place_screens_testing;

// RGB of the screenshot at a point (2 pixels a point).
uint32_t pixelOf(const std::string& path, kit::Point p) {
    auto image = kit::Image::fromFile(path);
    const int px = static_cast<int>(p.x * 2), py = static_cast<int>(p.y * 2);
    if (!image || px >= image->pixelWidth() || py >= image->pixelHeight()) return 0;
    cairo_surface_t* s = image->surface();
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    return *reinterpret_cast<uint32_t*>(data + py * cairo_image_surface_get_stride(s) + px * 4) & 0xFFFFFF;
}

std::vector<uint8_t> solid(kit::Color colour, kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(colour);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

class DishesCouponsEndToEnd : public PlaceScreensWorld {
protected:
    std::string shot(const std::string& name) {
        std::filesystem::create_directories(testing_support::screenshotDir());
        const std::string path = testing_support::screenshotDir() + "/dishes_coupons_" + name + ".png";
        EXPECT_TRUE(ui().screenshot(path)) << name;
        return path;
    }
    // The centre of a view in window points.
    kit::Point centre(const kit::View& view) {
        const kit::Rect r = view.convertRectTo(view.bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
};

TEST_F(DishesCouponsEndToEnd, FromThePlaceToItsMenuAndCoupons) {
    kit::Application::shared().setTextMeasurer(std::make_shared<kit::PangoTextMeasurer>());
    auto picker = std::dynamic_pointer_cast<kit::RecordingImagePicker>(kit::OutsideKits::current().imagePicker);
    ASSERT_TRUE(picker);
    picker->fixture = kit::Image::blank({1200, 900}, 1, true);
    picker->cameraAvailable = false;
    server.script("/pic/1.png", Answer::raw(solid(kit::Color{0.1f, 0.6f, 0.3f, 1}, {260, 146})));
    serveMenu({dishSpec(1, 7, "/pic/1.png"), dishSpec(2, 4), dishSpec(3, 9)});
    serveRecommendations({1, 2});
    syncAnswers({Answer::status(503)});
    server.script("/hornet/upload", Answer::map(XValue::map({{0, XValue::integer(200)}})));
    script("s2200010203", {Answer::map(XValue::map(
                              {{0, XValue::integer(200)},
                               {2, XValue::map({{0, XValue::integer(1)},
                                                {1, testing_support::maps({XValue::map({{0, XValue::text("c7")},
                                                                                        {1, XValue::text("满100减20")},
                                                                                        {3, XValue::integer(12)}})})}})}}))});
    server.script("/pic/logo_124_28.png", Answer::raw(solid(kit::Color{0.2f, 0.3f, 0.9f, 1}, {124, 28})));
    server.script("/pic/tip_106_106.png", Answer::raw(solid(kit::Color{0.9f, 0.6f, 0.1f, 1}, {106, 106})));
    server.script("/pic/large_568_642.png", Answer::raw(solid(kit::Color{0.8f, 0.2f, 0.2f, 1}, {568, 642})));
    script("d22", {Answer::map(XValue::map({{0, XValue::integer(200)},
                                            {2, XValue::map({{1, XValue::text("满100减20")},
                                                             {4, XValue::text("川菜馆代金券")},
                                                             {5, XValue::text(url("/pic/large.png"))},
                                                             {8, XValue::text(url("/pic/logo.png"))},
                                                             {9, XValue::text(url("/pic/tip.png"))},
                                                             {16, XValue::text("每桌限用一张")}})}}))});

    // The place's detail and its dish row.
    place = testing_support::richPlace();
    auto detail = std::make_shared<CommonPoiDetailController>(place, false, true);
    navigation().pushViewController(detail, false);
    settle();
    auto* dishRow = ui().find<SignatureDishesTable>();
    ASSERT_TRUE(dishRow);
    records().clear();
    dishRow->tapRow(1);
    settle();
    auto* screen = topAs<DishesMainViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(until([&] { return !screen->recommandDishesView->cellViewArray.empty() &&
                                   screen->recommandDishesView->cellViewArray[0]->imageView()->contentMode ==
                                       kit::ContentMode::ScaleToFill; }));
    auto& first = *screen->recommandDishesView->cellViewArray[0];
    const std::string grid = shot("recommended");
    const uint32_t green = pixelOf(grid, centre(*first.imageView()));
    EXPECT_GT(green >> 8 & 0xFF, green >> 16 & 0xFF) << std::hex << green;

    // All dishes: the second sift, then the first again and its classification.
    EXPECT_TRUE(ui().tap(*screen->segmentedControl->buttonArray()[1]));
    settle();
    ASSERT_EQ(screen->segmentedIndex, 1);
    ASSERT_TRUE(screen->dishesView->dishesSiftView);
    auto& column = *screen->dishesView->dishesSiftView;
    ui().tap(*column.siftButtonsArray[1]);
    ui().tap(*column.siftButtonsArray[0]);
    ui().settle(1);
    EXPECT_EQ(screen->dishesView->dishRows.size(), 3u);

    // A heart offline: 8 at once, pending; the sync failed.
    screen->favouriteButtonClicked("1");
    settle();
    auto store = FavorManager::sharedFavorManager();
    EXPECT_EQ(screen->getSignatureDishWithDishId("1")->hitCount, 8);
    EXPECT_EQ(store->getAllFailZanFavor(), std::vector<std::string>{"1"});
    auto* heart = screen->dishesView->dishesTableView->cellForRow({0, 0})
                      ? ui().find<FavouriteView>([](const FavouriteView& v) { return v.hasFavourite; })
                      : nullptr;
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->titleLabel()->text, "8");
    const std::string all = shot("all_dishes");
    const uint32_t red = pixelOf(all, heart->contentImageView()->convertPointTo(
                                          {heart->contentImageView()->bounds().size.width / 2,
                                           heart->contentImageView()->bounds().size.height / 2}, nullptr));
    EXPECT_GT(red >> 16 & 0xFF, red & 0xFF) << std::hex << red;

    // The network is back: the next heart carries both, and the store confirms them.
    syncAnswers({Answer::map(XValue::map({{0, XValue::integer(200)}}))});
    screen->favouriteButtonClicked("3");
    settle();
    EXPECT_EQ(decodedOp(sent("d", "24").back()), R"(json{"up":["1","3"]})");
    EXPECT_TRUE(store->getAllFailZanFavor().empty());
    EXPECT_EQ(store->getZanSuccessDic().size(), 2u);

    // A dish without a picture: a photo from the album, uploaded with its checksum.
    screen->dishImageClicked("2", false);
    ui().settle(1);
    ui().tapSheetButton(0);
    ui().settle(1);
    picker->pickFixture();
    ui().settle(1);
    auto upload = std::dynamic_pointer_cast<UploadDishesPictureViewController>(navigation().topViewController());
    ASSERT_TRUE(upload);
    ui().tap(*upload->okButton);
    settle();
    auto uploads = server.received("/hornet/upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].parameter("refid"), "2");
    EXPECT_EQ(uploads[0].parameter("checksum"), upload->pictureMD5);
    EXPECT_EQ(uploads[0].uploadFileName, upload->pictureMD5 + ".jpg");
    ui().tapAlertButton(0);
    ui().settle(1);
    EXPECT_EQ(top(), screen);

    // Back to the place, its coupon block, the list and the coupon.
    screen->leftButtonItemClicked(nullptr);
    ui().settle(1);
    auto* block = ui().find<DynamicCouponTableView>();
    ASSERT_TRUE(block);
    block->tableDelegate.lock()->didSelectRow(*block, {0, 0});
    settle();
    auto* list = topAs<CouponListController>();
    ASSERT_TRUE(list);
    list->couponListView->didSelectRow(*list->couponListView->tableView(), {0, 0});
    settle();
    auto* coupon = topAs<CouponDetailController>();
    ASSERT_TRUE(coupon && coupon->couponDetailView);
    ASSERT_TRUE(coupon->couponDetailView->supplierLogoView && coupon->couponDetailView->tipImageView);
    ASSERT_TRUE(until([&] { return coupon->couponDetailView->detailImageView->image !=
                                   context().image("couponDetailLoadingImage"); }));
    const std::string page = shot("coupon_page");
    const uint32_t large = pixelOf(page, centre(*coupon->couponDetailView->detailImageView));
    EXPECT_GT(large >> 16 & 0xFF, large >> 8 & 0xFF) << std::hex << large;

    const auto flow = world->services->startingWith({"ST", "SE", "SK", "SL", "SU"});
    // The place's own codes as it goes and comes back ("SEW", "SE-<id>-<name>") among them.
    EXPECT_EQ(flow, (std::vector<std::string>{"SEBM", "SEW", "ST", "STB", "STBE-凉菜", "STBE-热菜", "STBA", "STBA",
                                              "STBD", "ST", "SE-rich1-星光影城川菜馆", "SEAF", "SEW", "SK", "SKA", "SL"}));
}

}  // namespace
