/*
 * Tests the data-operate requests against the fixture's scripted search server. Each request kind
 * is sent, and the parameter text the server received is compared piece by piece; the listener's
 * result object is then checked for its class and fields. Other tests parse results straight from
 * hand-built maps to check key lookup, kind checks and the base64 copy of a place record. The
 * listener collects finished results in order, so each case clears it before sending and waits for
 * a new entry. A session id set on the context changes every request sent while it is set, so it
 * is reset before the later cases.
 */
#include "protocol/data_operate_request.h"

#include <gtest/gtest.h>

#include "protocol/records/json_data_operate_result.h"
#include "account/records/user_info.h"
#include "context/auxiliary_func.h"
#include "context/data_extensions.h"
#include "protocol/data_operate_result.h"
#include "protocol/decode_xobject.h"
#include "search/records/record_op_results.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;

// Adds two helpers to the request fixture: one sends a request and returns its own parameters, the
// other builds a request wired to the shared listener.
class DataOperateTest : public RequestTest {
protected:
    static constexpr const char* kSearchPath = "/ruvarovir/local";

    // Sends the request and returns what the search server read, after the common part.
    template <class R>
    std::string sentPieces(R& request) {
        // Counting before sending lets the check below prove that exactly one new request reached
        // the path, whatever earlier sends left in the server's log.
        const size_t before = server.receivedCount(kSearchPath);
        request.sendRequest();
        // A result appearing in the list is the sign the answer was handled; callers clear the
        // list first, or this wait would pass at once on an old result.
        EXPECT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        auto received = server.received(kSearchPath);
        EXPECT_EQ(received.size(), before + 1);
        const std::string text = received.back().parameterText.value_or("");
        // Everything before the first "&dty=" is the part common to all requests and is cut off;
        // without a "&dty=" the whole text comes back, so a missing piece shows in the failed
        // comparison.
        const size_t own = text.find("&dty=");
        return own == std::string::npos ? text : text.substr(own);
    }
    template <class R>
    std::shared_ptr<R> make() {
        // Each request reports through Listener::finished; the tests read what it delivered back
        // from listener->results.
        return std::make_shared<R>(listener, requestAction(listener, &Listener::finished));
    }
};

