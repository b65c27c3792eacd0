// The search input screen driven on a phone: history and suggestions, the fill-in button,
// refused and repeated words, and where each kind of answer leads.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/auxiliary_func_alerts.h"
#include "channels/requests/group_purchase_request.h"
#include "engine/map_engine.h"
#include "hotel/screens/hotel_main_view.h"
#include "kit/base/paths.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/stores/history_word_array.h"
#include "search/screens/input/city_list_result_view.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/results/poi_search_result_view.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/suggest_builder.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

namespace {

using namespace search_testing;
using namespace testing_support;

class SearchInputScreenTest : public SearchScreenTest {
protected:
    HistoryWordArray& history() { return *world->context->historyWord(); }
    MapEngine& engine() { return *world->context->mapEngine(); }
    int cityId(const char* name) { return engine().getCityIdFromCityName(std::string(name)); }
    std::vector<std::string> shown(SearchInputViewController& input) {
        return input.shownList() ? *input.shownList() : std::vector<std::string>{};
    }
    std::shared_ptr<kit::Image> rowIcon(SearchInputViewController& input, int row) {
        auto cell = input.baseTableView->cellForRow({0, row});
        return cell && cell->imageView() ? cell->imageView()->image : nullptr;
    }
    void storeLexicon(const std::vector<std::pair<std::string, uint16_t>>& words) {
        const int city = engine().getCurrentCityId();
        auto folder = kit::Paths::documents() / "mapdata" / *engine().getProvincePinYinNameByCityId(city);
        std::filesystem::create_directories(folder);
        std::vector<testing_support::SuggestWord> entries;
        for (const auto& [text, weight] : words) entries.push_back({gb18030(text), 0, weight, weight, 0});
        writeSuggestLists(folder.string(), city, buildSuggestLists(1, entries));
    }
    // Types the word and presses the search key; waits for the answer to be handled.
    void search(SearchInputViewController& input, const std::string& word) {
        const size_t before = searches();
        input.textField()->becomeFirstResponder();
        input.textField()->setText("");
        ui().type(word);
        ui().pressReturn();
        until([&] { return searches() > before && !waiting(); });
    }
    bool waiting() const {
        auto view = world->context->loadingAnimationView();
        return view && view->isLoading();
    }
    std::string clearRow() { return AuxiliaryFunc::languageText("clearData"); }
};

TEST_F(SearchInputScreenTest, OpensOnTheHistoryAndTypingShowsHistoryThenLexiconWords) {
    auto empty = openInput();
    EXPECT_EQ(empty->baseTableView->numberOfRows(0), 0);
    EXPECT_EQ(records().back(), "SB");
    navigation().popViewController(false);
    ui().settle(1);

    storeLexicon({{"美食广场", 9}, {"美术馆", 7}, {"美食节", 6}});
    for (const char* word : {"火锅店", "美食节", "咖啡"}) history().addHistoryWordWithType(0, word);
    auto input = openInput();
    EXPECT_EQ(shown(*input), (std::vector<std::string>{"咖啡", "美食节", "火锅店", clearRow()}));
    EXPECT_EQ(rowIcon(*input, 0), Context::current().image("hisWordIconImage"));
    EXPECT_EQ(ui().findText(clearRow()) != nullptr, true);

    ui().type("美");
    EXPECT_EQ(shown(*input), (std::vector<std::string>{"美食节", "美食广场", "美术馆"}));
    EXPECT_EQ(rowIcon(*input, 0), Context::current().image("hisWordIconImage"));
    EXPECT_EQ(rowIcon(*input, 1), Context::current().image("suggestWordIconImage"));
    ui().backspace();
    EXPECT_TRUE(input->showsHistory());
    EXPECT_EQ(input->baseTableView->numberOfRows(0), 4);
}

TEST_F(SearchInputScreenTest, TheFillInButtonPutsTheWordWithoutSearching) {
    history().addHistoryWordWithType(0, "烧烤");
    auto input = openInput();
    auto cell = input->baseTableView->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    kit::Button* fill = nullptr;
    for (const auto& view : cell->contentView()->subviews())
        if (dynamic_cast<kit::Button*>(view.get()) && !view->subviews().empty())
            for (const auto& inner : view->subviews())
                if (auto* button = dynamic_cast<kit::Button*>(inner.get())) fill = button;
    ASSERT_TRUE(fill);
    ASSERT_TRUE(ui().tap(*fill));
    EXPECT_EQ(input->textField()->text(), "烧烤");
    EXPECT_EQ(searches(), 0u);
}

TEST_F(SearchInputScreenTest, ABlankWordIsRefusedAndARepeatedWordStaysOnceOnTop) {
    server.script(kSearchPath, Answer::map(listPage(ListPage{})));
    auto input = openInput();
    ui().type("  \t ");
    ui().pressReturn();
    ASSERT_EQ(ui().alerts().size(), 1u);
    EXPECT_EQ(ui().alerts().front()->message(), Context::current().text("searchKeyNull"));
    EXPECT_EQ(searches(), 0u);
    EXPECT_TRUE(history().getHistoryWordWithType(0)->empty());
    ui().tapAlertButton(0);

    search(*input, "火锅");
    search(*input, "面馆");
    search(*input, " 火锅 ");
    EXPECT_EQ(*history().getHistoryWordWithType(0), (std::vector<std::string>{"火锅", "面馆", clearRow()}));
    auto sent = server.received(kSearchPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back().parameter("k"), "火锅");
    EXPECT_EQ(sent.back().parameter("ext"), "cf;busline;mix");
    EXPECT_EQ(sent.back().parameter("c"), std::to_string(engine().getCurrentCityId()));
    const std::vector<std::string> expected{"SBA-  \t ", "SBA-火锅", "SBA-面馆", "SBA- 火锅 "};
    std::vector<std::string> typed;
    for (const auto& code : records())
        if (code.rfind("SBA-", 0) == 0) typed.push_back(code);
    EXPECT_EQ(typed, expected);
}

TEST_F(SearchInputScreenTest, EachSearchSendsOnlyTheBasePlacesOwnPosition) {
    server.script(kSearchPath, Answer::map(listPage(ListPage{})));
    auto input = openInput();
    struct Case {
        int kind;
        bool position, centre;
    };
    const Case cases[] = {{PlaceObject::kChosenPlace, true, false},
                          {PlaceObject::kMapCenter, false, true},
                          {PlaceObject::kMyPosition, false, false},
                          {PlaceObject::kChosenPlace, true, false}};
    for (const Case& c : cases) {
        input->specifyPlace = std::make_shared<PlaceObject>("这里", 113.31, 23.13, c.kind);
        search(*input, "酒家");
        auto sent = server.received(kSearchPath).back();
        EXPECT_EQ(sent.parameter("x").has_value(), c.position) << c.kind;
        EXPECT_EQ(sent.parameter("cx").has_value(), c.centre) << c.kind;
        EXPECT_EQ(input->basePlace->poiSearchType, c.kind);
    }
}

TEST_F(SearchInputScreenTest, ACityListAnswerOffersTheCitiesAndSearchesThere) {
    ListPage page;
    page.cityList = cityList({{cityId("北京"), 3}, {cityId("深圳"), 12}});
    server.script(kSearchPath, std::vector<Answer>{Answer::map(listPage(page)), Answer::map(listPage(ListPage{}))});
    auto input = openInput(std::nullopt, std::make_shared<PlaceObject>("这里", 113.31, 23.13, PlaceObject::kMapCenter));
    search(*input, "烤鸭");
    ASSERT_TRUE(input->cityListResultView);
    EXPECT_TRUE(ui().findText("在以下城市发现结果，请选择"));
    EXPECT_TRUE(ui().findText("北京（3）"));
    ASSERT_TRUE(ui().tapText("深圳（12）"));
    until([&] { return searches() == 2 && !waiting(); });
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("c"), std::to_string(cityId("深圳")));
    EXPECT_EQ(sent.parameter("k"), "烤鸭");
    EXPECT_FALSE(sent.parameter("cx"));
    EXPECT_FALSE(sent.parameter("x"));
    EXPECT_FALSE(input->basePlace);
}

