// The bus-line search screen driven on a phone: placeholders and search kinds by where it was
// opened from, refused keys, nearby searches, the answers, Back during a search, and its word
// list (history with the clear row, suggestions, the fill-in button).
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/stores/history_word_array.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/suggest_builder.h"
#include "tests/transit/buslines/busline_world.h"
#include "transit/requests/bus_line_request.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "context/context.h"

namespace {

using namespace busline_testing;

// The fixture adds helpers over BuslineWorld for reaching the context's history store and map
// engine, opening the input screen, running a typed search to its end, writing a suggestion
// lexicon, and finding a row's fill-in button.
class BuslineInputTest : public BuslineWorld {
protected:
    // The tests read and write history only under type 2, which is the list these screens show and
    // fill.
    HistoryWordArray& history() { return *world.context->historyWord(); }
    MapEngine& engine() { return *world.context->mapEngine(); }
    // The clear row's text comes from the same language table the screen uses, so comparisons hold
    // whatever language is active.
    std::string clearRow() { return AuxiliaryFunc::languageText("clearData"); }

    // The defaults 3 and 0 are the route screen's stop-button case from the first test. The
    // controller is built for the engine's current city, pushed, and returned so tests can reach
    // its views and request.
    std::shared_ptr<BuslineInputController> open(int searchType = 3, unsigned listType = 0) {
        auto input = BuslineInputController::initWithCityId(engine().getCurrentCityId(), searchType, listType);
        push(input);
        return input;
    }
    // Returns a copy of the table's word list, or an empty vector when the view has none, so tests
    // can compare without a null check.
    std::vector<std::string> shown(const BuslineInputController& input) {
        auto list = input.buslineInputView()->busLineTableDataSource();
        return list ? *list : std::vector<std::string>{};
    }
    kit::TableView& table(const BuslineInputController& input) { return *input.buslineInputView()->busLineTable(); }
    // Types the key and presses the search key; waits until the answer is handled.
    void search(BuslineInputController& input, const std::string& key) {
        // Counting searches first lets the wait below tell this request apart from earlier ones in
        // the same test.
        const size_t before = searches();
        input.textField()->becomeFirstResponder();
        // Clearing the field first keeps text left from an earlier search out of the new key.
        input.textField()->setText("");
        ui().type(key);
        ui().pressReturn();
        // Waiting for a higher count and for loading to end means the answer was handled, not only
        // sent. The result of until is not checked here, so a timeout surfaces in the caller's
        // later expectations.
        until([&] { return searches() > before && !loading(); });
    }
    // Each word becomes one suggestion entry with its text encoded as GB18030 and its weight in
    // two fields. For example, {"8路", 9} becomes {gb18030("8路"), 0, 9, 9, 0}. The lists are
    // written under documents/mapdata/<province folder of the current city> for that city.
    void storeLexicon(const std::vector<std::pair<std::string, uint16_t>>& words) {
        const int city = engine().getCurrentCityId();
        auto folder = kit::Paths::documents() / "mapdata" / *engine().getProvincePinYinNameByCityId(city);
        // create_directories does not fail when the folder already exists, so calling this twice
        // in a test is fine.
        std::filesystem::create_directories(folder);
        std::vector<testing_support::SuggestWord> entries;
        for (const auto& [text, weight] : words)
            entries.push_back({testing_support::gb18030(text), 0, weight, weight, 0});
        testing_support::writeSuggestLists(folder.string(), city, testing_support::buildSuggestLists(1, entries));
    }
    // The fill-in button of a row on screen.
    kit::Button* fillIn(const BuslineInputController& input, int row) {
        // Only rows laid out on screen have a cell; for any other row this helper returns null.
        auto cell = table(input).cellForRow({0, row});
        if (!cell) return nullptr;
        // The button sits one level inside a subview of the content view, not directly in it, so
        // two levels are searched; the first button found is returned.
        for (const auto& view : cell->contentView()->subviews())
            for (const auto& inner : view->subviews())
                if (auto* button = dynamic_cast<kit::Button*>(inner.get())) return button;
        return nullptr;
    }
};

// Each case opens the screen with a search type and a list type, then checks the placeholder, that
// editing starts at once, the sent parameters and the pushed list. The key " \t体育中心 " is sent
// trimmed. bty is sent only for list type 1, equal to the search type as text, and is absent for
// list type 0. x is absent because fix() is never called here.
TEST_F(BuslineInputTest, WhereTheScreenWasOpenedFromSetsThePlaceholderAndTheSearchKind) {
    struct Case {
        int searchType;
        unsigned listType;
        std::string placeholder;
        std::optional<std::string> bty;
    };
    const Case cases[] = {
        {4, 0, Context::current().text("busLineSearch"), std::nullopt},  // the route screen's line button
        {3, 0, Context::current().text("busLineSearch"), std::nullopt},  // its stop button
        {3, 1, "输入站点名", "3"},                                 // an alarm by stop
        {4, 1, "输入线路名", "4"},                                 // an alarm by line
    };
    // The answer is scripted once, before the loop, and every case's search receives it.
    server.script(kSearchPath, Answer::map(linesAnswer(3, 3)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder + " " + std::to_string(c.searchType));
        auto input = open(c.searchType, c.listType);
        EXPECT_EQ(input->textField()->placeholder, c.placeholder);
        EXPECT_TRUE(input->textField()->isEditing());
        search(*input, " \t体育中心 ");
        auto sent = lastSearch();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->parameter("k"), "体育中心");
        EXPECT_EQ(sent->parameter("bty"), c.bty);
        EXPECT_EQ(sent->parameter("c"), std::to_string(engine().getCurrentCityId()));
        EXPECT_EQ(sent->parameter("x"), std::nullopt);
        // The result list holds the very request object of the input screen, and its type is the
        // list type the screen was opened with.
        auto list = std::dynamic_pointer_cast<BuslineResultController>(nav->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->busLineRequest, input->busLineRequest());
        EXPECT_EQ(list->type, c.listType);
        EXPECT_EQ(history().getHistoryWordWithType(2)->front(), "体育中心");
        // Popping to root between cases makes each case open a fresh input screen.
        nav->popToRootViewController(false);
        ui().settle(1);
    }
    // Four searches for the same word leave it in history once, followed by the clear row.
    EXPECT_EQ(*history().getHistoryWordWithType(2), (std::vector<std::string>{"体育中心", clearRow()}));
}

