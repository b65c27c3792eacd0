// The order request and its answer, the room-type request, the membership sign-up request, the
// order operate requests and the vendor request: what travels and how answers are read.
#include <gtest/gtest.h>

#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/requests/hotel_order_operate_request.h"
#include "hotel/requests/room_type_request.h"
#include "hotel/requests/seven_day_register_request.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/requests/vendor_request.h"
#include "hotel/stores/hotel_order_local.h"
#include "kit/net/http_client.h"
#include "tests/hotel/hotel_order_fixtures.h"

namespace {

using namespace hotel_testing;

// Path of the order create and operate requests. The tests script answers and read the sent
// parameter text by this path; kPartnerPath is the same for the room-type and sign-up requests.
constexpr const char* kOrderPath = "/hotelorder/13";
constexpr const char* kPartnerPath = "/thirdparty/13";

// Order-request fixture on top of HotelRequestTest; sentOrder wraps one send and cuts the sent
// text down to the part the order cases compare.
class OrderRequestTest : public HotelRequestTest {
protected:
    // Sends the order and gives what travelled after the data-operation piece.
    std::string sentOrder(HotelOrderCreateRequest& request, const std::shared_ptr<HotelOrder>& order) {
        // The first test does not clear the results between cases, so the count before sending is
        // taken and heard() must see exactly one more result, not just any result.
        const size_t before = listener->results.size();
        request.sendHotelOrderCreateRequest(order);
        EXPECT_TRUE(heard(before + 1));
        // lastFrom gives the last sent parameter text from "&dty=" onward, so the expected strings
        // begin there; the shared leading part (action and version) is checked once after the
        // loop.
        return lastFrom(kOrderPath, "&dty=");
    }
};

// Each case starts from a fresh makeOrder() default, changes one thing and compares the whole sent
// tail, so both the values and the parameter order are fixed by the expected strings.
TEST_F(OrderRequestTest, OrderFieldsTravelInTheirOrderAsTyped) {
    server.script(kOrderPath, Answer::map(responseMap(200)));
    auto request = make<HotelOrderCreateRequest>();
    // The prefix no case changes: the data-operation piece, op=c, hotel, brand, room type, package
    // and the two dates.
    const std::string common = "&dty=0&op=c&hotelid=VH0&brand=77&roomtype=R0&pkgid=P0&checkindate=2014-12-11"
                               "&checkoutdate=2014-12-12";

    struct Case {
        const char* name;
        std::function<void(HotelOrder&)> change;
        std::string expected;
    };
    // Read from the cases: with no arrival option, rtime is the check-in date at 23:59:00;
    // username is the first guest and guests joins all names with ';'; totalprice is rooms times
    // unit price printed with six decimals; an '&' inside a value is sent as %26; and an empty
    // guest list drops username but still sends an empty "guests=".
    const std::vector<Case> cases = {
        {"one guest, no arrival option: the day's end", [](HotelOrder&) {},
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&username=张三&mobile=15400138000"
                  "&guests=张三&guesttype=2&vendorid=3"},
        {"two guests", [](HotelOrder& o) { o.guestNames = {"A", "B"}; },
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&username=A&mobile=15400138000"
                  "&guests=A;B&guesttype=2&vendorid=3"},
        {"an option with a time value is sent as it stands",
         [](HotelOrder& o) {
             // The chosen option's time value replaces the 23:59:00 default as it stands. The next
             // case gives the same text with no value and falls back to the default.
             o.roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions2 = {option("18:00前", "2014-12-11 18:00:00")};
         },
         common + "&rtime=2014-12-11 18:00:00&numrooms=1&totalprice=598.000000&username=张三&mobile=15400138000"
                  "&guests=张三&guesttype=2&vendorid=3"},
        {"an option with a text but no time value falls back to the day's end",
         [](HotelOrder& o) { o.roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions2 = {option("18:00前", {})}; },
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&username=张三&mobile=15400138000"
                  "&guests=张三&guesttype=2&vendorid=3"},
        {"three rooms at 1234.56 keep their cents",
         [](HotelOrder& o) {
             // Worked number: 3 rooms × 1234.56 = 3703.68, sent as 3703.680000, so the cents are
             // not rounded away.
             o.reservationNum = 3;
             o.roomTypeDynamicInfo->unitPrice = 1234.56;
         },
         common + "&rtime=2014-12-11 23:59:00&numrooms=3&totalprice=3703.680000&username=张三&mobile=15400138000"
                  "&guests=张三&guesttype=2&vendorid=3"},
        {"an \"&\" in a name cannot start another parameter",
         [](HotelOrder& o) { o.guestNames = {"A&vendorid=9", "B"}; },
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&username=A%26vendorid=9"
                  "&mobile=15400138000&guests=A%26vendorid=9;B&guesttype=2&vendorid=3"},
        {"membership and guarantee fields follow in table order",
         [](HotelOrder& o) {
             // A member card number travels as membernum between mobile and guests. The bank,
             // holder name and identity-type fields of a guarantee follow vendorid, in that order.
             o.memberCardNumer = "M42";
             auto g = std::make_shared<CreditCardGuarantee>();
             g->selectedBank = "bank A";
             g->cardholdername = "张三";
             g->idcardtype = "身份证";
             o.creditCardGuarantee = g;
         },
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&username=张三&mobile=15400138000"
                  "&membernum=M42&guests=张三&guesttype=2&vendorid=3&bankname=bank A&cardholdername=张三"
                  "&idcardtype=身份证"},
        {"no guests: no name travels, not even the earlier one", [](HotelOrder& o) { o.guestNames.clear(); },
         common + "&rtime=2014-12-11 23:59:00&numrooms=1&totalprice=598.000000&mobile=15400138000&guests="
                  "&guesttype=2&vendorid=3"},
    };
    // One request object serves every case. A fresh order each time keeps one case's changes out
    // of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto order = makeOrder();
        c.change(*order);
        EXPECT_EQ(sentOrder(*request, order), c.expected);
    }
    // The common part: action "d", version 13.
    auto text = server.received(kOrderPath).back().parameterText.value_or("");
    // Every order carries action d and version 13 ahead of the data-operation piece, and no entity
    // parameter.
    EXPECT_NE(text.find("&at=d&v=13&"), std::string::npos);
    EXPECT_EQ(text.find("&entity="), std::string::npos);
}

