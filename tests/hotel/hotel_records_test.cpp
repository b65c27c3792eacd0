// Hotel records and requests: the hotel keys and packages of a place record, list pages and their
// raw bytes, typed-position answers, the fields a hotel retrieve asks for, the list parameters.
#include <gtest/gtest.h>

#include "account/records/ruza_radu.h"
#include "hotel/records/hotel_candidate_position_result.h"
#include "hotel/records/hotel_list_result.h"
#include "hotel/requests/hotel_candidate_position_request.h"
#include "hotel/requests/hotel_detail_retrieve_data_request.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/screens/hotel_cell_view_data_source.h"
#include "hotel/screens/hotel_phase_view.h"
#include "kit/base/date_format.h"
#include "kit/ui/controls/label.h"
#include "search/records/description.h"
#include "search/screens/results/result_places.h"
#include "tests/protocol/request_fixture.h"
#include "tests/search/request_probe.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/xobject_writer.h"

namespace {

using request_testing::DecodedAnswer;
using request_testing::Probe;
using testing_support::XValue;

// Builds one package map: the room name with "fx-" and "tc-" prefixes at keys 0 and 1, the bare
// name at 2, a price text at 8, the count left at 9 and 7 at key 18. Extra pairs go after these,
// so a test can add keys such as 16, 17 or 19. The first test reads key 2 back as mingCheng, 9 as
// canBeOrderNum and 18 as vendorId.
XValue package(const std::string& room, int64_t left, std::vector<std::pair<uint8_t, XValue>> extra = {}) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::text("fx-" + room)}, {1, XValue::text("tc-" + room)},
                                                  {2, XValue::text(room)},       {8, XValue::text("298")},
                                                  {9, XValue::integer(left)},    {18, XValue::integer(7)}};
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    return XValue::map(std::move(pairs));
}

// Builds the smallest place record the parser accepts here: 1 at key 0, "id-" plus the name at key
// 1 and the name at key 5. Hotel-only keys (82 to 89) are added through the extra pairs.
XValue hotelRecord(const std::string& name, std::vector<std::pair<uint8_t, XValue>> extra = {}) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(1)}, {1, XValue::text("id-" + name)},
                                                  {5, XValue::text(name)}};
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    return XValue::map(std::move(pairs));
}

// Decodes the record and lets a fresh HotelPoi read it through parsePoiWithXmap, the same path an
// answer takes.
std::shared_ptr<HotelPoi> parseHotel(const XValue& record) {
    DecodedAnswer decoded(record);
    auto hotel = std::make_shared<HotelPoi>();
    hotel->parsePoiWithXmap(decoded.map.get());
    return hotel;
}

// Reads one number pair into the record, as an answer would.
void parseNumber(HotelPoi& hotel, uint8_t key, int64_t value) {
    // Used by the missing-field test: a hotel that has been handed a key by a parse counts as
    // carrying it, even when the value is 0 or -1.
    DecodedAnswer decoded(XValue::map({{key, XValue::integer(value)}}));
    hotel.parsePoiWithXmap(decoded.map.get());
}

// Builds one list page holding `count` hotels named from `first` on. The page has code 200 at key
// 0 and "ok" at key 1. Under key 3 it carries the server total at 1 and the hotel array at 2. For
// example, listPage(3, 2, 5) holds 酒店3 and 酒店4 and says 5 in all.
XValue listPage(int first, int count, int64_t total) {
    std::vector<XValue> hotels;
    for (int n = first; n < first + count; ++n) hotels.push_back(hotelRecord("酒店" + std::to_string(n)));
    return XValue::map({{0, XValue::integer(200)},
                        {1, XValue::text("ok")},
                        {3, XValue::map({{1, XValue::integer(total)}, {2, XValue::array(0x21, hotels)}})}});
}

