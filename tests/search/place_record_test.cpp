/*
 * Single place records are parsed here: Poi::getSubtypeWithData reads the subtype,
 * Poi::poiWithSubType picks the class (or none), and parsePoiWithXmap fills the fields. The
 * fixture builds a KovraMapInit without map or screens, over a temporary documents folder and
 * loopback hosts. Its session id is the login state that the review choice reads. The cases cover
 * the Base64 round trip of a record's byte range, coordinate scaling, merging of repeated keys,
 * values of the wrong kind, category text, the choice of review, star names and the subway lists.
 */
#include <gtest/gtest.h>

#include "account/records/ruza_radu.h"
#include "account/records/user_info.h"
#include "context/data_extensions.h"
#include "context/kovra_map_init.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/hotel_poi.h"
#include "kit/base/paths.h"
#include "protocol/decode_xobject.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "tests/search/request_probe.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

using namespace testing_support;
using request_testing::DecodedAnswer;

class PlaceRecordTest : public ::testing::Test {
protected:
    // The documents and resources paths are set before the context is built. TearDown destroys the
    // context before resetting the paths.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
    }
    void TearDown() override {
        context.reset();
        kit::Paths::reset();
    }

    // Returns null when the subtype has no record class, as subtype 2 does below. Otherwise it
    // parses the fields into the record it made.
    std::shared_ptr<Poi> parse(const XValue& value) {
        DecodedAnswer answer(value);
        auto poi = Poi::poiWithSubType(Poi::getSubtypeWithData(answer.map.get()));
        if (poi) poi->parsePoiWithXmap(answer.map.get());
        return poi;
    }
    // A session id of "s1" stands for logged in, and no id for logged out.
    void logIn(bool in) { context->userInfo()->sessionId = in ? std::optional<std::string>("s1") : std::nullopt; }

    TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

// The full place fills the plain fields, the description, three reviews, two abstracts (the second
// a coupon), the single review and the data version.
TEST_F(PlaceRecordTest, AFullPlaceFillsEveryFieldAndKeepsItsBytes) {
    XValue value = fullPlace(3);
    auto poi = parse(value);
    ASSERT_TRUE(poi);
    EXPECT_TRUE(poi->hasDecode());
    EXPECT_EQ(poi->uuid, "place-3");
    EXPECT_EQ(poi->name, "餐厅3");
    EXPECT_EQ(poi->address, "广州市天河区体育西路3号");
    EXPECT_EQ(poi->telText(), "020-02345678");
    EXPECT_EQ(poi->abstract, "老字号早茶");
    EXPECT_EQ(poi->priceDesc, "人均85元");
    EXPECT_EQ(poi->ruzaRaduMode, 1);
    ASSERT_TRUE(poi->description);
    EXPECT_EQ(poi->description->score, 7);
    EXPECT_EQ(poi->description->perCapita, 85);
    EXPECT_EQ(poi->description->serviceTime, "07:00-22:00");
    ASSERT_TRUE(poi->ruzaRaduResult);
    EXPECT_EQ(poi->ruzaRaduResult->ruzaRaduArray.size(), 3u);
    EXPECT_EQ(poi->ruzaRaduResult->responseCode, 200);
    ASSERT_EQ(poi->dyPoiAbstractArray.size(), 2u);
    EXPECT_EQ(poi->dyPoiAbstractArray[1]->type, DynamicPoiAbstract::kCoupon);
    EXPECT_TRUE(std::dynamic_pointer_cast<Coupon>(poi->dyPoiAbstractArray[1]->result));
    ASSERT_TRUE(poi->oneRuzaRadu);
    EXPECT_EQ(poi->oneRuzaRadu->content, "推荐虾饺");
    EXPECT_EQ(poi->dataVersion, 13);

    // The record's own bytes, as Base64, read back into the same place.
    std::vector<uint8_t> bytes = value.encode();
    // dataRange is where the record sits in the encoded bytes. Base64 of that slice, decoded and
    // parsed again, gives back the same name and location.
    std::vector<uint8_t> text = getBase64EncodeDataWithRange(bytes, poi->dataRange.location, poi->dataRange.length);
    auto again = std::make_shared<Poi>();
    again->parsePoiWithXmap(DecodeXobject::getXmapWithData(getBase64DecodeData(text)).get());
    EXPECT_EQ(again->name, poi->name);
    EXPECT_EQ(again->location, poi->location);
}

// The default spec gives 116.3975f and 39.90325f. A longitude of 0 is enough for hasLocation to be
// false.
TEST_F(PlaceRecordTest, CoordinatesAreDividedInDoubleAndKeptAsFloats) {
    PlaceSpec spec;
    auto poi = parse(placeMap(spec));
    EXPECT_EQ(poi->location.x, 116.3975f);
    EXPECT_EQ(poi->location.y, 39.90325f);
    EXPECT_TRUE(poi->hasLocation());
    spec.longitude = 0;
    EXPECT_FALSE(parse(placeMap(spec))->hasLocation());
}

