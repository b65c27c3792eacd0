// The stored order record, the order store with its deleted list, the cached guest data, the
// identity number check and the vendor list.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "hotel/records/identify.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/requests/vendor_request.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "protocol/decode_xobject.h"
#include "tests/hotel/hotel_order_fixtures.h"

namespace {

using namespace hotel_testing;

// A decoded server map that keeps its bytes alive.
struct Decoded {
    // bytes is declared before map, so it is filled first; the map is then decoded from those
    // stored bytes, not from a temporary.
    explicit Decoded(const XValue& value)
        : bytes(value.encode()), map(xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes))) {}
    std::vector<uint8_t> bytes;
    std::shared_ptr<Xmap> map;
};

// The decoded dates are compared in whole seconds, so the tests divide this by 1000.
constexpr int64_t kDec11Ms = 1418256000000;  // 2014-12-11 00:00:00 UTC

class OrderStoreTest : public RequestTest {
protected:
    // The manager is fetched on each call rather than held, so calls after restart() reach
    // whatever the new context provides.
    std::shared_ptr<HotelOrderListManager> store() { return HotelOrderListManager::sharedHotelOrderListManager(); }
    // A null id leaves orderId unset, which lets a test store a record that getAllOrderId has to
    // skip.
    std::shared_ptr<HotelOrderLocal> record(const char* id) {
        auto r = std::make_shared<HotelOrderLocal>();
        if (id) r->orderId = id;
        return r;
    }
    // A new context over the same Documents folder reads the files again.
    void restart() { makeContext(false); }
    // Both store files and the cached guest file live here, so tests can stat, read or damage them
    // directly.
    std::filesystem::path file(const char* name) const { return kit::Paths::documents() / name; }
};

TEST_F(OrderStoreTest, ServerRecordsMapToStoredFields) {
    // Key 1 gives the order id, 3 the status, 4 the poi id, 7 and 8 the coordinates, 12 the price,
    // 13 the vendor, 15 and 16 the stay, and 18 the guests, as the checks below show.
    Decoded full(XValue::map({{1, XValue::text("A1$B2")},
                              {2, XValue::integer(kDec11Ms + 999)},
                              {3, XValue::integer(2)},
                              {4, XValue::text("H-1")},
                              {5, XValue::text("栖云")},
                              {6, XValue::text("东城区")},
                              {7, XValue::integer(11639712)},
                              {8, XValue::integer(3990000)},
                              {9, XValue::text("010-1/010-2")},
                              {10, XValue::text("大床房")},
                              {12, XValue::real(268.5)},
                              {13, XValue::integer(3)},
                              {14, XValue::integer(kDec11Ms + 3600000)},
                              {20, XValue::integer(kDec11Ms + 7200000)},
                              {15, XValue::integer(kDec11Ms)},
                              {16, XValue::integer(kDec11Ms + 86400000)},
                              {18, XValue::text("张三/李四")}}));
    auto r = std::make_shared<HotelOrderLocal>();
    r->parseHotelOrderlocalWithXmap(full.map.get());
    EXPECT_EQ(r->orderId, "A1$B2");
    // Milliseconds are truncated to seconds: 1418256000999 ms becomes 1418256000 s.
    EXPECT_EQ(r->orderDate->seconds, kDec11Ms / 1000) << "999 ms more is still the same second";
    EXPECT_EQ(r->getOrderStatus(), 2);
    EXPECT_EQ(r->hotelPoiId, "H-1");
    // Coordinates arrive as integers scaled by 100000: 11639712 gives 116.39712 and 3990000 gives
    // 39.9.
    EXPECT_DOUBLE_EQ(*r->locationX, 116.39712);
    EXPECT_DOUBLE_EQ(*r->locationY, 39.9);
    EXPECT_EQ(r->price, "268.5");
    EXPECT_EQ(r->getVendorId(), 3);
    // Key 14 is one hour after the base and key 20 two hours after it, so the result is base +
    // 7200 s.
    EXPECT_EQ(r->orderReservedDate->seconds, kDec11Ms / 1000 + 7200) << "the later of keys 14 and 20";
    EXPECT_EQ(r->checkInDate->seconds, kDec11Ms / 1000);
    EXPECT_EQ(r->checkOutDate->seconds, kDec11Ms / 1000 + 86400);
    EXPECT_EQ(r->peopleName, "张三/李四");
    // None of these three has a key in the map, so they are values the parsed record holds without
    // server input.
    EXPECT_EQ(r->hotelPoiStatus, 1);
    EXPECT_EQ(r->hotelPoiRuzaRaduMode, 2);
    EXPECT_EQ(r->hotelPoiProperty, 0);

    struct PriceCase {
        XValue value;
        const char* text;
    };
    // A whole real drops its fraction (268.0 gives "268"), other reals keep their digits, and an
    // integer is written as it is.
    for (const auto& c : std::vector<PriceCase>{{XValue::real(268.0), "268"}, {XValue::real(268.5), "268.5"},
                                                {XValue::real(0.25), "0.25"}, {XValue::integer(399), "399"}}) {
        Decoded price(XValue::map({{12, c.value}}));
        auto p = std::make_shared<HotelOrderLocal>();
        p->parseHotelOrderlocalWithXmap(price.map.get());
        EXPECT_EQ(p->price, c.text);
    }
    // Without keys 3 and 13: status and vendor empty; wrong kinds are skipped; null changes nothing.
    Decoded sparse(XValue::map({{1, XValue::integer(5)}, {5, XValue::integer(1)}, {7, XValue::text("x")}}));
    auto s = std::make_shared<HotelOrderLocal>();
    s->parseHotelOrderlocalWithXmap(sparse.map.get());
    s->parseHotelOrderlocalWithXmap(nullptr);
    EXPECT_FALSE(s->orderStatus);
    // A parsed record with no status reads 0, while a record loaded from the store with no status
    // reads 1, as the store test shows.
    EXPECT_EQ(s->getOrderStatus(), 0);
    EXPECT_FALSE(s->vendorId);
    EXPECT_FALSE(s->orderId);
    EXPECT_FALSE(s->hotelName);
    EXPECT_FALSE(s->locationX);
}

