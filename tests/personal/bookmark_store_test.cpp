// The four bookmark files: their exact bytes, what loading keeps and drops, record equality,
// the list limits and files damaged or written by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/records/ruza_radu.h"
#include "kit/base/paths.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/stores/traffic_bookmark.h"
#include "search/records/poi.h"
#include "tests/support/temp_dir.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace {

namespace fs = std::filesystem;

const std::string kEmpty = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<bookmark>\n</bookmark>";
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<bookmark>\n";

std::shared_ptr<Poi> place(const std::string& name, float x, float y, std::optional<std::string> id = "p1",
                           std::optional<std::string> body = "QUJD") {
    auto poi = std::make_shared<Poi>();
    poi->name = name;
    poi->location = {x, y};
    poi->uuid = std::move(id);
    poi->setBase64Data(std::move(body));
    return poi;
}

std::shared_ptr<TrafficPlan> plan(int type, std::string lineInfo, kit::Point start, kit::Point end, int bias = 0) {
    auto p = std::make_shared<TrafficPlan>(type);
    p->startName = "甲";
    p->endName = "乙";
    p->startLocation = start;
    p->endLocation = end;
    p->busLineInfo = std::move(lineInfo);
    p->bias = bias;
    p->base64Data = "UExBTg==";
    return p;
}

std::shared_ptr<BusLine> line(std::string name, std::string start, std::string end,
                              std::optional<std::string> info = std::nullopt) {
    auto l = std::make_shared<BusLine>();
    l->lineName = std::move(name);
    l->startName = std::move(start);
    l->endName = std::move(end);
    l->lineInfo = std::move(info);
    l->base64Data = "TElORQ==";
    return l;
}

class BookmarkStoreTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setDocuments(docs.path()); }
    void TearDown() override { kit::Paths::reset(); }

    std::string file(const std::string& name) { return kit::readTextFile(docs / name).value_or("<missing>"); }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(kit::writeFileAtomically(docs / name, std::string_view(text)));
    }
    std::shared_ptr<PoiBookMark> places(int type = 0) {
        return PoiBookMark::initWithType(type, type == 0 ? "poibookmark.xml" : "recentbrowsepoi.xml");
    }
    std::shared_ptr<TrafficBookmark> routes(int type = 2) {
        return TrafficBookmark::initWithType(type, type == 2 ? "trafficbookmark.xml" : "recentbrowsetraffic.xml");
    }

    testing_support::TempDir docs;
};

TEST_F(BookmarkStoreTest, AFirstStartWritesFourEmptyDocuments) {
    places(0), places(1), routes(2), routes(3);
    for (const char* name : {"poibookmark.xml", "recentbrowsepoi.xml", "trafficbookmark.xml", "recentbrowsetraffic.xml"})
        EXPECT_EQ(file(name), kEmpty) << name;
    EXPECT_EQ(places(0)->maxNum(), 20);
    EXPECT_EQ(places(1)->maxNum(), 100);
    EXPECT_EQ(routes(3)->maxNum(), 100);
}