// Integers under hotel keys come back as text. The packages of key 85 keep the array's order B, A,
// C, which is sorted neither by name nor by count left.
TEST(HotelRecord, HotelKeysReadAsTheirKindsAndPackagesKeepTheServersOrder) {
    auto hotel = parseHotel(hotelRecord(
        "云岭宾馆", {{82, XValue::integer(1234567890123)},
                    {83, XValue::text("a/b.jpg")},
                    {84, XValue::array(0x21, {XValue::map({{1, XValue::text("外景")}, {2, XValue::text("p/1.jpg")}})})},
                    {85, XValue::array(0x21, {package("B", 3), package("A", 0, {{16, XValue::integer(int64_t{1} << 40)}}),
                                              package("C", 9, {{17, XValue::text("含早")}, {19, XValue::text("鹭行")}})})},
                    {87, XValue::integer(0)},
                    {88, XValue::text("空调")},
                    {89, XValue::text("老牌酒店")}}));
    // The integer 1234567890123 comes back as its decimal text, so a value wider than 32 bits
    // keeps all its digits.
    EXPECT_EQ(hotel->brandId, "1234567890123");
    // Key 87 holds the integer 0 and is read as the text "0", not as an absent value.
    EXPECT_EQ(hotel->canBeOrder, "0");
    EXPECT_EQ(hotel->roomFacilities, "空调");
    EXPECT_EQ(hotel->longIntroduce, "老牌酒店");
    ASSERT_EQ(hotel->pictureArray.size(), 1u);
    EXPECT_EQ(hotel->pictureArray[0].picUrl, "p/1.jpg");
    // Pictures read again replace the list.
    DecodedAnswer again(hotelRecord("云岭宾馆", {{84, XValue::array(0x21, {XValue::map({{2, XValue::text("p/2.jpg")}})})}}));
    hotel->parsePoiWithXmap(again.map.get());
    ASSERT_EQ(hotel->pictureArray.size(), 1u);
    EXPECT_EQ(hotel->pictureArray[0].picUrl, "p/2.jpg");
    hotel->pictureArray[0].picUrl = "p/1.jpg";
    // The list picture is the address sized for a phone.
    ASSERT_TRUE(hotel->listPicture);
    // Key 83 held "a/b.jpg". "_112_112" is put before the last dot, and the picture starts as
    // NotRequested.
    EXPECT_EQ(hotel->listPicture->url(), "a/b_112_112.jpg");
    EXPECT_EQ(hotel->listPicture->dataStatus(), Picture::NotRequested);
    ASSERT_EQ(hotel->fangXingCount(), 3u);
    const char* order[] = {"B", "A", "C"};
    // fangXingAt indexes the packages in the server's order.
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(hotel->fangXingAt(n)->mingCheng, order[n]);
    // Package B carries no key 16, so needGuarantee is false.
    EXPECT_FALSE(hotel->fangXingAt(0)->needGuarantee);
    // Only bits above the low 32 still mean a guarantee.
    EXPECT_TRUE(hotel->fangXingAt(1)->needGuarantee);
    // Package A was sent with 0 left at key 9.
    EXPECT_EQ(hotel->fangXingAt(1)->canBeOrderNum, 0);
    EXPECT_EQ(hotel->fangXingAt(2)->subTitle, "含早");
    EXPECT_EQ(hotel->fangXingAt(2)->vendorName, "鹭行");
    // Every package built by package() has 7 at key 18, which is read as vendorId.
    EXPECT_EQ(hotel->fangXingAt(2)->vendorId, 7);
    // An index past the last package gives nullptr.
    EXPECT_EQ(hotel->fangXingAt(3), nullptr);
}