TEST_F(OrderStoreTest, SubmittedOrdersMapToStoredFields) {
    // reservationNum 3 times the unit price 1234.56 gives the price text 3703.68.
    auto order = makeOrder(1234.56);
    order->reservationNum = 3;
    order->orderId = "ID9";
    // The empty guest name is dropped and the rest are joined with "/".
    order->guestNames = {"张三", "", "李四"};
    // The option's time text is parsed with the pattern "yyyy-MM-dd HH:mm:ss" to give the reserved
    // date.
    order->roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions2 = {option("18点前", "2014-12-11 18:00:00")};
    order->canNotBeCancel = true;
    auto r = HotelOrderLocal::initWithHotelOrder(*order);
    EXPECT_EQ(order->status, 1);
    EXPECT_EQ(r->getOrderStatus(), 1);
    EXPECT_EQ(r->price, "3703.68");
    EXPECT_EQ(r->peopleName, "张三/李四");
    EXPECT_EQ(r->roomType, "大床房");
    // Emptying reservationCall in the second order changes the phone to 010-9, so a non-empty
    // reservationCall decides this value.
    EXPECT_EQ(r->hotelPhone, "010-1|010-2");
    EXPECT_EQ(r->hotelPoiId, "H-77");
    EXPECT_EQ(r->hotelPoiRuzaRaduMode, 3);
    EXPECT_EQ(r->orderReservedDate, kit::parseDate("2014-12-11 18:00:00", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(r->canNotBeCancel, true);
    EXPECT_FALSE(r->hotelPoiProperty) << "the defaults of a new record are not applied";

    auto plain = makeOrder(399);
    plain->hotelPoi->reservationCall = "";
    plain->guestNames = {"张三", ""};
    auto p = HotelOrderLocal::initWithHotelOrder(*plain);
    EXPECT_EQ(p->price, "399");
    EXPECT_EQ(p->hotelPhone, "010-9");
    EXPECT_EQ(p->peopleName, "张三");
    // The plain order has no reservation time options, so no reserved date is set.
    EXPECT_FALSE(p->orderReservedDate);
}

TEST_F(OrderStoreTest, TheStoreKeepsOrdersAndDeletedOrdersInTwoOwnerOnlyFiles) {
    auto list = store();
    // An empty store gives an empty string, not a separator.
    EXPECT_EQ(list->getAllOrderId(), "");
    auto r1 = record("R1"), r2 = record("R2"), noId = record(nullptr);
    r1->orderStatus = 0;  // read back as 1
    r1->checkInDate = kit::Date{1418256000};
    r1->locationX = 116.5;
    r1->canNotBeCancel = true;
    list->addObject(r1);
    list->addObject(r2);
    // The list holds the newest record first: the id-less one, then R2, then R1; the id-less one
    // is left out of the ids, giving "R2,R1".
    list->addObject(noId);
    EXPECT_EQ(list->getAllOrderId(), "R2,R1");
    list->removeObject(r2);
    // Live ids come first and deleted ids after them, so removing R2 turns "R2,R1" into "R1,R2".
    EXPECT_EQ(list->getAllOrderId(), "R1,R2");
    // A record that is not in the list writes nothing.
    const auto written = std::filesystem::last_write_time(file("orderListData"));
    list->removeObject(record("R1"));
    EXPECT_EQ(std::filesystem::last_write_time(file("orderListData")), written);
    // Both files must be readable and writable by the owner alone (mode 0600).
    for (const char* name : {"orderListData", "deleteOrderListData"}) {
        struct stat st;
        ASSERT_EQ(::stat(file(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    restart();
    auto again = store();
    // The two records are the id-less one and R1; R2 went to the deleted list before the restart.
    ASSERT_EQ(again->getAllObjectCount(), 2u);
    // Index 0 is the newer, id-less record, so R1 is at index 1.
    auto back = again->getHotelOrderWithIndex(1);
    EXPECT_EQ(back->orderId, "R1");
    EXPECT_EQ(back->getOrderStatus(), 1);
    EXPECT_EQ(back->checkInDate->seconds, 1418256000);
    EXPECT_EQ(back->locationX, 116.5);
    EXPECT_EQ(back->canNotBeCancel, true);
    EXPECT_EQ(again->getHotelOrderWithIndex(0)->getOrderStatus(), 1) << "an absent status reads as 1";
    // The deleted list survives the restart too, so R2 still follows R1.
    EXPECT_EQ(again->getAllOrderId(), "R1,R2");
    again->removeAllObject();
    EXPECT_EQ(again->getAllObjectCount(), 0u);
    // Every remaining record moves to the deleted list; the id-less one adds no id, so the ids
    // read "R2,R1".
    EXPECT_EQ(again->getAllOrderId(), "R2,R1");
}

TEST_F(OrderStoreTest, DamagedOrForeignArchivesGiveEmptyListsAndAreSetAside) {
    {
        auto list = store();
        list->addObject(record("A"));
        list->removeObject(list->getHotelOrderWithIndex(0));
        list->addObject(record("B"));
    }
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string ids;
    };
    // The whole list file is read once, before any case changes it.
    const auto whole = *kit::readFile(file("orderListData"));
    // Nothing restores the files between cases, so each case keeps the earlier damage; only the
    // first still has an intact deleted list, whose A is all that remains.
    const std::vector<Case> cases = {
        {"truncated list",
         [&] { kit::writeFileAtomically(file("orderListData"), std::span(whole.data(), whole.size() / 2)); }, "A"},
        {"not an archive", [&] { kit::writeFileAtomically(file("deleteOrderListData"), std::string_view("junk")); }, ""},
        {"a list of texts",
         [&] { kit::archiveToFile(file("orderListData"), kit::ArchiveValue(kit::ArchiveValue::Array{"A", 1})); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        restart();
        EXPECT_EQ(store()->getAllOrderId(), c.ids);
    }
    // A file that fails to load is kept under its name with ".damaged" appended.
    EXPECT_TRUE(std::filesystem::exists(file("orderListData.damaged")));
    EXPECT_TRUE(std::filesystem::exists(file("deleteOrderListData.damaged")));
}

TEST_F(OrderStoreTest, WrongKindsInAStoredRecordReadAsEmpty) {
    auto r = record("R1");
    // Each property writes into r through set(), so the checks below read r itself.
    auto properties = r->archiveProperties();
    const std::vector<std::pair<std::string, kit::ArchiveValue>> wrong = {
        {"hotelName", kit::ArchiveValue(int64_t{5})}, {"locationX", kit::ArchiveValue("x")},
        {"orderStatus", kit::ArchiveValue("2")},      {"checkInDate", kit::ArchiveValue(1.5)},
        {"canNotBeCancel", kit::ArchiveValue(int64_t{1})}};
    for (auto& p : properties)
        for (const auto& [name, value] : wrong)
            if (p.name == name) p.set(value);
    EXPECT_FALSE(r->hotelName);
    EXPECT_FALSE(r->locationX);
    // The text "2" is not taken as a number; the status then reads 1, as an absent stored status
    // does.
    EXPECT_EQ(r->getOrderStatus(), 1);
    EXPECT_FALSE(r->checkInDate);
    EXPECT_FALSE(r->canNotBeCancel);
    // The record archives 22 named properties; this count changes whenever one is added to or
    // removed from the archive.
    EXPECT_EQ(properties.size(), 22u);
}

TEST_F(OrderStoreTest, SynchronisedRecordsReplaceStoredOnesInPlaceAndSaveOnce) {
    auto list = store();
    list->addObject(record("OLD"));
    list->addObject(record("R1"));
    auto fresh = record("R1");
    fresh->orderStatus = 4;
    // R1 already exists, so it is replaced at its place; N1 and N2 are new and go in front, the
    // later one first, giving "N2,N1,R1,OLD".
    list->addSyncedObjects({record("N1"), fresh, record("N2")});
    EXPECT_EQ(list->getAllOrderId(), "N2,N1,R1,OLD");
    // Index 2 holds the replacement, which carries status 4.
    EXPECT_EQ(list->getHotelOrderWithIndex(2)->getOrderStatus(), 4);
    restart();
    EXPECT_EQ(store()->getAllOrderId(), "N2,N1,R1,OLD");
}

TEST_F(OrderStoreTest, CachedGuestData) {
    EXPECT_FALSE(HotelOrder::getCachedUserName());
    EXPECT_FALSE(HotelOrder::getCachedPhoneNumber());
    EXPECT_FALSE(std::filesystem::exists(file("hotelInfoDic")));
    HotelOrder::saveUserName("张三", "15400138000");
    // Saving without a phone drops the phone stored before, so the file keeps a single key, the
    // name.
    HotelOrder::saveUserName("李四", std::nullopt);
    struct stat st;
    ASSERT_EQ(::stat(file("hotelInfoDic").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto stored = kit::readPropertyList(file("hotelInfoDic"));
    ASSERT_TRUE(stored && stored->dictionary());
    EXPECT_EQ(stored->dictionary()->size(), 1u);
    EXPECT_EQ(*stored->find("hotelUserName")->string(), "李四");

    restart();
    EXPECT_EQ(HotelOrder::getCachedUserName(), "李四");
    EXPECT_FALSE(HotelOrder::getCachedPhoneNumber());
    auto order = makeOrder();
    order->guestNames.clear();
    // An order with no guest names clears the cached name; the phone cached afterwards must come
    // from the order, since the file had none.
    order->saveUserInfo();
    restart();
    EXPECT_FALSE(HotelOrder::getCachedUserName());
    EXPECT_EQ(HotelOrder::getCachedPhoneNumber(), "15400138000");

    // An unreadable file counts as empty.
    kit::writeFileAtomically(file("hotelInfoDic"), std::string_view("<plist"));
    restart();
    EXPECT_FALSE(HotelOrder::getCachedPhoneNumber());
}

TEST(HotelOrderTest, TotalsAndCurrentOptions) {
    auto order = makeOrder(299.5);
    order->reservationNum = 2;
    // 299.5 per room times 2 rooms gives 599.0.
    EXPECT_EQ(order->totalPrice(), 599.0);
    order->roomTypeDynamicInfo->guaranteeRule->reservationTimeOptions2 = {option("A", "a"), option("B", "b")};
    order->selectedReservationTimeOptionIndex = 1;
    EXPECT_EQ(order->getCurrentReservationTimeOption()->timeText, "B");
    // Index 2 is past the two options, so there is no current option.
    order->selectedReservationTimeOptionIndex = 2;
    EXPECT_FALSE(order->getCurrentReservationTimeOption());
    // Without room type info both the option and the total are gone, so the total depends on that
    // info.
    order->roomTypeDynamicInfo.reset();
    EXPECT_FALSE(order->getCurrentReservationTimeOption());
    EXPECT_EQ(order->totalPrice(), 0);
    order->guestNames.clear();
    EXPECT_FALSE(order->getOrderPersonName());
}

TEST(IdentifyTest, CheckCharacterOfTheIdentityNumber) {
    struct Case {
        std::optional<std::string> text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"11010519491231002X", true},  {"11010519491231002x", true},  {"110105194912310021", false},
        {"11010519491231002", false},  {"1101051949123100", false},    {"110105194912310029X", false},
        {"11010519491231002Y", false}, {"1101A519491231002X", false}, {"440524188001010014", true},
        {"44052418800101001４", false}, {"４40524188001010014", false}, {std::nullopt, false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Identify::verify(c.text), c.valid) << c.text.value_or("(nothing)");
}

class VendorListTest : public RequestTest {};

TEST_F(VendorListTest, LooksUpByIdAndAsksAgainOnlyForMissingOnes) {
    // Key 1 holds the vendor id and key 2 its name.
    auto vendorMap = [](int id, const char* name) {
        return XValue::map({{1, XValue::integer(id)}, {2, XValue::text(name)}});
    };
    auto answer = [&](int code, std::vector<XValue> vendors) {
        const auto count = static_cast<int64_t>(vendors.size());
        // Key 0 carries the answer code and key 2 a map with the vendor count and the vendor
        // array.
        return Answer::map(XValue::map({{0, XValue::integer(code)},
                                        {2, XValue::map({{1, XValue::integer(count)},
                                                         {2, XValue::array(0x21, std::move(vendors))}})}}));
    };
    // The context's own list sends a request at start-up; its request is then taken away so the
    // count below holds only this list's.
    ASSERT_TRUE(waitFor([&] { return !context->vendorList()->isLoading(); })) << "the start-up request";
    server.takeVendorRequests();
    // The three answers are given in order: two vendors sharing id 3, then an empty answer, then a
    // 500 refusal carrying vendor 7.
    server.script("/ruvarovir/local", {answer(200, {vendorMap(3, "遥途"), vendorMap(3, "遥途二")}),
                                       answer(200, {}), answer(500, {vendorMap(7, "x")})});
    auto list = std::make_shared<VendorList>();
    list->sendNewRequest();
    EXPECT_FALSE(list->getVendorWithKey("3")) << "nothing before the answer";
    EXPECT_FALSE(list->getVendorWithKey(std::nullopt));
    ASSERT_TRUE(waitFor([&] { return !list->isLoading(); }));
    // The lookup made while the first request ran missed but did not send a second one.
    EXPECT_EQ(server.receivedCount("/ruvarovir/local"), 1u) << "no second request while one runs";
    ASSERT_TRUE(list->getVendorWithKey("3"));
    EXPECT_EQ(list->getVendorWithKey("3")->vendorName, "遥途二") << "a later vendor with the same id wins";
    // An unknown id asks again; an empty answer keeps what is known, so does a refusal.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(list->getVendorWithKey("7"));
        ASSERT_TRUE(waitFor([&] { return !list->isLoading(); }));
        EXPECT_TRUE(list->getVendorWithKey("3"));
    }
    // The vendor in the refused answer is never added.
    EXPECT_FALSE(list->vendorDic().count("7"));
}

}  // namespace