TEST_F(SearchInputScreenTest, CityBoundsMoveTheMapToTheCityAndGoBackToIt) {
    ListPage page;
    page.cityBounds = cityBounds(116.40, 39.90, {116.0, 116.6}, {39.6, 40.0});
    server.script(kSearchPath, Answer::map(listPage(page)));
    auto input = openInput();
    search(*input, "北京");
    until([&] { return navigation().viewControllers().size() == 1; });
    EXPECT_EQ(navigation().viewControllers().size(), 1u);
    EXPECT_NEAR(world->engine->center.x, 116.40f, 1e-3);
    EXPECT_NEAR(world->engine->center.y, 39.90f, 1e-3);
    EXPECT_EQ(world->context->selectedCity(), "北京");
}

TEST_F(SearchInputScreenTest, OpenedFromAListAListAnswerReplacesBothScreens) {
    ListPage page;
    ResultGroup group;
    for (int n = 0; n < 3; ++n) group.places.push_back(fullPlace(n));
    group.total = 3;
    group.keyInfo = "餐厅";
    page.b = group;
    server.script(kSearchPath, Answer::map(listPage(page)));
    navigation().pushViewController(std::make_shared<BaseViewController>(), false);
    auto input = openInput(std::string("餐厅"), nullptr);
    EXPECT_EQ(input->textField()->text(), "餐厅");
    search(*input, "餐厅");
    until([&] { return topAs<PoiSearchResultView>() != nullptr; });
    ASSERT_EQ(navigation().viewControllers().size(), 2u);
    EXPECT_TRUE(topAs<PoiSearchResultView>());
}