// A later read changes the packages only when key 85 holds a non-empty array. The table covers a
// missing key, an empty array and a new list.
TEST(HotelRecord, PackageListsFollowTheRecordsThatCarryThem) {
    // A record without key 85 has no package lists at all.
    auto fresh = parseHotel(hotelRecord("h"));
    EXPECT_FALSE(fresh->sortedFangXingArray);
    EXPECT_EQ(fresh->fangXingAt(0), nullptr);
    // clearedBefore resets both package lists before the second read. expectList says whether
    // sortedFangXingArray exists after it, and expected is the package count after it.
    struct Case {
        const char* what;
        std::optional<XValue> key85;
        bool clearedBefore;
        bool expectList;
        size_t expected;
    };
    // In the first two cases the two packages read earlier survive. The third shows that an empty
    // array does not create an empty list. In the fourth, one package replaces the two.
    const Case cases[] = {
        {"a read without key 85 keeps them", std::nullopt, false, true, 2},
        {"an empty array leaves them as they were", XValue::array(0x21, {}), false, true, 2},
        {"an empty array after clearing leaves them cleared", XValue::array(0x21, {}), true, false, 0},
        {"a new list replaces them", XValue::array(0x21, {package("X", 1)}), false, true, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from a hotel that has read two packages, A and B.
        auto hotel = parseHotel(hotelRecord("h", {{85, XValue::array(0x21, {package("A", 1), package("B", 2)})}}));
        // Resetting both optionals makes the hotel look like one that never had packages, for the
        // empty-array case.
        if (c.clearedBefore) {
            hotel->fangXingArray.reset();
            hotel->sortedFangXingArray.reset();
        }
        std::vector<std::pair<uint8_t, XValue>> extra;
        if (c.key85) extra.push_back({85, *c.key85});
        // The second read carries only the base keys, plus key 85 when the case gives one.
        DecodedAnswer again(hotelRecord("h", extra));
        hotel->parsePoiWithXmap(again.map.get());
        EXPECT_EQ(hotel->sortedFangXingArray.has_value(), c.expectList) << c.what;
        EXPECT_EQ(hotel->fangXingCount(), c.expected) << c.what;
    }
}

// "_112_112" goes before the last dot of the whole address. "x.y/z.png" shows that the last dot is
// used, not the first.
TEST(HotelRecord, ListPictureAddressesAreSizedBeforeTheirLastDot) {
    // "noext" has no dot and ".jpg" has its only dot at the start, so both stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.jpg", "a/b_112_112.jpg"}, {"noext", "noext"}, {".jpg", ".jpg"}, {"x.y/z.png", "x.y/z_112_112.png"}};
    for (const auto& [address, sized] : cases) {
        HotelPoi hotel;
        hotel.createHotelListPicture(std::string(address));
        EXPECT_EQ(hotel.listPicture->url(), sized) << address;
    }
    // With no address a list picture is still made. Its url is empty and its status is Cached
    // instead of NotRequested.
    HotelPoi none;
    none.createHotelListPicture(std::nullopt);
    EXPECT_FALSE(none.listPicture->url());
    EXPECT_EQ(none.listPicture->dataStatus(), Picture::Cached);
}

// Two pages append into one result. rawPoiDataArray keeps one raw body per page, and each hotel's
// dataIndex names the page it came from.
TEST(HotelListAnswer, PagesAppendAndTheirHotelsPointIntoTheirOwnRawPage) {
    HotelListResult result(1);
    DecodedAnswer first(listPage(0, 3, 5)), second(listPage(3, 2, 5));
    // Both pages say 5 in all, and their 3 and 2 hotels make up that total.
    result.parseDataListResultWithXmap(first.map.get(), first.bytes);
    result.parseDataListResultWithXmap(second.map.get(), second.bytes);
    ASSERT_EQ(result.dataListArray.size(), 5u);
    EXPECT_EQ(result.totalNumberOnServer, 5);
    // Two raw entries, one per page, not one per hotel.
    EXPECT_EQ(result.rawPoiDataArray.size(), 2u);
    for (size_t n = 0; n < 5; ++n) {
        auto hotel = result.hotelAt(n);
        ASSERT_TRUE(hotel);
        // Hotels 0 to 2 came from the first page (index 0) and hotels 3 and 4 from the second
        // (index 1).
        EXPECT_EQ(hotel->dataIndex, n < 3 ? 0 : 1);
        EXPECT_TRUE(hotel->isNewwest);
    }
    // A hotel of the second page stores exactly its own record's bytes.
    auto fourth = result.hotelAt(3);
    // attachStoredRecord gives base64Data from the raw page that dataIndex names, cut out at the
    // hotel's dataRange.
    ResultPlaces::attachStoredRecord(*fourth, result.rawPoiDataArray);
    ASSERT_TRUE(fourth->base64Data());
    // An empty body changes nothing; a map without key 3 gives its code and no hotels.
    result.parseDataListResultWithXmap(first.map.get(), {});
    EXPECT_EQ(result.rawPoiDataArray.size(), 2u);
    HotelListResult bare(1);
    // A map with a code and a text but no key 3 fills responseCode and responseDes and leaves the
    // list empty.
    DecodedAnswer codeOnly(XValue::map({{0, XValue::integer(702)}, {1, XValue::text("不支持")}}));
    bare.parseDataListResultWithXmap(codeOnly.map.get(), codeOnly.bytes);
    EXPECT_EQ(bare.responseCode, 702);
    EXPECT_EQ(bare.responseDes, "不支持");
    EXPECT_TRUE(bare.dataListArray.empty());
}

// A stored record is taken only when dataIndex names an existing page and dataRange lies inside
// that page's bytes.
TEST(HotelListAnswer, StoredRecordsAreTakenOnlyFromWholeRangesInsideTheirPage) {
    HotelListResult result(1);
    DecodedAnswer page(listPage(0, 1, 1));
    result.parseDataListResultWithXmap(page.map.get(), page.bytes);
    auto hotel = result.hotelAt(0);
    struct Case {
        int dataIndex;
        bool cut;
        bool stored;
    };
    // Only page 0 exists, so -1 and 1 store nothing. Index 0 stores the record. With index 0 and a
    // length equal to the whole page, the range runs from the record's start past the page end, so
    // nothing is stored.
    const Case cases[] = {{-1, false, false}, {0, false, true}, {1, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        // Each case works on a copy with its stored text cleared, so one case cannot feed the
        // next.
        auto copy = std::make_shared<HotelPoi>(*hotel);
        copy->setBase64Data(std::nullopt);
        copy->dataIndex = c.dataIndex;
        if (c.cut) copy->dataRange.length = static_cast<uint32_t>(page.bytes.size());
        ResultPlaces::attachStoredRecord(*copy, result.rawPoiDataArray);
        EXPECT_EQ(copy->base64Data().has_value(), c.stored) << c.dataIndex << (c.cut ? " cut" : "");
    }
    // A record already stored keeps its text.
    hotel->setBase64Data(std::string("kept"));
    ResultPlaces::attachStoredRecord(*hotel, result.rawPoiDataArray);
    EXPECT_EQ(hotel->base64Data(), "kept");
}

// Key 2 carries candidate places (total at 1, list at 2) and key 3 an area filter index. An answer
// may have either, both or neither.
TEST(HotelCandidateAnswer, PlacesAreaIndexAndNothingAreTheThreeForms) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint8_t, XValue>> pairs;
        size_t places;
        bool hasIndex;
        int index;
    };
    // The total 1<<33 checks that the count keeps more than 32 bits. Of the three entries, the one
    // with 9 at key 0 is not kept, which leaves 2 places.
    const XValue places = XValue::map({{1, XValue::integer(int64_t{1} << 33)},
                                       {2, XValue::array(0x21, {hotelRecord("天河城"),
                                                                XValue::map({{0, XValue::integer(0)}, {5, XValue::text("体育中心")}}),
                                                                XValue::map({{0, XValue::integer(9)}, {5, XValue::text("?")}})})}});
    const Case cases[] = {
        {"candidates", {{0, XValue::integer(200)}, {2, places}}, 2, false, 0},
        {"an area", {{0, XValue::integer(200)}, {3, XValue::integer(14)}}, 0, true, 14},
        {"both", {{0, XValue::integer(200)}, {2, places}, {3, XValue::integer(3)}}, 2, true, 3},
        {"neither", {{0, XValue::integer(200)}}, 0, false, 0},
    };
    for (const Case& c : cases) {
        HotelCandidatePositionResult result(1);
        DecodedAnswer decoded(XValue::map(c.pairs));
        result.parseHotelCandidatePositionResultWithXmap(decoded.map.get(), decoded.bytes);
        EXPECT_EQ(result.responseCode, 200) << c.what;
        EXPECT_EQ(result.candidateListArray.size(), c.places) << c.what;
        EXPECT_EQ(result.hasFilterIndex, c.hasIndex) << c.what;
        // Without key 3, filterIndex stays 0 and hasFilterIndex is false.
        EXPECT_EQ(result.filterIndex, c.index) << c.what;
        // Every parse adds one raw page, even one without places.
        EXPECT_EQ(result.rawPoiDataArray.size(), 1u) << c.what;
        if (c.places) {
            EXPECT_EQ(result.totalNumber, int64_t{1} << 33);
            // The entry with 1 at key 0 becomes a HotelPoi. The entry with 0 is still kept and
            // marked isNewwest.
            EXPECT_TRUE(std::dynamic_pointer_cast<HotelPoi>(result.candidateListArray[0])) << c.what;
            EXPECT_TRUE(result.candidateListArray[1]->isNewwest);
        }
    }
}