// Answers are maps keyed by small integers: 0 is the code, 1 a text and 2 an order id. The cases
// show how each is written into the order that was sent.
TEST_F(OrderRequestTest, AnswersWriteIntoTheOrder) {
    struct Case {
        const char* name;
        XValue answer;
        int code;
        std::optional<std::string> des, orderId;
        bool guarantee;
        std::optional<std::string> type, deadline;
        std::vector<std::string> banks;
    };
    // Builds an answer map from pairs in the given order. The order matters: the case with key 1
    // before key 0 reads the text as a description and not as a guarantee.
    auto m = [](std::vector<std::pair<uint8_t, XValue>> pairs) { return XValue::map(std::move(pairs)); };
    // Read from the cases: 200 with key 2 sets orderId. 825 always creates a guarantee, and its
    // key-1 text splits on '#' into type, cancel deadline and banks. Fewer than three parts leave
    // type and deadline empty, and a trailing empty part adds no blank bank. 826 without text
    // makes no guarantee. With any code but 200, key 2 is ignored and key 1 becomes responseDes.
    const std::vector<Case> cases = {
        {"accepted with an id", m({{0, XValue::integer(200)}, {2, XValue::text("ID9")}}), 200, {}, "ID9", false, {}, {}, {}},
        {"a guarantee with two banks",
         m({{0, XValue::integer(825)}, {1, XValue::text("1#2014年12月11日 18:00#bank A#bank B")}}), 825, {}, {}, true, "1",
         "2014年12月11日 18:00", {"bank A", "bank B"}},
        {"an empty descriptor", m({{0, XValue::integer(825)}, {1, XValue::text("")}}), 825, {}, {}, true, {}, {}, {}},
        {"two parts", m({{0, XValue::integer(825)}, {1, XValue::text("1#d")}}), 825, {}, {}, true, {}, {}, {}},
        {"three parts, the last empty: no blank bank", m({{0, XValue::integer(825)}, {1, XValue::text("1#d#")}}), 825, {},
         {}, true, "1", "d", {}},
        {"a refusal without text", m({{0, XValue::integer(826)}}), 826, {}, {}, false, {}, {}, {}},
        {"the text before the code is a description", m({{1, XValue::text("1#d#b")}, {0, XValue::integer(825)}}), 825,
         "1#d#b", {}, false, {}, {}, {}},
        {"an id without 200 is ignored", m({{0, XValue::integer(500)}, {1, XValue::text("x")}, {2, XValue::text("ID")}}),
         500, "x", {}, false, {}, {}, {}},
    };
    auto request = make<HotelOrderCreateRequest>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(kOrderPath, Answer::map(c.answer));
        auto order = makeOrder();
        // Clearing makes results.at(0) this case's answer and nothing from the case before.
        listener->results.clear();
        request->sendHotelOrderCreateRequest(order);
        ASSERT_TRUE(heard());
        auto result = std::dynamic_pointer_cast<HotelOrderResult>(listener->results.at(0));
        ASSERT_TRUE(result);
        // The result points at the very order that was sent, and the answer's fields are written
        // into that object.
        EXPECT_EQ(result->hotelOrder, order);
        EXPECT_EQ(result->responseCode, c.code);
        EXPECT_EQ(result->responseDes, c.des);
        EXPECT_EQ(order->orderId, c.orderId);
        // ASSERT, not EXPECT, so the dereferences below run only when a guarantee exists.
        ASSERT_EQ(order->creditCardGuarantee != nullptr, c.guarantee);
        if (!c.guarantee) continue;
        EXPECT_EQ(order->creditCardGuarantee->type, c.type);
        EXPECT_EQ(order->creditCardGuarantee->cancelDeadLine, c.deadline);
        EXPECT_EQ(order->creditCardGuarantee->bankList, c.banks);
    }

    // A second demand replaces the guarantee that was filled in.
    auto order = makeOrder();
    // parseResponseDes is the parser the cases reach through key 1. A holder name is added
    // afterwards so the test can tell whether a new answer merges into the old guarantee or
    // replaces it.
    order->creditCardGuarantee = HotelOrderResult::parseResponseDes("1#d#old");
    order->creditCardGuarantee->cardholdername = "张三";
    server.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(825)}, {1, XValue::text("2#e#new")}})));
    listener->results.clear();
    request->sendHotelOrderCreateRequest(order);
    ASSERT_TRUE(heard());
    EXPECT_EQ(order->creditCardGuarantee->type, "2");
    EXPECT_EQ(order->creditCardGuarantee->bankList, std::vector<std::string>{"new"});
    // The holder name is gone, so the second 825 puts a new guarantee object in place instead of
    // updating the old one.
    EXPECT_FALSE(order->creditCardGuarantee->cardholdername);
}

