// The review record, the paged review list with its order and stamps, the list request's
// parameters against the loopback review server, and the like store with its files.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/records/ruza_radu.h"
#include "account/records/user_info.h"
#include "account/records/zan_favor_manager.h"
#include "account/requests/ruza_radu_request.h"
#include "context/data_extensions.h"
#include "kit/base/plist.h"
#include "protocol/decode_xobject.h"
#include "protocol/xobject.h"
#include "tests/protocol/request_fixture.h"
#include "tests/support/review_server.h"

namespace {

using namespace request_testing;
using testing_support::ReviewServer;

// Encodes the value to body bytes and reads them back with the production decoder, so every test
// parses real wire data.
std::shared_ptr<Xmap> decodeMap(const XValue& value) {
    auto bytes = value.encodeBody();
    return DecodeXobject::getXmapWithData(bytes);
}

// Key 0 is the uid, 3 the date, 18 the user id and 21 the client id. These are the only fields
// ownership and paging look at.
XValue review(const std::string& uid, const std::string& date, int64_t userId = 9, const std::string& client = "") {
    return XValue::map({{0, XValue::text(uid)}, {3, XValue::text(date)}, {18, XValue::integer(userId)},
                        {21, XValue::text(client)}});
}

// A reply page: status 200 under key 0, then under key 2 the server total (1), the review array
// (2) and the info text (3).
XValue page(std::vector<XValue> reviews, int total = 0) {
    return XValue::map({{0, XValue::integer(200)},
                        {2, XValue::map({{1, XValue::integer(total)}, {2, XValue::array(0x21, std::move(reviews))},
                                         {3, XValue::text("info")}})}});
}

class ReviewRecordTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        // "device-1" becomes the device uuid that anonymous reviews are matched against.
        context->softSettingConfig()->setValue("device-1", "uuid");
    }
    void logIn(int64_t userId) {
        context->userInfo()->sessionId = "S1";
        context->userInfo()->userId = userId;
    }
    // Only the session is cleared, and userId keeps its last value. The ownership cases show that
    // a review with that id still does not count as the user's own once logged out.
    void logOut() { context->userInfo()->sessionId.reset(); }
    static std::vector<std::string> ids(const RuzaRaduResult& result) {
        std::vector<std::string> out;
        for (const auto& r : result.ruzaRaduArray) out.push_back(r->uid.value_or("?"));
        return out;
    }
    // The direction is set before parsing because it decides where the new page joins the list.
    void add(RuzaRaduResult& result, std::vector<XValue> reviews, std::optional<std::string> direction = {}) {
        result.direction = std::move(direction);
        auto map = decodeMap(page(std::move(reviews)));
        result.parseRuzaRaduResultWithXmap(map.get());
    }
};

// Key 5 is present but read by no field. It checks that unknown keys are skipped.
TEST_F(ReviewRecordTest, ReviewFieldsAreReadByTheirKeys) {
    auto map = decodeMap(XValue::map({{0, XValue::text("r1")}, {1, XValue::text("好吃")}, {4, XValue::integer(7)},
                                      {7, XValue::integer((int64_t{1} << 32) + 55)}, {14, XValue::text("约会，聚餐,小吃")},
                                      {16, XValue::integer(1)}, {18, XValue::integer(int64_t{1} << 40)},
                                      {20, XValue::text("http://a.b/c")}, {31, XValue::text("user")},
                                      {32, XValue::integer(12)}, {5, XValue::text("never read")}}));
    RuzaRadu r;
    r.parseRuzaRaduWithXmap(map.get());
    EXPECT_EQ(r.uid, "r1");
    EXPECT_EQ(r.content, "好吃");
    EXPECT_EQ(r.starLevel, 7);
    // The value has 1 in bit 32 and 55 below it, and only 55 survives.
    EXPECT_EQ(r.perCapita, 55) << "32-bit fields keep the low half";
    // Tags split on both the full-width and the ASCII comma.
    EXPECT_EQ(r.fenWeiArray, (std::vector<std::string>{"约会", "聚餐", "小吃"}));
    EXPECT_EQ(r.ruzaRaduMode, 1);
    EXPECT_EQ(r.userId, int64_t{1} << 40);
    EXPECT_EQ(r.url, "http://a.b/c");
    EXPECT_EQ(r.source, "user");
    EXPECT_EQ(r.zanNum, 12);

    RuzaRadu fresh;
    // Parsing a null map leaves the defaults: userId -1 and no uid.
    fresh.parseRuzaRaduWithXmap(nullptr);
    EXPECT_EQ(fresh.userId, -1);
    EXPECT_FALSE(fresh.uid);

    auto copy = r.copy();
    copy->fenWeiArray.push_back("x");
    EXPECT_EQ(r.fenWeiArray.size(), 3u) << "a copy has its own tag list";
}

