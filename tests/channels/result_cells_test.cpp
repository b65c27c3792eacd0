// The channel result row: layout, its picture and the distance with its prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "channels/requests/data_list_request.h"
#include "channels/screens/lists/find_result_cell_view.h"
#include "channels/screens/lists/find_result_table_data_source.h"
#include "context/kovra_map_init.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/label.h"
#include "protocol/records/place_object.h"
#include "tests/channels/channel_views_fixture.h"

namespace {

using channels_testing::labelWith;

class ResultCellsTest : public channels_testing::ChannelViewsFixture {
protected:
    explicit ResultCellsTest(bool tablet = false) : ChannelViewsFixture(tablet) {}
};

TEST_F(ResultCellsTest, ABasePlaceWithoutResultsIsOneRowNamingThePlaceInBoldBlue) {
    FindResultTableDataSource source;
    source.setBasePlace(std::make_shared<PlaceObject>("天河城", kit::Point{113.3f, 23.1f}, PlaceObject::kChosenPlace));
    kit::TableView table(kit::Rect(0, 0, 320, 400));
    ASSERT_EQ(source.numberOfRows(table, 0), 1);
    auto cell = source.cellForRow(table, {0, 0});
    EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(channels_testing::labelTexts(*cell, true), std::vector<std::string>{"天河城"});
    auto found = std::find_if(cell->contentView()->subviews().begin(), cell->contentView()->subviews().end(),
                              [](const auto& view) { return view->className() == "SpecifyPlaceCellView"; });
    ASSERT_NE(found, cell->contentView()->subviews().end());
    kit::View& row = **found;
    EXPECT_EQ(row.frame(), kit::Rect(0, 0, 320, 30));
    std::vector<kit::Label*> labels;
    bool icon = false;
    for (const auto& view : row.subviews()) {
        if (auto* label = dynamic_cast<kit::Label*>(view.get())) labels.push_back(label);
        if (auto* image = dynamic_cast<kit::ImageView*>(view.get())) icon = image->image != nullptr;
    }
    EXPECT_TRUE(icon);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "天河城");
    EXPECT_TRUE(labels[0]->font.bold);
    EXPECT_EQ(labels[0]->textColor, (kit::Color{73 / 255.f, 163 / 255.f, 1, 1}));
}

TEST_F(ResultCellsTest, ARowPlacesItsLinesUnderTheNameAndItsDistanceAtTheRightEdge) {
    auto film = std::make_shared<Film>();
    film->name = "影片";
    film->hot = 3;
    film->type = "喜剧";
    film->duration = "120分钟";
    film->filmNews->distance = "800m";
    auto cell = FindResultCellView::initWithDataSource(std::make_shared<FilmCellViewDataSource>(film));
    ASSERT_TRUE(cell);
    EXPECT_FLOAT_EQ(cell->frame().size.height, 86);
    EXPECT_FLOAT_EQ(cell->getLeftImageViewRect().size.width, 49);
    EXPECT_FLOAT_EQ(cell->getLeftImageViewRect().size.height, 70);
    auto* type = labelWith(*cell, "喜剧");
    auto* duration = labelWith(*cell, "120分钟");
    auto* distance = labelWith(*cell, "800m");
    auto* prefix = labelWith(*cell, "最近影院");
    ASSERT_TRUE(type && duration && distance && prefix);
    EXPECT_FLOAT_EQ(type->frame().origin.x, 8 + 49 + 8 + 18 + 5);
    EXPECT_FLOAT_EQ(duration->frame().origin.y, type->frame().origin.y + 18 + 1);
    EXPECT_FLOAT_EQ(distance->frame().origin.x + distance->frame().size.width, 320 - 8);
    EXPECT_FLOAT_EQ(prefix->frame().origin.x + prefix->frame().size.width, distance->frame().origin.x);
    EXPECT_FLOAT_EQ(distance->frame().origin.y, duration->frame().origin.y);

    // Without a cinema's distance: no distance and no prefix; a block row shows none at all.
    film->filmNews->distance.reset();
    cell = FindResultCellView::initWithDataSource(std::make_shared<FilmCellViewDataSource>(film));
    EXPECT_FALSE(labelWith(*cell, "最近影院"));
    film->filmNews->distance = "800m";
    cell = FindResultCellView::initWithDataSource(std::make_shared<FilmCellViewDataSource>(film), false);
    EXPECT_FALSE(labelWith(*cell, "800m"));
    EXPECT_FALSE(FindResultCellView::initWithDataSource(nullptr));
}

TEST_F(ResultCellsTest, AShowWithoutATimeDrawsItsAddressUnderTheMarkAndALandmarkDistanceIsCut) {
    auto show = std::make_shared<Show>();
    show->name = "演出";
    show->hot = 2;
    show->address = "天河路";
    show->distance = "距地标天河城300m";
    auto cell = FindResultCellView::initWithDataSource(std::make_shared<ShowCellViewDataSource>(show));
    auto* address = labelWith(*cell, "天河路");
    ASSERT_TRUE(address);
    auto withTime = std::make_shared<Show>(*show);
    withTime->timeDesc = "今晚";
    auto timed = FindResultCellView::initWithDataSource(std::make_shared<ShowCellViewDataSource>(withTime));
    EXPECT_FLOAT_EQ(labelWith(*timed, "天河路")->frame().origin.y, address->frame().origin.y + 18)
        << "without a time text the address line moves up by the line it would take, gaps kept";
    EXPECT_FALSE(labelWith(*cell, "距地标天河城300m")) << "the landmark view shows the part after the landmark word";

    auto plain = std::make_shared<Show>(*show);
    plain->distance = "2km";
    cell = FindResultCellView::initWithDataSource(std::make_shared<ShowCellViewDataSource>(plain));
    EXPECT_TRUE(labelWith(*cell, "2km"));
}

TEST_F(ResultCellsTest, PicturesComeFromInlineBytesElseTheCacheAndBadBytesGiveNone) {
    auto exhibition = std::make_shared<Exhibition>();
    exhibition->listPicture->setData(std::vector<uint8_t>{1, 2, 3, 4});
    ExhibitionCellViewDataSource data(exhibition);
    EXPECT_FALSE(data.image());
    auto cell = FindResultCellView::initWithDataSource(std::make_shared<ExhibitionCellViewDataSource>(exhibition));
    cell->setImageWithAnimation(false);
    EXPECT_FALSE(cell->leftImgView()->image);
    exhibition->listPicture->setData(std::nullopt);
    exhibition->listPicture->setUrl("http://nowhere/x.png");
    EXPECT_FALSE(data.image()) << "not fetched yet";
    EXPECT_EQ(DataListRequest::pictureParameter(false, false), "04:98_140_[10000000000000000000]");
    EXPECT_EQ(DataListRequest::pictureParameter(false, true), "04:118_168_[10000000000000000000]");
}

class TabletResultCellsTest : public ResultCellsTest {
protected:
    TabletResultCellsTest() : ResultCellsTest(true) {}
};

TEST_F(TabletResultCellsTest, RowsAndPicturesAreLarger) {
    auto cell = FindResultCellView::initWithDataSource(std::make_shared<ShowCellViewDataSource>(std::make_shared<Show>()));
    EXPECT_FLOAT_EQ(cell->frame().size.height, 100);
    EXPECT_FLOAT_EQ(cell->getLeftImageViewRect().size.width, 59);
    EXPECT_FLOAT_EQ(cell->getLeftImageViewRect().size.height, 84);
}

}  // namespace
