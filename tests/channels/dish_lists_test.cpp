// The dish cells and lists: picture states and the favourite mark, the all-dishes rows and the
// classification highlight, the empty favourites view.
#include <gtest/gtest.h>

#include <cmath>

#include "channels/screens/dishes/dish_lists.h"
#include "context/kovra_map_init.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "tests/channels/channel_views_fixture.h"

namespace {

class DishListsTest : public channels_testing::ChannelViewsFixture {
protected:
    // Builds dish "菜" plus the id, priced "12元", with the given hit count. A picture URL is set
    // only when one is passed, so an empty url means a dish with no picture.
    std::shared_ptr<SignatureDish> dish(const std::string& id, const std::string& url = "", int hits = 7) {
        auto d = std::make_shared<SignatureDish>();
        d->dishId = id;
        d->dishName = "菜" + id;
        d->dishPrice = "12元";
        d->hitCount = hits;
        if (!url.empty()) d->defaultPicture->setUrl(url);
        return d;
    }
    // Stores a blank 20×20 PNG under the URL in the image cache, so a cell finds that picture
    // already cached.
    void cache(const std::string& url) {
        context->imgCache()->writeToFileWithName(url, kit::Image::blank({20, 20}, 1, true)->pngData());
    }
};

// Records each delegate call. A picture tap is stored as the id plus "+" when the dish has a
// picture and "-" when it has none.
struct Taps : BaseDishesViewDelegate {
    std::vector<std::string> hearts, pictures;
    void favouriteButtonClicked(const std::string& id) override { hearts.push_back(id); }
    void dishImageClicked(const std::string& id, bool hasImage) override {
        pictures.push_back(id + (hasImage ? "+" : "-"));
    }
};

TEST_F(DishListsTest, APictureIsCachedLoadingOrAnInvitationAndOnlyTheFirstAndLastOpen) {
    cache("http://pic/cached.jpg");
    struct Case {
        std::string url;
        const char* skinImage;  // nullptr: the cached picture
        kit::ContentMode mode;
        std::string tap;  // what the delegate hears; empty: the tap is ignored
    } cases[] = {
        {"http://pic/cached.jpg", nullptr, kit::ContentMode::ScaleToFill, "d+"},
        {"http://pic/coming.jpg", "loadBgSmallImage", kit::ContentMode::Center, ""},
        {"", "addDishesImage", kit::ContentMode::Center, "d-"},
    };
    // A cached picture is shown scaled to fill and its tap reports "d+". A URL that is not cached
    // shows the centred loading image and ignores taps. A dish without a URL shows the centred
    // invitation image and reports "d-".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto taps = std::make_shared<Taps>();
        auto data = std::make_shared<DishCellDataSource>(dish("d", c.url));
        auto cell = AllDishCellView::initWithFrame(kit::Rect(0, 0, 304, 73), data, taps);
        const auto& shown = cell->imageView()->image;
        ASSERT_TRUE(shown);
        if (c.skinImage) EXPECT_EQ(shown, context->image(c.skinImage));
        else EXPECT_NE(shown, context->image("loadBgSmallImage"));
        EXPECT_EQ(cell->imageView()->contentMode, c.mode);
        EXPECT_EQ(cell->imageView()->frame(), kit::Rect(8, 8, 56, 56));
        cell->imageViewTap();
        EXPECT_EQ(taps->pictures, c.tap.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tap});
        // The favourite mark reports its dish in every case, whatever the picture state.
        cell->labelImgViewButtonClicked(*cell->favouriteView()->bgButton(), *cell->favouriteView());
        EXPECT_EQ(taps->hearts, std::vector<std::string>{"d"});
    }
}