TEST_F(BookmarkStoreTest, PlacesAreWrittenByteForByteAndReadBackWithTheirReviewList) {
    auto store = places();
    auto plain = place("天安门", 116.397774f, 39.908722f);
    auto named = place("故宫", 116.40f, 39.92f, "p2", "Qk9EWQ==");
    named->aliasForBookmark = "家";
    named->aliasForRecentBrowser = "最近";
    named->ruzaRaduResult = std::make_shared<RuzaRaduResult>();
    const std::string reviews = "UkVW";
    named->ruzaRaduResult->base64Data.assign(reviews.begin(), reviews.end());
    store->addRecord(plain);
    store->addRecord(named);

    const std::string expected =
        kHead +
        "\t<poi name='天安门' x='116.397774' y='39.908722' v='13' uuid='p1' isRuzaRadu='0'>\nQUJD\n\t</poi>\n"
        "\t<poi name='故宫' x='116.400002' y='39.919998' v='13' uuid='p2' alias='家' aliasForRecentBrowser='最近' "
        "isRuzaRadu='0'>\nQk9EWQ==\n\t</poi>\n"
        "\t<poi name='故宫' x='116.400002' y='39.919998' v='13' uuid='p2' alias='家' aliasForRecentBrowser='最近' "
        "isRuzaRadu='1'>\nUkVW\n\t</poi>\n"
        "</bookmark>";
    EXPECT_EQ(file("poibookmark.xml"), expected);
    // A full rewrite gives the same bytes as the appends.
    store->writeAllRecordsToFile();
    EXPECT_EQ(file("poibookmark.xml"), expected);

    auto again = places();
    ASSERT_EQ(again->recordArray().size(), 2u);
    const Poi& back = *again->recordArray()[1];
    EXPECT_EQ(back.name, "故宫");
    EXPECT_EQ(back.aliasForBookmark, "家");
    EXPECT_EQ(back.aliasForRecentBrowser, "最近");
    EXPECT_EQ(back.base64Data(), "Qk9EWQ==");
    ASSERT_TRUE(back.ruzaRaduResult);
    EXPECT_EQ(std::string(back.ruzaRaduResult->base64Data.begin(), back.ruzaRaduResult->base64Data.end()), "UkVW");
    EXPECT_FALSE(again->recordArray()[0]->ruzaRaduResult);
    EXPECT_FLOAT_EQ(back.location.x, 116.40f);
}

TEST_F(BookmarkStoreTest, RoutesAndBusLinesAreWrittenByteForByte) {
    auto store = routes();
    store->addRecord(line("1路", "A站", "B站", "C站"));
    store->addRecord(plan(1, "", {116.1f, 39.1f}, {116.2f, 39.2f}));
    store->addRecord(plan(2, "1路→2路", {116.1f, 39.1f}, {116.2f, 39.2f}));
    auto car = plan(3, "", {116.1f, 39.1f}, {116.2f, 39.2f}, 2);
    car->aliasForBookmark = "上班";
    store->addRecord(car);
    const std::string ends = " sn='甲' en='乙' sx='116.099998' sy='39.099998' ex='116.199997' ey='39.200001'";
    EXPECT_EQ(file("trafficbookmark.xml"),
              kHead +
                  "\t<traffic busorcar='busline' sn='A站' en='B站' linename='1路' v='13' fs='C站'>\nTElORQ==\n\t</traffic>\n"
                  "\t<traffic busorcar='foot'" + ends + " fs='' v='13'>\nUExBTg==\n\t</traffic>\n"
                  "\t<traffic busorcar='bus'" + ends + " fs='1路→2路' v='13'>\nUExBTg==\n\t</traffic>\n"
                  "\t<traffic busorcar='car'" + ends + " fs='' v='13' alias='上班' bias='2'>\nUExBTg==\n\t</traffic>\n"
                  "</bookmark>");

    auto again = routes();
    ASSERT_EQ(again->recordArray().size(), 4u);
    auto loadedLine = std::get<std::shared_ptr<BusLine>>(again->recordArray()[0]);
    EXPECT_EQ(loadedLine->lineName, "1路");
    EXPECT_FALSE(loadedLine->lineInfo);  // fs is not read back for lines
    auto loadedCar = std::get<std::shared_ptr<TrafficPlan>>(again->recordArray()[3]);
    EXPECT_EQ(loadedCar->bias, 2);
    EXPECT_EQ(loadedCar->aliasForBookmark, "上班");
    EXPECT_EQ(std::get<std::shared_ptr<TrafficPlan>>(again->recordArray()[2])->busLineInfo, "1路→2路");
}