// One screen meets four answers in turn. Each answer must leave the input screen on top with
// exactly one alert, the field enabled, the cover view removed and loading stopped. The kind 7
// answer raises an alert whose message is empty.
TEST_F(BuslineInputTest, AnAnswerWithoutAListLeavesTheScreenWithOneAlertAndTheFieldEnabled) {
    struct Case {
        const char* name;
        Answer answer;
        std::string message;
    };
    const Case cases[] = {
        {"network failure", Answer::status(500), Context::current().text("netError")},
        {"nothing found", Answer::map(testing_support::busLineAnswer(0, 0, {})),
         Context::current().text("sorryCannotFindTrafficInfo")},
        {"city without buses", Answer::map(testing_support::busLineAnswer(3, 0, {})),
         Context::current().text("buslineUnsupported")},
        {"unknown kind", Answer::map(testing_support::busLineAnswer(7, 0, {})), ""},
    };
    auto input = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(kSearchPath, c.answer);
        search(*input, "1路");
        EXPECT_EQ(top(), input.get());
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(input->textField()->enabled());
        EXPECT_FALSE(input->coverView()->superview());
        EXPECT_FALSE(loading());
        // Closing the alert before the next case keeps alertMessages at one message per case.
        ui().tapAlertButton(0);
    }
}

