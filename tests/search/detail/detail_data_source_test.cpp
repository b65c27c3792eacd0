// The detail data source of an ordinary place: lists made once, answers read from the place as
// its requests fill it, and the bookmark button asked of the store each time.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "channels/records/channel_records.h"
#include "channels/records/data_list_result.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "personal/stores/poi_book_mark.h"
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "tests/app/light_context.h"
#include "tests/support/ui_driver.h"
#include "transit/records/bus_line.h"

namespace {

// The abstract's text is "a" plus its type, for example "a13" for type 13, so rows in a list can
// be traced to the abstract that made them.
std::shared_ptr<DynamicPoiAbstract> abstract(int type) {
    auto a = std::make_shared<DynamicPoiAbstract>();
    a->type = type;
    a->abstractInfo = "a" + std::to_string(type);
    return a;
}

class DetailDataSourceTest : public ::testing::Test {
protected:
    // The place gets a uuid, a name and an empty description, so the tests can fill its fields and
    // store it as a bookmark.
    DetailDataSourceTest() {
        context = &env.make();
        poi->setUuid("d1");
        poi->name = "店";
        poi->description = std::make_shared<Description>();
    }
    testing_support::UiDriver ui;
    testing_support::LightContext env;
    // Points into the context that env builds; env owns it.
    KovraMapInit* context = nullptr;
    std::shared_ptr<Poi> poi = std::make_shared<Poi>();
};

TEST_F(DetailDataSourceTest, AbstractTypesAreListedOnceInTheOrderFirstMet) {
    poi->dyPoiAbstractArray = {abstract(13), abstract(4), abstract(13), abstract(22), abstract(24)};
    PoiDetailBaseViewDataSourceImp source(poi);
    // Repeated types are listed once, in the order they first appear: 13, 4, 13, 22, 24 gives 13,
    // 4, 22, 24.
    EXPECT_EQ(source.dynamicPoiTagArray(), (std::vector<int>{13, 4, 22, 24}));
    EXPECT_TRUE(source.poiHasFilms());
    EXPECT_TRUE(source.poiHasFood());
    // Each row is the abstract's index, its type and its text. Types 13 at indexes 0 and 2 give
    // two show rows, and type 22 at index 3 gives the one coupon row.
    EXPECT_EQ(source.showDynamicPoiBaseTableDS(), (std::vector<std::string>{"0", "13", "a13", "2", "13", "a13"}));
    EXPECT_EQ(source.couponDynamicPoiBaseTableDS(), (std::vector<std::string>{"3", "22", "a22"}));
}

TEST_F(DetailDataSourceTest, FilmAndBusLineListsAreEmptyUntilTheAnswersAreStored) {
    poi->dyPoiAbstractArray = {abstract(4)};
    poi->description->line = {"12路"};
    PoiDetailBaseViewDataSourceImp source(poi);
    // The source is built before the answers exist, so both lists start empty.
    EXPECT_TRUE(source.filmDynamicPoiBaseTableDS().empty());
    EXPECT_TRUE(source.poiBusLineTableDS().empty());
    poi->filmListResult = std::make_shared<DataListResult>(1);
    poi->filmListResult->dataListArray = {std::make_shared<Film>(), std::make_shared<Film>()};
    poi->busLineResult = std::make_shared<BusLineResult>();
    poi->busLineResult->lineArray = {std::make_shared<BusLine>()};
    // The same source now reports the stored answers, so it reads the place on each call instead
    // of keeping what it saw when built.
    EXPECT_EQ(source.filmDynamicPoiBaseTableDS().size(), 2u);
    EXPECT_EQ(source.poiBusLineTableDS().size(), 1u);
}

TEST_F(DetailDataSourceTest, WithoutDishAbstractsTheRecommendedFoodIsTheDishList) {
    poi->description->recommendFood = {"鱼", "虾"};
    PoiDetailBaseViewDataSourceImp source(poi);
    // With no dish abstracts, the recommended food is the dish list as it stands, in its own
    // order.
    EXPECT_EQ(source.signatureDishesViewDataSource(), (std::vector<std::string>{"鱼", "虾"}));
}

TEST_F(DetailDataSourceTest, TheBookmarkButtonFollowsTheStore) {
    PoiDetailBaseViewDataSourceImp source(poi);
    EXPECT_EQ(source.bottomButtonPropertyArray().at(1)->title, "收藏");
    EXPECT_EQ(source.bookmarkImageTitle()->imageName, "bookMarkButtonImage");
    // Adding a record flips both the title and the image without rebuilding the source, so each
    // call asks the store again.
    context->poiBookMark()->addRecord(poi);
    EXPECT_EQ(source.bottomButtonPropertyArray().at(1)->title, "取消收藏");
    EXPECT_EQ(source.bookmarkImageTitle()->imageName, "cancelBookmarkImage");
    const char* titles[] = {"周边", "取消收藏", "分享", "纠错"};
    auto buttons = source.bottomButtonPropertyArray();
    // The four bottom buttons run in a fixed order, with bookmark second.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->title, titles[i]);
}

}  // namespace
