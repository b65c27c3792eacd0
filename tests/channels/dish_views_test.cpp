#include <gtest/gtest.h>

#include <algorithm>

#include "channels/screens/dishes/dish_views.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "channels/screens/signature_dishes_table.h"
#include "context/kovra_map_init.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "tests/channels/channel_views_fixture.h"

namespace {

using DishViewsTest = channels_testing::ChannelViewsFixture;

struct Host : SignatureDishesTableDelegate, DishesSiftViewDelegate {
    bool namesClickable = true;
    std::vector<int> rows, classfications;
    std::vector<std::string> sifts;
    void tableCellClickedWithRow(int row) override { rows.push_back(row); }
    bool signatureDishesContentCellCanBeClicked() override { return namesClickable; }
    void didSelectDishesSift(const std::shared_ptr<DishesSift>& sift) override { sifts.push_back(*sift->siftName); }
    void didSelectDishesClassfication(int id) override { classfications.push_back(id); }
};

TEST_F(DishViewsTest, TheDishesBlockShowsNamesOrThePlaceholder) {
    auto host = std::make_shared<Host>();
    SignatureDishesTable empty({3, 4, 314, 0}, host, {}, 0);
    EXPECT_EQ(empty.totalHeight(), 5);
    SignatureDishesTable none({3, 4, 314, 0}, host, {"暂无推荐菜"}, 0);
    EXPECT_EQ(none.signatureDishesContent(), "暂无推荐菜");
    EXPECT_GT(none.totalHeight(), 45 + 16);
    SignatureDishesTable dishes({3, 4, 314, 0}, host, {"白切鸡", "烧鹅"}, 1);
    EXPECT_EQ(dishes.signatureDishesContent(), "白切鸡 烧鹅");
    EXPECT_EQ(dishes.frame().size.height, dishes.totalHeight());

    dishes.tapRow(0);
    host->namesClickable = false;
    dishes.tapRow(1);
    host->namesClickable = true;
    dishes.tapRow(1);
    EXPECT_EQ(host->rows, (std::vector<int>{0, 1}));
    // The block keeps its host weakly: a page that goes away takes no block with it.
    std::weak_ptr<Host> gone = host;
    host.reset();
    EXPECT_TRUE(gone.expired());
    dishes.tapRow(0);
}

TEST_F(DishViewsTest, ThreeDishesFillTwoRowsWithEqualGaps) {
    RecommandDishesView grid({0, 45, 320, 478}, {});
    std::vector<std::shared_ptr<SignatureDish>> dishes;
    for (const char* name : {"白切鸡", "烧鹅", "虾饺"}) {
        auto dish = std::make_shared<SignatureDish>();
        dish->dishName = name;
        dishes.push_back(dish);
    }
    grid.showViewWithDishesArray(dishes);
    ASSERT_EQ(grid.cellViewArray.size(), 3u);
    const float gap = (320 - 2 * 146) / 3.0f;
    const kit::Point expected[] = {{gap, gap}, {2 * gap + 146, gap}, {gap, 2 * gap + 146}};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_NEAR(grid.cellViewArray[n]->frame().origin.x, expected[n].x, 0.01) << n;
        EXPECT_NEAR(grid.cellViewArray[n]->frame().origin.y, expected[n].y, 0.01) << n;
        EXPECT_EQ(grid.cellViewArray[n]->frame().size, (kit::Size{146, 146}));
    }
    EXPECT_FLOAT_EQ(grid.scrollView()->contentSize().height, gap + 2 * (gap + 146));
    // A longer list adds cells for the new dishes only.
    dishes.push_back(std::make_shared<SignatureDish>());
    grid.showViewWithDishesArray(dishes);
    EXPECT_EQ(grid.cellViewArray.size(), 4u);
}

