// The bookmark and recent screens and the bookmark picker, driven like a person on the route
// world's map screen stack.
#include <gtest/gtest.h>

#include "account/records/ruza_radu.h"
#include "kit/base/paths.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/bookmark_folder_view.h"
#include "personal/screens/bookmark_view.h"
#include "personal/screens/edit_alias_view.h"
#include "tests/personal/bookmark_world.h"
#include "ui/buttons/custom_segmented_control.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/lists/no_record_view.h"

namespace {

using namespace bookmark_testing;
using route_testing::RouteWorld;

// The exact text of a store file holding no records, used to show that renaming on the recent
// screen writes no records to its file.
const std::string kEmptyFile = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<bookmark>\n</bookmark>";

class BookmarkScreensTest : public ::testing::Test {
protected:
    // Type 0 builds the bookmark screen and any other type the recent screen of type 1; the push
    // is unanimated and followed by 1 s of settling.
    std::shared_ptr<BookmarkView> open(int type) {
        std::shared_ptr<BookmarkView> screen =
            type == 0 ? BookmarkView::initWithType(0) : RecentBrowserView::initWithType(1);
        w.nav().pushViewController(screen, false);
        w.ui().settle(1);
        return screen;
    }
    // Type 0 is the place bookmark store, any other value the recent place store; routes below
    // follows the same rule.
    PoiBookMark& places(int type = 0) {
        return *(type == 0 ? w.world.context->poiBookMark() : w.world.context->poiRecentBrowser());
    }
    TrafficBookmark& routes(int type = 0) {
        return *(type == 0 ? w.world.context->trafficBookMark() : w.world.context->trafficRecentBrowser());
    }
    // Collects the text of each row in section 0 that has a cell; rows without one are skipped, so
    // the list can be shorter than the row count.
    std::vector<std::string> rowTexts(kit::TableView& table) {
        std::vector<std::string> texts;
        for (int r = 0; r < table.numberOfRows(0); ++r)
            if (auto cell = table.cellForRow({0, r})) texts.push_back(cell->textLabel()->text);
        return texts;
    }
    // The row's accessory view cast to a button, or null when the row has no cell or the accessory
    // is no button.
    kit::Button* renameButton(kit::TableView& table, int row) {
        auto cell = table.cellForRow({0, row});
        return cell ? dynamic_cast<kit::Button*>(cell->accessoryView().get()) : nullptr;
    }
    std::string file(const char* name) { return kit::readTextFile(kit::Paths::documents() / name).value_or(""); }
    // True if the code was recorded at any point in this test, not only by the last step.
    bool logged(const std::string& code) {
        return std::find(w.codes().begin(), w.codes().end(), code) != w.codes().end();
    }
    // Types into the open alias editor and taps its OK button.
    void rename(BookmarkView& screen, kit::TableView& table, int row, const std::string& text) {
        // An ASSERT failing here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(w.ui().tap(*renameButton(table, row)));
        w.ui().settle(1);
        auto& field = *screen.editAliasView()->aliasField();
        field.setText(text);
        ASSERT_TRUE(w.ui().tap(*screen.editAliasView()->okButton()));
        w.ui().settle(1);
    }