// Three cases the request refuses before sending: a package index past the end of its list, and a
// card or identity number while the base URL is plain HTTP. Each ends in a null result delivered
// on a later loop turn, with nothing reaching the server.
TEST_F(OrderRequestTest, OrdersThatCannotGoHearNoResultOnTheNextTurnAndSendNothing) {
    server.script(kOrderPath, Answer::map(responseMap(200)));
    auto request = make<HotelOrderCreateRequest>();
    struct Case {
        const char* name;
        std::function<void(HotelOrder&)> change;
    };
    const std::vector<Case> cases = {
        {"a package index outside the list", [](HotelOrder& o) { o.selectedFanXingTaoCanIndex = 1; }},
        {"a card number bound for plain HTTP",
         [](HotelOrder& o) {
             o.creditCardGuarantee = std::make_shared<CreditCardGuarantee>();
             o.creditCardGuarantee->creditcardno = "4111111111111111";
         }},
        {"an identity number bound for plain HTTP",
         [](HotelOrder& o) {
             o.creditCardGuarantee = std::make_shared<CreditCardGuarantee>();
             o.creditCardGuarantee->idcardno = "11010519491231002X";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto order = makeOrder();
        c.change(*order);
        listener->results.clear();
        request->sendHotelOrderCreateRequest(order);
        // Checked before the loop runs: the refusal is deferred, so a caller never gets its result
        // back during its own call to send.
        EXPECT_TRUE(listener->results.empty()) << "not before the next turn";
        loop.runUntilIdle();
        ASSERT_EQ(listener->results.size(), 1u);
        // A null result pointer is how a refused or failed request reports itself to the listener.
        EXPECT_EQ(listener->results[0], nullptr);
        EXPECT_EQ(server.receivedCount(kOrderPath), 0u);
    }
}

// The room-type request goes to the partner path with no action parameter, version 0 and task=1,
// followed by its six fields in order.
TEST_F(OrderRequestTest, RoomTypeRequestAndItsAnswers) {
    auto request = make<RoomTypeRequest>();
    // Comma expressions: four assignments in one statement.
    request->vendorid = "3", request->hotelid = "VH0", request->roomid = "R0", request->pkgid = "P0";
    request->checkindate = "2014-12-11", request->checkoutdate = "2014-12-12";
    server.script(kPartnerPath, Answer::map(responseMap(200)));
    request->sendRequest();
    ASSERT_TRUE(heard());
    const std::string text = server.received(kPartnerPath).back().parameterText.value_or("");
    EXPECT_EQ(text.find("&at="), std::string::npos);
    EXPECT_NE(text.find("&v=0&"), std::string::npos);
    EXPECT_EQ(lastFrom(kPartnerPath, "&task="),
              "&task=1&vendorid=3&hotelid=VH0&roomid=R0&pkgid=P0&checkindate=2014-12-11&checkoutdate=2014-12-12");

    // Builds one reservation-time option record: key 1 its text, 2 a flag, 3 a fixed 1 and 4 its
    // value.
    auto optionMap = [](const char* text, int flag, const char* value) {
        return XValue::map({{1, XValue::text(text)}, {2, XValue::integer(flag)}, {3, XValue::integer(1)},
                            {4, XValue::text(value)}});
    };
    struct Case {
        const char* name;
        XValue answer;
        double unitPrice;
        int canBeOrder;
        int threshold;
        size_t options1, options2;
    };
    // Answer layout from the cases: key 2 is the unit price, read from a real or an integer; key 3
    // is the bookable count; key 4 is the rule map, whose key 1 is the threshold and keys 2 and 3
    // are the two option lists. When key 4 is not a map, the rule stays empty. A count of 2^31
    // keeps only its low 32 bits and reads as INT32_MIN.
    const std::vector<Case> cases = {
        {"a whole answer",
         XValue::map({{0, XValue::integer(200)}, {2, XValue::real(299.5)}, {3, XValue::integer(4)},
                      {4, XValue::map({{1, XValue::integer(2)},
                                       {2, XValue::array(0x21, {optionMap("A", 0, "2014-12-11 18:00:00")})},
                                       {3, XValue::array(0x21, {optionMap("B", 1, "b"), optionMap("C", 1, "c")})}})},
                      {5, XValue::text("1")}, {6, XValue::real(150)}, {7, XValue::integer(1)}}),
         299.5, 4, 2, 1, 2},
        {"an integer price still counts", XValue::map({{0, XValue::integer(200)}, {2, XValue::integer(300)}}), 300, 0, 0,
         0, 0},
        {"key 4 not a map leaves the empty rule",
         XValue::map({{0, XValue::integer(200)}, {4, XValue::text("x")}, {3, XValue::integer(2)}}), 0, 2, 0, 0, 0},
        {"a count of 2^31 keeps its low 32 bits",
         XValue::map({{0, XValue::integer(200)}, {3, XValue::integer(int64_t{1} << 31)}}), 0, INT32_MIN, 0, 0, 0},
        {"an empty option list", XValue::map({{0, XValue::integer(200)}, {4, XValue::map({{2, XValue::array(0x21, {})}})}}),
         0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(kPartnerPath, Answer::map(c.answer));
        listener->results.clear();
        request->sendRequest();
        ASSERT_TRUE(heard());
        auto result = std::dynamic_pointer_cast<RoomTypeResult>(listener->results[0]);
        // Both pointers must exist before info is taken. guaranteeRule is dereferenced below
        // without a check, so every answer here, even one without key 4, yields a rule.
        ASSERT_TRUE(result && result->roomTypeDynamicInfo);
        const auto& info = *result->roomTypeDynamicInfo;
        EXPECT_EQ(result->responseCode, 200);
        EXPECT_EQ(info.unitPrice, c.unitPrice);
        EXPECT_EQ(info.numOfCanBeOrder, c.canBeOrder);
        EXPECT_EQ(info.guaranteeRule->needGuaranteeCount, c.threshold);
        EXPECT_EQ(info.guaranteeRule->reservationTimeOptions1.size(), c.options1);
        EXPECT_EQ(info.guaranteeRule->reservationTimeOptions2.size(), c.options2);
    }
    auto first = std::dynamic_pointer_cast<RoomTypeResult>(listener->results[0]);
    (void)first;
}

// Below the threshold the first list is returned, at or above it the second. When the chosen list
// is empty the other one is used, so with 2, {}, {B} and 1 room the answer is {B}, and with 3,
// {A}, {} and 5 rooms it is {A}. Threshold 0 puts every count from 1 up on the second list.
TEST(GuaranteeRuleTest, TheOptionListForARoomCount) {
    auto A = option("A", "a"), B = option("B", "b"), C = option("C", "c");
    using List = std::vector<std::shared_ptr<ReservationTimeOption>>;
    struct Case {
        int threshold;
        List one, two;
        uint32_t rooms;
        List expected;
    };
    const std::vector<Case> cases = {
        {2, {A}, {B, C}, 1, {A}},  {2, {A}, {B, C}, 2, {B, C}}, {2, {A}, {B, C}, 3, {B, C}},
        {2, {}, {B}, 1, {B}},      {0, {}, {}, 1, {}},           {0, {A}, {B}, 1, {B}},
        {3, {A}, {}, 5, {A}},
    };
    for (const auto& c : cases) {
        GuaranteeRule rule;
        rule.needGuaranteeCount = c.threshold;
        rule.reservationTimeOptions1 = c.one;
        rule.reservationTimeOptions2 = c.two;
        EXPECT_EQ(rule.getReservationTimeOptionsByOrderRoomNumber(c.rooms), c.expected) << c.threshold << " " << c.rooms;
    }
}

// Sign-up on a plain-HTTP base: a request holding an identity number is refused with a null result
// and nothing sent. Without the number, task=2, username, mobile and lt=2 travel, and answer key 1
// comes back as responseDes.
TEST_F(OrderRequestTest, SignUpSendsItsEntriesOverHttpsOnly) {
    server.script(kPartnerPath, Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("M42")}})));
    auto request = make<SevenDayRegisterRequest>();
    request->userName = "张三";
    request->mobile = "15400138000";
    request->idCardNo = "11010519491231002X";
    // Plain HTTP: refused, nothing sent.
    request->sendNewRequest();
    loop.runUntilIdle();
    ASSERT_EQ(listener->results.size(), 1u);
    EXPECT_EQ(listener->results[0], nullptr);
    EXPECT_EQ(server.receivedCount(kPartnerPath), 0u);
    // Without an identity number the entries travel.
    request->idCardNo.reset();
    listener->results.clear();
    request->sendNewRequest();
    ASSERT_TRUE(heard());
    EXPECT_EQ(lastFrom(kPartnerPath, "&task="), "&task=2&username=张三&mobile=15400138000&lt=2");
    auto result = std::dynamic_pointer_cast<SevenDayRegisterResult>(listener->results[0]);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->responseCode, 200);
    EXPECT_EQ(result->responseDes, "M42");
}

