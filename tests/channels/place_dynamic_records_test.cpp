// The records of a place's dynamic data: abstracts and their factory, coupons, dishes.
#include <gtest/gtest.h>

#include <climits>

#include "channels/records/dynamic_poi_abstract.h"
#include "channels/records/signature_dishes_result.h"
#include "channels/requests/coupon_list_request.h"
#include "kit/ui/base/application.h"
#include "protocol/decode_xobject.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;
using Pairs = std::vector<std::pair<uint8_t, XValue>>;

// Encodes a value and decodes the bytes back into an Xmap, so the parsers read the same structure
// a server answer would carry. bytes is declared before map, so it is initialised first and map is
// decoded from it.
struct Decoded {
    explicit Decoded(const XValue& value)
        : bytes(value.encode()), map(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes))) {}
    std::vector<uint8_t> bytes;
    std::shared_ptr<Xmap> map;
};

// Builds an abstract from key/value pairs through that full encode/decode round trip.
DynamicPoiAbstract abstractOf(const Pairs& pairs) {
    DynamicPoiAbstract entry;
    Decoded d(XValue::map(pairs));
    entry.parseDynamicPoiAbstractWithXmap(d.map.get());
    return entry;
}

class PlaceDynamicRecordsTest : public RequestTest {};

TEST_F(PlaceDynamicRecordsTest, AbstractsReadTheirRecordWithTheValuesKnownSoFar) {
    const XValue deal = XValue::map({{32, XValue::text("双人餐")}, {11, XValue::text("88")}});
    // Key 1 carries the type (2 builds a GroupPurchase in the factory), keys 2 and 4 the record
    // and shop ids, key 3 the summary text, and key 5 the record body.
    auto inOrder = abstractOf({{1, XValue::integer(2)}, {2, XValue::text("gp")}, {4, XValue::text("shop")},
                               {3, XValue::text("双人餐 88元")}, {5, deal}});
    auto gp = std::dynamic_pointer_cast<GroupPurchase>(inOrder.result);
    ASSERT_TRUE(gp);
    EXPECT_EQ(gp->uuid, "gp");
    EXPECT_EQ(gp->groupPurchaseShop->uuid, "shop");
    EXPECT_EQ(gp->introduction, "双人餐");
    EXPECT_EQ(inOrder.abstractInfo, "双人餐 88元");

    // With the body sent before the ids, the body is still read into the record, but the record's
    // uuid stays unset; the id lands only in masterUid.
    auto idsLate = abstractOf({{1, XValue::integer(2)}, {5, deal}, {2, XValue::text("gp")}, {4, XValue::text("shop")}});
    gp = std::dynamic_pointer_cast<GroupPurchase>(idsLate.result);
    ASSERT_TRUE(gp);
    EXPECT_EQ(gp->introduction, "双人餐");
    EXPECT_FALSE(gp->uuid) << "the record was read before its ids arrived";
    EXPECT_EQ(idsLate.masterUid, "gp");

    // A body sent before the type is not read into the record that the type creates, so the
    // introduction stays empty.
    auto typeLate = abstractOf({{5, deal}, {1, XValue::integer(2)}});
    gp = std::dynamic_pointer_cast<GroupPurchase>(typeLate.result);
    ASSERT_TRUE(gp);
    EXPECT_TRUE(gp->introduction.empty());

    // Type 13 creates a Show, but key 5 is not read into it.
    auto show = abstractOf({{1, XValue::integer(13)}, {2, XValue::text("s1")},
                            {5, XValue::map({{1, XValue::text("剧名")}})}});
    ASSERT_TRUE(std::dynamic_pointer_cast<Show>(show.result));
    EXPECT_TRUE(std::dynamic_pointer_cast<Show>(show.result)->name.empty()) << "only group purchases read key 5";

    // Type 3 is not one the factory makes, so no record results.
    EXPECT_FALSE(abstractOf({{1, XValue::integer(3)}}).result);
    // A type given as text and an id given as an integer are both ignored.
    EXPECT_FALSE(abstractOf({{1, XValue::text("2")}, {2, XValue::integer(7)}}).masterUid) << "values of another kind";
    // Each factory type is checked against its class by searching for the name inside typeid's
    // name.
    const std::pair<int, const char*> factory[] = {{2, "GroupPurchase"}, {4, "Film"}, {13, "Show"}, {14, "Exhibition"},
                                                   {22, "Coupon"}, {24, "SignatureDish"}};
    for (auto [type, name] : factory) {
        auto record = DynamicResultFactory::createResultWithType(type);
        ASSERT_TRUE(record) << name;
        const auto& made = *record;
        EXPECT_NE(std::string(typeid(made).name()).find(name), std::string::npos) << name;
    }
    // Type 0 creates no record.
    EXPECT_FALSE(DynamicResultFactory::createResultWithType(0));
}

