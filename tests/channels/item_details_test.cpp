// The channel item details against the loopback server: the show and exhibition details, the
// film detail with its two retrieves, the branch and cinema lists page by page.
#include <gtest/gtest.h>

#include <algorithm>

#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/exhibition_detail_controller.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/films/cinema_list_controller.h"
#include "channels/screens/merchants/merchant_list_controller.h"
#include "channels/screens/show_detail_controller.h"
#include "context/auxiliary_func_alerts.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/image_view.h"
#include "protocol/data_operate_request.h"
#include "search/records/poi.h"
#include "search/records/record_op_results.h"
#include "tests/search/search_screen_fixture.h"
#include "tests/support/place_answer_builder.h"
#include "ui/base/phone_caller.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

using namespace search_testing;
using namespace testing_support;

// Draws a bitmap of the given size, fills all of it with one opaque colour and returns its PNG
// bytes, so the loopback server can answer a picture address with a real image for the screens'
// image views.
std::vector<uint8_t> png(kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(kit::Color{0.1f, 0.6f, 0.3f, 1});
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    return bitmap.image()->pngData();
}

// Builds an answer map with the response code under key 0 and, only when a record is given, the
// record under key 2. For example, answer(500) holds the code alone, and answer(200) without a
// record is the "200 without a record" case below.
XValue answer(int code, std::optional<XValue> record = std::nullopt) {
    std::vector<std::pair<uint8_t, XValue>> pairs{{0, XValue::integer(code)}};
    if (record) pairs.push_back({2, *record});
    return XValue::map(std::move(pairs));
}

// A picture address on a closed loopback port: its request fails at once.
constexpr const char* kNoPicture = "http://127.0.0.1:9/x.png";

// A show record keyed by field number, with the picture address nested under key 20 as key 1. The
// telephone text mixes '|' and '/' separators, and the first test expects it to split into three
// numbers.
XValue showRecord(const std::string& pictureUrl) {
    return XValue::map({{1, XValue::text("话剧")},
                        {5, XValue::text("一部好戏")},
                        {10, XValue::text("每晚19:30")},
                        {11, XValue::text("180元")},
                        {12, XValue::text("020-1|020-2/020-3")},
                        {15, XValue::text("大剧院")},
                        {16, XValue::text("珠江路1号")},
                        {18, XValue::integer(4)},
                        {20, XValue::map({{1, XValue::text(pictureUrl)}})}});
}

// Fixture for the detail and list screens. Each test scripts the loopback server under the names
// built by its helpers and reads back what was sent and which codes were recorded.
class ItemDetailsTest : public SearchScreenTest {
protected:
    // A 404 is scripted for the bare search path before the keyed routing is set. The routing key
    // is the "at" parameter followed by "dty", so a retrieve with at=d and dty=13 has the key
    // "d13". That is the "#d13" name that scriptRetrieve("13", ...) writes.
    ItemDetailsTest() {
        server.script(kSearchPath, Answer::status(404));
        server.scriptBy(kSearchPath, [](const ProtocolServer::Received& r) {
            return r.parameter("at").value_or("") + r.parameter("dty").value_or("");
        });
        // The navigation bar is shown because tests check the detail screen's right bar button
        // items.
        navigation().setNavigationBarHidden(false, false);
    }
    // Keeps, in the order they were received, only the search-path requests whose at and dty
    // match. For example, sent("d", "13") gives the show retrieves, and sent("s", "3") gives the
    // cinema list pages.
    std::vector<ProtocolServer::Received> sent(const std::string& at, const std::string& dty) {
        std::vector<ProtocolServer::Received> out;
        for (const auto& r : server.received(kSearchPath))
            if (r.parameter("at") == at && r.parameter("dty") == dty) out.push_back(r);
        return out;
    }
    // Returns the codes recorded by the services that start with any of the prefixes. Repeats are
    // kept in recorded order, which the first test relies on when it compares the full sequence.
    std::vector<std::string> codesFrom(const std::vector<std::string>& prefixes) {
        return world->services->startingWith(prefixes);
    }
    // Scripts the answers for a retrieve of the given dty under the same "#d" + dty key that the
    // constructor's routing produces.
    void scriptRetrieve(const std::string& dty, std::vector<Answer> answers) {
        server.script(std::string(kSearchPath) + "#d" + dty, std::move(answers));
    }
    // A show as a list would give it: only uid, name and place are set. Because its isNewwest flag
    // is never set, the detail screen treats it as incomplete and retrieves the rest.
    std::shared_ptr<Show> listShow() {
        auto show = std::make_shared<Show>();
        show->uid = "show1";
        show->name = "话剧";
        show->placeName = "大剧院";
        return show;
    }
};