TEST_F(ReviewRecordTest, OwnershipFollowsTheLoginAndTheDevice) {
    struct Case {
        const char* name;
        // -2 marks "logged out", because -1 is the id an anonymous review itself carries.
        int64_t loggedInAs;  // -2: nobody
        int64_t userId;
        std::string client;
        int type;
    };
    // Type 1 needs the login id to equal the review's userId. Type 2 needs no login, userId -1 and
    // this device's id. Every other combination gives 0.
    const Case cases[] = {
        {"the user's own", 42, 42, "", 1},
        {"another user's", 42, 43, "", 0},
        {"this device's anonymous one while logged in", 42, -1, "device-1", 0},
        {"this device's anonymous one", -2, -1, "device-1", 2},
        {"another device's", -2, -1, "device-2", 0},
        {"a user's review from this device, logged out", -2, 42, "device-1", 0},
    };
    for (const auto& c : cases) {
        if (c.loggedInAs == -2) logOut(); else logIn(c.loggedInAs);
        RuzaRadu r;
        r.userId = c.userId;
        r.clientId = c.client;
        EXPECT_EQ(r.getRuzaRaduType(), c.type) << c.name;
    }
}

// Logged in as 42, the own review "own" moves to the front even though it is newest anyway.
TEST_F(ReviewRecordTest, OwnReviewComesFirstAndStampsSkipIt) {
    logIn(42);
    RuzaRaduResult result;
    add(result, {review("a", "2014-03-02 10:00:00"), review("b", "2014-03-01 09:00:00"),
                 review("own", "2014-03-05 08:00:00", 42)});
    EXPECT_EQ(ids(result), (std::vector<std::string>{"own", "a", "b"}));
    // theNewTimeStamp is the front entry's date (own, 03-05). oldTimeStamp is the oldest other
    // review ("b", 03-01).
    EXPECT_EQ(result.theNewTimeStamp, "2014-03-05 08:00:00");
    EXPECT_EQ(result.oldTimeStamp, "2014-03-01 09:00:00");
    EXPECT_EQ(result.info, "info");

    RuzaRaduResult ownOnly;
    add(ownOnly, {review("o1", "2014-03-05 08:00:00", 42), review("o2", "2014-03-04 08:00:00", 42)});
    // With only own reviews on the page, the old stamp takes the last entry's date (o2, 03-04).
    EXPECT_EQ(ownOnly.oldTimeStamp, "2014-03-04 08:00:00") << "falls back to the last review";

    RuzaRaduResult mine;
    // With ref "USER" all entries are the user's own. The oldest date, o2's 03-03, becomes the old
    // stamp even though o3 (03-04) is last, and the order is left as received.
    mine.ref = "USER";
    add(mine, {review("o1", "2014-03-05 08:00:00", 42), review("o2", "2014-03-03 08:00:00", 42),
               review("o3", "2014-03-04 08:00:00", 42)});
    EXPECT_EQ(mine.oldTimeStamp, "2014-03-03 08:00:00") << "every own review moves both stamps";
    EXPECT_EQ(ids(mine), (std::vector<std::string>{"o1", "o2", "o3"})) << "own reviews keep their order";

    logOut();
    result.sortRuzaRaduArray();
    EXPECT_EQ(ids(result), (std::vector<std::string>{"own", "a", "b"})) << "newest first once it is nobody's own";
    result.ruzaRaduArray.front()->date = "2014-02-01 00:00:00";
    result.sortRuzaRaduArray();
    EXPECT_EQ(ids(result), (std::vector<std::string>{"a", "b", "own"}));
}