TEST_F(PlaceDynamicRecordsTest, CouponsStorePictureAddressesSizedForTheDevice) {
    // Runs once with the default phone profile and once with a 768×1024 pad profile.
    for (bool tablet : {false, true}) {
        kit::DeviceProfile device;
        if (tablet) {
            device.screenSize = {768, 1024};
            device.idiom = kit::DeviceIdiom::Pad;
        }
        kit::Application::shared().setDevice(device);
        // The context is rebuilt after the device changes, so isIpad reflects the new profile.
        makeContext(false);
        ASSERT_EQ(context->isIpad() != 0, tablet);
        Coupon coupon;
        Decoded d(XValue::map({{0, XValue::text("c1")}, {1, XValue::text("满100减20")},
                               {2, XValue::text("http://p/a.jpg")}, {3, XValue::integer((int64_t{1} << 32) + 12)},
                               {5, XValue::text("http://p/big.png")}, {7, XValue::text("http://p/qr.png")},
                               {8, XValue::text("nodot")}, {9, XValue::text(".png")}, {16, XValue::text("限堂食")},
                               {1, XValue::text("满200减50")}, {4, XValue::integer(5)}}));
        coupon.parseCouponWithXmap(d.map.get());
        // Picture addresses get a size inserted before the extension. a.jpg becomes a_108_108.jpg
        // on a phone and a_130_130.jpg on a tablet; big.png gets 568_642 or 680_768.
        EXPECT_EQ(coupon.couponAbstractPicUrl, tablet ? "http://p/a_130_130.jpg" : "http://p/a_108_108.jpg");
        EXPECT_EQ(coupon.couponDetailPicUrl, tablet ? "http://p/big_680_768.png" : "http://p/big_568_642.png");
        // The QR, supplier logo and tip addresses are stored as sent, including "nodot", which has
        // no extension, and ".png".
        EXPECT_EQ(coupon.twoDimensionCodePicUrl, "http://p/qr.png");
        EXPECT_EQ(coupon.supplierLogoUrl, "nodot");
        EXPECT_EQ(coupon.tipPicUrl, ".png");
        EXPECT_EQ(coupon.getDescription(), "满200减50") << "a key sent twice keeps its last value";
        // Key 3 is (1 << 32) + 12 and reads as "12人使用", so only the low 32 bits reach the count.
        EXPECT_EQ(coupon.getNumOfUsedPeopleStr(), "12人使用");
        EXPECT_EQ(coupon.getsupplierComment(), "限堂食");
        EXPECT_FALSE(coupon.couponListName);
        EXPECT_TRUE(coupon.getCouponDetailImage()) << "not yet downloaded: the loading image";
        // A second parse carrying only key 6 leaves the coupon id from the first parse in place.
        Decoded again(XValue::map({{6, XValue::text("详情")}}));
        coupon.parseCouponWithXmap(again.map.get());
        EXPECT_EQ(coupon.couponId, "c1");
    }
    // Restores the default device, so later tests do not run with the pad profile.
    kit::Application::shared().setDevice({});
    Coupon empty;
    empty.couponDetailPicUrl = "";
    EXPECT_FALSE(empty.getCouponDetailImage());
}

TEST_F(PlaceDynamicRecordsTest, ACouponListAsksForOnePlaceAndReadsItsAnswer) {
    // Three answers in order: a list of two coupons with total INT64_MAX, an answer with a total
    // of 3 and no list, then status 500.
    server.script("/ruvarovir/local",
                  {Answer::map(responseMap(200, {{2, XValue::map({{0, XValue::integer(INT64_MAX)},
                                                                  {1, XValue::array(0x21, {XValue::map({{0, XValue::text("a")}}),
                                                                                           XValue::map({{0, XValue::text("b")}})})}})}})),
                   Answer::map(responseMap(200, {{2, XValue::map({{0, XValue::integer(3)}})}})), Answer::status(500)});
    // The completion callback passes each result on to the listener.
    auto request = std::make_shared<CouponListRequest>(listener, [l = listener.get()](const auto& r) { l->finished(r); });
    request->poiId = "poi-7";
    // Each send waits until its result is recorded before the next one starts, so results[n] lines
    // up with the nth scripted answer.
    for (int n = 1; n <= 3; ++n) {
        request->sendNewRequest();
        ASSERT_TRUE(waitFor([&] { return listener->results.size() == static_cast<size_t>(n); }));
    }
    auto sent = server.received("/ruvarovir/local").at(0);
    // The first request carries type 22, the fixed field list, the place id, and no "i" parameter.
    EXPECT_EQ(sent.parameter("dty"), "22");
    EXPECT_EQ(sent.parameter("nf"), "00010203");
    EXPECT_EQ(sent.parameter("poiid"), "poi-7");
    EXPECT_EQ(sent.parameter("i"), std::nullopt);
    auto first = std::dynamic_pointer_cast<CouponListResult>(listener->results[0]);
    ASSERT_TRUE(first);
    // The total keeps its full 64-bit value.
    EXPECT_EQ(first->totalNum, INT64_MAX);
    ASSERT_EQ(first->couponArray.size(), 2u);
    EXPECT_EQ(first->couponArray[1]->couponId, "b");
    auto second = std::dynamic_pointer_cast<CouponListResult>(listener->results[1]);
    EXPECT_TRUE(second->couponArray.empty());
    EXPECT_EQ(second->totalNum, 3);
    // The 500 answer yields a null result.
    EXPECT_FALSE(listener->results[2]);
}