TEST_F(DataOperateTest, OwnPiecesFollowTheCommonPart) {
    // The single scripted answer, code 200 with a record map at key 2, serves every request sent
    // in this test.
    server.script(kSearchPath,
                  Answer::map(responseMap(200, {{2, XValue::map({{0, XValue::integer(1)}})}})));
    {
        auto r = make<RetrieveDataOperateRequest>();
        r->setDty(4);
        r->setDataId(std::string("F1"));
        r->setNf(std::string("0001"));
        // op is r for a retrieve without being set, and it follows dty ahead of the fields that
        // were set.
        EXPECT_EQ(sentPieces(*r), "&dty=4&op=r&dataid=F1&nf=0001");
        auto got = server.received(kSearchPath).back();
        // The common part the helper cut off is checked once here, through the server's parsed
        // parameters and headers.
        EXPECT_EQ(got.parameter("at"), "d");
        EXPECT_EQ(got.parameter("v"), "13");
        EXPECT_EQ(got.seen.header("qxServiceType"), "lakers");
        // Data type 4 gives a FilmOpResult, whose record is parsed from the map at key 2 of the
        // answer.
        auto film = std::dynamic_pointer_cast<FilmOpResult>(listener->results.at(0));
        ASSERT_TRUE(film);
        EXPECT_TRUE(film->result->isNewwest);
    }
    // Logged in: the session id travels as the account requests send it, only "&" written "%26".
    context->userInfo()->sessionId = "H:1/2 中&1";
    {
        auto r = make<RetrieveDataOperateRequest>();
        r->setDty(13);
        r->setHs(std::string("h"));
        listener->results.clear();
        // Data type 13 gives a ShowOpResult, and the session id comes last, after the request's
        // own hs.
        EXPECT_EQ(sentPieces(*r), "&dty=13&op=r&hs=h&sessionid=H:1/2 中%261");
        EXPECT_TRUE(std::dynamic_pointer_cast<ShowOpResult>(listener->results.at(0)));
    }
    // Cleared so that none of the cases below carries a sessionid piece.
    context->userInfo()->sessionId.reset();
    struct Case {
        const char* name;
        std::shared_ptr<DataOperateRequest> request;
        std::string expected;
    };
    // subty is placed between op and hs.
    auto subty = make<RetrieveDataOperateRequest>();
    subty->setDty(1);
    subty->setSubty(3);
    subty->setHs(std::string("h1"));
    auto hostile = make<RetrieveDataOperateRequest>();
    hostile->setDty(1);
    hostile->setDataId(std::string("a&c=9"));  // a server's id cannot add a parameter
    // Values travel as typed: the servers read them so.
    const std::string typed = "H:1/2 中";
    // Every string field gets the same value with ':', '/', a space and a non-ASCII character, so
    // escaping any of them would show in the expected text.
    auto typedValues = make<RetrieveFindRequest>();
    typedValues->setDty(2);
    typedValues->setHs(typed);
    typedValues->setDataId(typed);
    typedValues->setNf(typed);
    typedValues->setPic(typed);
    auto typedFlag = make<CreateOrderRequest>();
    typedFlag->setFlag(typed);
    auto find = make<RetrieveFindRequest>();
    find->setDty(2);
    find->setDataId(std::string("g"));
    find->setPic(std::string("1"));
    auto create = make<CreateRuzaRaduRequest>();
    create->setEntity(std::string("06:%E5%A5%BD,01:5"));  // encoded by the screen: as it stands
    auto order = make<CreateOrderRequest>();
    order->setEntity(std::string("01:x"));
    order->setFlag(std::string("2"));
    // Update sends op=u and, unlike the retrieves, puts entity before dataid.
    auto update = make<UpdateDataOperateRequest>();
    update->setDty(11);
    update->setEntity(std::string("1f:3"));
    update->setDataId(std::string("R9"));
    // The survey and coupon requests need no setters: their dty and nf are built in, as the
    // expected text shows.
    const std::vector<Case> cases = {
        {"sub-type and hs", subty, "&dty=1&op=r&subty=3&hs=h1"},
        {"an id cannot add a parameter", hostile, "&dty=1&op=r&dataid=a%26c=9"},
        {"values as typed", typedValues,
         "&dty=2&op=r&hs=H:1/2 中&dataid=H:1/2 中&nf=H:1/2 中&pic=H:1/2 中"},
        {"flag as typed", typedFlag, "&dty=8&op=c&flag=H:1/2 中"},
        {"find channel picture", find, "&dty=2&op=r&dataid=g&pic=1"},
        {"create review", create, "&dty=11&op=c&entity=06:%E5%A5%BD,01:5"},
        {"create order", order, "&dty=8&op=c&entity=01:x&flag=2"},
        {"update", update, "&dty=11&op=u&entity=1f:3&dataid=R9"},
        {"survey", make<RetrieveUserSurveyRequest>(), "&dty=21&op=r&nf=00010304"},
        {"coupon", make<RetrieveCouponRequest>(), "&dty=22&op=r&nf=0001020304050607080910"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes the helper wait for this case's own result rather than the previous
        // one.
        listener->results.clear();
        EXPECT_EQ(sentPieces(*c.request), c.expected);
    }
}

TEST_F(DataOperateTest, JsonContentQuotesAndJoinsTheIds) {
    // Empty ids are dropped before quoting, so four ids with two empty give two quoted entries
    // joined by one comma.
    EXPECT_EQ(JsonDataOperateRequest::getJsonContent({"a", "", "b", ""}), "\"a\",\"b\"");
    // No ids give an empty string, not a pair of quotes.
    EXPECT_EQ(JsonDataOperateRequest::getJsonContent({}), "");
    // A double quote inside an id is escaped with a backslash, while ']' and '}' pass unchanged.
    EXPECT_EQ(JsonDataOperateRequest::getJsonContent({"x\"]}"}), "\"x\\\"]}\"");

    JsonDataOperateRequest likes;
    likes.setRuzaRaduZanJsonContent({"a", "", "b"});
    // The like list is wrapped as json{"up":[...]} and stored URL-encoded in op.
    EXPECT_EQ(likes.op, AuxiliaryFunc::encodeURL("json{\"up\":[\"a\",\"b\"]}"));
    EXPECT_EQ(likes.dty, 11);

    struct Case {
        std::vector<std::string> liked, unliked;
        std::string json;  // empty: op stays as it was
    };
    const std::vector<Case> cases = {
        {{"d1"}, {"d2"}, "json{\"up\":[\"d1\"],\"down\":[\"d2\"]}"},
        {{"d1"}, {}, "json{\"up\":[\"d1\"]}"},
        {{}, {"x"}, "json{\"down\":[\"x\"]}"},
        {{}, {}, ""},
    };
    // Each list gets its own key and is left out when empty; with both empty op keeps its earlier
    // value, yet dty is still set to 24.
    for (const auto& c : cases) {
        JsonDataOperateRequest dishes;
        dishes.op = "before";
        dishes.setFavouriteDishJsonContent(c.liked, c.unliked);
        EXPECT_EQ(dishes.op, c.json.empty() ? "before" : AuxiliaryFunc::encodeURL(c.json));
        EXPECT_EQ(dishes.dty, 24);
    }
}

TEST_F(DataOperateTest, SurveyAnswerGivesSubmittedFlagAndAddress) {
    // Besides the record at key 2, the answer carries the submitted flag at key 3 and the survey
    // address at key 4.
    server.script(kSearchPath,
                  Answer::map(responseMap(200, {{2, XValue::map({{0, XValue::integer(7)}})},
                                                {3, XValue::integer(1)},
                                                {4, XValue::text("http://survey/1")}})));
    auto r = make<RetrieveUserSurveyRequest>();
    r->setC(3);
    // The value given to setC is sent as parameter c, checked at the end of this part.
    r->sendSingleRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
    auto survey = std::dynamic_pointer_cast<UserSurveyOpResult>(listener->results[0]);
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->responseCode, 200);
    EXPECT_EQ(survey->responseDes, "ok");
    EXPECT_EQ(survey->hasSubmitted, 1);
    EXPECT_EQ(survey->url, "http://survey/1");
    EXPECT_EQ(server.received(kSearchPath).back().parameter("c"), "3");

    // The context's own survey request has no delegate: its result is kept, nobody is called.
    listener->results.clear();
    // With no listener to wait on, the test polls isLoading() and then reads the kept result().
    auto own = context->retrieveUserSurveyRequest();
    ASSERT_TRUE(own);
    own->requestUrl = context->serverUrlList()->urlNewPoiTraffic;  // made before the hosts moved
    own->sendSingleRequest();
    ASSERT_TRUE(waitFor([&] { return !own->isLoading(); }));
    auto kept = std::dynamic_pointer_cast<UserSurveyOpResult>(own->result());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->hasSubmitted, 1);
}