// Each operate kind sends lt=2, its own op letter and its own fields, with version 13 and no
// action parameter. The device location set here does not appear in any tail.
TEST_F(OrderRequestTest, OperateRequestsCarryTheirOwnPieces) {
    server.script(kOrderPath, Answer::map(responseMap(200)));
    setDeviceLocation({116.5f, 39.75f});  // never sent
    auto retrieve = make<HotelOrderRetrieveOperateRequest>();
    retrieve->orderids = "A1";
    auto update = make<HotelOrderUpdateOperateRequest>();
    update->action = 1;
    auto updateWithId = make<HotelOrderUpdateOperateRequest>();
    // An update with an order id sends orderid before action, and the '$' in the id goes out
    // unescaped.
    updateWithId->action = 1, updateWithId->orderid = "A1$B2";
    auto sync = make<HotelOrderSyncOperateRequest>();
    auto syncWithFilter = make<HotelOrderSyncOperateRequest>();
    syncWithFilter->idfilter = "A,B&C";
    // An empty nf leaves the parameter out entirely, while a sync left untouched sends the
    // fixture's default nf. The '&' in the filter is sent as %26.
    syncWithFilter->nf = "";
    struct Case {
        HotelOrderOperateRequest* request;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {retrieve.get(), "&lt=2&op=r&orderids=A1"},
        {update.get(), "&lt=2&op=u&action=1"},
        {updateWithId.get(), "&lt=2&op=u&orderid=A1$B2&action=1"},
        {sync.get(), "&lt=2&op=s&nf=0102030405060708090a0b0c0d0e0f101112131420"},
        {syncWithFilter.get(), "&lt=2&op=s&idfilter=A,B%26C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        listener->results.clear();
        c.request->sendHotelOrderOperateRequest();
        ASSERT_TRUE(heard());
        EXPECT_EQ(lastFrom(kOrderPath, "&lt="), c.expected);
        const auto text = server.received(kOrderPath).back().parameterText.value_or("");
        EXPECT_NE(text.find("&v=13&"), std::string::npos);
        EXPECT_EQ(text.find("&at="), std::string::npos);
    }
}

// A retrieve answer's key-2 integer array becomes orderStatusArray, and any code is passed
// through. A sync answer's key-2 records become orderArray.
TEST_F(OrderRequestTest, OperateAnswersAreRead) {
    auto retrieve = make<HotelOrderRetrieveOperateRequest>();
    server.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(200)},
                                                       {2, XValue::array(0x10, {XValue::integer(4), XValue::integer(2)})}})));
    retrieve->sendHotelOrderOperateRequest();
    ASSERT_TRUE(heard());
    auto statuses = std::dynamic_pointer_cast<HotelOrderRetrieveOperateResult>(listener->results[0]);
    ASSERT_TRUE(statuses);
    EXPECT_EQ(statuses->orderStatusArray, (std::vector<int64_t>{4, 2}));

    // Code 201 with an empty array still gives a result, holding that code and no statuses.
    server.script(kOrderPath, Answer::map(XValue::map({{0, XValue::integer(201)}, {2, XValue::array(0x10, {})}})));
    listener->results.clear();
    retrieve->sendHotelOrderOperateRequest();
    ASSERT_TRUE(heard());
    statuses = std::dynamic_pointer_cast<HotelOrderRetrieveOperateResult>(listener->results[0]);
    ASSERT_TRUE(statuses);
    EXPECT_EQ(statuses->responseCode, 201);
    EXPECT_TRUE(statuses->orderStatusArray.empty());

    auto sync = make<HotelOrderSyncOperateRequest>();
    auto record = [](const char* id) { return XValue::map({{1, XValue::text(id)}, {3, XValue::integer(2)}}); };
    server.script(kOrderPath, Answer::map(XValue::map(
                                  {{0, XValue::integer(200)}, {2, XValue::array(0x21, {record("A"), record("B"), record("C")})}})));
    listener->results.clear();
    sync->sendHotelOrderOperateRequest();
    ASSERT_TRUE(heard());
    auto synced = std::dynamic_pointer_cast<HotelOrderSyncOperateResult>(listener->results[0]);
    ASSERT_TRUE(synced);
    ASSERT_EQ(synced->orderArray.size(), 3u);
    EXPECT_EQ(synced->orderArray[0]->orderId, "A");
    EXPECT_EQ(synced->orderArray[2]->orderId, "C");
    // Key 3 of each record lands in hotelPoiRuzaRaduMode. hotelPoiStatus and hotelPoiProperty,
    // absent from the records, read 1 and 0.
    for (const auto& r : synced->orderArray) {
        EXPECT_EQ(r->hotelPoiStatus, 1);
        EXPECT_EQ(r->hotelPoiRuzaRaduMode, 2);
        EXPECT_EQ(r->hotelPoiProperty, 0);
    }

    // Not a map: code 0 and empty lists; a transport failure: nothing, at once.
    server.script(kOrderPath, Answer::garbage());
    listener->results.clear();
    sync->sendHotelOrderOperateRequest();
    ASSERT_TRUE(heard());
    synced = std::dynamic_pointer_cast<HotelOrderSyncOperateResult>(listener->results[0]);
    ASSERT_TRUE(synced);
    EXPECT_EQ(synced->responseCode, 0);
    EXPECT_TRUE(synced->orderArray.empty());
    // The refused base is set before a new request is made, and that new request is the one that
    // fails to connect.
    useBase("http://" + ProtocolServer::refusedHost());
    auto refused = make<HotelOrderSyncOperateRequest>();
    listener->results.clear();
    refused->sendHotelOrderOperateRequest();
    ASSERT_TRUE(heard());
    EXPECT_EQ(listener->results[0], nullptr);
}