// Key 7 carries the picture's name and address; key 6 carries text that the checks below do not
// expect to see.
XValue dish(int64_t id, const std::string& name) {
    return XValue::map({{1, XValue::integer(id)}, {4, XValue::text(name)}, {5, XValue::text("38元")},
                        {7, XValue::map({{1, XValue::text("pic")}, {2, XValue::text("http://d/" + name)}})},
                        {9, XValue::integer(12)}, {6, XValue::text("ignored")}});
}

TEST_F(PlaceDynamicRecordsTest, DishesKeepTheirIdsAsTextAndSiftsReadTolerantly) {
    // The sift JSON mixes the two spellings of the list key, ids given as text and as numbers,
    // nulls, and top-level entries that are not objects, to exercise the lenient reader.
    const std::string sifts = R"([{"sift_id":"7","sift_name":"热菜","classsfication_list":[
        {"classfication_id":3,"classfication_name":"招牌","dishes_list":["9223372036854775807","404",5,null]}]},
        {"sift_id":8,"sift_name":"凉菜","classfication_list":[{"classfication_id":1}]},
        {"sift_id":null,"sift_name":null}, 5, "x"])";
    SignatureDishesResult result;
    Decoded d(responseMap(200, {{2, XValue::map({{1, XValue::array(0x21, {dish(INT64_MAX, "鱼"), dish(INT64_MIN, "虾")})},
                                                 {2, XValue::text(sifts)}})}}));
    result.parseSignatureDishesListResultWithXmap(d.map.get());
    EXPECT_EQ(result.responseCode, 200);
    const auto& dishes = result.signatureDishes->getSignatureDishesArray();
    ASSERT_EQ(dishes.size(), 2u);
    // Dish ids are kept as decimal text at both 64-bit extremes.
    EXPECT_EQ(dishes[0]->dishId, "9223372036854775807");
    EXPECT_EQ(dishes[1]->dishId, "-9223372036854775808");
    EXPECT_EQ(dishes[0]->defaultPicture->url(), "http://d/鱼");
    EXPECT_EQ(dishes[0]->defaultPictureName, "pic");
    EXPECT_EQ(dishes[0]->hitCount, 12);
    EXPECT_FALSE(dishes[0]->isFavourite);
    // The raw sift JSON is kept as the description.
    EXPECT_EQ(result.signatureDishes->description, sifts);
    const auto& siftArray = result.signatureDishes->dishesSiftArray;
    // Five top-level entries give three sifts, because the number 5 and the string "x" are
    // skipped.
    ASSERT_EQ(siftArray.size(), 3u);
    // The sift id "7", sent as text, reads as the integer 7.
    EXPECT_EQ(siftArray[0]->siftId, 7);
    ASSERT_EQ(siftArray[0]->classficationArray.size(), 1u);
    // Ids sent as text and as numbers both become text, and the null entry is dropped.
    EXPECT_EQ(siftArray[0]->classficationArray[0]->dishesIdArray,
              (std::vector<std::string>{"9223372036854775807", "404", "5"}));
    EXPECT_TRUE(siftArray[1]->classficationArray.empty()) << "the two-s spelling is not the list";
    // A null id reads as 0, and a null name stays unset.
    EXPECT_EQ(siftArray[2]->siftId, 0);
    EXPECT_FALSE(siftArray[2]->siftName);

    // An object instead of an array, truncated JSON, an empty string and 100000 nested brackets
    // must each leave the sift list empty.
    for (const std::string& bad : {std::string("{\"sift_id\":1}"), std::string("[1,"), std::string(""),
                                   std::string(100000, '[') + std::string(100000, ']')}) {
        SignatureDishes menu;
        menu.parseDishesSifthArrayWithJsonString(bad);
        EXPECT_TRUE(menu.dishesSiftArray.empty()) << bad.substr(0, 20);
    }
    SignatureDishesResult untouched;
    // A null map leaves the result as constructed: response code 0 and no dishes.
    untouched.parseSignatureDishesListResultWithXmap(nullptr);
    EXPECT_EQ(untouched.responseCode, 0);
    EXPECT_TRUE(untouched.signatureDishes->signatureDishArray.empty());
}

}  // namespace