// With the map engine, so that a city's metadata has a file.
class CandidateMetadataTest : public request_testing::RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        makeContext(true);
    }
};

// Metadata under key 33 that has a version is stored, and the next search sends that version as
// cfv. A block without a version leaves the stored one in place.
TEST_F(CandidateMetadataTest, ReadableCityMetadataIsStoredBeforeThePlacesAndSentNext) {
    Probe<HotelCandidatePositionRequest> request;
    request.c = 1;
    request.newSearch();
    // Before any answer has been read, no cfv piece is sent.
    EXPECT_EQ(request.pieces().find("&cfv="), std::string::npos);
    const XValue places = XValue::map({{2, XValue::array(0x21, {hotelRecord("天河城")})}});
    struct Case {
        XValue metadata;
        const char* version;  // sent next
    };
    // c5 is stored first. The versionless block keeps c5, and c6 then replaces it.
    const Case cases[] = {
        {testing_support::filterMetadata("c5", testing_support::FilterItems{{"全部区域", -1}}), "c5"},
        // A block without a version is no metadata: the stored one stays.
        {XValue::map({{17, XValue::array(0x21, {})}}), "c5"},
        {testing_support::filterMetadata("c6", testing_support::FilterItems{{"全部区域", -1}}), "c6"},
    };
    for (const Case& c : cases) {
        // The answer is read after a fresh search. The search after it builds its pieces from the
        // metadata that answer left.
        request.newSearch();
        request.answer(XValue::map({{0, XValue::integer(200)}, {2, places}, {33, c.metadata}}));
        // The places under key 2 are still parsed next to the metadata.
        ASSERT_EQ(request.candidateResult()->candidateListArray.size(), 1u);
        request.newSearch();
        EXPECT_NE(request.pieces().find(std::string("&cfv=") + c.version), std::string::npos) << request.pieces();
    }
}