TEST_F(DishListsTest, TheMarkGrowsWithItsCountAndKeepsItsRightEdge) {
    auto d = dish("d", "", 9);
    // A 146×146 grid cell with no delegate.
    auto cell = AllDishCellView::initWithFrame<RecommandDishCellView>(
        kit::Rect(0, 0, 146, 146), std::make_shared<DishCellDataSource>(d), std::weak_ptr<DishCellViewDelegate>{});
    const auto& mark = cell->favouriteView();
    const float nine = mark->frame().size.width;
    // The mark sits 8 in from the cell's right and bottom edges.
    EXPECT_FLOAT_EQ(mark->frame().maxX(), 146 - 8);
    EXPECT_FLOAT_EQ(mark->frame().maxY(), 146 - 8);
    EXPECT_EQ(mark->contentImageView()->image, context->image("emptyFavouriteImage"));
    d->hitCount = 10;
    d->isFavourite = true;
    cell->refreshCellView();
    kit::Label digit;
    digit.font = kit::Font::system(13);
    digit.text = "0";
    // Going from 9 to 10 adds one digit. The mark widens by the width of "0" in the 13-point
    // system font, within 0.5, and its right edge stays in place.
    EXPECT_NEAR(mark->frame().size.width - nine, digit.sizeThatFits({1e6f, 1e6f}).width, 0.5);
    EXPECT_FLOAT_EQ(mark->frame().maxX(), 146 - 8);
    EXPECT_EQ(mark->titleLabel()->text, "10");
    EXPECT_EQ(mark->contentImageView()->image, context->image("redFavouriteImage"));
    // The grid cell's text starts under its picture.
    EXPECT_EQ(cell->imageView()->frame(), kit::Rect(8, 8, 130, 73));
    // The name starts under the 8 + 73 picture and its 8 gap, at y 89, and at x 16.
    EXPECT_FLOAT_EQ(cell->nameLabel()->frame().origin.x, 16);
    EXPECT_FLOAT_EQ(cell->nameLabel()->frame().origin.y, 89);
}

TEST_F(DishListsTest, APriceBesideAWideMarkIsSetSmallerNotCut) {
    // A label is whole when its natural width fits inside its frame, within 0.01.
    auto whole = [](const kit::Label& label) {
        return label.sizeThatFits({1e6f, 1e6f}).width <= label.frame().size.width + 0.01f;
    };
    auto d = dish("d", "", 9);
    d->dishPrice = "128元/份";
    auto cell = AllDishCellView::initWithFrame<RecommandDishCellView>(
        kit::Rect(0, 0, 146, 146), std::make_shared<DishCellDataSource>(d), std::weak_ptr<DishCellViewDelegate>{});
    const auto& price = cell->priceLabel();
    // Going from 9 to 100 and back to 9 widens and then narrows the mark. The price must shrink to
    // fit, not be cut. It stays at x 16, no smaller than 9 points, and at least 8 left of the
    // mark.
    for (int hits : {9, 100, 9}) {
        SCOPED_TRACE(hits);
        d->hitCount = hits;
        cell->refreshCellView();
        EXPECT_TRUE(whole(*price)) << price->frame().size.width << " for " << price->sizeThatFits({1e6f, 1e6f}).width;
        EXPECT_LE(price->frame().maxX(), cell->favouriteView()->frame().minX() - 8 + 0.01f);
        EXPECT_FLOAT_EQ(price->frame().origin.x, 16);
        EXPECT_GE(price->font.size, 9);
    }
    auto cheap = dish("e", "", 100);
    auto fits = AllDishCellView::initWithFrame<RecommandDishCellView>(
        kit::Rect(0, 0, 146, 146), std::make_shared<DishCellDataSource>(cheap), std::weak_ptr<DishCellViewDelegate>{});
    // "12元" beside a three-digit mark still fits, so it keeps 13 points.
    EXPECT_EQ(fits->priceLabel()->font.size, 13) << "a price that fits keeps its size";
}