TEST_F(BookmarkStoreTest, LoadingDropsRecordsThatCannotBeUsed) {
    struct Case {
        const char* what;
        std::string elements;
        size_t kept;
    };
    const std::string ok = "\t<poi name='a' x='1' y='1' v='13' uuid='a' isRuzaRadu='0'>\nQUJD\n\t</poi>\n";
    const Case cases[] = {
        {"a current place", ok, 1},
        {"an older version", "<poi name='a' x='1' y='1' v='12' uuid='a' isRuzaRadu='0'>QUJD</poi>", 0},
        {"no body", "<poi name='a' x='1' y='1' v='13' uuid='a' isRuzaRadu='0'></poi>", 0},
        {"a body of tabs and line feeds", "<poi name='a' v='13' isRuzaRadu='0'>\n\t\t\n\n</poi>", 0},
        {"a review before its place",
         "<poi name='a' x='1' y='1' v='13' uuid='a' isRuzaRadu='1'>UkVW</poi>" + ok, 1},
        {"a review without its place", "<poi name='a' x='1' y='1' v='13' uuid='a' isRuzaRadu='1'>UkVW</poi>", 0},
        {"unknown attributes and any element name", "<x colour='red' name='a' v='13' extra=''>QUJD</x>", 1},
        {"a version that is no number", "<poi name='a' v='thirteen'>QUJD</poi>", 0},
    };
    for (const Case& c : cases) {
        write("poibookmark.xml", kHead + c.elements + "</bookmark>");
        auto store = places();
        EXPECT_EQ(store->recordArray().size(), c.kept) << c.what;
        if (c.kept && std::string(c.what) == "a review before its place") {
            EXPECT_FALSE(store->recordArray()[0]->ruzaRaduResult) << c.what;
        }
    }

    write("poibookmark.xml", kHead + "<poi name='zero' x='0' y='39.9' v='13'>QUJD</poi>" +
                                 "<poi name='minus' x='116' y='-1' v='13'>QUJD</poi></bookmark>");
    auto noPosition = places();
    ASSERT_EQ(noPosition->recordArray().size(), 2u);
    for (const auto& poi : noPosition->recordArray()) EXPECT_FALSE(poi->hasLocation()) << poi->name;

    write("trafficbookmark.xml",
          kHead + "<traffic busorcar='busline' sn='A' en='B' sx='116' sy='39' linename='1路' v='13' fs='X'>TA==</traffic>"
                  "<traffic busorcar='bus' sn='A' en='B' fs='1路&gt;2路' v='13'>UA==</traffic>"
                  "<traffic busorcar='walk' v='13'>UA==</traffic>"
                  "<traffic busorcar='car' v='13'></traffic></bookmark>");
    auto loaded = routes();
    ASSERT_EQ(loaded->recordArray().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<BusLine>>(loaded->recordArray()[0]));
    EXPECT_EQ(std::get<std::shared_ptr<TrafficPlan>>(loaded->recordArray()[1])->busLineInfo, "1路→2路");
    EXPECT_EQ(std::get<std::shared_ptr<TrafficPlan>>(loaded->recordArray()[2])->trafficPlanType, -1);
}

TEST_F(BookmarkStoreTest, EqualityFollowsEachKindOfRecord) {
    auto store = places(1);
    store->addRecord(place("a", 116.5f, 39.5f, std::nullopt));
    EXPECT_TRUE(store->hasBookmarkRecord(place("a", 116.5f, 39.5f, "other")));
    EXPECT_FALSE(store->hasBookmarkRecord(place("a", 116.5f, 39.500004f, std::nullopt)));
    store->addRecord(place("b", 1, 1, "id-b"));
    EXPECT_TRUE(store->hasBookmarkRecord(place("renamed", 2, 2, "id-b")));
    EXPECT_FALSE(store->hasBookmarkRecord(place("c", 2, 2, "")));
    EXPECT_FALSE(store->hasBookmarkRecord(nullptr));

    auto trips = routes(3);
    trips->addRecord(line("1路", "A", "B", "C"));
    EXPECT_TRUE(trips->hasBookmarkRecord(line("1路", "A", "B", "Z")));
    EXPECT_TRUE(trips->hasBookmarkRecord(line("1路", "B", "A", "C")));   // the way back
    EXPECT_FALSE(trips->hasBookmarkRecord(line("1路", "B", "A", "D")));  // another branch
    EXPECT_FALSE(trips->hasBookmarkRecord(line("2路", "A", "B")));

    // Degrees where the float sums stay on their side of 0.0003.
    const kit::Point s{1.5f, 0.5f}, e{1.5f, 1.5f};
    trips->addRecord(plan(1, "walk", s, e));
    trips->addRecord(plan(3, "", s, e, 1));
    EXPECT_TRUE(trips->hasBookmarkRecord(plan(1, "walk", {1.5002f, 0.5f}, {1.5f, 1.5002f})));
    EXPECT_FALSE(trips->hasBookmarkRecord(plan(1, "walk", {1.5003f, 0.5f}, e)));
    EXPECT_FALSE(trips->hasBookmarkRecord(plan(1, "run", s, e)));
    EXPECT_FALSE(trips->hasBookmarkRecord(plan(2, "walk", s, e)));
    EXPECT_TRUE(trips->hasBookmarkRecord(plan(3, "", s, e, 1)));
    EXPECT_FALSE(trips->hasBookmarkRecord(plan(3, "", s, e, 2)));
}