TEST(HotelRequests, ParametersCarryTheStayFilterAndTypedText) {
    Probe<HotelListRequest> list;
    list.c = 1;
    list.setCheckIn(std::string("2026-12-14"));
    list.setCheckOut(std::string("2026-12-16"));
    list.setFlt(std::string("11:10;12:0"));
    list.newSearch();
    const std::string pieces = list.pieces();
    // The list request sends dty 1 and its own fixed nf field list.
    EXPECT_NE(pieces.find("&dty=1&nf=000102030405060708090a0b1213141516175357"), std::string::npos) << pieces;
    EXPECT_NE(pieces.find("&subty=1"), std::string::npos) << pieces;
    // The first page starts at i=0. The stay and the filter follow in the same order they were
    // set.
    EXPECT_NE(pieces.find("&i=0&checkin=2026-12-14&checkout=2026-12-16&flt=11:10;12:0"), std::string::npos) << pieces;
    EXPECT_EQ(pieces.find("&dbv="), std::string::npos) << pieces;

    Probe<HotelCandidatePositionRequest> candidate;
    candidate.c = 0;
    candidate.newSearch();
    // With no typed text, no k piece is sent.
    EXPECT_EQ(candidate.pieces().find("&k="), std::string::npos);
    // The text holds both '&' and '='. Only the '&' is escaped (as %26); the '=' stays.
    candidate.k = "天河&x=1";
    const std::string typed = candidate.pieces();
    // The candidate request sends dty 5 and Poi::kListFieldCodes as its nf.
    EXPECT_NE(typed.find("&dty=5&nf=" + std::string(Poi::kListFieldCodes)), std::string::npos) << typed;
    // The typed text stays one parameter.
    EXPECT_NE(typed.find("&k=天河%26x=1"), std::string::npos) << typed;
    // City 0 with no metadata held sends no cfv.
    EXPECT_EQ(typed.find("&cfv="), std::string::npos) << typed;
}