TEST_F(ItemDetailsTest, AShowFromItsListAsksTheMissingFieldsOnceAndShowsThem) {
    server.script("/pic/show.png", Answer::raw(png({210, 300})));
    scriptRetrieve("13", {Answer::map(answer(200, showRecord(server.url("/pic/show.png"))))});
    auto show = listShow();
    auto detail = std::make_shared<ShowDetailController>(show);
    navigation().pushViewController(detail, false);
    // Waits for all three signs of completion: content shown, the picture fetched exactly once,
    // and no picture request still loading.
    ASSERT_TRUE(until([&] { return detail->loadingViewHidden() && server.receivedCount("/pic/show.png") == 1 &&
                                   !detail->imgRequestIsLoading(); }));
    // at(0) throws when no dty-13 retrieve was sent, which fails the test instead of reading an
    // empty vector.
    auto request = sent("d", "13").at(0);
    EXPECT_EQ(request.parameter("dataid"), "show1");
    EXPECT_EQ(request.parameter("pic"), "14:210_300_[0]");  // values travel as typed
    EXPECT_EQ(request.parameter("nf"), "140506090b0c1516171819");
    EXPECT_EQ(request.parameter("op"), "r");
    // The retrieve writes into the same Show object the test holds. It marks it complete and
    // copies the price from key 11 of the record.
    EXPECT_TRUE(show->isNewwest);
    EXPECT_EQ(show->price, "180元");
    auto* view = dynamic_cast<FindResultDetailView*>(detail->detailView().get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->merchantInfoView());
    EXPECT_TRUE(view->introductionView());
    EXPECT_TRUE(view->topImageView()->image);
    EXPECT_TRUE(detail->navigationItem().rightBarButtonItems().size() > 0);
    EXPECT_EQ(detail->title(), world->context->text("showDetail"));

    // The venue's telephone offers its three numbers; one is dialled.
    detail->telTableItemClicked(0);
    ui().settle(1);
    EXPECT_EQ(world->context->phoneCaller()->numberArray(), (std::vector<std::string>{"020-1", "020-2", "020-3"}));

    // Back and opened again: the shared record is complete, nothing is asked.
    navigation().popViewController(false);
    ui().settle(1);
    // The second screen gets the now complete shared show, so it must not send a second retrieve.
    // The count of dty-13 requests stays at 1.
    auto again = std::make_shared<ShowDetailController>(show);
    navigation().pushViewController(again, false);
    ui().settle(1);
    EXPECT_EQ(sent("d", "13").size(), 1u);
    EXPECT_TRUE(again->loadingViewHidden());
    // The sequence covers both visits and the dial in between. The second visit records again the
    // two codes that open the first visit.
    EXPECT_EQ(codesFrom({"FE", "FL"}), (std::vector<std::string>{"FEA", "FL", "FEB", "FLC", "FLD", "FEA", "FL"}));
}