// Subtype 1 makes a HotelPoi from keys 81 to 89, and the integers 52 and 1 are stored as the text
// "52" and "1". Subtype 2 gives no record. A map without the subtype key, or a null map, reads as
// subtype 0.
TEST_F(PlaceRecordTest, SubtypesChooseTheRecordClass) {
    PlaceSpec spec;
    spec.subtype = 1;
    spec.extra = {{81, XValue::text("vendor")}, {82, XValue::integer(52)}, {86, XValue::text("wifi")},
                  {87, XValue::integer(1)}, {89, XValue::text("intro")}};
    auto hotel = std::dynamic_pointer_cast<HotelPoi>(parse(placeMap(spec)));
    ASSERT_TRUE(hotel);
    EXPECT_EQ(hotel->dataSource, "vendor");
    EXPECT_EQ(hotel->brandId, "52");
    EXPECT_EQ(hotel->hotelFacilities, "wifi");
    EXPECT_EQ(hotel->canBeOrder, "1");
    EXPECT_EQ(hotel->longIntroduce, "intro");
    spec.subtype = 2;
    EXPECT_FALSE(parse(placeMap(spec)));
    EXPECT_EQ(Poi::getSubtypeWithData(DecodedAnswer(XValue::map({{5, XValue::text("n")}})).map.get()), 0);
    EXPECT_EQ(Poi::getSubtypeWithData(nullptr), 0);

    // A hotel made from a place keeps the place's range, flags and fields.
    auto place = parse(fullPlace(1));
    place->isNewwest = true;
    place->cityId = 12;
    HotelPoi copy;
    copy.copyWithPoi(*place);
    EXPECT_TRUE(copy.hasDecode());
    EXPECT_EQ(copy.dataRange, place->dataRange);
    EXPECT_TRUE(copy.isNewwest);
    EXPECT_EQ(copy.cityId, 12);
    EXPECT_EQ(copy.ruzaRaduMode, 1);
}

TEST_F(PlaceRecordTest, DescriptionsAccumulateAndLaterPairsWin) {
    // Key 6 appears twice and the two descriptions merge. Key 5 from the first survives, key 12
    // takes the later "c", and key 61 is added. The two key-21 lists append to two abstracts.
    auto poi = parse(XValue::map({{0, XValue::integer(0)},
                                  {6, XValue::map({{5, texts({"川菜"})}, {12, texts({"a", "b"})}})},
                                  {6, XValue::map({{12, texts({"c"})}, {61, XValue::text("Shell")}})},
                                  {16, emptyArray()},
                                  {21, maps({abstractMap(2, "x")})},
                                  {21, maps({abstractMap(4, "y")})}}));
    ASSERT_TRUE(poi->description);
    EXPECT_EQ(poi->description->cuisines, (std::vector<std::string>{"川菜"}));
    EXPECT_EQ(poi->description->category, (std::vector<std::string>{"c"}));
    EXPECT_EQ(poi->description->gasStationBrand, "Shell");
    ASSERT_TRUE(poi->ruzaRaduResult);  // an empty review list still counts as loaded
    EXPECT_EQ(poi->ruzaRaduResult->responseCode, 200);
    EXPECT_TRUE(poi->ruzaRaduRequestSuccess());
    EXPECT_EQ(poi->dyPoiAbstractArray.size(), 2u);
}

TEST_F(PlaceRecordTest, ValuesOfTheWrongKindLeaveTheirFieldsAlone) {
    PlaceSpec spec;
    spec.name = "kept";
    auto poi = parse(placeMap(spec));
    // Every key holds a value of the wrong kind. Parsing them into an existing record leaves its
    // uuid, name and location as the spec set them, and leaves the rest empty.
    XValue wrong = XValue::map({{1, XValue::integer(5)},
                                {3, XValue::text("116")},
                                {5, XValue::integer(1)},
                                {6, XValue::text("desc")},
                                {16, XValue::map({})},
                                {19, XValue::text("1")},
                                {21, XValue::integer(2)},
                                {22, texts({"r"})}});
    poi->parsePoiWithXmap(DecodedAnswer(wrong).map.get());
    EXPECT_EQ(poi->uuid, "p1");
    EXPECT_EQ(poi->name, "kept");
    EXPECT_EQ(poi->location.x, 116.3975f);
    EXPECT_FALSE(poi->description);
    EXPECT_FALSE(poi->ruzaRaduResult);
    EXPECT_EQ(poi->property, 0);
    EXPECT_TRUE(poi->dyPoiAbstractArray.empty());
    EXPECT_FALSE(poi->oneRuzaRadu);
}