// Reaches the re-filter reset, which the request keeps to itself.
class ListProbe : public Probe<HotelListRequest> {
public:
    using Probe<HotelListRequest>::Probe;
    // Exposes the protected resetForFilterRequest so the test can call it.
    void refilter() { resetForFilterRequest(); }
};

// i carries the number of hotels already obtained. A re-filter starts a new, empty result at i=0.
// A set location is used only when both degrees are positive.
TEST(HotelRequests, PagesRefiltersAndTheSearchPosition) {
    ListProbe list;
    list.c = 0;
    list.newSearch();
    // No metadata held (and city 0): no versions travel.
    EXPECT_EQ(list.pieces().find("&cfv="), std::string::npos);
    EXPECT_EQ(list.pieces().find("&nfv="), std::string::npos);
    // After 20 of 45 hotels, nextPage asks from i=20.
    list.answer(listPage(0, 20, 45));
    list.nextPage();
    EXPECT_NE(list.pieces().find("&i=20&"), std::string::npos) << list.pieces();
    // Kept so the checks below can tell whether the result object is the same one.
    auto paged = list.hotelListResult();
    list.answer(listPage(20, 20, 45));
    // The second page lands in the same result object: 20 + 20 = 40.
    EXPECT_EQ(paged->dataListArray.size(), 40u);
    list.refilter();
    EXPECT_NE(list.pieces().find("&i=0&"), std::string::npos) << list.pieces();
    ASSERT_TRUE(list.hotelListResult());
    // The re-filter replaces the result object rather than emptying the old one.
    EXPECT_NE(list.hotelListResult(), paged);
    EXPECT_TRUE(list.hotelListResult()->dataListArray.empty());

    // Only a position with both degrees above 0 takes the device's place in the location pieces.
    ListProbe device;
    // Has no set location, so its lx and ly are the device's position and serve as the baseline.
    device.newSearch();
    // The origin, a negative x and a negative y all fall back to the device position.
    const kit::Point points[] = {{0, 0}, {-113.3f, 23.1f}, {113.3f, -23.1f}};
    for (const kit::Point& at : points) {
        ListProbe around;
        around.setLocation(at);
        around.newSearch();
        EXPECT_EQ(around.lx, device.lx) << at.x;
        EXPECT_EQ(around.ly, device.ly) << at.x;
    }
    ListProbe around;
    around.setLocation({113.3f, 23.1f});
    around.newSearch();
    EXPECT_FLOAT_EQ(around.lx, 113.3f);
    EXPECT_FLOAT_EQ(around.ly, 23.1f);
}

