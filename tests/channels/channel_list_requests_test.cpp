/*
 * Checks the query pieces that the channel list requests build. It covers each channel's field
 * list and kind, the optional paging, filter, version and picture pieces, film paging that goes on
 * from the last film, what a filter request resets or keeps, and when the cinema and shop lists
 * send a position. Probe<R> exposes a request's fields, pieces() and requestParameter() to the
 * tests. Answers built by channelPage() go in through answer(). The fixture's context holds filter
 * stores and settings that carry versions from one request to the next, so the cases clear them
 * first.
 */
#include <gtest/gtest.h>

#include "channels/records/channel_list_results.h"
#include "channels/requests/channel_list_requests.h"
#include "channels/requests/film_request.h"
#include "channels/requests/group_purchase_request.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"

namespace {

using namespace request_testing;
using namespace testing_support;

// The part of every group-purchase piece string that comes before the case's own tail; the paging
// index and any optional pieces follow it.
constexpr const char* kGroupPurchaseCommon =
    "&dty=2&nf=002003040b0c101f50585c5657232425&s=20&w=1&ts=T&cmv=1&subty=0&hs=all&ext=cf";

class ChannelListRequestTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        // The device sits at (0, 0), and no expected string in the first tests has a position
        // piece; tests that need a real place set their own location.
        setDeviceLocation(MapPoint{0, 0});
    }
    template <class R>
    std::vector<std::string> fieldsAndKinds() {
        Probe<R> r;
        return {*r.nf, std::to_string(r.dty)};
    }
};

TEST_F(ChannelListRequestTest, EachChannelAsksForItsOwnFields) {
    using Row = std::vector<std::string>;
    EXPECT_EQ(fieldsAndKinds<GroupPurchaseRequest>(), (Row{"002003040b0c101f50585c5657232425", "2"}));
    EXPECT_EQ(fieldsAndKinds<FilmRequest>(), (Row{"00010304060709" "2b0d202c", "4"}));
    EXPECT_EQ(fieldsAndKinds<FilmNewsRequest>(), (Row{"202122232425262728292a2b2c", "3"}));
    EXPECT_EQ(fieldsAndKinds<GroupPurchaseShopRequest>(), (Row{"505152535455565758595a5b5c", "16"}));
    EXPECT_EQ(fieldsAndKinds<ShowRequest>(), (Row{"0001030407080a121a100f", "13"}));
    EXPECT_EQ(fieldsAndKinds<ExhibitionRequest>(), (Row{"0001030407081012161718190a0f", "14"}));
    // The factory returns a request with the asked kind for each of the six channel kinds; kind 1
    // has no channel and yields nothing.
    for (int dty : {2, 3, 4, 13, 14, 16}) EXPECT_EQ(DataListRequest::createWithDty(dty)->dty, dty);
    EXPECT_FALSE(DataListRequest::createWithDty(1));
    // The two flag combinations differ only in the pair of numbers after the leading prefix.
    EXPECT_EQ(DataListRequest::pictureParameter(true, false), "04:230_140_[10000000000000000000]");
    EXPECT_EQ(DataListRequest::pictureParameter(false, true), "04:118_168_[10000000000000000000]");
}

TEST_F(ChannelListRequestTest, PiecesFollowPagingFilterVersionsAndPictures) {
    struct Case {
        const char* name;
        std::function<void(Probe<GroupPurchaseRequest>&)> fill;
        std::string tail;
    } cases[] = {
        {"a first page without metadata or data version",
         [](auto& r) { r.setPic(DataListRequest::pictureParameter(true, false)); },
         "&i=0&pic=04:230_140_[10000000000000000000]"},
        {"a filter, versions of the city and the country, and the data version",
         [this](auto& r) {
             r.setFlt("11:0;12:-1;13:2");
             // The city version is held under the request's city 1 and goes out as cfv. The
             // country version is held under -3 and goes out as nfv.
             holdVersion(*context->cityFilters(), 1, "c7");
             holdVersion(*context->groupPurchaseFilters(), -3, "n3");
             // The stored data version is escaped on the way out: the & in d&1 becomes %26.
             context->setSetting("dbvStr", "d&1");
         },
         "&i=0&flt=11:0;12:-1;13:2&cfv=c7&nfv=n3&dbv=d%261"},
        {"no city version for city 0",
         [this](auto& r) {
             // With city 0 no cfv piece appears even though a version is held for key 0, so the
             // tail is the paging index alone.
             r.c = 0;
             holdVersion(*context->cityFilters(), 0, "zero");
         },
         "&i=0"},
    };
    for (const Case& c : cases) {
        // Both filter stores are emptied before each case so that one case's versions cannot reach
        // the next.
        context->cityFilters()->clear();
        context->groupPurchaseFilters()->clear();
        Probe<GroupPurchaseRequest> request;
        request.c = 1;
        c.fill(request);
        EXPECT_EQ(request.pieces(), kGroupPurchaseCommon + c.tail) << c.name;
        // The data version setting is dropped after each case; if it were kept, every later case
        // would gain a dbv piece.
        context->softSettingConfig()->setValue(std::nullopt, "dbvStr");
    }
}

