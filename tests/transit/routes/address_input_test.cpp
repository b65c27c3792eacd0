/*
 * Drives the address-input screen (TrafficInputController) inside a RouteWorld. It checks what the
 * screen hands back for each way of choosing a place, when it refuses input with an alert, how its
 * field starts, how history rows fill in and clear, and where a suggestion's point comes from. A
 * RecordingEnds delegate records every full start or end hand-back, so each case can assert
 * exactly one call. Tests take the length of the world's recorded codes before acting and compare
 * only the codes added after it. Looping tests pop back to the first screen after each case, so
 * every open starts from the same stack.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "search/stores/auxiliary_func_places.h"
#include "kit/base/paths.h"
#include "kit/ui/controls/text_field.h"
#include "mapscreen/mapview/select_point_on_map_view.h"
#include "personal/stores/poi_book_mark.h"
#include "personal/screens/bookmark_folder_view.h"
#include "search/stores/history_word_array.h"
#include "search/records/poi.h"
#include "search/stores/suggest_word.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/suggest_builder.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/input/traffic_input_controller.h"
#include "context/context.h"

namespace {

using namespace route_testing;
using namespace testing_support;

// One delegate hand-back: the end that received it plus the three values passed along. It is
// brace-initialised in this field order both by RecordingEnds and by the expected values in the
// cases.
struct HandedBack {
    std::string end;  // "start" or "end"
    std::optional<std::string> text, address;
    kit::Point location;
};

// Only setStartText and setEndText record. The "only" variants do nothing here, so the call count
// reflects just the full hand-backs.
class RecordingEnds : public SetStartEndTextLocationProtocol {
public:
    void setStartText(const std::optional<std::string>& t, const std::optional<std::string>& a, kit::Point p) override {
        calls.push_back({"start", t, a, p});
    }
    void setEndText(const std::optional<std::string>& t, const std::optional<std::string>& a, kit::Point p) override {
        calls.push_back({"end", t, a, p});
    }
    void setOnlyStartText(const std::optional<std::string>&, const std::optional<std::string>&, kit::Point) override {}
    void setOnlyEndText(const std::optional<std::string>&, const std::optional<std::string>&, kit::Point) override {}
    // Filled in call order; tests clear it between cases or read its front entry.
    std::vector<HandedBack> calls;
};

class AddressInputTest : public ::testing::Test {
protected:
    // Builds the controller with the shared recording delegate, the end's current name and the
    // flag. The cases expect flag 0 to hand back to the start and flag 1 to the end. Pushing
    // without animation and settling one step lets the view appear before the caller acts.
    std::shared_ptr<TrafficInputController> open(int flag, const std::string& current = "") {
        auto input = TrafficInputController::initWithDelegate(ends, 0, current, flag);
        w.nav().pushViewController(input, false);
        w.ui().settle(1);
        return input;
    }
    // Returns the codes at index mark and after. For example, a mark of 5 with 7 recorded codes
    // yields the last two.
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    // The rows the input view's table is fed, or an empty list when its data source is unset.
    std::vector<std::string> shown(const TrafficInputController& input) {
        auto& list = input.addrInputView->baseTableViewDataSource;
        return list ? *list : std::vector<std::string>{};
    }
    HistoryWordArray& history() { return *w.world.context->historyWord(); }
    // Reads only the route-address type of history, fresh on each call; empty when the store
    // returns nothing.
    std::vector<std::string> routeHistory() {
        auto list = history().getHistoryWordWithType(HistoryWordArray::kRouteAddress);
        return list ? *list : std::vector<std::string>{};
    }
    // Writes the words as suggestion lists for the engine's current city, under
    // documents/mapdata/<province pinyin name>, so typing a prefix on the screen can list them.
    // Weights count down from 100 in the given order: the first word gets 100, the second 99. Each
    // float coordinate is stored as its raw 32-bit pattern through bit_cast, and the text goes
    // through gb18030.
    void storeLexicon(const std::vector<std::pair<std::string, kit::Point>>& words) {
        MapEngine& engine = *w.world.context->mapEngine();
        const int city = engine.getCurrentCityId();
        auto folder = kit::Paths::documents() / "mapdata" / *engine.getProvincePinYinNameByCityId(city);
        std::filesystem::create_directories(folder);
        std::vector<testing_support::SuggestWord> entries;
        uint16_t weight = 100;
        for (const auto& [text, at] : words)
            entries.push_back({gb18030(text), 0, weight--, std::bit_cast<int32_t>(at.x), std::bit_cast<int32_t>(at.y)});
        writeSuggestLists(folder.string(), city, buildSuggestLists(1, entries));
    }
    // The shortcut of the tag: 0 my position, 1 a bookmark, 2 a point on the map.
    bool tapShortcut(const TrafficInputController& input, int tag) {
        // The tag indexes the buttons view's label image views directly; returns whether the UI
        // accepted the tap.
        return w.ui().tap(*input.addrInputView->buttonsView()->labelImgViews()[static_cast<size_t>(tag)]);
    }
    // Searches the whole UI for a button inside this input view whose tag equals the row and whose
    // description names the fill-in background. Returns false when there is none; otherwise
    // returns whether the tap went through.
    bool pressFillIn(const TrafficInputController& input, int row) {
        auto* button = w.ui().find<kit::Button>([&](const kit::Button& b) {
            return b.tag == row && b.describe().find("background=fillInImage") != std::string::npos &&
                   b.isDescendantOf(input.addrInputView.get());
        });
        return button && w.ui().tap(*button);
    }

    RouteWorld w;
    // Lets case lambdas that are built before any screen opens reach the screen the loop opens for
    // them.
    std::shared_ptr<TrafficInputController> input_;
    // One delegate per test; every open() passes this same object.
    std::shared_ptr<RecordingEnds> ends = std::make_shared<RecordingEnds>();
};

TEST_F(AddressInputTest, EveryChoiceHandsBackTextAddressAndPointToItsEnd) {
    // A history match ahead of the suggestions shifts their rows by one.
    AuxiliaryFunc::addHistoryWordWithString("西华路");
    AuxiliaryFunc::addHistoryWordWithString("北京路");
    AuxiliaryFunc::addHistoryWordWithString("体育中心", std::string("天河路"), {113.32f, 23.14f});
    // Both lexicon words start with 西, so typing 西 in the suggestion case lists both, and the tap
    // picks the second.
    storeLexicon({{"西门口", {113.262f, 23.128f}}, {"西湖路", {113.27f, 23.125f}}});
    // With a location fix set, the my-position shortcut succeeds here. The alert test sets no fix
    // and expects locationFailAndRetry instead.
    w.world.fix(113.32, 23.12);
    w.ui().settle(1);

    // For each case the loop opens a fresh screen with the case's flag and runs choose. It then
    // expects exactly one hand-back equal to expected. The code is only looked for when non-empty,
    // and it may sit anywhere among the codes the choice added.
    struct Case {
        const char* name;
        int flag;
        std::function<void(TrafficInputController&)> choose;
        HandedBack expected;
        const char* code;  // the last code recorded by the choice; "" when none
    } cases[] = {
        {"return key, trimmed", 1,
         [&](TrafficInputController&) {
             // The blanks and tab around the name are expected to be trimmed, both in the
             // hand-back and in route history.
             w.ui().type("  越秀公园\t ");
             w.ui().pressReturn();
         },
         {"end", "越秀公园", std::nullopt, {0, 0}}, ""},
        {"my position", 0,
         [&](TrafficInputController& input) { tapShortcut(input, 0); },
         {"start", Context::current().text("myPosition"), std::nullopt, {0, 0}}, "TBB"},
        {"history entry with address and point", 1,
         [&](TrafficInputController&) { w.ui().tapText("体育中心"); },
         {"end", "体育中心", "天河路", {113.32f, 23.14f}}, "TBE"},
        {"plain history word", 1,
         [&](TrafficInputController&) { w.ui().tapText("北京路"); },
         {"end", "北京路", std::nullopt, {0, 0}}, "TBE"},
        {"suggestion", 1,
         [&](TrafficInputController&) {
             w.ui().type("西");
             w.ui().tapText("西湖路");
         },
         {"end", "西湖路", std::nullopt, {113.27f, 23.125f}}, "TBF"},
        {"bookmark", 1,
         [&](TrafficInputController& input) {
             auto poi = Poi::poiWithSubType(0);
             poi->name = "星光影城";
             poi->address = "天河路208号";
             poi->location = {113.33f, 23.13f};
             // Calls the picker callback directly instead of going through the bookmark screen, so
             // no code is expected.
             input.didSelectPoi(poi);
         },
         {"end", "星光影城", "天河路208号", {113.33f, 23.13f}}, ""},
        {"map point", 0,
         [&](TrafficInputController& input) { input.didSelectPinViewText("地图上的点", {113.31f, 23.11f}); },
         {"start", "地图上的点", std::nullopt, {113.31f, 23.11f}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends->calls.clear();
        auto input = open(c.flag);
        // The mark is taken after open, so codes recorded while opening the screen are left out.
        size_t mark = w.codes().size();
        c.choose(*input);
        w.ui().settle(1);
        ASSERT_EQ(ends->calls.size(), 1u);
        const HandedBack& got = ends->calls.front();
        EXPECT_EQ(got.end, c.expected.end);
        EXPECT_EQ(got.text, c.expected.text);
        EXPECT_EQ(got.address, c.expected.address);
        EXPECT_FLOAT_EQ(got.location.x, c.expected.location.x);
        EXPECT_FLOAT_EQ(got.location.y, c.expected.location.y);
        auto codes = codesFrom(mark);
        // code is a C string; *c.code is false for "", which skips the search.
        if (*c.code) {
            EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end());
        }
        // Pops everything above the root screen, so the next open pushes onto the same stack.
        w.nav().popToViewController(w.nav().viewControllers().front().get(), false);
        w.ui().settle(1);
    }
    // Only the typed text joined the route-address history.
    auto words = routeHistory();
    EXPECT_EQ(words.front(), "越秀公园");
    // The chosen suggestion must not have been stored anywhere in the route-address list.
    EXPECT_EQ(std::count(words.begin(), words.end(), "西湖路"), 0);
}

TEST_F(AddressInputTest, NothingUsableShowsAnAlertAndHandsNothingBack) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"blanks and return", [&] { w.ui().type(" \t "); w.ui().pressReturn(); }, "searchKeyNull"},
        {"my position without a fix", [&] { tapShortcut(*input_, 0); }, "locationFailAndRetry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // input_ is assigned before act runs, so the my-position lambda taps this screen's
        // shortcut.
        auto input = open(1);
        input_ = input;
        // Counted before acting, so a refused entry can be shown to add nothing to route history.
        const size_t before = routeHistory().size();
        c.act();
        w.ui().settle(1);
        EXPECT_TRUE(ends->calls.empty());
        ASSERT_FALSE(w.ui().alerts().empty());
        // The newest alert must carry the localized text for the case's key, and the screen must
        // stay on top.
        EXPECT_EQ(w.ui().alerts().back()->message(), Context::current().text(c.message));
        EXPECT_EQ(w.nav().topViewController(), input);
        EXPECT_EQ(routeHistory().size(), before);
        // Dismisses the alert with its first button before popping, so the next case does not face
        // it.
        w.ui().tapAlertButton(0);
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

TEST_F(AddressInputTest, TheFieldStartsWithTheEndsNameExceptForPlaceholderNames) {
    struct Case {
        std::string current, field;
    } cases[] = {{Context::current().text("myPosition"), ""}, {Context::current().text("thePoint"), ""}, {"西门口", "西门口"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        auto input = open(0, c.current);
        // The field takes the end's current name, except when that equals one of the localized
        // placeholder names; then it stays empty. With flag 0 the placeholder is the inputStart
        // text in every case.
        EXPECT_EQ(input->textField()->text(), c.field);
        EXPECT_EQ(input->textField()->placeholder, Context::current().text("inputStart"));
        w.nav().popViewController(false);
        w.ui().settle(1);
    }
}

TEST_F(AddressInputTest, HistoryRowsFillInAndDeleteAll) {
    AuxiliaryFunc::addHistoryWordWithString("北京路");
    AuxiliaryFunc::addHistoryWordWithString("体育中心", std::string("天河路"), {113.32f, 23.14f});
    // The lexicon word extends a history word, so filling in 北京路 lists both.
    storeLexicon({{"北京路口", {113.27f, 23.13f}}});
    auto input = open(1);
    auto& view = *input->addrInputView;
    const std::string clearRow = AuxiliaryFunc::languageText("clearData");
    // Two history words plus the delete-all row make three rows. The word added last comes first:
    // 体育中心, which has an address, is row 0 and 北京路 is row 1.
    ASSERT_EQ(shown(*input).size(), 3u);
    EXPECT_EQ(shown(*input).back(), clearRow);
    // Rows with an address are taller; the delete-all row never is.
    EXPECT_EQ(view.heightForRow(*view.baseTableView, {0, 0}), AddrInputView::kAddressRowHeight);
    EXPECT_EQ(view.heightForRow(*view.baseTableView, {0, 1}), AddrInputView::kRowHeight);
    EXPECT_EQ(view.heightForRow(*view.baseTableView, {0, 2}), AddrInputView::kRowHeight);

    // The fill-in button writes the word into the field and shows its suggestions.
    size_t mark = w.codes().size();
    // Row 1 is 北京路, so its fill-in button writes that word into the field. It records just TBG and
    // hands nothing back.
    ASSERT_TRUE(pressFillIn(*input, 1));
    w.ui().settle(1);
    EXPECT_EQ(codesFrom(mark), std::vector<std::string>{"TBG"});
    EXPECT_EQ(input->textField()->text(), "北京路");
    EXPECT_TRUE(ends->calls.empty());
    // After the fill-in the list holds the matching history word, then the lexicon suggestion, and
    // no delete-all row.
    EXPECT_EQ(shown(*input), (std::vector<std::string>{"北京路", "北京路口"}));

    // Delete-all: cancel keeps the history, ok empties the list at once.
    input->textField()->setText("");
    view.reloadBaseTableDataSource();
    // Cancel runs first, so only ok can empty the list. The checks after the loop expect both the
    // data source and the table to be empty without another reload.
    for (const char* button : {"cancel", "ok"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(w.ui().tapText(clearRow));
        w.ui().settle(1);
        ASSERT_TRUE(w.ui().tapAlertButton(Context::current().text(button)));
        w.ui().settle(1);
    }
    EXPECT_TRUE(shown(*input).empty());
    EXPECT_EQ(view.baseTableView->numberOfRows(0), 0);
    EXPECT_TRUE(ends->calls.empty());
}

TEST_F(AddressInputTest, ASuggestionReadsThePointOfItsOwnLookupOnly) {
    storeLexicon({{"西门口", {113.262f, 23.128f}}, {"西湖路", {113.27f, 23.125f}}});
    auto input = open(1);
    w.ui().type("西");
    auto& view = *input->addrInputView;
    // Both stored words match 西, in weight order.
    ASSERT_EQ(shown(*input), (std::vector<std::string>{"西门口", "西湖路"}));
    // Another screen's lookup refills the shared suggestion service meanwhile.
    ::SuggestWord::WordList other;
    const std::string key = "东";
    ::SuggestWord::WordList none;
    // A lookup for 东 on the same shared service and city; the next line asserts it leaves the
    // service with no word locations.
    w.world.context->suggestWord()->getSuggestWordWithKey(&key, &other, 0, &none,
                                                          w.world.context->mapEngine()->getCurrentCityId());
    ASSERT_TRUE(w.world.context->suggestWord()->wordLocations().empty());
    std::string word;
    std::optional<std::string> address;
    kit::Point at;
    // Index 1 still yields 西湖路 and its point even though the shared service now holds none, so the
    // view reads what its own lookup kept. Index 2 is past its two rows and returns false.
    ASSERT_TRUE(view.getClickedWordWithWordDataSource(1, word, address, at));
    EXPECT_EQ(word, "西湖路");
    EXPECT_FLOAT_EQ(at.x, 113.27f);
    EXPECT_FALSE(view.getClickedWordWithWordDataSource(2, word, address, at));
}

TEST_F(AddressInputTest, TheShortcutsOpenTheBookmarkPickerAndTheMapPicker) {
    auto place = Poi::poiWithSubType(0);
    place->name = "星光影城";
    place->setUuid("p1");
    // Bookmarks a place so the bookmark picker has a row to tap.
    w.world.context->poiBookMark()->addRecord(place);
    struct Case {
        int tag;
        const char* screen;
        const char* code;
    } cases[] = {{2, "SelectPointOnMapView", "TBD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto input = open(1);
        size_t mark = w.codes().size();
        ASSERT_TRUE(tapShortcut(*input, c.tag));
        w.ui().settle(1);
        EXPECT_EQ(w.nav().topViewController()->className(), c.screen);
        EXPECT_EQ(codesFrom(mark).front(), c.code);
        w.nav().popToViewController(w.nav().viewControllers().front().get(), false);
        w.ui().settle(1);
    }
    // The bookmark shortcut (tag 1) goes through the real picker. Tapping the place must record
    // TBC first and TEA later, and hand back the place's name as the only call.
    auto input = open(1);
    size_t mark = w.codes().size();
    ASSERT_TRUE(tapShortcut(*input, 1));
    w.ui().settle(1);
    EXPECT_EQ(w.nav().topViewController()->className(), "BookmarkFolderView");
    ASSERT_TRUE(w.ui().tapText("星光影城"));
    w.ui().settle(1);
    auto codes = codesFrom(mark);
    EXPECT_EQ(codes.front(), "TBC");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "TEA"), codes.end());
    ASSERT_EQ(ends->calls.size(), 1u);
    EXPECT_EQ(ends->calls.front().text, "星光影城");
}

}  // namespace