// A retrieve sends dataid and, as nf, the codes of the fields the hotel lacks. It sends checkin
// and checkout only when the dates are set.
TEST(HotelRequests, RetrieveSendsTheMissingFieldsAndTheStay) {
    auto hotel = std::make_shared<HotelPoi>();
    hotel->uuid = "h1";
    Probe<HotelDetailRetrieveDataRequest> retrieve(std::weak_ptr<void>{}, nullptr, hotel);
    std::string pieces = retrieve.pieces();
    EXPECT_EQ(pieces.find("&checkin="), std::string::npos) << pieces;
    EXPECT_EQ(pieces.find("&checkout="), std::string::npos) << pieces;
    // The hotel has only a uuid, so nf lists every code, starting with the location's "0304".
    EXPECT_NE(pieces.find("&dataid=h1&nf=0304"), std::string::npos) << pieces;
    // A hotel that lacks nothing still sends the list, empty.
    hotel->location = {113.3f, 23.1f};
    hotel->name = "n";
    hotel->description = std::make_shared<Description>();
    hotel->phoneNumber = hotel->reservationCall = hotel->address = hotel->distanceInfo = hotel->priceDesc = "x";
    // A null entry still makes the array non-empty, and that is enough to count as present.
    hotel->dyPoiAbstractArray.push_back(nullptr);
    hotel->oneRuzaRadu = std::make_shared<RuzaRadu>();
    hotel->brandId = hotel->listPicUrl = hotel->hotelFacilities = hotel->canBeOrder = "x";
    hotel->roomFacilities = hotel->longIntroduce = "x";
    hotel->hasRuzaRaduMode = hotel->hasProperty = hotel->hasStatus = true;
    hotel->pictureArray.push_back({});
    hotel->fangXingArray = HotelPoi::FangXingList{std::make_shared<FangXingTaoCan>()};
    retrieve.checkInDate = kit::Date{1418263200};  // 11 December 2014, 10:00 in Shanghai
    retrieve.checkOutDate = kit::Date{1418263200 + 86400};
    pieces = retrieve.pieces();
    // Even empty, nf is sent as a parameter and followed by the next piece.
    EXPECT_NE(pieces.find("&nf=&"), std::string::npos) << pieces;
    // The check-in date is sent in yyyy-MM-dd form, right before checkout.
    EXPECT_NE(pieces.find("&checkin=" + kit::formatDate(*retrieve.checkInDate, "yyyy-MM-dd") + "&checkout="),
              std::string::npos)
        << pieces;
}

// getNeedFieldStringOfHotelPoi joins the two-character code of every field the hotel lacks.
TEST(HotelRequests, RetrieveAsksForTheFieldsTheHotelLacks) {
    HotelPoi bare;
    const std::string all = HotelDetailRetrieveDataRequest::getNeedFieldStringOfHotelPoi(bare);
    // A bare hotel lacks all 22 fields, which makes 44 characters.
    EXPECT_EQ(all, "030405060708090b121314151617525354555657" "5859");
    struct Case {
        const char* what;
        std::function<void(HotelPoi&)> fill;
        const char* absent;
    };
    // Each case fills one field. The size check shows that exactly its code leaves the string: for
    // the location, 44 - 4 = 40.
    const Case cases[] = {
        {"location with both degrees", [](HotelPoi& h) { h.location = {113.3f, 23.1f}; }, "0304"},
        {"name", [](HotelPoi& h) { h.name = "n"; }, "05"},
        {"one picture", [](HotelPoi& h) { h.pictureArray.push_back({}); }, "54"},
        {"packages", [](HotelPoi& h) { h.fangXingArray = HotelPoi::FangXingList{std::make_shared<FangXingTaoCan>()}; }, "55"},
        {"bookability", [](HotelPoi& h) { h.canBeOrder = "3"; }, "57"},
        // The three numbers count as given when an answer carried them, 0 included.
        {"review mode 0", [](HotelPoi& h) { parseNumber(h, 18, 0); }, "12"},
        {"property 0", [](HotelPoi& h) { parseNumber(h, 19, 0); }, "13"},
        {"status -1", [](HotelPoi& h) { parseNumber(h, 20, -1); }, "14"},
    };
    for (const Case& c : cases) {
        HotelPoi hotel;
        c.fill(hotel);
        const std::string nf = HotelDetailRetrieveDataRequest::getNeedFieldStringOfHotelPoi(hotel);
        EXPECT_EQ(nf.find(c.absent), std::string::npos) << c.what << ": " << nf;
        EXPECT_EQ(nf.size(), all.size() - std::string(c.absent).size()) << c.what;
    }
    HotelPoi half;
    // x is 0, so the location still counts as missing and nf still begins with "0304".
    half.location = {0, 23.1f};
    EXPECT_EQ(HotelDetailRetrieveDataRequest::getNeedFieldStringOfHotelPoi(half).substr(0, 4), "0304");
    // An empty package list still asks for packages.
    half.fangXingArray = HotelPoi::FangXingList{};
    // An empty list that is present still counts as missing packages.
    EXPECT_NE(HotelDetailRetrieveDataRequest::getNeedFieldStringOfHotelPoi(half).find("55"), std::string::npos);
}