// The first half sends a key of spaces and a tab: it raises the searchKeyNull alert, sends nothing
// and stores no history. The second half holds the answer so that the screen can be checked
// mid-search.
TEST_F(BuslineInputTest, ABlankKeyIsRefusedAndTheFieldWaitsForTheAnswer) {
    auto input = open();
    ui().type("  \t ");
    ui().pressReturn();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Context::current().text("searchKeyNull")});
    EXPECT_EQ(searches(), 0u);
    EXPECT_TRUE(history().getHistoryWordWithType(2)->empty());
    ui().tapAlertButton(0);

    // hold keeps the request pending until releaseHeld, which is what lets the waiting state be
    // observed.
    server.script(kSearchPath, Answer::hold());
    input->textField()->setText("");
    input->textField()->becomeFirstResponder();
    ui().type("2路");
    ui().pressReturn();
    // A held count of one shows that the request reached the server before the screen is
    // inspected.
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    EXPECT_FALSE(input->textField()->enabled());
    EXPECT_FALSE(input->textField()->isEditing());
    EXPECT_EQ(input->textField()->text(), "2路");  // the field made again keeps the text
    // While loading, the cover view is placed on the controller's own view, and the field refuses
    // to begin editing.
    EXPECT_EQ(input->coverView()->superview(), input->view().get());
    EXPECT_EQ(input->shouldBeginEditing(*input->textField()), false);
    server.script(kSearchPath, Answer::map(testing_support::busLineAnswer(0, 0, {})));
    server.releaseHeld();
    // The field must become enabled again once the held request is answered, here with the
    // nothing-found answer.
    ASSERT_TRUE(until([&] { return input->textField()->enabled(); }));
}

// Without a fix, the screen has no top buttons and the table starts at y 0; the nearby button
// alerts locationFailAndRetry and sends nothing. After fix(), two buttons appear, and the table
// moves down 45 and loses 45 of height. Each button sends x and y without k: button 0 logs TSH
// with bty 2, button 1 logs TSI with bty 1.
TEST_F(BuslineInputTest, NearbySearchesNeedAFixAndLeaveTheirPositionToTheNextTypedSearch) {
    auto blind = open();
    EXPECT_FALSE(blind->buslineInputView()->topButtons());
    EXPECT_EQ(table(*blind).frame(), kit::Rect(0, 0, 320, Context::current().screenHeight() - 45 + 2));
    blind->fuJinXianLuButtonClicked();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Context::current().text("locationFailAndRetry")});
    EXPECT_EQ(searches(), 0u);
    ui().tapAlertButton(0);
    nav->popToRootViewController(false);
    ui().settle(1);

    fix();
    server.script(kSearchPath, Answer::map(stopsAnswer(2, 2)));
    auto input = open();
    ASSERT_TRUE(input->buslineInputView()->topButtons());
    EXPECT_EQ(table(*input).frame(), kit::Rect(0, 45, 320, Context::current().screenHeight() - 90 + 2));
    const auto& buttons = input->buslineInputView()->topButtons()->labelImgViews();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(ui().findText(Context::current().text("localBusline")));
    EXPECT_TRUE(ui().findText(Context::current().text("localBusstop")));
    struct Case {
        int button;
        std::string code, bty;
    };
    for (const Case& c : {Case{0, "TSH", "2"}, Case{1, "TSI", "1"}}) {
        SCOPED_TRACE(c.code);
        // Clearing records makes front() the code logged by the tap.
        records().clear();
        const size_t before = searches();
        ASSERT_TRUE(ui().tap(*buttons[static_cast<size_t>(c.button)]));
        ASSERT_TRUE(until([&] { return searches() > before && !loading(); }));
        auto sent = lastSearch();
        EXPECT_EQ(sent->parameter("bty"), c.bty);
        EXPECT_EQ(sent->parameter("k"), std::nullopt);
        // Checking x above 113 and y above 23 only shows that the fix's coordinates reached the
        // request. value_or("0") turns a missing parameter into a failed check instead of a throw
        // from stod.
        EXPECT_GT(std::stod(sent->parameter("x").value_or("0")), 113);
        EXPECT_GT(std::stod(sent->parameter("y").value_or("0")), 23);
        EXPECT_EQ(records().front(), c.code);
        EXPECT_EQ(top()->className(), "BuslineResultController");
        nav->popViewController(false);
        ui().settle(1);
    }
    // This is the second button's request, the last one sent before the typed search.
    const auto nearby = lastSearch();
    search(*input, "3路");
    auto typed = lastSearch();
    EXPECT_EQ(typed->parameter("k"), "3路");
    // The typed search carries the last nearby position but no bty.
    EXPECT_EQ(typed->parameter("x"), nearby->parameter("x"));
    EXPECT_EQ(typed->parameter("y"), nearby->parameter("y"));
    EXPECT_EQ(typed->parameter("bty"), std::nullopt);
}