TEST_F(DataOperateTest, CreateAndUpdateAnswersFillTheirResults) {
    // The four answers are handed out in the order the requests are sent, so each send waits for
    // its own result before the next starts.
    server.script(kSearchPath, std::vector<Answer>{
        Answer::map(responseMap(200, {{3, XValue::text("t1")},
                                      {4, XValue::text("rid")},
                                      {5, XValue::integer(int64_t{1} << 40)},
                                      {9, XValue::text("ignored")}})),
        Answer::map(responseMap(200, {{2, XValue::text("http://order")}})),
        Answer::map(responseMap(410, {{3, XValue::text("t2")}})),
        Answer::map(responseMap(201, {{2, XValue::map({})}})),
    });
    auto review = make<CreateRuzaRaduRequest>();
    review->sendRequest();
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 1; }));
    auto created = std::dynamic_pointer_cast<CreateRuzaRaduResult>(listener->results[0]);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->timeStamp, "t1");
    EXPECT_EQ(created->ruzaRaduUid, "rid");
    // 2 to the power 40 is 1,099,511,627,776, beyond 32 bits, so this proves zanNum keeps the full
    // 64-bit value; key 9 goes into none of the checked fields.
    EXPECT_EQ(created->zanNum, int64_t{1} << 40);

    auto order = make<CreateOrderRequest>();
    order->sendRequest();
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 2; }));
    auto ordered = std::dynamic_pointer_cast<CreateOrderResult>(listener->results[1]);
    ASSERT_TRUE(ordered);
    // The order answer has its address at key 2, the same key that holds a record map in retrieve
    // answers.
    EXPECT_EQ(ordered->url, "http://order");

    auto update = make<UpdateDataOperateRequest>();
    update->sendRequest();
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 3; }));
    auto updated = std::dynamic_pointer_cast<UpdateDataOpResult>(listener->results[2]);
    ASSERT_TRUE(updated);
    // A non-200 code still gives an UpdateDataOpResult, and its time stamp at key 3 is filled all
    // the same.
    EXPECT_EQ(updated->responseCode, 410);
    EXPECT_EQ(updated->timeStamp, "t2");

    // A data type outside the table gets no result object from the base retrieve.
    auto other = make<RetrieveDataOperateRequest>();
    other->setDty(99);
    other->sendRequest();
    ASSERT_TRUE(waitFor([&] { return listener->results.size() == 4; }));
    // The listener is still called, with a null result, so waiting on the number of results works
    // for this case too.
    EXPECT_EQ(listener->results[3], nullptr);
}