TEST(HotelRow, FullStripAndHotelTagFollowTheRecord) {
    struct Case {
        std::optional<std::string> canBeOrder;
        int expected;
    };
    // A missing canBeOrder gives 0, "0" gives 0 and "3" gives 3, so the text is read as a number.
    const Case cases[] = {{std::nullopt, 0}, {std::string("0"), 0}, {std::string("3"), 3}};
    for (const Case& c : cases) {
        auto hotel = std::make_shared<HotelPoi>();
        hotel->name = "酒店";
        hotel->canBeOrder = c.canBeOrder;
        hotel->priceDesc = "¥298起";
        auto row = HotelCellViewDataSource::initWithPoi(hotel, true);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->canBeOrder(), c.expected);
        // A left image is shown even though no picture has loaded yet (image is nullptr).
        EXPECT_TRUE(row->showLeftImage());
        EXPECT_EQ(row->perCapita(), "¥298起");
        EXPECT_EQ(row->image(), nullptr);
        // Adding kHotelTag as a dynamic tag has no effect; only 2 remains.
        row->addDynamicTag(HotelCellViewDataSource::kHotelTag);
        row->addDynamicTag(2);
        EXPECT_EQ(row->dynamicTagArray(), std::vector<int>{2});
    }
    auto nameless = std::make_shared<HotelPoi>();
    // A hotel without a name gives no row.
    EXPECT_FALSE(HotelCellViewDataSource::initWithPoi(nameless, true));
}

TEST(BookingSteps, EachStepLightsItsQuarterWithItsImage) {
    struct Case {
        unsigned step;
        const char* image;
    };
    // Steps 1 and 2 share one image. Step 7 is out of range, so it gets the first image and a
    // highlight at x 0.
    const Case cases[] = {{0, "hotelPhaseImage0"}, {1, "hotelPhaseImage1"}, {2, "hotelPhaseImage1"},
                          {3, "hotelPhaseImage2"}, {7, "hotelPhaseImage0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(HotelPhaseView::phaseImageName(c.step), c.image) << c.step;
        auto band = HotelPhaseView::initWithPhaseIndex(c.step);
        const auto& parts = band->subviews();
        // Subview 1 is the highlight and subviews 2 to 5 are the four step labels.
        ASSERT_EQ(parts.size(), 6u);
        const float quarter = band->frame().size.width / 4;
        // The highlight sits at step quarters: for step 3 that is three quarters of the width.
        // Steps 4 and above use 0.
        EXPECT_EQ(parts[1]->frame().origin.x, quarter * (c.step < 4 ? c.step : 0)) << c.step;
        for (unsigned k = 0; k < 4; ++k) {
            auto label = std::dynamic_pointer_cast<kit::Label>(parts[2 + k]);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text, HotelPhaseView::phaseText(k));
            // Only the label whose index equals the step is white, so step 7 lights none.
            EXPECT_EQ(label->textColor == kit::Color::whiteColor(), k == c.step) << c.step << " label " << k;
        }
    }
    auto bottom = HotelPhaseView::initWithPhaseIndex(0);
    auto top = HotelPhaseView::initWithPhaseIndexTopY(0, 0);
    // The TopY form has the same size as the bottom form and sits at the given y.
    EXPECT_EQ(top->frame().size, bottom->frame().size);
    EXPECT_EQ(top->frame().origin.y, 0);
    EXPECT_EQ(HotelPhaseView::phaseText(2), "填写订单");
}

}  // namespace