// Back with the answer still held pops to root, logs EAE then TSG, and ends loading at once. The
// answer released afterwards is a lines answer that would open a list, yet root stays on top and
// no alert appears.
TEST_F(BuslineInputTest, BackDuringASearchCancelsItAndALateAnswerOpensNothing) {
    server.script(kSearchPath, Answer::hold());
    auto input = open();
    ui().type("5路");
    ui().pressReturn();
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    records().clear();
    input->leftButtonItemClicked();
    EXPECT_EQ(top(), root.get());
    EXPECT_EQ(records(), (std::vector<std::string>{"EAE", "TSG"}));
    EXPECT_FALSE(loading());
    server.script(kSearchPath, Answer::map(linesAnswer(1, 1)));
    server.releaseHeld();
    ui().settle(2);
    EXPECT_EQ(top(), root.get());
    EXPECT_TRUE(ui().alerts().empty());
}

// Once the result list has been pushed, hasPushController is set, and Back on the input screen
// does nothing. Popping the list back clears the flag, and the next Back returns to root.
TEST_F(BuslineInputTest, BackIsIgnoredOnceTheListWasPushedUntilTheScreenShowsAgain) {
    server.script(kSearchPath, Answer::map(linesAnswer(1, 1)));
    auto input = open();
    search(*input, "6路");
    ASSERT_TRUE(input->hasPushController());
    input->leftButtonItemClicked();
    EXPECT_EQ(top()->className(), "BuslineResultController");
    nav->popViewController(false);
    ui().settle(1);
    EXPECT_FALSE(input->hasPushController());
    input->leftButtonItemClicked();
    EXPECT_EQ(top(), root.get());
}

// An empty history gives a table with no rows, not even the clear row. Two saved words give three
// rows: the words, newest first, then the clear row. The word saved with an address and a point is
// 60 high and shows the address in gray; the plain word is 45 high.
TEST_F(BuslineInputTest, TheHistoryEndsWithAClearRowThatAsksBeforeEmptyingIt) {
    auto empty = open();
    EXPECT_EQ(table(*empty).numberOfRows(0), 0);
    nav->popToRootViewController(false);
    ui().settle(1);

    history().addHistoryWordWithType(2, "2路");
    history().addHistoryWordWithType(2, "体育中心", std::string("天河路"), kit::Point{113.3f, 23.1f});
    auto input = open();
    EXPECT_EQ(table(*input).numberOfRows(0), 3);
    EXPECT_FLOAT_EQ(table(*input).rectForRow({0, 0}).size.height, 60);  // with its address
    EXPECT_FLOAT_EQ(table(*input).rectForRow({0, 1}).size.height, 45);
    auto* address = ui().findText("天河路");
    ASSERT_TRUE(address);
    EXPECT_EQ(static_cast<kit::Label*>(address)->textColor, kit::Color::gray());
    ASSERT_TRUE(ui().findText(clearRow()));

    struct Step {
        const char* button;
        int rowsAfter;
    };
    // Every tap on the clear row logs TSF, asks deleteAllHistory and sends no search. Cancel keeps
    // the three rows; ok empties both the table and the stored history.
    for (const Step& s : {Step{"cancel", 3}, Step{"ok", 0}}) {
        SCOPED_TRACE(s.button);
        records().clear();
        ASSERT_TRUE(ui().tapText(clearRow()));
        EXPECT_EQ(records(), std::vector<std::string>{"TSF"});
        EXPECT_EQ(alertMessages(), std::vector<std::string>{Context::current().text("deleteAllHistory")});
        EXPECT_EQ(searches(), 0u);
        ui().tapAlertButton(Context::current().text(s.button));
        EXPECT_EQ(table(*input).numberOfRows(0), s.rowsAfter);
    }
    EXPECT_TRUE(history().getHistoryWordWithType(2)->empty());
}