TEST_F(BookmarkStoreTest, ListsHoldTheirLimits) {
    auto bookmarks = places(0);
    for (int i = 0; i < 21; ++i) bookmarks->addRecord(place("p" + std::to_string(i), 1.0f + i, 1, "id" + std::to_string(i)));
    ASSERT_EQ(bookmarks->recordArray().size(), 20u);
    EXPECT_EQ(bookmarks->recordArray()[0]->name, "p1");
    const std::string text = file("poibookmark.xml");
    size_t elements = 0;
    for (size_t at = text.find("<poi "); at != std::string::npos; at = text.find("<poi ", at + 1)) ++elements;
    EXPECT_EQ(elements, 20u);
    EXPECT_EQ(text.find("name='p0'"), std::string::npos);
    EXPECT_EQ(places(0)->recordArray().size(), 20u);

    auto recent = places(1);
    for (int i = 0; i < 101; ++i) recent->addRecord(place("r" + std::to_string(i), 1.0f + i, 1, "r" + std::to_string(i)));
    EXPECT_EQ(recent->recordArray().size(), 100u);
    EXPECT_EQ(recent->recordArray()[0]->name, "r1");
    EXPECT_EQ(file("recentbrowsepoi.xml"), kEmpty);
    recent->writeAllRecordsToFile();
    EXPECT_EQ(places(1)->recordArray().size(), 100u);
}

TEST_F(BookmarkStoreTest, ViewingAgainMovesThePlaceToTheEndWithTheOldAlias) {
    auto recent = places(1);
    auto first = place("a", 1, 1, "a");
    first->aliasForRecentBrowser = "mine";
    recent->addRecord(first);
    recent->addRecord(place("b", 2, 2, "b"));
    auto again = place("a", 1, 1, "a");
    recent->addRecord(again);
    ASSERT_EQ(recent->recordArray().size(), 2u);
    EXPECT_EQ(recent->recordArray()[1], again);
    EXPECT_EQ(again->aliasForRecentBrowser, "mine");
}

TEST_F(BookmarkStoreTest, DeletingRewritesAndOutOfRangeIndexesChangeNothing) {
    auto store = places(0);
    auto kept = place("a", 1, 1, "a");
    kept->aliasForBookmark = "x";
    store->addRecord(kept);
    const std::string before = file("poibookmark.xml");
    fs::remove(docs / "poibookmark.xml");
    store->deleteRecord(place("zz", 9, 9, "zz"));
    EXPECT_EQ(file("poibookmark.xml"), before);  // rewritten with the same content
    store->deleteRecordWithIndex(1);
    store->deleteRecordWithIndex(-1);
    EXPECT_EQ(store->recordArray().size(), 1u);
    store->deleteRecordWithIndex(0);
    EXPECT_TRUE(store->recordArray().empty());
    EXPECT_FALSE(kept->aliasForBookmark);
    EXPECT_EQ(file("poibookmark.xml"), kEmpty);

    auto trips = routes(2);
    trips->addRecord(plan(2, "1路", {1, 1}, {2, 2}));
    trips->deleteAllRecord();
    EXPECT_EQ(file("trafficbookmark.xml"), kEmpty);
}