// Each case pairs one server answer with the expected outcome. A record shows content and records
// FEB. A 200 without a record hides content and records FEC without an alert. Any other code
// raises its own description. A transport failure raises the netError text.
TEST_F(ItemDetailsTest, RetrieveOutcomesGiveTheirStates) {
    struct Case {
        const char* what;
        Answer answer;
        bool content, alert;
        std::string alertText;
    };
    Context& c = *world->context;
    const std::vector<Case> cases = {
        {"a record", Answer::map(answer(200, showRecord(kNoPicture))), true, false, ""},
        {"200 without a record", Answer::map(answer(200)), false, false, ""},
        {"another code", Answer::map(answer(500)), false, true,
         AuxiliaryFunc::getResponseDesWithResponseCode(500).value_or("")},
        {"transport failure", Answer::status(500), false, true, c.text("netError")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Recorded codes are cleared per case so codesFrom sees exactly the one FEB or FEC of this
        // case.
        records().clear();
        scriptRetrieve("13", {k.answer});
        // A fresh list show per case, so each case starts incomplete and sends its own retrieve.
        auto detail = std::make_shared<ShowDetailController>(listShow());
        navigation().pushViewController(detail, false);
        // The request object must exist before it can be asked whether it is still loading, hence
        // the two-part condition.
        ASSERT_TRUE(until([&] { return detail->retrieveFindRequest() && !detail->retrieveFindRequest()->isLoading(); }));
        EXPECT_EQ(detail->loadingViewHidden(), k.content);
        EXPECT_EQ(codesFrom({"FEB", "FEC"}), (std::vector<std::string>{k.content ? "FEB" : "FEC"}));
        auto alerts = ui().alerts();
        ASSERT_EQ(alerts.size(), k.alert ? 1u : 0u);
        if (k.alert) {
            EXPECT_EQ(alerts[0]->message(), k.alertText);
            // The alert is dismissed before popping, so the next case starts with no alerts and
            // its count is exact.
            ui().tapAlertButton(0);
            ui().settle(1);
        }
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
}

// Code 999 raises the dataGetError text, and dismissing that alert takes the detail screen off the
// top of the stack.
TEST_F(ItemDetailsTest, ADataErrorAlertClosesTheScreen) {
    scriptRetrieve("13", {Answer::map(answer(999))});
    auto detail = std::make_shared<ShowDetailController>(listShow());
    navigation().pushViewController(detail, false);
    ASSERT_TRUE(until([&] { return ui().alerts().size() == 1; }));
    EXPECT_EQ(ui().alerts()[0]->message(), world->context->text("dataGetError"));
    ui().tapAlertButton(0);
    ui().settle(1);
    EXPECT_NE(top(), detail.get());
}

// A place carries abstracts by index: index 0 has type 13 and index 1 has type 14. A screen built
// from the place and an index retrieves under that abstract's master uid, e.g. "master13", and
// asks for a longer field list than a list item does. Both types are answered with the same show
// record.
TEST_F(ItemDetailsTest, AShowOrExhibitionFromAPlaceAsksAllFieldsUnderItsMasterId) {
    auto poi = std::make_shared<Poi>();
    auto abstractOf = [](int type, std::shared_ptr<ChannelRecord> record) {
        auto abstract = std::make_shared<DynamicPoiAbstract>();
        abstract->type = type;
        abstract->masterUid = "master" + std::to_string(type);
        abstract->result = std::move(record);
        return abstract;
    };
    poi->dyPoiAbstractArray = {abstractOf(13, std::make_shared<Show>()), abstractOf(14, std::make_shared<Exhibition>())};
    scriptRetrieve("13", {Answer::map(answer(200, showRecord(kNoPicture)))});
    scriptRetrieve("14", {Answer::map(answer(200, showRecord(kNoPicture)))});
    auto show = std::make_shared<ShowDetailController>(poi, 0);
    navigation().pushViewController(show, false);
    ASSERT_TRUE(until([&] { return show->loadingViewHidden(); }));
    auto exhibition = std::make_shared<ExhibitionDetailController>(poi, 1);
    navigation().pushViewController(exhibition, false);
    ASSERT_TRUE(until([&] { return exhibition->loadingViewHidden(); }));
    EXPECT_EQ(sent("d", "13").at(0).parameter("nf"), "0103140506090a0b12151617181907080c0f10");
    EXPECT_EQ(sent("d", "13").at(0).parameter("dataid"), "master13");
    EXPECT_EQ(sent("d", "14").at(0).parameter("nf"), "0103140506090a0b121615171807080c0f10");
    EXPECT_EQ(sent("d", "14").at(0).parameter("dataid"), "master14");
    EXPECT_EQ(exhibition->title(), world->context->text("exhibitionDetail"));

    // An index without an abstract leaves the screen without record: nothing asked or built.
    for (int idx : {2, -1}) {
        auto missing = std::make_shared<ShowDetailController>(poi, idx);
        EXPECT_FALSE(missing->result());
        EXPECT_FALSE(missing->retrieveFindRequest());
        EXPECT_FALSE(missing->getCurrentPlaceObject());
        missing->addressTableItemClicked(0);  // no route place: nothing opens
    }
    // Only the two retrieves of the valid indices reached the server.
    EXPECT_EQ(server.receivedCount(kSearchPath), 2u);
}

// The picture script holds its first request and answers the second with a PNG. The show is marked
// complete, so only the picture is fetched.
TEST_F(ItemDetailsTest, ThePictureQueueKeepsItsHeadUntilAnsweredAndStartsAgainOnReturn) {
    server.script("/pic/slow.png", {Answer::hold(), Answer::raw(png({210, 300}))});
    auto show = listShow();
    show->isNewwest = true;
    show->detailPicture->setUrl(server.url("/pic/slow.png"));
    auto detail = std::make_shared<ShowDetailController>(show);
    navigation().pushViewController(detail, false);
    // One held request means the screen's first picture download is hanging at the server.
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(detail->imgRequestIsLoading());
    EXPECT_EQ(detail->imageUrlArray().size(), 1u);
    // Leaving stops the download and keeps the address; coming back fetches it again.
    detail->viewWillDisappear(false);
    EXPECT_FALSE(detail->imgRequestIsLoading());
    EXPECT_EQ(detail->imageUrlArray().size(), 1u);
    // The held request now ends, but its download was already stopped. The restart on appearing is
    // what fetches the picture, getting the PNG as the second answer.
    server.releaseHeld();
    detail->viewDidAppear(false);
    // The queue empties only once its head is answered, which is why the server sees the picture
    // address twice.
    ASSERT_TRUE(until([&] { return detail->imageUrlArray().empty() && !detail->imgRequestIsLoading(); }));
    EXPECT_EQ(server.receivedCount("/pic/slow.png"), 2u);
    auto* view = dynamic_cast<FindResultDetailView*>(detail->detailView().get());
    EXPECT_TRUE(view->topImageView()->image);
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);  // a complete record asks nothing
}

// ---- film ----

std::shared_ptr<Film> listFilm(bool withDistance) {
    // A film as a list gives it, with twelve cinemas and one cinema entry; the distance is set
    // only on request. numCinema 12 later appears in the all-cinemas title.
    auto film = std::make_shared<Film>();
    film->uuid = "film1";
    film->name = "影片1";
    film->numCinema = 12;
    film->filmNews->uuid = "news1";
    film->filmNews->poiName = "影院1";
    if (withDistance) film->filmNews->distance = "1.2km";
    return film;
}

// Each case gives the filter text, whether the cinema has a distance and whether the film is
// already complete. It also gives the field lists expected for the film retrieve (none when
// complete) and for the cinema request.
TEST_F(ItemDetailsTest, TheFilmDetailAsksItsFieldsByWhatTheCallerAndTheCinemaHave) {
    struct Case {
        std::string flt;
        bool distance, filmComplete;
        std::optional<std::string> filmNf;
        std::string cinemaNf;
    };
    // The cinema field list is shortest with a filter and a distance, has two more fields with
    // neither, and one more with a distance and no filter.
    const std::vector<Case> cases = {
        {"11:0;12:0;13:0", true, false, "0205080a0b0c14", "2122232425262728292a"},
        {"", false, false, "0205080a0b0c14", "2122232425262728292a2c2b"},
        {"", true, true, std::nullopt, "2122232425262728292a2c"},
    };
    for (const auto& c : cases) {
        auto film = listFilm(c.distance);
        film->isNewwest = c.filmComplete;
        // Built on the stack and never pushed, so what is checked is what the constructor alone
        // sets up. The fourth argument is the day index, as the cinema block test shows.
        FilmDetailController detail(film, c.flt, "全城", 0, {}, "list", nullptr);
        // A complete film has no film retrieve, so the expected field list is nullopt.
        EXPECT_EQ(detail.retrieveFindRequest() ? detail.retrieveFindRequest()->nf : std::nullopt, c.filmNf);
        ASSERT_TRUE(detail.filmNewsRequest());
        EXPECT_EQ(detail.filmNewsRequest()->nf, c.cinemaNf);
        EXPECT_EQ(detail.filmNewsRequest()->dty, 3);
        // The cinema request is always built, and the film retrieve is added only for an
        // incomplete film, giving 1 or 2.
        EXPECT_EQ(detail.requestCount(), c.filmComplete ? 1 : 2);
    }
}

// Each screen holds a complete record, so no retrieve is sent. Its right button pushes the map
// screen of the matching class and records its code exactly once.
TEST_F(ItemDetailsTest, MapButtonsShowTheItemAtItsPlace) {
    auto exhibition = std::make_shared<Exhibition>();
    exhibition->isNewwest = true;
    exhibition->placeName = "美术馆";
    auto film = listFilm(true);
    film->isNewwest = film->filmNews->isNewwest = true;
    struct Case {
        std::shared_ptr<FindResultDetailController> screen;
        std::string mapScreen, code;
    };
    auto show = listShow();
    show->isNewwest = true;
    const std::vector<Case> cases = {
        {std::make_shared<ShowDetailController>(show), "ShowResultOnMapController", "FLA"},
        {std::make_shared<ExhibitionDetailController>(exhibition), "ExhibitionResultOnMapController", "FPA"},
        {std::make_shared<FilmDetailController>(film, "", "全城", 0, kit::Point{}, std::nullopt, nullptr),
         "FilmResultOnMapController", "FSA"},
    };
    for (const auto& c : cases) {
        navigation().pushViewController(c.screen, false);
        ui().settle(1);
        c.screen->rightButtonItemClicked(nullptr);
        ui().settle(2);
        // The screen left on top after the button is identified by its class name.
        EXPECT_EQ(top()->className(), c.mapScreen);
        EXPECT_EQ(std::count(records().begin(), records().end(), c.code), 1) << c.code;
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // No case reached the search path, because every record was complete.
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
}

// Answers handed to the screen as its requests would hand them.
std::shared_ptr<RequestResult> filmAnswer(const std::shared_ptr<Film>& film, bool ok) {
    // A failed film answer carries code 302 and no record.
    if (!ok) {
        auto failed = std::make_shared<FilmOpResult>();
        failed->responseCode = 302;
        return failed;
    }
    auto result = std::make_shared<FilmOpResult>();
    result->responseCode = 200;
    // A successful answer marks the caller's film complete, the way a parsed record would arrive,
    // and hands that same object back as the result.
    film->isNewwest = true;
    result->result = film;
    return result;
}

std::shared_ptr<RequestResult> cinemaAnswer(const std::shared_ptr<Film>& film, bool ok) {
    // nullptr stands for the transport failure, as the screen's own request would report it.
    if (!ok) return nullptr;  // the transport failed
    auto result = std::make_shared<FilmNewsOpResult>();
    result->responseCode = 200;
    // Marks the film's cinema entry complete and returns it as the cinema answer's record.
    film->filmNews->isNewwest = true;
    result->result = film->filmNews;
    return result;
}

// The two answers are handed in by hand, cinema first and film last. The first never raises an
// alert. After the second, content shows only if both succeeded, and there is one alert even when
// both failed, though each failure records its own FEC.
TEST_F(ItemDetailsTest, TheFilmShowsItsContentOnlyWhenBothAnswersSucceeded) {
    struct Case {
        bool firstOk, lastOk;
        bool content;
        size_t alerts;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {true, true, true, 0, {"FEB"}},
        {false, true, false, 1, {"FEC"}},
        {true, false, false, 1, {"FEC"}},
        {false, false, false, 1, {"FEC", "FEC"}},
    };
    // Both real requests are held, so no server answer can race the answers handed in below. "#d3"
    // is the cinema request, whose dty is 3.
    server.script(std::string(kSearchPath) + "#d4", Answer::hold());
    server.script(std::string(kSearchPath) + "#d3", Answer::hold());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstOk) + std::to_string(c.lastOk));
        records().clear();
        auto film = listFilm(true);
        auto detail = std::make_shared<FilmDetailController>(film, "", "全城", 1, kit::Point{}, std::nullopt, nullptr);
        navigation().pushViewController(detail, false);
        ui().settle(1);
        // Cancelled so that only the hand-fed answers reach the screen, even when the held
        // requests are released at the end.
        detail->retrieveFindRequest()->cancelRequest();
        detail->filmNewsRequest()->cancelRequest();
        detail->dataDetailRequestFinishedAction(cinemaAnswer(film, c.firstOk));
        EXPECT_EQ(ui().alerts().size(), 0u);
        detail->dataDetailRequestFinishedAction(filmAnswer(film, c.lastOk));
        EXPECT_EQ(detail->loadingViewHidden(), c.content);
        EXPECT_EQ(ui().alerts().size(), c.alerts);
        EXPECT_EQ(codesFrom({"FEB", "FEC"}), c.codes);
        // After two answers the screen counts no request still pending.
        EXPECT_EQ(detail->requestCount(), 0);
        while (!ui().alerts().empty()) {
            ui().tapAlertButton(0);
            ui().settle(1);
        }
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // Ends the held requests left over from every case.
    server.releaseHeld();
}