    RouteWorld w;
};

TEST_F(BookmarkScreensTest, OpensOnTheSegmentWithRecordsNewestFirst) {
    // With only a route bookmark, the screen is expected to open on segment 1 with the route table
    // showing and the place table hidden.
    routes(0).addRecord(storedPlan(2, "甲", "乙", "1路"));
    auto bookmarks = open(0);
    EXPECT_EQ(bookmarks->segmentedControl()->getSelectedSegmentIndex(), 1);
    EXPECT_FALSE(bookmarks->trafficTableView()->hidden);
    EXPECT_TRUE(bookmarks->baseTableView->hidden);
    EXPECT_TRUE(bookmarks->getRightButtonItemEnabled());
    EXPECT_EQ(rowTexts(*bookmarks->trafficTableView()), std::vector<std::string>{"甲 → 乙"});
    EXPECT_TRUE(logged("MDE") && logged("MD"));

    // The recent screen with nothing stored opens on segment 0, shows the empty-places view and
    // disables the right button.
    auto recent = open(1);
    EXPECT_EQ(recent->segmentedControl()->getSelectedSegmentIndex(), 0);
    EXPECT_FALSE(recent->noPoiRecordView()->hidden);
    EXPECT_TRUE(recent->noTrafficRecordView()->hidden);
    EXPECT_FALSE(recent->getRightButtonItemEnabled());
    EXPECT_TRUE(logged("MED") && logged("ME"));

    for (const char* name : {"一", "二", "三"}) places(1).addRecord(storedPlace(name, name));
    routes(1).addRecord(storedLine("8路", "东站", "西站"));
    routes(1).addRecord(storedPlan(3, "家", "公司", ""));
    // The store changes are made after the push, so the screen shows them only once its appearance
    // is triggered again.
    recent->viewWillAppear(false);  // a change made elsewhere shows when the screen is next about to appear
    // Rows run newest first: "三" was added last and comes first.
    EXPECT_EQ(rowTexts(*recent->baseTableView), (std::vector<std::string>{"三", "二", "一"}));
    ASSERT_TRUE(w.ui().tap(*recent->segmentedControl()->segments()[1]));
    EXPECT_EQ(rowTexts(*recent->trafficTableView()), (std::vector<std::string>{"家 → 公司", "8路"}));
    EXPECT_TRUE(logged("MEE"));
}

TEST_F(BookmarkScreensTest, ASwipeDeletesTheRowsRecordAndClearingAsksPerSegment) {
    places(0).addRecord(storedPlace("旧", "old"));
    places(0).addRecord(storedPlace("新", "new"));
    auto screen = open(0);
    // Row 0 holds "新", the place added last, so the swipe deletes it and leaves "旧".
    auto cell = screen->baseTableView->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    w.ui().swipe(*cell, kit::SwipeDirection::Left);
    w.ui().settle(1);
    ASSERT_TRUE(screen->baseTableView->deleteButton());
    EXPECT_EQ(screen->baseTableView->deleteButton()->currentTitle(), w.world.context->text("delete"));
    screen->baseTableView->deleteButton()->sendActions(kit::ControlEventTouchUpInside);
    w.ui().settle(1);
    ASSERT_EQ(places(0).recordArray().size(), 1u);
    EXPECT_EQ(places(0).recordArray()[0]->name, "旧");
    // The deletion must also reach poibookmark.xml, not only the list in memory.
    EXPECT_EQ(file("poibookmark.xml").find("新"), std::string::npos);

    struct Case {
        int type, segment;
        const char* message;
    };
    // Each case is a screen type and a segment with the confirmation text clearing that segment
    // must ask.
    const Case cases[] = {{0, 0, "确定删除所有收藏的地点？"},
                          {0, 1, "确定删除所有收藏的交通？"},
                          {1, 0, "确定删除所有的地点浏览记录？"},
                          {1, 1, "确定删除所有的交通浏览记录？"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One place and one route per case, so clearing one segment must leave exactly one record
        // in the other store.
        places(c.type).addRecord(storedPlace("p", "p"));
        routes(c.type).addRecord(storedLine("1路", "A", "B"));
        auto shown = open(c.type);
        shown->segmentedControl()->setSelectedSegmentIndex(c.segment);
        shown->segmentAction(*shown->segmentedControl());
        const std::string prefix = c.type == 0 ? "MD" : "ME";
        shown->rightButtonItemClicked(nullptr);
        ASSERT_EQ(w.ui().alerts().size(), 1u);
        EXPECT_EQ(w.ui().alerts()[0]->message(), c.message);
        // Cancel first, then confirm.
        w.ui().tapAlertButton(0);
        EXPECT_TRUE(logged(prefix + "C"));
        shown->rightButtonItemClicked(nullptr);
        w.ui().tapAlertButton(1);
        w.ui().settle(1);
        EXPECT_TRUE(logged(prefix + "A") && logged(prefix + "B"));
        EXPECT_EQ(places(c.type).count(), c.segment == 0 ? 0u : 1u);
        EXPECT_EQ(routes(c.type).count(), c.segment == 1 ? 0u : 1u);
        EXPECT_FALSE(shown->getRightButtonItemEnabled());
        EXPECT_TRUE(w.world.context->alertViewArray().empty());
        // Emptying both stores after each case keeps the next case's counts to its own records.
        places(c.type).deleteAllRecord();
        routes(c.type).deleteAllRecord();
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

TEST_F(BookmarkScreensTest, RenamingDropsMarkupAndWritesOnlyTheBookmarkFile) {
    // The same place object goes into both stores, so each alias field can be checked on it
    // directly.
    auto place = storedPlace("天坛", "tt");
    places(0).addRecord(place);
    places(1).addRecord(place);
    auto recent = open(1);
    rename(*recent, *recent->baseTableView, 0, "A'&<B");
    // Renaming on the recent screen drops ', & and <, giving "AB", and sets only the recent alias,
    // leaving the bookmark alias unset.
    EXPECT_EQ(place->aliasForRecentBrowser, "AB");
    EXPECT_FALSE(place->aliasForBookmark);
    EXPECT_EQ(file("recentbrowsepoi.xml"), kEmptyFile);
    EXPECT_TRUE(logged("MEH") && logged("MEI"));
    EXPECT_EQ(rowTexts(*recent->baseTableView), std::vector<std::string>{"AB"});
    EXPECT_FALSE(recent->editAliasView()->superview());
    w.nav().popViewController(false);
    w.ui().settle(1);

    auto bookmarks = open(0);
    EXPECT_EQ(rowTexts(*bookmarks->baseTableView), std::vector<std::string>{"天坛"});
    // On the bookmark screen the stripped alias is written to poibookmark.xml as alias='AB'.
    rename(*bookmarks, *bookmarks->baseTableView, 0, "A&B");
    EXPECT_EQ(place->aliasForBookmark, "AB");
    EXPECT_NE(file("poibookmark.xml").find("alias='AB'"), std::string::npos);
    EXPECT_TRUE(logged("MDI"));

    // Only the dropped characters: refused, the editor stays open.
    rename(*bookmarks, *bookmarks->baseTableView, 0, "'&<");
    // A name made only of dropped characters is refused with an alert, and the editor stays open
    // behind it.
    ASSERT_EQ(w.ui().alerts().size(), 1u);
    EXPECT_EQ(w.ui().alerts()[0]->message(), "名字不能为空");
    EXPECT_TRUE(bookmarks->editAliasView()->superview());
    w.ui().tapAlertButton(0);
    // Cancelling closes the editor, records "MDJ" and leaves no full-screen view behind, with the
    // earlier alias kept.
    ASSERT_TRUE(w.ui().tap(*bookmarks->editAliasView()->cancelButton()));
    w.ui().settle(1);
    EXPECT_TRUE(logged("MDJ"));
    EXPECT_FALSE(bookmarks->editAliasView()->superview());
    EXPECT_TRUE(w.world.context->fullScreenViewArray().empty());
    EXPECT_EQ(place->aliasForBookmark, "AB");
}

TEST_F(BookmarkScreensTest, OpeningRecordsPushesTheirScreens) {
    places(0).addRecord(storedPlace("无编号", ""));
    auto damaged = storedPlace("坏", "bad");
    damaged->setBase64Data("////");
    places(0).addRecord(damaged);
    // Added last, "故宫" is row 0; the damaged place is row 1 and the place without an id is row 2.
    places(0).addRecord(storedPlace("故宫", "gg"));
    auto screen = open(0);
    const size_t depth = w.nav().viewControllers().size();

    // A place goes through the loading screen and is reported as opened from here.
    screen->didSelectRow(*screen->baseTableView, {0, 0});
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "LoadingController");
    EXPECT_TRUE(logged("MDF"));
    // The store holds records oldest first, so the opened place is index 2; opening it is expected
    // to clear its newest mark and give it the address "东长安街".
    EXPECT_FALSE(places(0).recordArray()[2]->isNewwest);
    EXPECT_EQ(places(0).recordArray()[2]->address, "东长安街");
    w.nav().popToViewController(screen.get(), false);
    w.ui().settle(1);

    // A body that is no record opens nothing and deletes nothing; a place without an id goes.
    screen->didSelectRow(*screen->baseTableView, {0, 1});
    EXPECT_EQ(w.nav().viewControllers().size(), depth);
    EXPECT_EQ(places(0).count(), 3u);
    // Selecting the place with no id removes it from the store, leaving "坏" oldest at index 0, yet
    // pushes nothing.
    screen->didSelectRow(*screen->baseTableView, {0, 2});
    EXPECT_EQ(w.nav().viewControllers().size(), depth);
    ASSERT_EQ(places(0).count(), 2u);
    EXPECT_EQ(places(0).recordArray()[0]->name, "坏");

    routes(0).addRecord(storedLine("1路", "A", "B"));
    routes(0).addRecord(storedPlan(2, "甲", "乙", "1路"));
    // A plan of type -1 is added last and so sits in row 0, the unknown kind that must open
    // nothing.
    routes(0).addRecord(storedPlan(-1, "x", "y", "?"));
    screen->segmentedControl()->setSelectedSegmentIndex(1);
    screen->segmentAction(*screen->segmentedControl());
    screen->didSelectRow(*screen->trafficTableView(), {0, 0});  // an unknown kind
    EXPECT_EQ(w.nav().viewControllers().size(), depth);
    // Row 1 is the type-2 plan, expected to open the bus detail; row 2 is the line, expected to
    // open the line detail.
    screen->didSelectRow(*screen->trafficTableView(), {0, 1});
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "BusDetailController");
    w.nav().popToViewController(screen.get(), false);
    w.ui().settle(1);
    screen->didSelectRow(*screen->trafficTableView(), {0, 2});
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "BuslineDetailView");
    EXPECT_TRUE(logged("MDG"));
}

class RecordingPicker : public BookmarkFolderViewDelegate {
public:
    // Keeps every place the picker hands back, so the test can count the calls.
    void didSelectPoi(const std::shared_ptr<Poi>& poi) override { chosen.push_back(poi); }
    std::vector<std::shared_ptr<Poi>> chosen;
};

TEST_F(BookmarkScreensTest, ThePickerOffersBookmarkedPlacesNewestFirst) {
    auto delegate = std::make_shared<RecordingPicker>();
    auto picker = BookmarkFolderView::initWithDelegate(delegate);
    w.nav().pushViewController(picker, false);
    w.ui().settle(1);
    // With no bookmarks the picker shows its label and hides the table; "TE" on showing and "TEB"
    // on leaving are both expected.
    EXPECT_FALSE(picker->recordLabel()->hidden);
    EXPECT_TRUE(picker->baseTableView->hidden);
    EXPECT_TRUE(logged("TE"));
    w.nav().popViewController(false);
    w.ui().settle(1);
    EXPECT_TRUE(logged("TEB"));

    places(0).addRecord(storedPlace("旧", "a", 116.1, 39.1, "一号"));
    auto renamed = storedPlace("新", "b", 116.2, 39.2, "二号");
    renamed->aliasForBookmark = "我的";
    places(0).addRecord(renamed);
    picker = BookmarkFolderView::initWithDelegate(delegate);
    w.nav().pushViewController(picker, false);
    w.ui().settle(1);
    EXPECT_TRUE(picker->recordLabel()->hidden);
    // Newest first, and the renamed place shows its alias; the detail line of row 1 shows the
    // address.
    EXPECT_EQ(rowTexts(*picker->baseTableView), (std::vector<std::string>{"我的", "旧"}));
    EXPECT_EQ(picker->baseTableView->cellForRow({0, 1})->detailTextLabel()->text, "一号");
    ASSERT_TRUE(w.ui().tap(*picker->baseTableView->cellForRow({0, 0})));
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // The delegate must receive the very object stored, with its address intact.
    EXPECT_EQ(delegate->chosen[0], renamed);
    EXPECT_EQ(renamed->address, "二号");
    EXPECT_TRUE(logged("TEA"));
    EXPECT_EQ(w.nav().topViewController(), picker) << "the picker does not close itself";

    // A place whose body is no record is not handed on.
    auto damaged = storedPlace("坏", "bad");
    damaged->setBase64Data("////");
    // Inserted at the front of the store, the damaged place is the oldest and so shows as row 2
    // after the reload.
    places(0).recordArray().insert(places(0).recordArray().begin(), damaged);
    picker->baseTableView->reloadData();
    picker->didSelectRow(*picker->baseTableView, {0, 2});
    // Selecting it must not call the delegate again, so the count stays at one.
    EXPECT_EQ(delegate->chosen.size(), 1u);
}

}  // namespace