// Cuisines (5), joined with commas, win over key 18. Key 18 wins over the category list (12), but
// the first type still comes from 12. Keys 29, 37 and 61 alone give text and no first type. An
// introduction alone gives neither.
TEST_F(PlaceRecordTest, CategoryTextAndFirstType) {
    struct Case {
        Pairs description;
        std::optional<std::string> category, firstType;
    } cases[] = {
        {{{5, texts({"粤菜", "湘菜"})}, {18, XValue::text("五星")}}, "粤菜,湘菜", "粤菜"},
        {{{12, texts({"银行", "ATM"})}}, "银行,ATM", "银行"},
        {{{18, XValue::text("四星")}, {12, texts({"酒店"})}}, "四星", "酒店"},
        {{{29, XValue::text("三甲")}}, "三甲", std::nullopt},
        {{{37, XValue::text("5A")}}, "5A", std::nullopt},
        {{{61, XValue::text("中石化")}}, "中石化", std::nullopt},
        {{{9, XValue::text("only an introduction")}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        PlaceSpec spec;
        spec.description = c.description;
        auto poi = parse(placeMap(spec));
        EXPECT_EQ(poi->categoryDescription(), c.category);
        EXPECT_EQ(poi->firstType(), c.firstType);
    }
    EXPECT_EQ(parse(placeMap(PlaceSpec{}))->categoryDescription(), std::nullopt);
}

// The first review is skipped only when a second one exists and the case is property 1 logged in,
// or property 2 or 3 logged out. With no reviews at all, the result is null.
TEST_F(PlaceRecordTest, TheReviewToShowSkipsTheUsersOwnFirstReview) {
    struct Case {
        int property;
        bool loggedIn;
        int reviews;
        const char* expected;
    } cases[] = {
        {1, true, 2, "second"}, {1, true, 1, "first"}, {1, false, 2, "first"},
        {2, false, 2, "second"}, {2, true, 2, "first"}, {0, true, 2, "first"},
        {3, false, 2, "second"}, {0, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        logIn(c.loggedIn);
        PlaceSpec spec;
        spec.property = c.property;
        std::vector<XValue> reviews;
        const char* names[] = {"first", "second"};
        for (int n = 0; n < c.reviews; ++n) reviews.push_back(reviewMap(names[n]));
        spec.reviews = reviews;
        auto review = parse(placeMap(spec))->getTheHotestRuzaRaduOrNewestRuzaRadu();
        if (!c.expected) {
            EXPECT_FALSE(review);
        } else {
            ASSERT_TRUE(review);
            EXPECT_EQ(review->content, c.expected) << c.property << c.loggedIn << c.reviews;
        }
    }
    // A single review under its own key wins over the first review of the list.
    PlaceSpec spec;
    spec.oneReview = reviewMap("row");
    spec.reviews = std::vector<XValue>{reviewMap("first")};
    EXPECT_EQ(parse(placeMap(spec))->getTheHotestRuzaRaduOrNewestRuzaRadu()->content, "row");
}

// Scores from 0 to 10 name their own image. Out-of-range scores such as 11 or -1 give
// hotLevel0Image, and starImageName also rewrites the stored score to 0.
TEST_F(PlaceRecordTest, StarImageNamesClampTheStoredScore) {
    struct Case {
        int score;
        const char* name;
        int stored;
    } cases[] = {{7, "hotLevel7Image", 7}, {0, "hotLevel0Image", 0}, {10, "hotLevel10Image", 10},
                 {11, "hotLevel0Image", 0}, {-1, "hotLevel0Image", 0}};
    for (const Case& c : cases) {
        Description d;
        d.score = c.score;
        EXPECT_EQ(d.starImageName(), c.name);
        EXPECT_EQ(d.score, c.stored);
    }
}

// A later parse that carries key 59 with an empty list empties the times. The exits stay, because
// key 60 is absent from that parse.
TEST_F(PlaceRecordTest, SubwayListsAreReplacedAndEmptied) {
    Description d;
    d.parseDescriptionWithXmap(DecodedAnswer(XValue::map(
        {{59, maps({XValue::map({{1, XValue::text("1号线")}, {2, maps({XValue::map({{1, XValue::text("06:00")}})})}})})},
         {60, maps({XValue::map({{1, XValue::text("A口")}, {2, XValue::text("广场")}})})}})).map.get());
    ASSERT_EQ(d.subwayTimes.size(), 1u);
    EXPECT_EQ(d.subwayTimes[0]->subway, "1号线");
    EXPECT_EQ(d.subwayTimes[0]->directions.size(), 1u);
    ASSERT_EQ(d.subwayExits.size(), 1u);
    EXPECT_EQ(d.subwayExits[0]->mark, "广场");
    d.parseDescriptionWithXmap(DecodedAnswer(XValue::map({{59, emptyArray()}})).map.get());
    EXPECT_TRUE(d.subwayTimes.empty());
    EXPECT_EQ(d.subwayExits.size(), 1u);
}

}  // namespace