// The vendor answer's key 2 holds a count (key 1) and an array of vendor maps (key 2). In each
// vendor map, key 1 is the id, 2 the name and 3 an optional service phone kept verbatim, '$' and
// '|' included.
TEST_F(OrderRequestTest, VendorRequestAndAnswer) {
    auto vendorMap = [](int id, const char* name, std::optional<const char*> service) {
        std::vector<std::pair<uint8_t, XValue>> pairs{{1, XValue::integer(id)}, {2, XValue::text(name)}};
        if (service) pairs.push_back({3, XValue::text(*service)});
        pairs.push_back({4, XValue::text("4008")});
        return XValue::map(std::move(pairs));
    };
    // The vendor list loads once at start-up. Waiting for it and then discarding its recorded
    // requests leaves lastFrom seeing only the request made here.
    ASSERT_TRUE(waitFor([&] { return !context->vendorList()->isLoading(); })) << "the start-up request";
    server.takeVendorRequests();
    server.script("/ruvarovir/local",
                  Answer::map(XValue::map({{0, XValue::integer(200)},
                                           {2, XValue::map({{1, XValue::integer(2)},
                                                            {2, XValue::array(0x21, {vendorMap(3, "遥途", "客服$400|401"),
                                                                                     vendorMap(5, "鹭行", std::nullopt)})}})}})));
    auto request = make<VendorRequest>();
    request->sendNewRequest();
    ASSERT_TRUE(heard());
    EXPECT_NE(lastFrom("/ruvarovir/local", "&dty=").find("&dty=26&nf=01020304&s="), std::string::npos);
    auto result = std::dynamic_pointer_cast<VendorResult>(listener->results[0]);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->vendorsNum, 2);
    ASSERT_EQ(result->vendorArray.size(), 2u);
    EXPECT_EQ(result->vendorArray[0]->vendorId, 3);
    EXPECT_EQ(result->vendorArray[0]->servicePhoneNum, "客服$400|401");
    EXPECT_EQ(result->vendorArray[1]->vendorName, "鹭行");
    // A vendor map without key 3 leaves servicePhoneNum empty rather than blank.
    EXPECT_FALSE(result->vendorArray[1]->servicePhoneNum);
}

}  // namespace