// The film and its cinema are complete, so nothing is retrieved. Only day 2 of three has showings,
// six of them, and the screen opens on day 2, the day passed in.
TEST_F(ItemDetailsTest, TheCinemaBlockOpensTheCallersDayAndItsGrowthMovesTheIntroduction) {
    auto film = listFilm(true);
    film->isNewwest = true;
    film->filmNews->isNewwest = true;
    film->introduction = "一部电影";
    film->director = "导演甲";
    film->filmNews->filmSessionArray.resize(3);
    for (int n = 0; n < 6; ++n) {
        auto s = std::make_shared<FilmSession>();
        s->startTime = std::to_string(10 + n) + ":00";
        s->flag = 4;
        film->filmNews->filmSessionArray[2].push_back(s);
    }
    auto detail = std::make_shared<FilmDetailController>(film, "", "全城", 2, kit::Point{}, std::nullopt, nullptr);
    navigation().pushViewController(detail, false);
    ui().settle(1);
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
    auto* view = dynamic_cast<FilmDetailView*>(detail->detailView().get());
    ASSERT_TRUE(view && view->cinemaInfoView());
    auto times = view->cinemaInfoView()->showTimesView();
    EXPECT_EQ(times->currDayIdx(), 2);
    // The open day's button shows the up chevron.
    EXPECT_EQ(times->btnBgImageViews()[2]->image, world->context->image("upChevronImage"));
    ASSERT_EQ(view->viewArrayBelowCinemaInfoView().size(), 1u);
    auto intro = view->viewArrayBelowCinemaInfoView()[0];
    // Positions and heights are taken before the day change, so each can be checked against the
    // block's change in height.
    const float introY = intro->frame().origin.y;
    const float content = view->scrollView()->contentSize().height;
    const float block = view->cinemaInfoViewH();
    const float border = view->borderedCinemaView()->frame().size.height;
    // Tomorrow has no showings: a one-row notice in place of two rows of times.
    times->dayBtnClicked(*times->btnArray()[1]);
    // Switching to a day without showings shrinks the block by 30. The introduction, the scroll
    // content and the bordered frame must all move by that same delta.
    const float delta = view->cinemaInfoViewH() - block;
    EXPECT_FLOAT_EQ(delta, -30);
    EXPECT_FLOAT_EQ(intro->frame().origin.y, introY + delta);
    EXPECT_FLOAT_EQ(view->scrollView()->contentSize().height, content + delta);
    EXPECT_FLOAT_EQ(view->borderedCinemaView()->frame().size.height, border + delta);
    // The block's first row is its title row.
    EXPECT_EQ(view->cinemaInfoView()->rowRoles().front(), MerchantInfoView::Row::Title);

    // The title row with its count opens all cinemas with the scope in the title.
    detail->allShopTableItemClicked();
    ui().settle(1);
    auto* list = topAs<CinemaListController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titleText, "全城12家影院");
    EXPECT_EQ(list->mvuid, "film1");
}

