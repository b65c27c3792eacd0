/*
 * Checks how channel records read their fields. Each test encodes an XValue map, decodes the bytes
 * back into an Xmap and hands it to the record's parse method, then inspects fields, sub-records
 * and derived texts. The cases cover keys split between a deal and its shop, a later partial read,
 * values of the wrong kind, the days a film's showings fall on, and key 25 meaning different
 * things to shows and exhibitions.
 */
#include <gtest/gtest.h>

#include "channels/records/channel_records.h"
#include "protocol/decode_xobject.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace testing_support;

// The record map decoded from its own bytes, as an answer would carry it.
struct Decoded {
    // bytes is declared before map, so it is filled before map's initializer decodes it. Swapping
    // the two members would decode an empty vector.
    explicit Decoded(const XValue& value)
        : bytes(value.encode()), map(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes))) {}
    std::vector<uint8_t> bytes;
    std::shared_ptr<Xmap> map;
};

// Returns a fresh record of type R, filled by parseWithXmap after the encode and decode round
// trip.
template <class R>
std::shared_ptr<R> parsed(const Pairs& pairs) {
    auto record = std::make_shared<R>();
    Decoded d(XValue::map(pairs));
    record->parseWithXmap(d.map.get());
    return record;
}

XValue showing(int flag, const std::string& id) {
    return XValue::map({{64, XValue::text(id)}, {66, XValue::text("20:00")}, {67, XValue::text("iMax3D")},
                        {68, XValue::integer(flag)}});
}

class ChannelRecordsTest : public request_testing::RequestTest {};

TEST_F(ChannelRecordsTest, ADealKeepsItsOwnKeysAndGivesTheRestToItsShop) {
    // Keys 0, 32 and 16 land on the deal; 80, 88, 92, 86 and 87 land on its shop; 99 lands on
    // neither.
    auto deal = parsed<GroupPurchase>({{0, XValue::text("gp-1")},
                                       {32, XValue::text("双人套餐")},
                                       {80, XValue::text("shop-9")},
                                       {88, XValue::text("天河店")},
                                       {92, XValue::text("800m")},
                                       {86, XValue::integer(11332000)},
                                       {87, XValue::integer(2312500)},
                                       {16, XValue::integer(345)},
                                       {99, XValue::text("unknown to both")}});
    EXPECT_EQ(deal->uuid, "gp-1");
    EXPECT_EQ(deal->introduction, "双人套餐");
    EXPECT_EQ(deal->numPurchasePeople, 345);
    EXPECT_FALSE(deal->isNewwest);
    const GroupPurchaseShop& shop = *deal->groupPurchaseShop;
    EXPECT_EQ(shop.uuid, "shop-9");
    EXPECT_EQ(shop.branchName, "天河店");
    EXPECT_EQ(shop.distance, "800m");
    // The coordinates are scaled down by 100000: 11332000 reads as 113.32 and 2312500 as 23.125.
    EXPECT_FLOAT_EQ(shop.location.x, 113.32f);
    EXPECT_FLOAT_EQ(shop.location.y, 23.125f);
    EXPECT_EQ(shop.shopName(), "天河店");
    EXPECT_EQ(shop.shopDesText(), "分店");
    EXPECT_EQ(shop.shopDistanceText(), "800m");

    // A later read completes the record: only the keys that arrive change.
    Decoded more(XValue::map({{11, XValue::text("99")}, {37, XValue::text("http://buy")},
                              {20, XValue::map({{1, XValue::text("http://p/detail.jpg")}})}}));
    // The second read carries only keys 11, 37 and 20. So the first read's introduction survives,
    // and the non-empty key 37 turns fast purchase on.
    deal->parseGroupPurchaseWithXmap(more.map.get());
    EXPECT_EQ(deal->introduction, "双人套餐");
    EXPECT_EQ(deal->price, "99");
    EXPECT_EQ(deal->detailPicture->url(), "http://p/detail.jpg");
    EXPECT_TRUE(deal->supportFastPurchase());
}

TEST_F(ChannelRecordsTest, FastPurchaseNeedsAPage) {
    struct Case {
        std::optional<std::string> url;
        bool fast;
    } cases[] = {{std::nullopt, false}, {"", false}, {"http://fast", true}};
    // Fast purchase is on only for a non-empty key 37; absent and empty both give false.
    for (const Case& c : cases) {
        Pairs pairs{{0, XValue::text("g")}};
        if (c.url) pairs.push_back({37, XValue::text(*c.url)});
        EXPECT_EQ(parsed<GroupPurchase>(pairs)->supportFastPurchase(), c.fast) << c.url.value_or("(none)");
    }
}

