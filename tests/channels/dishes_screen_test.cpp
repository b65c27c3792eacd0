// The dishes screen against the loopback server: how it opens, its tabs, hearts and their
// synchronisation (also when a heart changes while a sync is out), pictures and photos.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "channels/screens/dishes/dish_lists.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/controls/image_view.h"
#include "personal/stores/favor_manager.h"
#include "protocol/images/img_cache.h"
#include "search/records/poi.h"
#include "tests/channels/place_screens_world.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/lists/poi_no_result_view.h"

namespace {

using namespace place_screens_testing;

using DishesScreen = PlaceScreensWorld;

TEST_F(DishesScreen, CountsAndMarksComeFromTheStore) {
    auto store = FavorManager::sharedFavorManager();
    store->addZanFavorWithId("3");
    store->addZanFavorWithId("1");
    store->allZanFavorSuccess();            // 1 confirmed
    store->addCancelZanFavorWithId("3");    // 3 removal pending
    store->addZanFavorWithId("2");          // 2 pending, the newest
    serveMenu({dishSpec(1, 7), dishSpec(2, 7), dishSpec(3, 7), dishSpec(4, 7)});
    syncAnswers({Answer::status(503)});
    auto screen = open(false);
    const auto& dishes = place->allDishesResult->signatureDishes->signatureDishArray;
    struct Case {
        size_t n;
        bool favourite;
        int count;
    } cases[] = {{0, true, 7}, {1, true, 8}, {2, false, 6}, {3, false, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(dishes[c.n]->isFavourite, c.favourite) << c.n;
        EXPECT_EQ(dishes[c.n]->hitCount, c.count) << c.n;
    }
    // Opened from the menu button with favourites of this place: my favourites, newest first,
    // and no recommendation asked for.
    EXPECT_EQ(screen->recommandSegmentedIndex, 0);
    EXPECT_FALSE(screen->myDishesView->hidden);
    ASSERT_EQ(screen->myDishesArray.size(), 2u);
    EXPECT_EQ(*screen->myDishesArray[0]->dishId, "2");
    EXPECT_EQ(*screen->myDishesArray[1]->dishId, "1");
    EXPECT_EQ(sent("s", "24").size(), 1u);
}

TEST_F(DishesScreen, RecommendationsAreAskedOnceAndKeptOnThePlace) {
    serveMenu({dishSpec(1, 3), dishSpec(2, 3), dishSpec(3, 3)});
    serveRecommendations({3, 77, 1});
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct);
        auto screen = open(direct);
        EXPECT_EQ(screen->recommandSegmentedIndex, 1);
        EXPECT_FALSE(screen->recommandDishesView->hidden);
        // The id the menu lacks is left out.
        ASSERT_EQ(screen->recommandDishesView->dishesDataSource.size(), 2u);
        EXPECT_EQ(*screen->recommandDishesView->dishesDataSource[0]->dishId, "3");
        leave();
    }
    EXPECT_EQ(recommendationsSent(), 1u);
    EXPECT_EQ(sent("s", "24").size(), 2u);  // the menu once, the recommendations once
}

TEST_F(DishesScreen, NoRecommendationsIsAnAnswerNeitherATapNorASecondVisitAsksAgain) {
    serveMenu({dishSpec(1, 3)});
    serveRecommendations({});
    for (int visit : {1, 2}) {
        SCOPED_TRACE(visit);
        auto screen = open(true);
        EXPECT_FALSE(screen->noRecommandResultView->hidden);
        EXPECT_EQ(screen->noRecommandResultView->noResultLabel()->text, "暂无推荐菜");
        screen->refreshRecommandDishesButtonClicked();
        settle();
        EXPECT_EQ(recommendationsSent(), 1u);
        leave();
    }
}