// With one cinema the title row shows no count, and tapping it leaves the detail screen on top.
TEST_F(ItemDetailsTest, AFilmWithOneCinemaHasNoCountAndItsTitleRowDoesNothing) {
    auto film = listFilm(true);
    film->isNewwest = film->filmNews->isNewwest = true;
    film->numCinema = 1;
    auto detail = std::make_shared<FilmDetailController>(film, "", "全城", 0, kit::Point{}, std::nullopt, nullptr);
    navigation().pushViewController(detail, false);
    ui().settle(1);
    EXPECT_EQ(detail->dataSource()->titleAccessoryText(), std::nullopt);
    detail->allShopTableItemClicked();
    ui().settle(1);
    EXPECT_EQ(top(), detail.get());
}

// ---- paged blocks ----

XValue cinemaRecord(int n) {
    return XValue::map({{32, XValue::text("news" + std::to_string(n))},
                        {40, XValue::text("影院" + std::to_string(n))},
                        {41, XValue::text("路" + std::to_string(n) + "号")},
                        {42, XValue::text("020-" + std::to_string(n) + "|020-9")},
                        {44, maps({XValue::map({{66, XValue::text("19:30")}, {68, XValue::integer(1)}}),
                                   XValue::map({{66, XValue::text("21:30")}, {68, XValue::integer(1)}})})}});
}