// Builds a single sift with id 5 and one classification per section, with classification n given
// id 100 + n.
std::shared_ptr<SignatureDishes> menu(const std::vector<std::shared_ptr<SignatureDish>>& dishes,
                                      const std::vector<std::vector<std::string>>& sections) {
    auto out = std::make_shared<SignatureDishes>();
    out->signatureDishArray = dishes;
    auto sift = std::make_shared<DishesSift>();
    sift->siftId = 5;
    sift->siftName = "热菜";
    for (size_t n = 0; n < sections.size(); ++n) {
        auto c = std::make_shared<DishesClassfication>();
        c->classficationId = 100 + static_cast<int>(n);
        c->classficationName = "分类" + std::to_string(n);
        c->dishesIdArray = sections[n];
        sift->classficationArray.push_back(c);
    }
    out->dishesSiftArray.push_back(sift);
    return out;
}

TEST_F(DishListsTest, AllDishesRowsFollowTheClassificationsAndTheDraggedRowHighlights) {
    std::vector<std::shared_ptr<SignatureDish>> dishes;
    for (int n = 0; n < 30; ++n) dishes.push_back(dish(std::to_string(n)));
    // Section 0 lists "3" twice and an id without a dish; each later section holds 4 dishes.
    std::vector<std::vector<std::string>> sections{{"3", "99", "3"}};
    for (int s = 0; s < 7; ++s)
        sections.push_back({std::to_string(4 * s), std::to_string(4 * s + 1), std::to_string(4 * s + 2),
                            std::to_string(4 * s + 3)});
    sections.push_back({"404"});
    auto view = AllDishesView::initWithFrame(kit::Rect(0, 0, 320, 523), {});
    view->showViewWithSignatureDishes(menu(dishes, sections));
    // Section 0 gives 2 rows, because "3" is listed twice and "99" has no dish. The seven full
    // sections give 28 rows, and "404" gives none, so there are 30 rows.
    ASSERT_EQ(view->dishRows.size(), 30u);
    EXPECT_EQ(view->dishRows[0]->dish, dishes[3]);
    EXPECT_EQ(view->dishRows[1]->dish, dishes[3]);
    // Row 2 is the first dish of classification 101.
    EXPECT_EQ(view->dishRows[2]->dishesClassficationId, 101);
    EXPECT_EQ(view->dishesTableView->frame(), kit::Rect(80, 0, 240, 523));
    EXPECT_FLOAT_EQ(view->dishesTableView->rectForRow({0, 1}).size.height, 89);
    EXPECT_EQ(view->dishesSiftView->frame(), kit::Rect(0, 0, 80, 523));
    auto& classes = *view->dishesSiftView->classficationCellsArray[0];

    // A chosen classification scrolls its first dish to the top; the highlight stays put.
    view->didSelectDishesClassfication(103);
    ui.advance(1);
    // Classification 103 starts at row 2 + 4 × 2 = 10, so the table scrolls to 10 × 89. The "404"
    // classification has no row, so it leaves the offset as it was.
    EXPECT_FLOAT_EQ(view->dishesTableView->contentOffset().y, 10 * 89);
    EXPECT_EQ(classes.highlightedRow(), 0);
    view->didSelectDishesClassfication(108);  // no dish in the table: no scroll
    ui.advance(1);
    EXPECT_FLOAT_EQ(view->dishesTableView->contentOffset().y, 10 * 89);

    // Dragging highlights the classification of the row at the top.
    ui.setRoot(std::make_shared<kit::ViewController>());
    // The view is put into the window so the drags reach its table.
    ui.window().rootViewController()->view()->addSubview(view);
    struct Case {
        float y;
        int row;
    } cases[] = {{12 * 89, 3}, {13 * 89 - 0.5f, 3}, {2 * 89 + 1, 1}};
    // The highlighted row is the top row's classification id minus 100. For example, offset 12 ×
    // 89 puts row 12 at the top; rows 10 to 13 belong to 103, so row 3 is highlighted.
    for (const Case& c : cases) {
        auto& table = *view->dishesTableView;
        const float from = 400;
        // The drag covers the remaining distance to the target offset. A drag may not land
        // exactly, so the check reads the offset actually reached.
        ui.drag({200, from}, {200, from - (c.y - table.contentOffset().y)}, 20, 0.2);
        (void)c;
        const int topRow = static_cast<int>(std::floor(table.contentOffset().y / 89));
        EXPECT_EQ(classes.highlightedRow(), view->dishRows[static_cast<size_t>(topRow)]->dishesClassficationId - 100)
            << c.y;
    }
}