TEST_F(ReviewRecordTest, PagesJoinByDirectionWithoutRepeats) {
    logIn(42);
    RuzaRaduResult result;
    add(result, {review("own", "2014-03-05 08:00:00", 42), review("c", "2014-03-04 00:00:00"),
                 review("d", "2014-03-03 00:00:00")});
    // A "before" page is appended. "d" is already known and is dropped, and "e" (03-02) becomes
    // the old stamp.
    add(result, {review("d", "2014-03-03 00:00:00"), review("e", "2014-03-02 00:00:00")}, "before");
    EXPECT_EQ(ids(result), (std::vector<std::string>{"own", "c", "d", "e"})) << "a repeated id is listed once";
    EXPECT_EQ(result.oldTimeStamp, "2014-03-02 00:00:00");
    // An "after" page goes in behind the own review and ahead of the older entries, and "f"
    // (03-07) becomes the new stamp.
    add(result, {review("f", "2014-03-07 00:00:00"), review("g", "2014-03-06 00:00:00")}, "after");
    EXPECT_EQ(ids(result), (std::vector<std::string>{"own", "f", "g", "c", "d", "e"}));
    EXPECT_EQ(result.theNewTimeStamp, "2014-03-07 00:00:00");
    EXPECT_EQ(result.ruzaRaduDic.size(), 6u);

    // An element without an id (or no map at all) is left out.
    auto bad = decodeMap(page({XValue::map({{1, XValue::text("no id")}}), XValue::integer(3)}));
    result.direction.reset();
    result.parseRuzaRaduResultWithXmap(bad.get());
    EXPECT_EQ(result.ruzaRaduArray.size(), 6u);
}

TEST_F(ReviewRecordTest, LikeCountCountsThePendingLike) {
    RuzaRadu r;
    r.uid = "liked";
    r.zanNum = 5;
    auto store = ZanManager::sharedZanManager();
    // A pending like adds one to the shown count: 5 becomes 6.
    EXPECT_EQ(r.getZanNum(), 5);
    store->addZanFavorWithId("liked");
    EXPECT_EQ(r.getZanNum(), 6);
    r.zanNum = 6;
    // Once the server count is 6 and the like is confirmed (type 2), the count stays 6 instead of
    // adding the like a second time.
    store->allZanFavorSuccess();
    EXPECT_EQ(r.getZanNum(), 6);
    EXPECT_EQ(store->getZanFavorType("liked"), 2);
}

TEST_F(ReviewRecordTest, ListRequestSendsPagingOnlyWhenSet) {
    ReviewServer reviews(server);
    // Fifteen reviews dated May 1 through May 15, 10:00.
    for (int i = 0; i < 15; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2014-05-%02d 10:00:00", i + 1);
        reviews.addReview({.uid = "r" + std::to_string(i), .poiUid = "P1", .content = "x", .date = date});
    }
    auto request = std::make_shared<RuzaRaduRequest>(listener, requestAction(listener, &Listener::finished));
    request->setRef("POI");
    request->setPoiId("P1");
    auto sendAndText = [&](bool more) {
        listener->results.clear();
        if (more) request->sendRetriveMoreRequest(); else request->sendNewRequest();
        EXPECT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        return server.received(ReviewServer::kPath).back().parameterText.value_or("");
    };
    std::string first = sendAndText(false);
    // The first page sends the fixed field list and page size but no time, direction, bias or
    // session, since none is set yet and no one is logged in.
    EXPECT_NE(first.find("&dty=11&nf=0001020304060708090a0b0c0d0e0f101112131415" "1f20&s=10"), std::string::npos);
    EXPECT_NE(first.find("&poiid=P1"), std::string::npos);
    EXPECT_NE(first.find("&ref=POI"), std::string::npos);
    EXPECT_EQ(first.find("&time="), std::string::npos);
    EXPECT_EQ(first.find("&direction="), std::string::npos);
    EXPECT_EQ(first.find("&bias="), std::string::npos);
    EXPECT_EQ(first.find("&sessionid="), std::string::npos);
    auto result = request->ruzaRaduResult();
    ASSERT_TRUE(result);
    // One page holds 10 reviews (May 15 down to May 6), while the total reports all 15.
    EXPECT_EQ(result->ruzaRaduArray.size(), 10u);
    EXPECT_EQ(result->totalNumOnServer, 15);
    EXPECT_FALSE(result->base64Data.empty());

    request->setDirection("before");
    context->userInfo()->sessionId = "S9";
    std::string older = sendAndText(true);
    // "More" with direction "before" sends the oldest stamp of the current list (May 6) and now
    // the session id.
    EXPECT_NE(older.find("&ref=POI&time=2014-05-06 10:00:00&direction=before"), std::string::npos) << older;
    EXPECT_NE(older.find("&sessionid=S9"), std::string::npos);
    // The request keeps one result object, and the older page is appended to it. That brings 15
    // entries, ending with r0 (May 1).
    EXPECT_EQ(request->ruzaRaduResult(), result) << "pages collect in one result";
    EXPECT_EQ(result->ruzaRaduArray.size(), 15u);
    EXPECT_EQ(result->ruzaRaduArray.back()->uid, "r0");

    request->setBias("hot");
    request->setDirection(std::nullopt);
    request->setTime(std::nullopt);
    std::string hot = sendAndText(false);
    EXPECT_NE(hot.find("&bias=hot"), std::string::npos);
    // sendNewRequest starts a fresh result, so with time and direction cleared no stamp is sent,
    // only the bias.
    EXPECT_EQ(hot.find("&time="), std::string::npos) << "a fresh result has no stamp";

    // The stored bytes read back into the same list.
    auto bytes = getBase64DecodeData(request->ruzaRaduResult()->base64Data);
    RuzaRaduResult again;
    again.parseRuzaRaduResultWithXmap(DecodeXobject::getXmapWithData(bytes).get());
    EXPECT_EQ(again.ruzaRaduArray.size(), 10u);
}