// Records numbered from first to first + count - 1 with the given total. For example, cinemas(20,
// 5, 25) gives records 20 to 24 of 25.
ChannelPage cinemas(int first, int count, int64_t total) {
    ChannelPage page;
    for (int n = first; n < first + count; ++n) page.items.push_back(cinemaRecord(n));
    page.total = total;
    return page;
}

TEST_F(ItemDetailsTest, CinemasPageInOnePullAtATimeAndTheFooterFollowsAGrownBlock) {
    // The first page holds 20 of 25 cinemas, and the second holds the remaining 5.
    server.script(std::string(kSearchPath) + "#s3",
                  {Answer::map(channelPage(cinemas(0, 20, 25))), Answer::map(channelPage(cinemas(20, 5, 25)))});
    auto list = std::make_shared<CinemaListController>("film1", "", "全城25家影院", kit::Point{113.3f, 23.1f}, nullptr);
    navigation().pushViewController(list, false);
    ASSERT_TRUE(until([&] { return list->listView() && !list->loading(); }));
    auto view = std::dynamic_pointer_cast<CinemaListView>(list->listView());
    EXPECT_EQ(view->tableDataSource()->cellCount(), 20u);
    auto footer = view->tableView()->refreshFooterView();
    ASSERT_TRUE(footer);
    // A block grown by its day: the footer stays under the content's end.
    auto first = view->cinemaBlockAt(0)->showTimesView();
    // Clicking the day once grows the block and clicking again changes it back. After each change
    // the footer must sit at the content's new end.
    first->dayBtnClicked(*first->btnArray()[0]);
    EXPECT_FLOAT_EQ(footer->frame().origin.y, view->tableView()->contentSize().height);
    first->dayBtnClicked(*first->btnArray()[0]);
    EXPECT_FLOAT_EQ(footer->frame().origin.y, view->tableView()->contentSize().height);
    // Two pulls in a row must send a single page request. Together with the first page, that makes
    // two dty-3 requests in all.
    list->hasScrolledToBottom(*view->tableView());
    list->hasScrolledToBottom(*view->tableView());
    ASSERT_TRUE(until([&] { return !list->loading() && view->tableDataSource()->cellCount() == 25; }));
    auto pages = sent("s", "3");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].parameter("mvuid"), "film1");
    // The second page starts at index 20, right after the 20 cinemas already shown.
    EXPECT_EQ(pages[1].parameter("i"), "20");
    // With all 25 of 25 shown, the footer is gone or detached.
    EXPECT_FALSE(view->tableView()->refreshFooterView() && view->tableView()->refreshFooterView()->superview());

    // The fifth block opens today: its cell and the content grow by the block's growth.
    auto block = view->cinemaBlockAt(4);
    // Cell height, content height and the next row's position are read before opening, to compare
    // each with the growth of 41.
    const float cell = view->tableView()->heightOfCellAtIndexPath({0, 4});
    const float content = view->tableView()->contentSize().height;
    const float sixthY = view->tableView()->rectForRow({0, 5}).origin.y;
    block->showTimesView()->dayBtnClicked(*block->showTimesView()->btnArray()[0]);
    EXPECT_FLOAT_EQ(view->tableView()->heightOfCellAtIndexPath({0, 4}), cell + 41);
    EXPECT_FLOAT_EQ(view->tableView()->contentSize().height, content + 41);
    EXPECT_FLOAT_EQ(view->tableView()->rectForRow({0, 5}).origin.y, sixthY + 41);

    // The telephone of block 3 dials cinema 3's numbers, pages later.
    list->telTableItemClicked(3);
    ui().settle(1);
    EXPECT_EQ(world->context->phoneCaller()->numberArray(), (std::vector<std::string>{"020-3", "020-9"}));
    EXPECT_EQ(codesFrom({"FU", "EG"}), (std::vector<std::string>{"FU", "EG0", "EG0", "EG0", "FUC"}));
}