TEST_F(BookmarkStoreTest, ARefreshedPlaceTakesTheStoredOnesPositionAndAlias) {
    auto store = places(0);
    store->addRecord(place("a", 1, 1, "a"));
    store->recordArray()[0]->aliasForBookmark = "mine";
    auto incomplete = place("a", 1, 1, "a", "TkVX");
    store->shouldReplaceObject(incomplete);
    EXPECT_NE(store->recordArray()[0], incomplete);  // not complete: nothing happens
    incomplete->setIsNewwest(true);
    store->shouldReplaceObject(incomplete);
    EXPECT_EQ(store->recordArray()[0], incomplete);
    EXPECT_EQ(incomplete->aliasForBookmark, "mine");
    EXPECT_NE(file("poibookmark.xml").find("TkVX"), std::string::npos);
}

TEST_F(BookmarkStoreTest, HostileTextAndDamagedFilesLoseNothingElse) {
    // Server names with the XML specials load back unchanged.
    auto store = places(0);
    auto odd = place("Tom's <Bar> & \"Grill\"", 1, 1, "a&b");
    store->addRecord(odd);
    EXPECT_NE(file("poibookmark.xml").find("name='Tom&apos;s &lt;Bar&gt; &amp; &quot;Grill&quot;'"), std::string::npos);
    auto back = places(0);
    ASSERT_EQ(back->recordArray().size(), 1u);
    EXPECT_EQ(back->recordArray()[0]->name, odd->name);
    EXPECT_EQ(back->recordArray()[0]->uuid, "a&b");

    // A cut file is set aside and the store starts empty.
    const std::string whole = file("poibookmark.xml");
    write("poibookmark.xml", whole.substr(0, whole.size() - 20));
    EXPECT_TRUE(places(0)->recordArray().empty());
    EXPECT_EQ(file("poibookmark.xml"), kEmpty);
    EXPECT_EQ(file("poibookmark.xml.damaged"), whole.substr(0, whole.size() - 20));

    // A trailing line feed: the file is read, and the next append rewrites it whole.
    write("poibookmark.xml", whole + "\n");
    auto trailing = places(0);
    ASSERT_EQ(trailing->recordArray().size(), 1u);
    trailing->addRecord(place("b", 2, 2, "b"));
    EXPECT_EQ(places(0)->recordArray().size(), 2u);
    EXPECT_EQ(file("poibookmark.xml").substr(file("poibookmark.xml").size() - 11), "</bookmark>");

    // Bodies with CRLF and a byte-order mark keep their Base64 characters.
    write("poibookmark.xml", kHead + "<poi name='c' v='13'>\r\n\xEF\xBB\xBFQUJD\r\n</poi>\r\n</bookmark>");
    auto crlf = places(0);
    ASSERT_EQ(crlf->recordArray().size(), 1u);
    EXPECT_NE(crlf->recordArray()[0]->base64Data()->find("QUJD"), std::string::npos);
}

TEST_F(BookmarkStoreTest, OddServerNamesNeverCostTheListAtTheNextStart) {
    // A control character, a byte that is not UTF-8 and U+FFFF: none may reach a file raw.
    const std::string odd = "bad\x01name\xC3(\xEF\xBF\xBF";
    const std::string written = "badname\xEF\xBF\xBD(";
    auto store = places(0);
    for (auto& [name, id] : {std::pair<std::string, std::string>{"a", "a"}, {odd, "b"}, {"c", "c"}})
        store->addRecord(place(name, 1, 1, id));
    auto recent = places(1);
    recent->addRecord(place(odd, 1, 1, "b"));
    recent->writeAllRecordsToFile();
    auto recentRoutes = routes(3);
    recentRoutes->addRecord(line(odd, "A站", odd));
    recentRoutes->addRecord(line("2路", "A站", "B站"));
    recentRoutes->writeAllRecordsToFile();

    auto back = places(0);
    ASSERT_EQ(back->recordArray().size(), 3u);
    EXPECT_EQ(back->recordArray()[1]->name, written);
    ASSERT_EQ(places(1)->recordArray().size(), 1u);
    auto routesBack = routes(3);
    ASSERT_EQ(routesBack->recordArray().size(), 2u);
    EXPECT_EQ(std::get<std::shared_ptr<BusLine>>(routesBack->recordArray()[0])->endName, written);
    EXPECT_FALSE(fs::exists(docs / "poibookmark.xml.damaged"));
}