class LikeStoreTest : public RequestTest {
protected:
    // Store files live in the test's documents directory, under the names given to the store.
    std::filesystem::path file(const char* name) const { return docs.path() / name; }
};

TEST_F(LikeStoreTest, LikesMoveBetweenPendingConfirmedAndWithdrawn) {
    // The three names are the files for confirmed, pending and withdrawn likes. Type 1 means
    // pending, 2 confirmed, -1 withdrawn and 0 unknown.
    ZanFavorManager store("ok", "fail", "cancel");
    store.addZanFavorWithId("");
    EXPECT_FALSE(std::filesystem::exists(file("fail"))) << "an empty id is never entered";
    EXPECT_EQ(store.getZanFavorType(""), 0);

    store.addZanFavorWithId("a");
    // Withdrawing a like that was still pending just removes it, and no withdrawal is queued for
    // the server.
    store.addCancelZanFavorWithId("a");
    EXPECT_EQ(store.getZanFavorType("a"), 0) << "withdrawn before it was sent";
    EXPECT_TRUE(store.getAllFailCancelZanFavor().empty());

    store.addZanFavorWithId("b");
    store.allZanFavorSuccess();
    store.addCancelZanFavorWithId("b");
    EXPECT_EQ(store.getZanFavorType("b"), -1);
    EXPECT_FALSE(store.zanFavorExist("b"));
    // A fixed clock (5000 s) lets the test check that liking again replaces the stored date.
    kit::Date::setClock([] { return 5000.0; });
    store.addZanFavorWithId("b");
    kit::Date::setClock(nullptr);
    EXPECT_EQ(store.getZanFavorType("b"), 2) << "liked again before the withdrawal went";
    EXPECT_DOUBLE_EQ(store.getZanSuccessDic().at("b").seconds, 5000.0) << "with the new date";

    store.addZanFavorWithId("c");
    store.addZanFavorWithId("d");
    // Only ids passed to zanFavorSuccess are confirmed, so "d" stays pending.
    store.zanFavorSuccess({"c"});
    EXPECT_EQ(store.getZanFavorType("c"), 2);
    EXPECT_EQ(store.getZanFavorType("d"), 1) << "an id the server was not sent stays pending";

    // A second store on the same files reads the same state back. "a" is gone, which leaves b, c
    // and d.
    ZanFavorManager restarted("ok", "fail", "cancel");
    EXPECT_EQ(restarted.getZanFavorType("b"), 2);
    EXPECT_EQ(restarted.getZanFavorType("d"), 1);
    EXPECT_EQ(restarted.getAllZanFavorAccordingDate().size(), 3u);
}

TEST_F(LikeStoreTest, DamagedFilesReadAsEmpty) {
    // A cut-off plist counts as empty, and an entry whose value is not a date ("a") is dropped
    // while "b" is kept.
    kit::writeFileAtomically(file("zanFailDic"), std::string_view("<plist><dict><key>x"));
    kit::PlistValue::Dictionary wrongKind{{"a", kit::PlistValue("not a date")}, {"b", kit::PlistValue(kit::Date{5})}};
    kit::writePropertyListXml(file("zanSuccessDic"), kit::PlistValue(wrongKind));
    ZanManager store;
    EXPECT_TRUE(store.getAllFailZanFavor().empty());
    EXPECT_EQ(store.getZanFavorType("a"), 0);
    EXPECT_EQ(store.getZanFavorType("b"), 2);
    store.addZanFavorWithId("n");
    auto written = kit::readPropertyList(file("zanFailDic"));
    ASSERT_TRUE(written && written->find("n"));
    EXPECT_TRUE(written->find("n")->date());
    store.addCancelZanFavorWithId("b");
    // ZanManager writes no withdrawal file at all.
    EXPECT_FALSE(std::filesystem::exists(docs.path() / "zanCancelDic")) << "review likes keep no withdrawals";
}

}  // namespace