// Three first-page outcomes, each leaving no list view. An empty page and a transport failure
// raise no alert; only a page carrying a code does.
TEST_F(ItemDetailsTest, FirstPageFailuresLeaveTheNoticeAndAlertsOnlyForACode) {
    struct Case {
        const char* what;
        Answer answer;
        size_t alerts;
    };
    const std::vector<Case> cases = {
        {"empty", Answer::map(channelPage(cinemas(0, 0, 0))), 0},
        {"code", Answer::map(channelPage([] { ChannelPage p; p.code = 500; return p; }())), 1},
        {"transport", Answer::status(500), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "#s16" is the key for at=s and dty 16, the merchant list's page request.
        server.script(std::string(kSearchPath) + "#s16", c.answer);
        auto list = std::make_shared<MerchantListController>("gp1", "", "全城5家分店", kit::Point{}, nullptr);
        navigation().pushViewController(list, false);
        // Waits for the request to exist and finish before looking at the result.
        ASSERT_TRUE(until([&] { return list->request() && !list->loading(); }));
        EXPECT_FALSE(list->listView());
        EXPECT_EQ(ui().alerts().size(), c.alerts);
        while (!ui().alerts().empty()) {
            ui().tapAlertButton(0);
            ui().settle(1);
        }
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // Without a deal id nothing is asked.
    auto none = std::make_shared<MerchantListController>("", "", "", kit::Point{}, nullptr);
    EXPECT_FALSE(none->request());
}

// Both screens' requests are held while the screens are on screen.
TEST_F(ItemDetailsTest, ADestroyedScreenHearsNothingOfItsRequests) {
    server.script(std::string(kSearchPath) + "#d13", Answer::hold());
    server.script(std::string(kSearchPath) + "#s3", Answer::hold());
    auto show = listShow();
    {
        auto detail = std::make_shared<ShowDetailController>(show);
        auto cinemas = std::make_shared<CinemaListController>("film1", "", "", kit::Point{}, nullptr);
        navigation().pushViewController(detail, false);
        navigation().pushViewController(cinemas, false);
        ASSERT_TRUE(until([&] { return server.heldCount() == 2; }));
        // Popping, then leaving the scope, drops every reference the test holds to the two
        // screens.
        navigation().popToRootViewController(false);
        ui().settle(1);
    }
    // The held answers end as failures; a living screen would record them and raise alerts.
    server.releaseHeld();
    ui().settle(2);
    // The show was never completed, so nothing wrote into it, and no codes or alerts came from the
    // released answers.
    EXPECT_FALSE(show->isNewwest);
    EXPECT_TRUE(codesFrom({"FEB", "FEC"}).empty());
    EXPECT_TRUE(ui().alerts().empty());
}

}  // namespace