TEST_F(DishViewsTest, FourSiftsInAColumnOf400) {
    auto host = std::make_shared<Host>();
    std::vector<std::shared_ptr<DishesSift>> sifts;
    for (int n = 0; n < 4; ++n) {
        auto sift = std::make_shared<DishesSift>();
        sift->siftName = "类" + std::to_string(n);
        for (int c = 0; c < 2; ++c) {
            auto kind = std::make_shared<DishesClassfication>();
            kind->classficationId = n * 10 + c;
            kind->classficationName = "分类" + std::to_string(c);
            sift->classficationArray.push_back(kind);
        }
        sifts.push_back(sift);
    }
    auto column = DishesSiftView::initWithFrame({0, 0, 80, 400}, sifts, host);
    EXPECT_EQ(column->classficationCellsArray[0]->frame(), kit::Rect(0, 45, 80, 220));
    EXPECT_EQ(column->siftButtonsArray[1]->frame().origin.y, 266);
    EXPECT_EQ(column->siftButtonsArray[2]->frame().origin.y, 311);
    EXPECT_EQ(column->siftButtonsArray[3]->frame().origin.y, 356);
    EXPECT_EQ(column->contentSize().height, 401);

    // Each chevron keeps its picture's own size at the button's right end; the open one is
    // the open picture.
    auto chevronOf = [&](int n) { return column->siftChevrons()[static_cast<size_t>(n)]; };
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(column->siftButtonsArray[static_cast<size_t>(n)]->backgroundImageForState(kit::ControlStateNormal));
        EXPECT_EQ(chevronOf(n)->contentMode, kit::ContentMode::Right);
        EXPECT_EQ(chevronOf(n)->frame(), kit::Rect(0, 0, 80 - DishesSiftView::kChevronRightMargin, 44));
        EXPECT_EQ(chevronOf(n)->image, context->image(n == 0 ? "dishSiftOpenImage" : "dishSiftClosedImage"));
    }

    column->siftButtonClicked(0);  // the open one: nothing
    EXPECT_TRUE(codes.empty());
    column->siftButtonClicked(2);
    EXPECT_EQ(chevronOf(0)->image, context->image("dishSiftClosedImage"));
    EXPECT_EQ(chevronOf(2)->image, context->image("dishSiftOpenImage"));
    EXPECT_EQ(codes, std::vector<std::string>{"STBE-类2"});
    EXPECT_EQ(host->sifts, std::vector<std::string>{"类2"});
    column->classficationCellsArray[2]->selectRow(1);
    EXPECT_EQ(host->classfications, std::vector<int>{21});
    column->didFocusSignatureDish(20);
    EXPECT_EQ(column->classficationCellsArray[2]->highlightedRow(), 0);
}

TEST_F(DishViewsTest, DishPicturesFitThePage) {
    struct Case {
        kit::Size picture;
        std::optional<kit::Rect> frame;
    } cases[] = {
        {{640, 320}, kit::Rect(0, (523 - 160) / 2.0f, 320, 160)},       // wide: the width
        {{300, 300}, kit::Rect((320 - 523) / 2.0f, 0, 523, 523)},       // square: the height
        {{200, 400}, kit::Rect((320 - 261.5f) / 2, 0, 261.5f, 523)},    // tall: the height
        {{0, 300}, std::nullopt},
        {{300, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DishesImageViewController::pictureFrame(c.picture, 320, 568), c.frame);
}

TEST_F(DishViewsTest, TheAddPhotoButtonOffersAlbumOrCameraAndOpensTheUpload) {
    auto picker = std::dynamic_pointer_cast<kit::RecordingImagePicker>(kit::OutsideKits::current().imagePicker);
    ASSERT_TRUE(picker);
    picker->fixture = kit::Image::blank({1600, 800});
    struct Case {
        bool camera;
        int button;
        std::vector<std::string> titles;
        bool opensPicker;
        size_t saved;
    } cases[] = {
        {false, 0, {"上传相册照片", context->text("cancel")}, true, 0},
        {true, 1, {"上传相册照片", "拍照", context->text("cancel")}, true, 1},
        {true, 2, {"上传相册照片", "拍照", context->text("cancel")}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        picker->cameraAvailable = c.camera;
        picker->savedImages.clear();
        picker->presentedSources.clear();
        auto dish = std::make_shared<SignatureDish>();
        dish->dishId = "dish7";
        auto screen = std::make_shared<DishesImageViewController>(dish);
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        ui.setRoot(navigation);
        ui.settle(1);
        screen->rightButtonItemClicked(nullptr);
        ui.settle(1);
        ASSERT_EQ(ui.sheets().size(), 1u);
        std::vector<std::string> titles;
        for (int n = 0; n < ui.sheets()[0]->numberOfButtons(); ++n) titles.push_back(ui.sheets()[0]->buttonTitleAtIndex(n));
        EXPECT_EQ(titles, c.titles);
        ui.tapSheetButton(c.button);
        ui.settle(1);
        EXPECT_EQ(picker->isShowing(), c.opensPicker);
        if (!c.opensPicker) continue;
        // The camera's photo carries no reference address and goes to the album too.
        if (c.camera) picker->pick(kit::PickedImage{picker->fixture, std::nullopt});
        else picker->pickFixture();
        ui.settle(1);
        auto* upload = dynamic_cast<UploadDishesPictureViewController*>(navigation->topViewController().get());
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->dishId, "dish7");
        EXPECT_EQ(upload->image->size(), (kit::Size{800, 400}));
        EXPECT_EQ(picker->savedImages.size(), c.saved);
    }
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "SUA"), 3);
}

}  // namespace