TEST_F(ChannelRecordsTest, ValuesOfTheWrongKindLeaveTheirFieldsAlone) {
    // Each wrong-kind value is skipped: a number for the uuid, and text for the buyer count, the
    // picture and the longitude. Key 32 comes twice, and the later one is kept.
    auto deal = parsed<GroupPurchase>({{0, XValue::integer(5)},
                                       {16, XValue::text("many")},
                                       {4, XValue::text("not a picture")},
                                       {86, XValue::text("east")},
                                       {32, XValue::text("ok")},
                                       {32, XValue::text("last wins")}});
    EXPECT_EQ(deal->uuid, std::nullopt);
    EXPECT_EQ(deal->numPurchasePeople, 0);
    EXPECT_EQ(deal->listPicture->url(), std::nullopt);
    EXPECT_EQ(deal->groupPurchaseShop->location.x, 0);
    EXPECT_EQ(deal->introduction, "last wins");
    // A huge integer is kept in 32 bits; no map or an empty one changes nothing.
    auto film = parsed<Film>({{9, XValue::integer(0x100000003LL)}});
    EXPECT_EQ(film->hot, 3);
    film->parseFilmWithXmap(nullptr);
    EXPECT_EQ(film->hot, 3);
}

TEST_F(ChannelRecordsTest, ShowingsGoToTheDayOfTheirFirstDayBit) {
    // Each showing goes to the day of its lowest day bit. 3 has bit 0 and goes to day 0, 2 has bit
    // 1 and goes to day 1, and 260 is 256 + 4 with bit 2, so it goes to day 2. 8 has only bit 3,
    // past the three days, so it is dropped.
    std::vector<XValue> showings{showing(3, "a"), showing(8, "dropped"), showing(260, "c"), showing(2, "b")};
    auto film = parsed<Film>({{0, XValue::text("f1")},
                              {1, XValue::text("电影")},
                              {32, XValue::text("cin-1")},
                              {43, XValue::text("2km")},
                              {44, maps(showings)}});
    EXPECT_EQ(film->uuid, "f1");
    EXPECT_EQ(film->name, "电影");
    const FilmNews& cinema = *film->filmNews;
    EXPECT_EQ(cinema.uuid, "cin-1");
    EXPECT_EQ(cinema.distance, "2km");
    EXPECT_EQ(film->shopDistanceText(), "2km");
    EXPECT_EQ(film->shopDesText(), "影院");
    ASSERT_EQ(cinema.filmSessionArray.size(), 3u);
    ASSERT_EQ(cinema.filmSessionArray[0].size(), 1u);
    EXPECT_EQ(cinema.filmSessionArray[0][0]->uuid, "a");
    ASSERT_EQ(cinema.filmSessionArray[1].size(), 1u);
    EXPECT_EQ(cinema.filmSessionArray[1][0]->uuid, "b");
    ASSERT_EQ(cinema.filmSessionArray[2].size(), 1u);
    // Bit 256 stays in the kept flag beside the day bit.
    EXPECT_EQ(cinema.filmSessionArray[2][0]->flag & 256, 256);
    EXPECT_EQ(cinema.filmSessionArray[2][0]->version, "iMax3D");

    // An empty array still gives three empty days; an array of another kind is no array.
    auto empty = parsed<FilmNews>({{44, emptyArray()}});
    EXPECT_EQ(empty->filmSessionArray.size(), 3u);
    // Text under key 44 leaves no session array at all, and key 40 supplies the venue name.
    auto none = parsed<FilmNews>({{44, XValue::text("x")}, {40, XValue::text("影城")}});
    EXPECT_TRUE(none->filmSessionArray.empty());
    EXPECT_EQ(none->shopName(), "影城");
}

TEST_F(ChannelRecordsTest, KeyTwentyFiveIsAShowsBookingTelephoneAndAnExhibitionsDistance) {
    Pairs pairs{{0, XValue::text("u")}, {25, XValue::text("400-1")}, {26, XValue::text("3km")},
                {7, XValue::integer(11300000)}, {8, XValue::integer(2300000)}};
    auto show = parsed<Show>(pairs);
    EXPECT_EQ(show->uid, "u");
    EXPECT_EQ(show->orderTel, "400-1");
    EXPECT_EQ(show->telText(), "400-1");
    EXPECT_EQ(show->distance, "3km");
    EXPECT_FLOAT_EQ(show->location.x, 113.0f);
    // An exhibition reads key 25 as its distance and has no telephone.
    auto exhibition = parsed<Exhibition>(pairs);
    EXPECT_EQ(exhibition->distance, "400-1");
    EXPECT_EQ(exhibition->telText(), std::nullopt);

    // Venue fallbacks and the contact telephone before the booking one.
    struct Case {
        Pairs pairs;
        std::string showName, exhibitionName;
        std::optional<std::string> showTel;
    } cases[] = {
        {{}, "演出地点", "展览地点", std::nullopt},
        {{{15, XValue::text("大剧院")}, {12, XValue::text("020-1")}, {25, XValue::text("400-1")}}, "大剧院", "大剧院",
         "020-1"},
    };
    // An empty map falls back to each type's default venue name, and with key 15 both types use
    // that name. For a show, 020-1 under key 12 wins over 400-1 under key 25.
    for (const Case& c : cases) {
        EXPECT_EQ(parsed<Show>(c.pairs)->shopName(), c.showName);
        EXPECT_EQ(parsed<Exhibition>(c.pairs)->shopName(), c.exhibitionName);
        EXPECT_EQ(parsed<Show>(c.pairs)->telText(), c.showTel);
    }
}

}  // namespace