TEST_F(DishesScreen, TabsLogTheirCodesAndAFailedMenuKeepsThemOff) {
    script(std::string("s24") + kMenuNf, {Answer::map(XValue::map({{0, XValue::integer(500)}}))});
    serveRecommendations({1});
    auto screen = open(true);
    EXPECT_FALSE(screen->noResultView->hidden);
    for (const auto& button : screen->segmentedControl->buttonArray()) EXPECT_FALSE(button->enabled());
    serveMenu({dishSpec(1, 3), dishSpec(2, 3)});
    ui().tap(*screen->noResultView);
    settle();
    EXPECT_TRUE(screen->noResultView->hidden);
    for (const auto& button : screen->segmentedControl->buttonArray()) EXPECT_TRUE(button->enabled());
    records().clear();
    struct Step {
        CustomSegmentedControl* control;
        int index;
    } steps[] = {{screen->segmentedControl.get(), 1},      {screen->segmentedControl.get(), 1},
                 {screen->segmentedControl.get(), 0},      {screen->segmentedViewControl.get(), 0},
                 {screen->segmentedViewControl.get(), 0},  {screen->segmentedViewControl.get(), 1}};
    for (const Step& s : steps) {
        ui().tap(*s.control->buttonArray()[static_cast<size_t>(s.index)]);
        settle();
    }
    EXPECT_EQ(codes("ST"), (std::vector<std::string>{"STB", "STA", "STC", "STD"}));
    EXPECT_FALSE(screen->recommandDishesView->hidden);
    EXPECT_TRUE(screen->myDishesView->hidden);
    EXPECT_TRUE(screen->dishesView->dishesDataExist);
}

TEST_F(DishesScreen, AnOfflineHeartCountsAtOnceAndSyncsWithTheNextToggle) {
    serveMenu({dishSpec(1, 7), dishSpec(2, 4)});
    serveRecommendations({1, 2});
    syncAnswers({Answer::status(503)});
    auto screen = open(true);
    auto store = FavorManager::sharedFavorManager();
    screen->favouriteButtonClicked("1");
    settleSync();
    auto one = screen->getSignatureDishWithDishId("1");
    EXPECT_EQ(one->hitCount, 8);
    EXPECT_TRUE(one->isFavourite);
    EXPECT_EQ(store->getAllFailZanFavor(), std::vector<std::string>{"1"});
    EXPECT_EQ(codes("STD"), std::vector<std::string>{"STDA"});
    // A fresh menu that still says 7 shows the heart and 8.
    leave();
    place->allDishesResult.reset();
    screen = open(true);
    EXPECT_EQ(screen->getSignatureDishWithDishId("1")->hitCount, 8);
    // The network is back: the next heart carries both.
    syncAnswers({Answer::map(XValue::map({{0, XValue::integer(200)}}))});
    screen->favouriteButtonClicked("2");
    settleSync();
    auto syncs = sent("d", "24");
    ASSERT_GE(syncs.size(), 2u);
    EXPECT_EQ(decodedOp(syncs.back()), R"(json{"up":["1","2"]})");
    EXPECT_TRUE(store->getAllFailZanFavor().empty());
    EXPECT_EQ(store->getZanSuccessDic().size(), 2u);
}

TEST_F(DishesScreen, SetThenClearedBeforeAnySyncLeavesNothingPending) {
    serveMenu({dishSpec(1, 7), dishSpec(2, 4)});
    serveRecommendations({1, 2});
    syncAnswers({Answer::status(503)});
    auto screen = open(true);
    screen->favouriteButtonClicked("1");
    settleSync();
    screen->favouriteButtonClicked("1");
    settleSync();
    auto store = FavorManager::sharedFavorManager();
    EXPECT_TRUE(store->getAllFailZanFavor().empty());
    EXPECT_TRUE(store->getAllFailCancelZanFavor().empty());
    EXPECT_EQ(screen->getSignatureDishWithDishId("1")->hitCount, 7);
    syncAnswers({Answer::map(XValue::map({{0, XValue::integer(200)}}))});
    screen->favouriteButtonClicked("2");
    settleSync();
    EXPECT_EQ(decodedOp(sent("d", "24").back()), R"(json{"up":["2"]})");
}