TEST_F(BookmarkStoreTest, AnUnreadableRecordCostsOnlyItselfAndDamagedCopiesAreNumbered) {
    const auto record = [](const std::string& element, const std::string& name) {
        return "\t<" + element + " busorcar='busline' name='" + name + "' linename='" + name + "' v='13'>\nQUJD\n\t</" +
               element + ">\n";
    };
    const std::string first = kHead + record("poi", "a") + record("poi", "b\x01") + record("poi", "c") + "</bookmark>";
    write("poibookmark.xml", first);
    auto store = places(0);
    ASSERT_EQ(store->recordArray().size(), 2u);
    EXPECT_EQ(store->recordArray()[1]->name, "c");
    EXPECT_EQ(file("poibookmark.xml.damaged"), first);
    // The kept records are written back whole, so an append lands in a readable file.
    store->addRecord(place("d", 4, 4, "d"));
    EXPECT_EQ(places(0)->recordArray().size(), 3u);

    // A second damage keeps the first copy.
    const std::string second = kHead + record("poi", "\xFF") + "</bookmark>";
    write("poibookmark.xml", second);
    EXPECT_TRUE(places(0)->recordArray().empty());
    EXPECT_EQ(file("poibookmark.xml.damaged"), first);
    EXPECT_EQ(file("poibookmark.xml.damaged.2"), second);

    // The recent files read the same way.
    write("recentbrowsetraffic.xml",
          kHead + record("traffic", "1路") + record("traffic", "\xC3(") + record("traffic", "3路") + "</bookmark>");
    auto recent = routes(3);
    ASSERT_EQ(recent->recordArray().size(), 2u);
    EXPECT_EQ(std::get<std::shared_ptr<BusLine>>(recent->recordArray()[1])->lineName, "3路");
}

TEST_F(BookmarkStoreTest, BlankRunsAreCutFromBothEndsOnly) {
    struct Case {
        std::string text;
        int start;
        size_t length;
    };
    const Case cases[] = {{"\t\nAB\n\t", 2, 2}, {"A\tB", 0, 3}, {"\n\t\n", 3, 0}, {"", 0, 0}, {" A\r\n", 0, 3}};
    for (const Case& c : cases) {
        size_t length = c.text.size();
        EXPECT_EQ(Bookmark::deleteBeginEndBlankChar(c.text.c_str(), length), c.start) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    size_t length = 3;
    EXPECT_EQ(Bookmark::deleteBeginEndBlankChar(nullptr, length), -1);
    EXPECT_EQ(TrafficBookmark::getTrafficPlanTypeWithTypeStr("busline"), 4);
    EXPECT_EQ(TrafficBookmark::getTrafficPlanTypeWithTypeStr(nullptr), -1);
    EXPECT_EQ(TrafficBookmark::getTypeStrWithTrafficPlanType(5), nullptr);
}

}  // namespace

#include "personal/stores/favor_manager.h"

namespace {

TEST(FavorManagerTest, OneSharedStoreOverItsThreeFiles) {
    auto first = FavorManager::sharedFavorManager();
    EXPECT_EQ(first, FavorManager::sharedFavorManager());
    EXPECT_EQ(first->successFileName.filename(), "favorSuccessDic");
    EXPECT_EQ(first->failFileName.filename(), "favorFailDic");
    EXPECT_EQ(first->cancelFileName.filename(), "favorCancelDic");
}

}  // namespace