TEST_F(SearchInputScreenTest, TheHotelShortcutPutsTheCitysHotelHomeInItsPlaceOrNothingWithoutItsOpener) {
    for (const bool wired : {true, false}) {
        SCOPED_TRACE(wired ? "wired" : "no opener");
        if (!wired) world->context->screenOpeners()->makeHotelHome = nullptr;
        auto input = openInput();
        const size_t screens = navigation().viewControllers().size();
        input->searchHotel();
        ui().settle(1);
        EXPECT_EQ(navigation().viewControllers().size(), screens);
        if (wired) {
            auto* hotel = topAs<HotelMainView>();
            ASSERT_TRUE(hotel);
            EXPECT_EQ(hotel->hotelCityId, engine().getCurrentCityId());
        } else {
            EXPECT_EQ(top(), input.get());
        }
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(SearchInputScreenTest, MoreCategoriesSearchTheChosenCategoryWithoutAll) {
    server.script(kSearchPath, Answer::map(listPage(ListPage{})));
    auto input = openInput();
    ASSERT_TRUE(ui().tapText("更多"));
    ui().settle(1);
    auto* picker = topAs<MerchantTypeController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "更多分类");
    auto& view = *picker->merchantTypeView()->customPickerView();
    view.didSelectRow(0, *view.mainTableView());
    EXPECT_EQ(top(), picker);
    view.didSelectRow(0, *view.subTableView());
    until([&] { return searches() == 1 && !waiting(); });
    EXPECT_EQ(top(), input.get());
    EXPECT_EQ(server.received(kSearchPath).back().parameter("k"), "美食");
    const std::vector<std::string> expected{"SBK", "LAI", "LAJ"};
    std::vector<std::string> codes;
    for (const auto& code : records())
        if (code == "SBK" || code == "LAI" || code == "LAJ") codes.push_back(code);
    EXPECT_EQ(codes, expected);
}

TEST_F(SearchInputScreenTest, ClearingTheHistoryAsksFirst) {
    history().addHistoryWordWithType(0, "米粉");
    auto input = openInput();
    ASSERT_TRUE(ui().tapText(clearRow()));
    ASSERT_EQ(ui().alerts().size(), 1u);
    EXPECT_EQ(ui().alerts().front()->message(), Context::current().text("deleteAllHistory"));
    ui().tapAlertButton(Context::current().text("ok"));
    ui().settle(1);
    EXPECT_TRUE(history().getHistoryWordWithType(0)->empty());
    EXPECT_EQ(input->baseTableView->numberOfRows(0), 0);
    EXPECT_NE(std::find(records().begin(), records().end(), "SBD"), records().end());
}

TEST_F(SearchInputScreenTest, TheWaitingCrossAlsoStopsTheGroupPurchase) {
    server.script(kSearchPath, Answer::hold());
    auto input = openInput();
    ASSERT_TRUE(ui().tapText("团购"));
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    ASSERT_TRUE(input->grouponListRequest);
    EXPECT_TRUE(input->grouponListRequest->isLoading());
    world->context->loadingAnimationView()->crossBtnClicked();
    EXPECT_FALSE(input->grouponListRequest->isLoading());
    server.releaseHeld();
    ui().settle(1);
    EXPECT_EQ(top(), input.get());
    EXPECT_TRUE(ui().alerts().empty());
}

TEST_F(SearchInputScreenTest, GroupPurchaseAnswersWithoutAListSayWhy) {
    struct Case {
        const char* name;
        Answer answer;
        std::string message;
    };
    ListPage refused;
    refused.code = 702;
    const std::vector<Case> cases = {
        {"empty", Answer::map(listPage(ListPage{})), "找不到你要的结果"},
        {"not in this city", Answer::map(listPage(refused)), "本城市暂无团购信息"},
        {"no answer", Answer::status(404), Context::current().text("netError")},
    };
    for (const Case& c : cases) {
        server.script(kSearchPath, c.answer);
        auto input = openInput();
        ASSERT_TRUE(ui().tapText("团购"));
        until([&] { return !waiting() && !ui().alerts().empty(); });
        ASSERT_EQ(ui().alerts().size(), 1u) << c.name;
        EXPECT_EQ(ui().alerts().front()->message(), c.message) << c.name;
        ui().tapAlertButton(0);
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // The group purchase asks for pictures of the list's size, around the base place.
    auto sent = server.received(kSearchPath).front();
    EXPECT_EQ(sent.parameter("pic"), "04:230_140_[10000000000000000000]");
    EXPECT_EQ(sent.parameter("dty"), "2");
}

TEST_F(SearchInputScreenTest, AScreenThatGoesCancelsItsGroupPurchase) {
    server.script(kSearchPath, Answer::hold());
    std::weak_ptr<SearchInputViewController> gone;
    std::shared_ptr<GroupPurchaseRequest> request;
    {
        auto input = openInput();
        ASSERT_TRUE(ui().tapText("团购"));
        ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
        request = input->grouponListRequest;
        gone = input;
        world->context->loadingAnimationView()->hideLoadingView();
        navigation().popToRootViewController(false);
    }
    ui().settle(1);
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(request->isLoading());
    server.releaseHeld();
    ui().settle(1);
    EXPECT_TRUE(ui().alerts().empty());
}

}  // namespace