TEST_F(DataOperateTest, ResultClassFollowsTheDataType) {
    server.script(kSearchPath, Answer::map(responseMap(200, {{2, XValue::map({{0, XValue::integer(0)}})}})));
    struct Case {
        int dty;
        std::function<bool(const std::shared_ptr<RequestResult>&)> is;
    };
    // Turns a null pointer of a result class into a check that a result is of that class, so the
    // table can pair each dty with a type.
    auto isA = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [](const std::shared_ptr<RequestResult>& r) { return std::dynamic_pointer_cast<T>(r) != nullptr; };
    };
    const std::vector<Case> cases = {
        {1, isA((PoiResult*)nullptr)},          {2, isA((GroupPurchaseOpResult*)nullptr)},
        {3, isA((FilmNewsOpResult*)nullptr)},   {4, isA((FilmOpResult*)nullptr)},
        {13, isA((ShowOpResult*)nullptr)},      {14, isA((ExhibitionOpResult*)nullptr)},
        {16, isA((GroupPurchaseShopOpResult*)nullptr)}, {21, isA((UserSurveyOpResult*)nullptr)},
        {22, isA((CouponOpResult*)nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dty);
        listener->results.clear();
        // A fresh request for each dty, since the result class is chosen by the dty set before
        // sending.
        auto r = make<RetrieveDataOperateRequest>();
        r->setDty(c.dty);
        r->sendRequest();
        ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
        EXPECT_TRUE(c.is(listener->results[0]));
    }
    // Likes answer with a code and a text.
    listener->results.clear();
    auto likes = make<JsonDataOperateRequest>();
    // The like request has its own result class and is checked only for its code, whatever record
    // the scripted answer holds.
    likes->setRuzaRaduZanJsonContent({"a"});
    likes->sendRequest();
    ASSERT_TRUE(waitFor([&] { return !listener->results.empty(); }));
    auto json = std::dynamic_pointer_cast<JsonDataOperateResult>(listener->results[0]);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->responseCode, 200);
}