TEST_F(DishesScreen, AHeartClearedWhileItsSyncIsOutIsRemovedAfterThatAnswer) {
    serveMenu({dishSpec(1, 7)});
    serveRecommendations({1});
    auto gate = holdSyncs();
    auto screen = open(true);
    auto store = FavorManager::sharedFavorManager();
    screen->favouriteButtonClicked("1");
    ASSERT_TRUE(until([&] { return gate->waiting == 1; }));
    screen->favouriteButtonClicked("1");  // cleared while the "up" is at the server
    ui().settle(1);
    EXPECT_EQ(screen->getSignatureDishWithDishId("1")->hitCount, 7);
    EXPECT_EQ(store->getAllFailCancelZanFavor(), std::vector<std::string>{"1"});
    EXPECT_EQ(sent("d", "24").size(), 1u);  // nothing overtakes the answer
    gate->open();
    ASSERT_TRUE(until([&] { return sent("d", "24").size() == 2 && store->getAllFailCancelZanFavor().empty(); }));
    auto syncs = sent("d", "24");
    EXPECT_EQ(decodedOp(syncs[0]), R"(json{"up":["1"]})");
    EXPECT_EQ(decodedOp(syncs[1]), R"(json{"down":["1"]})");
    EXPECT_TRUE(store->getZanSuccessDic().empty());
    EXPECT_TRUE(store->getAllFailZanFavor().empty());
}

TEST_F(DishesScreen, ClearingAHeartInMyFavouritesTakesTheDishOut) {
    auto store = FavorManager::sharedFavorManager();
    store->addZanFavorWithId("1");
    store->addZanFavorWithId("2");
    serveMenu({dishSpec(1, 7), dishSpec(2, 4)});
    syncAnswers({Answer::status(503)});
    auto screen = open(false);
    ASSERT_EQ(screen->myDishesView->dishesDataSource.size(), 2u);
    records().clear();
    screen->favouriteButtonClicked("1");
    settleSync();
    EXPECT_EQ(screen->myDishesView->dishesDataSource.size(), 1u);
    EXPECT_EQ(codes("STC"), std::vector<std::string>{"STCA"});
    screen->favouriteButtonClicked("404");  // not on the menu: nothing
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(DishesScreen, PicturesArriveInTheRowsAndAPictureLessDishOffersAPhoto) {
    serveMenu({dishSpec(1, 3, "/pic/1.png"), dishSpec(2, 3)});
    serveRecommendations({1, 2});
    server.script("/pic/1.png", Answer::raw(kit::Image::blank({40, 30}, 1, true)->pngData()));
    auto picker = std::dynamic_pointer_cast<kit::RecordingImagePicker>(kit::OutsideKits::current().imagePicker);
    ASSERT_TRUE(picker);
    picker->fixture = kit::Image::blank({1600, 1200});
    picker->cameraAvailable = false;
    auto screen = open(true);
    ASSERT_TRUE(until([&] { return context().imgCache()->imageIsExist(url("/pic/1.png")); }));
    ASSERT_TRUE(until([&] {
        auto& cell = *screen->recommandDishesView->cellViewArray[0];
        return cell.imageView()->image && cell.imageView()->contentMode == kit::ContentMode::ScaleToFill;
    }));
    records().clear();
    screen->recommandDishesView->cellViewArray[1]->imageViewTap();
    settle();
    ASSERT_EQ(ui().sheets().size(), 1u);
    ui().tapSheetButton(0);
    settle();
    picker->pickFixture();
    settle();
    auto* upload = dynamic_cast<UploadDishesPictureViewController*>(top());
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->dishId, "2");
    EXPECT_EQ(upload->image->size(), (kit::Size{800, 600}));
    EXPECT_EQ(codes("STD"), std::vector<std::string>{"STDD"});
}

TEST_F(DishesScreen, LeavingDuringFiveDownloadsEndsThemWithoutWaiting) {
    std::vector<DishSpec> dishes;
    for (int n = 1; n <= 7; ++n) {
        const std::string path = "/held/" + std::to_string(n) + ".png";
        server.script(path, Answer::hold());
        dishes.push_back(dishSpec(n, 1, path));
    }
    serveMenu(dishes);
    serveRecommendations({1, 2, 3, 4, 5, 6, 7});
    auto screen = open(true, false);
    ASSERT_TRUE(until([&] { return server.heldCount() == 5; }));
    EXPECT_EQ(screen->imageOperationQueue.runningCount(), 5u);
    std::weak_ptr<DishesMainViewController> gone = screen;
    screen->leftButtonItemClicked(nullptr);
    screen.reset();
    settle();
    EXPECT_TRUE(gone.expired());
    server.releaseHeld();
}

}  // namespace
