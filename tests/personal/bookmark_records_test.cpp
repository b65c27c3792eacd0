// Route and place records in the bookmark stores: which records count as one, limits, loading.
#include <gtest/gtest.h>

#include "kit/base/paths.h"
#include "personal/stores/bookmark.h"
#include "search/records/poi.h"
#include "tests/support/temp_dir.h"
#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace {

// Each test points the documents path at its own temporary directory and resets it afterwards, so
// the stores' files never outlive a test.
class BookmarkRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setDocuments(docs.path()); }
    void TearDown() override { kit::Paths::reset(); }
    // Start and end names are fixed, so two plans differ only in type and bytes, the two things
    // the matching tests vary.
    static std::shared_ptr<TrafficPlan> plan(int type, const std::string& bytes) {
        auto p = std::make_shared<TrafficPlan>(type);
        p->base64Data = bytes;
        p->startName = "体育中心";
        p->endName = "西门口";
        return p;
    }
    // All lines share the same bytes; name, ends and the optional line information are what the
    // matching cases change.
    static BusLine line(const std::string& name, const std::string& start, const std::string& end,
                        std::optional<std::string> info = std::nullopt) {
        BusLine l;
        l.lineName = name;
        l.startName = start;
        l.endName = end;
        l.lineInfo = std::move(info);
        l.base64Data = "TElORQ==";
        return l;
    }
    testing_support::TempDir docs;
};

// A stored plan of type 2 with bytes "QUFB" is matched against each case; only the case with the
// same type and the same bytes is expected to count as the same record.
TEST_F(BookmarkRecordsTest, PlansAreOneRecordWhenKindAndBytesAgree) {
    auto list = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
    list->addRecord(*plan(2, "QUFB"));
    struct Case {
        const char* name;
        std::shared_ptr<TrafficPlan> other;
        bool same;
    } cases[] = {
        {"same kind and bytes", plan(2, "QUFB"), true},
        {"other bytes", plan(2, "QkJC"), false},
        {"other kind", plan(3, "QUFB"), false},
        {"no bytes", plan(2, ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list->hasBookmarkRecord(*c.other), c.same);
    }
    // Deleting with a new but equal plan empties the list, so deletion finds its record by the
    // same matching rule, not by object identity.
    list->deleteRecord(*plan(2, "QUFB"));
    EXPECT_TRUE(list->records().empty());
}

TEST_F(BookmarkRecordsTest, LinesAreOneRecordInEitherDirectionUnlessTheirInformationDiffers) {
    auto list = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
    // The stored line carries information "东站-西站"; a candidate without information matches on name
    // and ends, and a reversed one matches only when its information agrees.
    list->addRecord(TrafficBookmark::writeRecord(line("4路", "东站", "西站", "东站-西站")));
    struct Case {
        const char* name;
        BusLine other;
        bool same;
    } cases[] = {
        {"same ends", line("4路", "东站", "西站"), true},
        {"back, same information", line("4路", "西站", "东站", "东站-西站"), true},
        {"back, other information", line("4路", "西站", "东站", "西站-东站"), false},
        {"other name", line("5路", "东站", "西站"), false},
        {"other ends", line("4路", "南站", "北站"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list->hasBookmarkRecord(TrafficBookmark::writeRecord(c.other)), c.same);
    }
}

TEST_F(BookmarkRecordsTest, AddingDropsTheEqualRecordKeepsItsAliasAndHoldsTheLimit) {
    // Each list kind is run with its own file and limit, once for bookmarks (type 2) and once for
    // recent records (type 3).
    for (auto [type, file, limit] : {std::tuple{2, "trafficbookmark.xml", TrafficBookmark::kMaxBookmarks},
                                     std::tuple{3, "recentbrowsetraffic.xml", TrafficBookmark::kMaxRecent}}) {
        SCOPED_TRACE(file);
        auto list = TrafficBookmark::initWithType(type, file);
        list->addRecord(*plan(2, "QUFB"));
        // The alias is set on the stored record itself, so the later re-add must carry it over.
        list->records().back()["alias"] = "上班";
        list->addRecord(*plan(2, "QkJC"));
        // Re-adding an equal plan keeps two records and leaves the alias on the record now at the
        // back.
        list->addRecord(*plan(2, "QUFB"));
        ASSERT_EQ(list->records().size(), 2u);
        EXPECT_EQ(list->records().back().at("alias"), "上班");
        // limit + 5 plans of another type, "UA0" to "UA(limit+4)": the size must stay at the limit
        // with the last one added at the back; with a limit of 10, 17 records are offered in all
        // and 10 remain.
        for (size_t i = 0; i < limit + 5; ++i) list->addRecord(*plan(3, "UA" + std::to_string(i)));
        EXPECT_EQ(list->records().size(), limit);
        EXPECT_EQ(list->records().back().at("base64Data"), "UA" + std::to_string(limit + 4));
    }
}

TEST_F(BookmarkRecordsTest, LoadingKeepsCurrentRecordsWithBytesAndLinesLoseTheirInformation) {
    {
        auto list = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");
        list->records().push_back(TrafficBookmark::writeRecord(*plan(2, "QUFB")));
        auto old = TrafficBookmark::writeRecord(*plan(2, "T0xE"));
        // The second record is given dataVersion "12"; the third has empty bytes.
        old["dataVersion"] = "12";
        list->records().push_back(old);
        list->records().push_back(TrafficBookmark::writeRecord(*plan(3, "")));
        list->records().push_back(TrafficBookmark::writeRecord(line("4路", "东站", "西站", "东站-西站")));
        ASSERT_TRUE(list->writeAllRecordsToFile());
    }
    auto again = TrafficBookmark::initWithType(3, "recentbrowsetraffic.xml");
    // Two of the four records are expected back: the first plan at index 0, and a second record
    // that carries no lineInfo key.
    ASSERT_EQ(again->records().size(), 2u);
    EXPECT_EQ(again->records()[0].at("base64Data"), "QUFB");
    EXPECT_EQ(again->records()[1].count("lineInfo"), 0u);
}

TEST_F(BookmarkRecordsTest, APlaceReadsBackFromItsRecordOrFallsBackToItsName) {
    // Data that is no record still yields a place built from the record's name and uuid, not
    // marked newest.
    auto broken = PoiBookMark::poiWithRecord({{"name", "星光影城"}, {"data", "!!!"}, {"uuid", "p1"}});
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->name, "星光影城");
    EXPECT_EQ(broken->uuid, "p1");
    EXPECT_FALSE(broken->isNewwest);
    // displayName prefers the alias and falls back to the name when there is none.
    EXPECT_EQ(PoiBookMark::displayName({{"name", "星光影城"}, {"alias", "电影"}}), "电影");
    EXPECT_EQ(PoiBookMark::displayName({{"name", "星光影城"}}), "星光影城");
}

}  // namespace