TEST(PoiResultTest, KeepsTheRawBytesOfItsRecordAsBase64) {
    // code 200, then a place record (subtype 0) at key 2.
    const XValue answer = responseMap(200, {{2, XValue::map({{0, XValue::integer(0)},
                                                              {1, XValue::text("place")}})}});
    // Encoding and then decoding gives a record map that knows the byte range it came from within
    // these bytes.
    const std::vector<uint8_t> bytes = answer.encode();
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    ASSERT_TRUE(map);
    auto record = map->get<Xmap>(2);
    ASSERT_TRUE(record);

    PoiResult fresh;
    // The place keeps the exact bytes of the record map, cut from the whole answer by its
    // dataRange, as base64.
    fresh.parseRetrieveDataOpResultWithXmap(*map, bytes);
    ASSERT_TRUE(fresh.result);
    const auto expected = getBase64EncodeDataWithRange(bytes, record->dataRange.location,
                                                       record->dataRange.length);
    EXPECT_EQ(fresh.result->base64Data(), std::string(expected.begin(), expected.end()));
    EXPECT_TRUE(fresh.result->isNewwest);
    // The copy is of the record map alone, which decodes again to the same pairs.
    auto again = getBase64DecodeData(std::vector<uint8_t>(expected.begin(), expected.end()));
    auto decoded = DecodeXobject::getXmapWithData(again);
    ASSERT_TRUE(decoded && decoded->xkeyValuePairArray);
    EXPECT_EQ(decoded->xkeyValuePairArray->size(), 2u);

    PoiResult kept;
    // A result that already has base64 data keeps it: parsing does not overwrite it with the
    // record's bytes.
    kept.result = std::make_shared<Poi>();
    kept.result->setBase64Data(std::string("earlier"));
    kept.parseRetrieveDataOpResultWithXmap(*map, bytes);
    EXPECT_EQ(kept.result->base64Data(), "earlier");

    // A subtype no place class stands for gives no place.
    const XValue odd = responseMap(200, {{2, XValue::map({{0, XValue::integer(5)}})}});
    const auto oddBytes = odd.encode();
    PoiResult none;
    none.parseRetrieveDataOpResultWithXmap(*xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(oddBytes)), oddBytes);
    EXPECT_FALSE(none.result);
    // The response code is still read even though no place is made.
    EXPECT_EQ(none.responseCode, 200);
}

TEST(DataOperateResultTest, ValuesOfTheWrongKindAreNotTaken) {
    // Empty answer bytes suffice, since only plain fields are checked here.
    const std::vector<uint8_t> none;
    Xmap map;
    map.xkeyValuePairArray = std::vector<XkeyValuePair>{};
    auto text = std::make_shared<Xstring>();
    text->string = "200";
    auto number = std::make_shared<Xint>();
    number->value = 0x1'0000'00C8;  // taken as a signed 32-bit number: 200
    // Each key holds a value of a kind its field does not take: text for the code at key 0, a
    // number for the description at key 1 and text for the flag at key 3.
    map.xkeyValuePairArray->push_back({0, text});
    map.xkeyValuePairArray->push_back({1, number});
    map.xkeyValuePairArray->push_back({3, text});
    UserSurveyOpResult survey;
    survey.parseRetrieveDataOpResultWithXmap(map, none);
    // So all three fields keep their defaults: code 0, no description, flag 0.
    EXPECT_EQ(survey.responseCode, 0);
    EXPECT_FALSE(survey.responseDes);
    EXPECT_EQ(survey.hasSubmitted, 0);
    (*map.xkeyValuePairArray)[0].xObject = number;
    survey.parseRetrieveDataOpResultWithXmap(map, none);
    EXPECT_EQ(survey.responseCode, 200);
}

}  // namespace