// The history word is listed first, then the two suggestions, each row marked by its own icon.
// Typing 8 turns off the history view.
TEST_F(BuslineInputTest, TypingShowsMatchingHistoryThenSuggestionsAndARowSearchesAtOnce) {
    storeLexicon({{"8路", 9}, {"8路快线", 7}});
    history().addHistoryWordWithType(2, "8路夜班");
    server.script(kSearchPath, Answer::map(linesAnswer(1, 1)));
    auto input = open();
    ui().type("8");
    EXPECT_FALSE(input->buslineInputView()->showsHistory());
    EXPECT_EQ(shown(*input), (std::vector<std::string>{"8路夜班", "8路", "8路快线"}));
    auto icon = [&](int row) { return table(*input).cellForRow({0, row})->imageView()->image; };
    EXPECT_EQ(icon(0), Context::current().image("hisWordIconImage"));
    EXPECT_EQ(icon(1), Context::current().image("suggestWordIconImage"));

    struct Case {
        int row;
        std::string code, key;
    };
    // A tapped row searches at once with its word. The logged code is TSD, the word, and a
    // trailing number: 0 for the suggestion in row 1, and -1 for the history word in row 0, which
    // gives the double dash.
    for (const Case& c : {Case{1, "TSD-8路-0", "8路"}, Case{0, "TSD-8路夜班--1", "8路夜班"}}) {
        SCOPED_TRACE(c.code);
        input->textField()->setText("");
        input->textField()->becomeFirstResponder();
        ui().type("8");
        records().clear();
        const size_t before = searches();
        // The tap goes to the last subview of the content view rather than to the cell itself.
        ASSERT_TRUE(ui().tap(*table(*input).cellForRow({0, c.row})->contentView()->subviews().back()));
        ASSERT_TRUE(until([&] { return searches() > before && !loading(); }));
        EXPECT_EQ(records().front(), c.code);
        EXPECT_EQ(lastSearch()->parameter("k"), c.key);
        EXPECT_EQ(top()->className(), "BuslineResultController");
        nav->popViewController(false);
        ui().settle(1);
    }
    input->textField()->becomeFirstResponder();
    // Twenty backspaces clear whatever text is left, and an empty field shows history again.
    ui().backspace(20);
    EXPECT_TRUE(input->buslineInputView()->showsHistory());
}

TEST_F(BuslineInputTest, TheFillInButtonCopiesTheWordAndScrollingPutsTheKeyboardAway) {
    // The words are saved as 0路 to 19路. With the newest first, row 0 is 19路 and row 2 is 17路.
    for (int n = 0; n < 20; ++n) history().addHistoryWordWithType(2, std::to_string(n) + "路");
    auto input = open();
    records().clear();
    auto* button = fillIn(*input, 2);
    ASSERT_TRUE(button);
    // The fill-in button copies the word into the field and keeps editing, logs only TSE, and
    // sends no search.
    ASSERT_TRUE(ui().tap(*button));
    EXPECT_EQ(input->textField()->text(), "17路");
    EXPECT_TRUE(input->textField()->isEditing());
    EXPECT_FALSE(input->buslineInputView()->showsHistory());
    EXPECT_EQ(records(), std::vector<std::string>{"TSE"});
    EXPECT_EQ(searches(), 0u);

    // Three backspaces remove the three characters of 17路, and the emptied field shows history
    // again.
    ui().backspace(3);
    ASSERT_TRUE(input->buslineInputView()->showsHistory());
    // Dragging the table up by 200 points ends editing, which puts the keyboard away.
    ui().drag({160, 400}, {160, 200});
    ui().settle(1);
    EXPECT_FALSE(input->textField()->isEditing());
}

}  // namespace
