/*
 * Tests how travel-mode segments map to request and plan type codes, and how the route history
 * stores its records. For history, it checks route equality, list order and capacity, what is kept
 * across a reload, and recovery from a bad history file; it also checks how a Place is archived.
 * The fixture points the documents path at a temporary directory and rebuilds the context with
 * remake(). A rebuilt context reads the history file again, so each reload shows exactly what was
 * written to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "personal/stores/popular_place_object.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/temp_dir.h"
#include "transit/records/place.h"
#include "transit/stores/history_line_object_manager.h"
#include "transit/records/travel_mode.h"
#include "tests/support/source_paths.h"

namespace {

// One table row: a segment and the request type code and plan type code it should yield.
struct CodeCase {
    int segment;
    int32_t requestType;
    int32_t planType;
};

TEST(TravelModeTest, SegmentsMapToRequestAndPlanTypesAndBack) {
    // Segments 0 to 2 each give their own codes. Any other segment, here 3, -1 and 7, gives
    // request code -1 and plan code 2, which is segment 0's plan code.
    for (const CodeCase& c : {CodeCase{0, 1, 2}, CodeCase{1, 2, 3}, CodeCase{2, 3, 1}, CodeCase{3, -1, 2},
                              CodeCase{-1, -1, 2}, CodeCase{7, -1, 2}}) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(TravelMode::requestTypeCodeForSegment(c.segment), c.requestType);
        EXPECT_EQ(TravelMode::code(TravelMode::planTypeForSegment(c.segment)), c.planType);
    }
    // The reverse direction: plan 1 goes to segment 2, plan 2 to segment 0 and plan 3 to segment
    // 1, so each valid segment round-trips. Unknown plans 0 and 9 fall back to segment 0.
    for (auto [plan, segment] : std::vector<std::pair<int32_t, int>>{{1, 2}, {2, 0}, {3, 1}, {0, 0}, {9, 0}})
        EXPECT_EQ(TravelMode::code(TravelMode::segmentForPlanType(plan)), segment) << plan;
}

class RouteHistoryTest : public ::testing::Test {
protected:
    // The paths are set before remake(), so the context built there finds its history file inside
    // the temporary directory.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        remake();
    }
    void TearDown() override {
        // The context is dropped while the paths still name the temporary directory, and only then
        // are the paths reset.
        context.reset();
        kit::Paths::reset();
    }
    // A new context reads the file again.
    void remake() {
        // The old context is destroyed before the new one is built, so two never exist at the same
        // time.
        context.reset();
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
    }
    // Fetched through the shared accessor on every call rather than kept, so calls made after
    // remake() reach the manager the new context holds.
    std::shared_ptr<HistoryLineObjectManager> history() {
        return HistoryLineObjectManager::sharedHistoryLineObjectManager();
    }
    static std::shared_ptr<HistoryLineObject> route(const std::string& start, kit::Point from, const std::string& end,
                                                    kit::Point to) {
        // startAddress is derived from the start name, so "A" gives "A路". endAddress is left
        // unset, which the reload test relies on.
        auto r = std::make_shared<HistoryLineObject>();
        r->startName = start;
        r->startLocation = from;
        r->endName = end;
        r->endLocation = to;
        r->startAddress = start + "路";
        return r;
    }
    std::filesystem::path file() const { return docs.path() / HistoryLineObjectManager::kFileName; }

    testing_support::TempDir docs;
    std::unique_ptr<KovraMapInit> context;
};

// The two start points are treated as equal within a small distance: an offset of 0.0002 matches
// and 0.0004 does not, at either end. A changed end name never matches.
TEST_F(RouteHistoryTest, EqualRoutesByNamesAndNearbyPointsAndMyPositionByNameAlone) {
    std::string me = AuxiliaryFunc::languageText("myPosition");
    kit::Point a{113.30f, 23.10f};
    struct Case {
        const char* what;
        std::shared_ptr<HistoryLineObject> other;
        bool equal;
    } cases[] = {
        {"same", route("A", a, "B", a), true},
        {"start 0.0002 east", route("A", {a.x + 0.0002f, a.y}, "B", a), true},
        {"start 0.0004 east", route("A", {a.x + 0.0004f, a.y}, "B", a), false},
        {"end 0.0004 north", route("A", a, "B", {a.x, a.y + 0.0004f}), false},
        {"other end name", route("A", a, "C", a), false},
    };
    auto base = route("A", a, "B", a);
    for (const auto& c : cases) EXPECT_EQ(base->isEqual(*c.other), c.equal) << c.what;
    // When both starts carry the "my position" name, only the names are compared: (0, 0) and (120,
    // 30) still count as equal.
    EXPECT_TRUE(route(me, {0, 0}, "B", a)->isEqual(*route(me, {120, 30}, "B", a)));
    auto noPoint = route("A", a, "B", a);
    noPoint->startLocation.reset();
    // A missing start point skips the location check, so even a point far from `a` matches.
    EXPECT_TRUE(noPoint->isEqual(*route("A", {0.0001f, 0}, "B", a)));
    PopularPlaceObject foreign;
    // A record of another class is never equal.
    EXPECT_FALSE(base->isEqual(foreign));
}

TEST_F(RouteHistoryTest, NewestFirstRepeatsMoveUpAndTheFifty_firstDropsTheOldest) {
    // Adds 51 routes, but only 50 are kept. The list is newest first, so index 0 holds S50, index
    // 49 holds S1, and S0 is dropped.
    for (int n = 0; n < 51; ++n) history()->addObject(route("S" + std::to_string(n), {1, 1}, "E", {2, 2}));
    ASSERT_EQ(history()->getAllObjectCount(), 50u);
    EXPECT_EQ(history()->getHistoryLineObjectWithIndex(0)->startName, "S50");
    EXPECT_EQ(history()->getHistoryLineObjectWithIndex(49)->startName, "S1");

    // The start moves by 0.0001, which is within tolerance, so this counts as a repeat of S10. It
    // replaces the old entry, with its new address, and moves to the front; the count stays at 50.
    auto again = route("S10", {1.0001f, 1}, "E", {2, 2});
    again->startAddress = "新地址";
    history()->addObject(again);
    EXPECT_EQ(history()->getAllObjectCount(), 50u);
    EXPECT_EQ(history()->getHistoryLineObjectWithIndex(0)->startAddress, "新地址");
    EXPECT_EQ(history()->getHistoryLineObjectWithIndex(1)->startName, "S50");
    // A null route is ignored.
    history()->addObject(nullptr);
    EXPECT_EQ(history()->getAllObjectCount(), 50u);

    // After a reload the order and the exact float points survive. Index 50, one past the end,
    // gives nullptr.
    remake();
    ASSERT_EQ(history()->getAllObjectCount(), 50u);
    auto first = history()->getHistoryLineObjectWithIndex(0);
    EXPECT_EQ(first->startName, "S10");
    EXPECT_EQ(first->startLocation, (kit::Point{1.0001f, 1}));  // two floats, exactly
    EXPECT_EQ(first->endLocation, (kit::Point{2, 2}));
    EXPECT_FALSE(first->endAddress);
    EXPECT_EQ(history()->getHistoryLineObjectWithIndex(50), nullptr);
}

TEST_F(RouteHistoryTest, AFileThatIsNoRouteListGivesAnEmptyListAndIsReplacedAtTheNextSave) {
    history()->addObject(route("A", {1, 1}, "B", {2, 2}));
    // The bytes of a valid one-route file, used below to make a cut-short copy.
    std::ifstream in(file(), std::ios::binary);
    std::vector<char> good((std::istreambuf_iterator<char>(in)), {});
    in.close();

    // Records of another (known) class in a list of the same layout.
    kit::ArchiveClasses::add<PopularPlaceObject>(PopularPlaceObject::kArchiveClassName);
    auto place = std::make_shared<PopularPlaceObject>();
    place->addr = "家";
    kit::ArchiveValue::Array foreignList{kit::ArchiveValue(place)};
    auto foreign = kit::archiveData(kit::ArchiveValue(foreignList));
    auto anotherRoot = kit::archiveData(kit::ArchiveValue(std::string("not a list")));
    ASSERT_TRUE(foreign && anotherRoot);

    struct Case {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"cut short", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
        {"another root", std::vector<char>(anotherRoot->begin(), anotherRoot->end())},
        {"records of another class", std::vector<char>(foreign->begin(), foreign->end())},
        {"empty", {}},
    };
    // Each bad file reads as an empty list. After one add and a reload, only that route is
    // present, so the bad contents were replaced rather than added to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is truncated and rewritten; for the "empty" case it ends up with zero bytes.
        std::ofstream(file(), std::ios::binary | std::ios::trunc).write(c.bytes.data(), std::streamsize(c.bytes.size()));
        remake();
        EXPECT_EQ(history()->getAllObjectCount(), 0u);
        history()->addObject(route("C", {1, 1}, "D", {2, 2}));
        remake();
        ASSERT_EQ(history()->getAllObjectCount(), 1u);
        EXPECT_EQ(history()->getHistoryLineObjectWithIndex(0)->startName, "C");
    }
}

// A Place survives the round trip with its exact floats. A record with Place's class name but only
// a "name" property reads back with latlon (0, 0).
TEST(PlaceTest, ArchivesNameAndPointExactlyAndAMissingPointReadsAsZero) {
    Place::registerArchiveClass();
    auto place = Place::initWithName("体育中心", {113.32111f, 23.137777f});
    auto bytes = kit::archiveData(kit::ArchiveValue(place));
    ASSERT_TRUE(bytes);
    auto back = kit::unarchiveData(*bytes)->recordAs<Place>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "体育中心");
    EXPECT_EQ(back->latlon, place->latlon);

    kit::ArchiveValue::Array list{kit::ArchiveValue(place)};
    // It reports Place's archive class name, so unarchiving builds a Place from a record that
    // holds only a name.
    struct NameOnly : kit::Archivable {
        std::string name = "站";
        std::string archiveClassName() const override { return Place::kArchiveClassName; }
        std::vector<kit::ArchiveProperty> archiveProperties() override { return {kit::archived("name", name)}; }
    };
    auto stored = kit::archiveData(kit::ArchiveValue(std::make_shared<NameOnly>()));
    auto read = kit::unarchiveData(*stored)->recordAs<Place>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "站");
    EXPECT_EQ(read->latlon, (kit::Point{0, 0}));
}

}  // namespace
