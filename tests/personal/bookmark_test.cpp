// Bookmark lists: written whole and atomically, read back, damaged files give empty lists.
#include "personal/stores/bookmark.h"

#include <gtest/gtest.h>

#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"

namespace {

class BookmarkTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Paths::setDocuments(docs.path()); }
    void TearDown() override { kit::Paths::reset(); }
    testing_support::TempDir docs;
};

TEST_F(BookmarkTest, RecordsSurviveAWriteAndReadWithMarkupInTheirText) {
    auto list = PoiBookMark::initWithType(0, "poibookmark.xml");
    EXPECT_TRUE(list->records().empty());
    list->records().push_back({{"name", "天安门 <&> \"广场\""}, {"data", "QUJD"}});
    list->records().push_back({{"name", "second"}});
    ASSERT_TRUE(list->writeAllRecordsToFile());

    auto again = PoiBookMark::initWithType(0, "poibookmark.xml");
    ASSERT_EQ(again->records().size(), 2u);
    EXPECT_EQ(again->records()[0].at("name"), "天安门 <&> \"广场\"");
    EXPECT_EQ(again->records()[0].at("data"), "QUJD");
    EXPECT_EQ(again->records()[1].at("name"), "second");
}

TEST_F(BookmarkTest, DamagedOrForeignFilesGiveAnEmptyList) {
    for (std::string_view bytes : {std::string_view("<bookmarks><record name=\"x\""),
                                   std::string_view("\x00\x01\x02", 3), std::string_view(""),
                                   std::string_view("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>")}) {
        kit::writeFileAtomically(docs / "trafficbookmark.xml", bytes);
        auto list = TrafficBookmark::initWithType(2, "trafficbookmark.xml");
        EXPECT_TRUE(list->records().empty());
    }
}

}  // namespace
