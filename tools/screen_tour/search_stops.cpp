// Screen tour stops of the place search screens: the input with its history and suggestions, the
// result list with its filter bar, the open scope picker and the category picker, all answered by
// a loopback protocol server; and the search failing and finding nothing.
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "engine/map_engine.h"
#include "search/stores/history_word_array.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/results/poi_search_result_view.h"
#include "search/screens/search_input_view_controller.h"
#include "search/stores/suggest_word.h"
#include "tests/support/lexicon_answer.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"
#include "tools/screen_tour/list_failures.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using Answer = ProtocolServer::Answer;

// Builds the scripted place list answer: twelve places with a reported total of 36, plus the city
// and country filter metadata and the picker lists that the filter bar reads.
testing_support::XValue tourPage() {
    using namespace testing_support;
    ListPage page;
    ResultGroup b;
    for (int n = 0; n < 12; ++n) b.places.push_back(fullPlace(n));
    b.total = 36;
    b.keyInfo = "美食";
    page.b = b;
    page.cityMeta = filterMetadata("t1", FilterItems{{"全部区域", -1}, {"天河区", -1}, {"越秀区", -1},
                                                     {"海珠区", -1}, {"体育西", 1}, {"北京路", 2}, {"江南西", 3}});
    page.countryMeta = filterMetadata("t2", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}},
                                      FilterItems{{"默认", -1}, {"距离", -1}});
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 4, 2, 5, 3, 6};
    // A search for a category answers with that category chosen, so the bar names it.
    page.typePicker = std::vector<int64_t>{1, 0, 1};
    page.sortPicker = std::vector<int64_t>{0, 0, 1};
    return listPage(page);
}

// Needs the context, its history word store and the map engine. The three history words make
// picture 401 show history, and each picture after that adds to ok, so a failed shot never stops
// the later ones.
bool placeSearch(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->historyWord() || !context->mapEngine()) return false;
    ProtocolServer& server = tour.server;
    // The word lists come from the download host, here the tour's server.
    context->serverUrlList()->urlSuggestWord = server.url(ServerUrlList::kSuggestWordPath);
    server.script(ServerUrlList::kSuggestWordPath,
                  Answer::raw(testing_support::lexiconCake(
                      200, testing_support::lexiconPackage(1, {{"美食广场", 9}, {"美食街", 8}, {"美容院", 4}}))));
    server.script("/ruvarovir/local", Answer::map(tourPage()));
    for (const char* word : {"公园", "火锅", "美食节"}) context->historyWord()->addHistoryWordWithType(0, word);

    auto input = std::make_shared<SearchInputViewController>(std::nullopt, nullptr);
    tour.navigation->pushViewController(input, false);
    bool ok = tour.shoot("401_search_history.png");
    tour.ui.type("美");
    const int city = context->mapEngine()->getCurrentCityId();
    // Waits for the current city's word list to arrive. Deleting and retyping the character
    // afterwards makes the input look up its suggestions again with the list in place.
    tour.waitFor([&] { return !context->suggestWord()->needToRequest(city); });
    tour.ui.backspace();
    tour.ui.type("美");
    ok = tour.shoot("402_search_suggestions.png") && ok;

    tour.ui.type("食");
    tour.ui.pressReturn();
    // The stop ends here if the result list never becomes the top screen within waitFor's limit.
    if (!tour.waitFor([&] { return dynamic_cast<PoiSearchResultView*>(tour.navigation->topViewController().get()); }))
        return false;
    auto* list = dynamic_cast<PoiSearchResultView*>(tour.navigation->topViewController().get());
    ok = tour.shoot("403_place_list.png") && ok;
    tour.ui.tap(*list->filterButton(PoiSearchResultView::kScopeTag));
    tour.ui.advance(0.5);
    tour.ui.tapText("天河区");
    tour.ui.advance(0.5);
    ok = tour.shoot("404_scope_picker.png") && ok;
    // The picker is hidden before the next screen is pushed over the list.
    list->shouldSetHidePickerViewState(true);
    tour.ui.advance(0.5);

    // A second input screen is pushed over the list, and its 更多 entry opens the category picker
    // for picture 405.
    auto more = std::make_shared<SearchInputViewController>(std::nullopt, nullptr);
    tour.navigation->pushViewController(more, false);
    tour.ui.settle();
    tour.ui.tapText("更多");
    tour.ui.advance(0.5);
    ok = tour.shoot("405_category_picker.png") && ok;
    return ok;
}

TourStopRegistration placeSearchStop(401, "place search", placeSearch);

bool placeSearchFailures(Tour& tour) {
    // Nothing in this city: the server names the cities that have results.
    testing_support::ListPage none;
    // The answer lists no places, only a city list of two entries, so the search finds nothing
    // here.
    none.cityList = testing_support::cityList({{1, 12}, {3, 5}});
    // The pictures are named from 406_place_list. The lambda pushes an input screen and searches,
    // which reaches the scripted path.
    return shootListFailures(tour, "406_place_list",
                             {failOrAnswer(tour, "/ruvarovir/local", Answer::map(testing_support::listPage(none))), [&] {
                                  auto input = std::make_shared<SearchInputViewController>(std::nullopt, nullptr);
                                  tour.navigation->pushViewController(input, false);
                                  tour.ui.settle(1);
                                  tour.ui.type("火星咖啡");
                                  tour.ui.pressReturn();
                                  tour.ui.settle(1);
                                  return true;
                              }});
}

TourStopRegistration placeSearchFailuresStop(406, "place search failing and finding nothing", placeSearchFailures);

}  // namespace