TEST_F(ChannelListRequestTest, FilmPagesContinueAfterTheLastFilm) {
    Probe<FilmRequest> request;
    request.c = 1;
    request.newSearch();
    for (int page = 0; page < 2; ++page) {
        ChannelPage films;
        // Films are numbered across the pages: the first page holds films 1 to 20, the second
        // films 21 to 40.
        for (int n = 1; n <= 20; ++n) films.items.push_back(numberedFilm(page * 20 + n));
        request.answer(channelPage(films));
        request.nextPage();
    }
    std::string third = request.pieces();
    // After 40 films the third request starts at index 40 and names the last film received,
    // film40.
    EXPECT_NE(third.find("&i=40"), std::string::npos) << third;
    EXPECT_NE(third.find("&mvuid=film40"), std::string::npos) << third;
    // A new search resets paging, so the index goes back to 0 and the last-film piece is no longer
    // sent.
    request.newSearch();
    std::string fresh = request.pieces();
    EXPECT_NE(fresh.find("&i=0"), std::string::npos);
    EXPECT_EQ(fresh.find("mvuid"), std::string::npos) << fresh;
}

TEST_F(ChannelListRequestTest, AFilterRequestStartsAFreshResultAtTheSameAddressAndPosition) {
    setDeviceLocation(MapPoint{113.3f, 23.1f});
    Probe<GroupPurchaseRequest> request;
    request.c = 1;
    request.newSearch();
    auto first = request.dataListResult();
    ChannelPage page;
    page.items = {numberedDeal(1), numberedDeal(2)};
    request.answer(channelPage(page));
    const std::string url = request.requestUrl;
    const float lx = request.lx;
    // The device moves and the address changes after the first answer; the filter request must not
    // take the new position.
    setDeviceLocation(MapPoint{100, 30});
    request.requestUrl = "http://changed.example/";
    request.setFlt("11:3;12:-1;13:-1");
    request.sendFilterRequest();
    // The request is cancelled at once, so the checks see only what sendFilterRequest set up.
    request.cancelRequest();
    // The filter request starts a new, empty result at index 0. It keeps the address set just
    // before it and the position of the first request, not the device's new one.
    EXPECT_NE(request.dataListResult(), first);
    EXPECT_TRUE(request.dataListResult()->dataListArray.empty());
    EXPECT_EQ(request.i, 0);
    EXPECT_EQ(request.requestUrl, "http://changed.example/");
    EXPECT_EQ(request.lx, lx);
    (void)url;
    // A data version from any channel's answer goes with the next request of any channel.
    ChannelPage versioned;
    versioned.dataVersion = "dbv-9";
    request.answer(channelPage(versioned));
    Probe<ShowRequest> show;
    show.c = 1;
    EXPECT_NE(show.pieces().find("&dbv=dbv-9"), std::string::npos);
}

TEST_F(ChannelListRequestTest, CinemaAndShopListsUseTheirChosenPoint) {
    makeContext(true);
    setDeviceLocation(MapPoint{116.3975f, 39.90325f});
    int deviceCity = context->mapEngine()->getCityIdFromLonLat({116.3975f, 39.90325f});
    // The rest of the test means nothing unless the device point resolves to a city.
    ASSERT_GT(deviceCity, 0);
    struct Case {
        kit::Point point;
        bool sendsPosition;
    } cases[] = {{{0, 39.9f}, true}, {{116.3975f, 39.90325f}, true}, {{113.3f, 23.1f}, false}};
    // In each case the first two points send a position and the point at (113.3, 23.1) does not.
    for (const Case& c : cases) {
        Probe<FilmNewsRequest> cinemas;
        cinemas.c = deviceCity;
        cinemas.setMvuid("film7");
        cinemas.setSelLocation(c.point);
        cinemas.newSearch();
        std::string pieces = cinemas.requestParameter();
        cinemas.pieces();
        // Only the string read after pieces() is checked; the earlier read is replaced.
        pieces = cinemas.requestParameter();
        EXPECT_EQ(pieces.find("&lx=") != std::string::npos, c.sendsPosition) << pieces;
        EXPECT_NE(pieces.find("&mvuid=film7"), std::string::npos);
        Probe<GroupPurchaseShopRequest> shops;
        shops.c = deviceCity;
        shops.setTguid("gp1");
        shops.setSelLocation(c.point);
        shops.newSearch();
        shops.pieces();
        // In each case the shop list follows the same position rule as the cinema list and carries
        // its chosen deal id.
        EXPECT_EQ(shops.requestParameter().find("&lx=") != std::string::npos, c.sendsPosition);
        EXPECT_NE(shops.requestParameter().find("&tguid=gp1"), std::string::npos);
    }
}

}  // namespace
