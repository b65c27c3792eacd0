/*
 * Checks the row data source built from a parsed place, and the hotel row view that lays out such
 * a row. The texts come from the description, a review or the address. The rows also carry tags, a
 * dish mark, a result mark and stamp images chosen by property bits and login. Places are built
 * from specs through the same map parsing that server answers use.
 */
#include <gtest/gtest.h>

#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "search/records/poi_cell_view_data_source.h"
#include "search/screens/results/hotel_cell_view.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

class PlaceRowTest : public RequestTest {
protected:
    std::shared_ptr<Poi> place(const PlaceSpec& spec) {
        // The decoded answer lives until the end of the helper, so the map handed to
        // parsePoiWithXmap stays valid while it is parsed.
        DecodedAnswer answer(placeMap(spec));
        auto poi = std::make_shared<Poi>();
        poi->parsePoiWithXmap(answer.map.get());
        return poi;
    }
};

TEST_F(PlaceRowTest, RowTextsComeFromTheDescriptionReviewOrAddress) {
    // A null place and a place with no parsed data both give no row.
    EXPECT_FALSE(PoiCellViewDataSource::initWithPoi(nullptr, true));
    EXPECT_FALSE(PoiCellViewDataSource::initWithPoi(std::make_shared<Poi>(), true));

    const std::string yuan = AuxiliaryFunc::languageText("yuan");
    struct Case {
        const char* name;
        PlaceSpec spec;
        int hot;
        std::optional<std::string> perCapita, second, icon;
    };
    PlaceSpec stop;
    stop.description = Pairs{{19, texts({"1路", "2路"})}, {1, XValue::integer(15)}};
    stop.oneReview = reviewMap("好");
    stop.address = "站前路";
    PlaceSpec reviewed;
    reviewed.description = Pairs{{1, XValue::integer(-3)}, {13, XValue::integer(60)}};
    reviewed.oneReview = reviewMap("好吃");
    PlaceSpec addressed;
    addressed.address = "体育西路";
    addressed.description = Pairs{{1, XValue::integer(6)}, {13, XValue::integer(0)}};
    // Bus line names, joined by a space, come before a review, and a review comes before the
    // address. hot is expected as 10, 0 and 6 for the key-1 values 15, -3 and 6. A key-13 value of
    // 60 shows as 60 plus the currency word, and 0 shows nothing.
    Case cases[] = {
        {"bus stop", stop, 10, std::nullopt, "1路 2路", "ruzaRaduImageViewImage"},
        {"reviewed", reviewed, 0, "60" + yuan, "好吃", "ruzaRaduImageViewImage"},
        {"address only", addressed, 6, std::nullopt, "体育西路", "poiAddressImage"},
        {"nothing", PlaceSpec{}, 0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto row = PoiCellViewDataSource::initWithPoi(place(c.spec), true);
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(row->hot(), c.hot) << c.name;
        EXPECT_EQ(row->perCapita(), c.perCapita) << c.name;
        EXPECT_EQ(row->ruzaRadu(), c.second) << c.name;
        EXPECT_EQ(row->ruzaRaduImageName(), c.icon) << c.name;
        EXPECT_EQ(row->name(), "place");
        EXPECT_FALSE(row->showLeftImage());
        EXPECT_EQ(row->canBeOrder(), 0);
    }
}

TEST_F(PlaceRowTest, TagsDishMarkAndAResultMark) {
    PlaceSpec spec;
    spec.abstracts = std::vector<XValue>{abstractMap(2, "a"), abstractMap(24, "d"), abstractMap(2, "b"),
                                         abstractMap(13, "s")};
    auto poi = place(spec);
    auto row = PoiCellViewDataSource::initWithPoi(poi, false);
    // Abstract types 2, 24, 2 and 13 give the tags {2, 13}. The duplicate is kept once, and type
    // 24 appears only as the dish mark.
    EXPECT_EQ(row->dynamicTagArray(), (std::vector<int>{2, 13}));
    EXPECT_TRUE(row->hasDishes);
    EXPECT_EQ(row->aPoiImageName(), std::nullopt);
    // The result mark is read from the place each time it is asked for, so setting isAresult after
    // the row exists still changes it.
    poi->isAresult = true;
    EXPECT_EQ(row->aPoiImageName(), "titlePlaceImageViewImage");
}

TEST_F(PlaceRowTest, EveryRowKeepsItsTextsAndPicturesInsideItsHeight) {
    PlaceSpec spec;
    spec.description = Pairs{{1, XValue::integer(10)}, {13, XValue::integer(60)}};
    spec.oneReview = reviewMap("好吃");
    spec.abstracts = std::vector<XValue>{abstractMap(2, "a"), abstractMap(22, "c")};
    auto row = HotelCellView::initWithDataSource(PoiCellViewDataSource::initWithPoi(place(spec), true), true);
    ASSERT_TRUE(row);
    const float height = row->frame().size.height;
    // Every part's frame must lie between 0 and the fixed phone height, so added texts cannot
    // spill out of the row.
    EXPECT_EQ(height, HotelCellView::kPhoneHeight);
    ASSERT_GE(row->subviews().size(), 5u) << "name, tags, popularity, price and review line";
    for (const auto& part : row->subviews()) {
        const kit::Rect f = part->frame();
        EXPECT_GE(f.origin.y, 0) << part->className();
        EXPECT_LE(f.origin.y + f.size.height, height) << part->className();
    }
}

TEST_F(PlaceRowTest, StampHalvesFollowThePropertyBitsAndTheLogin) {
    struct Case {
        int property;
        bool loggedIn, showStamp;
        std::optional<std::string> left, right;
    } cases[] = {
        {3, false, true, "grayLeftStampImage", "grayRightStampImage"},
        {3, true, true, "redLeftStampImage", "redRightStampImage"},
        {1, false, true, std::nullopt, std::nullopt},
        {2, true, true, std::nullopt, std::nullopt},
        {3, true, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The session id is set or cleared on each pass, so login state never carries over from
        // the previous case.
        context->userInfo()->sessionId = c.loggedIn ? std::optional<std::string>("s") : std::nullopt;
        PlaceSpec spec;
        spec.property = c.property;
        auto row = PoiCellViewDataSource::initWithPoi(place(spec), c.showStamp);
        EXPECT_EQ(row->leftStampImageName(), c.left) << c.property << c.loggedIn;
        EXPECT_EQ(row->rightStampImageName(), c.right) << c.property << c.loggedIn;
    }
}

}  // namespace