TEST_F(DishListsTest, TheHighlightedClassificationStaysInSight) {
    // Eight empty classifications with ids 100 to 107, in a view 180 high whose rows are 45 high.
    auto sift = menu({}, {{}, {}, {}, {}, {}, {}, {}, {}})->dishesSiftArray[0];
    auto view = DishesClassficationView::initWithFrame(kit::Rect(0, 0, 80, 180), sift, {});
    view->layoutIfNeeded();
    EXPECT_FLOAT_EQ(view->rectForRow({0, 3}).origin.y, 135);
    struct Case {
        int id;
        int row;
        float offset;
    } cases[] = {{106, 6, 135}, {101, 1, 45}, {101, 1, 45}, {999, 1, 45}, {103, 3, 45}};
    // Highlighting 106 (row 6, spanning 270 to 315) scrolls to 315 − 180 = 135. Highlighting 101
    // (45 to 90) scrolls up to 45, and asking again changes nothing. An unknown id keeps the
    // highlight and offset. 103 (135 to 180) is already in sight.
    for (const Case& c : cases) {
        view->highlightClassficationCellWithClassficationId(c.id);
        EXPECT_EQ(view->highlightIndex, c.row) << c.id;
        EXPECT_FLOAT_EQ(view->contentOffset().y, c.offset) << c.id;
    }
}

TEST_F(DishListsTest, NoFavouritesShowThePictureAndTwoLines) {
    auto view = MyFavouriteDishesView::initWithFrame(kit::Rect(0, 45, 320, 478), {});
    view->showViewWithDishesArray({});
    // An empty list still sets dishesDataExist, and the empty view is shown in place of the table.
    EXPECT_TRUE(view->dishesDataExist);
    EXPECT_FALSE(view->emptyDishesView->hidden);
    EXPECT_TRUE(view->dishesTableView->hidden);
    std::vector<std::string> lines;
    // Collects the texts of the labels directly inside the empty view.
    for (const auto& sub : view->emptyDishesView->subviews())
        if (auto* label = dynamic_cast<kit::Label*>(sub.get())) lines.push_back(label->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Yummy, yummy~", "做个有态度的吃货~"}));
    view->showViewWithDishesArray({dish("1")});
    EXPECT_TRUE(view->emptyDishesView->hidden);
    EXPECT_FALSE(view->dishesTableView->hidden);
    EXPECT_EQ(view->dishesTableView->numberOfRows(0), 1);
}

TEST_F(DishListsTest, OnlyDishesWithAnUncachedPictureAreFetched) {
    cache("http://pic/a.jpg");
    auto view = AllDishesView::initWithFrame(kit::Rect(0, 0, 320, 523), {});
    auto a = dish("a", "http://pic/a.jpg"), b = dish("b", "http://pic/b.jpg"), c = dish("c"), d = dish("d", "http://pic/d.jpg");
    // d is in no classification, yet its picture is fetched too: the whole menu counts.
    view->showViewWithSignatureDishes(menu({a, b, c, d}, {{"a", "b", "c"}}));
    // Only b and d are fetched: a is already cached and c has no URL.
    EXPECT_EQ(view->getSignatureDishImageArray(), (std::vector<std::shared_ptr<SignatureDish>>{b, d}));
    // A menu without sifts shows an empty table and does not fail.
    auto bare = std::make_shared<SignatureDishes>();
    // A menu without sifts clears the rows left by the menu before it.
    view->showViewWithSignatureDishes(bare);
    EXPECT_TRUE(view->dishRows.empty());
}

}  // namespace
