// A place opened from a list row and used like a person would, on the virtual clock against one
// loopback protocol server on a 320x568 phone: loading screen, side requests with one network
// alert, the bar, bookmark, SMS, call, route sheet, a recommendation that replaces the screen,
// back while a request is held, and the stamp of a review published on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_delegate.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/records/ruza_radu.h"
#include "context/auxiliary_func_alerts.h"
#include "channels/screens/film_table_view.h"
#include "kit/gfx/image.h"
#include "kit/services/message_composer.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "personal/stores/poi_book_mark.h"
#include "account/records/user_info.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "search/screens/detail/recommand_poi_table_view.h"
#include "search/screens/loading_controller.h"
#include "tests/search/detail/detail_world.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/buttons/buttons_view.h"
#include "ui/labels/label_img_view.h"
#include "ui/base/phone_caller.h"
#include "tests/support/source_paths.h"

namespace {

using namespace detail_testing;
using namespace testing_support;

std::string shot(int n) {
    // The directory is created on each call. For example, `shot(3)` returns `screenshotDir()` +
    // "/place_detail_03.png", because `%02d` pads to two digits.
    std::filesystem::create_directories(testing_support::screenshotDir());
    char name[64];
    std::snprintf(name, sizeof name, "/place_detail_%02d.png", n);
    return std::string(testing_support::screenshotDir()) + name;
}

// The result list the detail opens from: one row per place, each opening the loading screen.
class PlaceListScreen : public BaseViewController {
public:
    // The list reports itself as "PoiSearchResultView", which is the name the stack and top-screen
    // checks expect.
    std::string className() const override { return "PoiSearchResultView"; }
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        // Rows start at y = 80 and are 45 points tall, so a second row would begin at 125.
        float y = 80;
        for (const auto& poi : places) {
            auto row = kit::Button::create(kit::ButtonType::Custom, {0, y, 320, 45});
            row->setTitle(poi->name);
            // The row keeps only a weak pointer, and `places` owns the record. `lock()` yields
            // null once `places` no longer holds it.
            std::weak_ptr<Poi> weak = poi;
            row->addAction(kit::ControlEventTouchUpInside, [this, weak](kit::Control&) {
                auto loading = std::make_shared<LoadingController>(weak.lock(), false);
                loading->hidesBottomBarWhenPushed = true;
                navigationController()->pushViewController(loading, true);
            });
            view()->addSubview(row);
            y += 45;
        }
    }
    std::vector<std::shared_ptr<Poi>> places;
};

// Both tests open this place. The phone text at key 7 mixes "|" and "/", which the first test
// expects shown as "020-1 / 020-2 / 020-3".
PlaceSpec cinemaRestaurant() {
    PlaceSpec spec;
    spec.uuid = "c1";
    spec.name = "星光影城川菜馆";
    spec.address = "天河路208号";
    spec.description = Pairs{{12, texts({"川菜"})}, {11, XValue::text("8.6")}, {13, XValue::integer(88)},
                             {19, texts({"12路", "45路"})}, {1, XValue::integer(8)}};
    spec.abstracts = std::vector<XValue>{abstractMap(4, "正在上映"), abstractMap(24, "招牌菜")};
    spec.extra = {{7, XValue::text("020-1|020-2/020-3")}, {18, XValue::integer(1)}};
    return spec;
}

class PlaceDetailEndToEnd : public DetailWorld {
protected:
    PlaceDetailEndToEnd() {
        composer = std::make_shared<kit::RecordingMessageComposer>();
        AppDelegate::Environment environment;
        environment.messageComposer = composer;
        standIns.emplace(environment);
        auto png = kit::Image::blank({98, 140})->pngData();
        // Three blank 98x140 PNGs are served at /pic/1.png to /pic/3.png, matching the film
        // picture URLs the first test scripts.
        for (int n = 1; n <= 3; ++n) server.script("/pic/" + std::to_string(n) + ".png", Answer::raw(png));
    }
    std::optional<AppDelegate::StandIns> standIns;

    std::shared_ptr<PlaceListScreen> showList() {
        auto screen = std::make_shared<PlaceListScreen>();
        // The list's place carries only uuid, name and city. Everything else on the detail page
        // comes from the retrieve answer.
        auto place = std::make_shared<Poi>();
        place->setUuid("c1");
        place->name = "星光影城川菜馆";
        place->cityId = 1;
        screen->places = {place};
        navigation->pushViewController(screen, false);
        world.driver.settle(1);
        return screen;
    }
    // This returns null unless the top screen is a `CommonPoiDetailController`, which lets the
    // `until` waits poll for it.
    CommonPoiDetailController* detail() { return dynamic_cast<CommonPoiDetailController*>(world.driver.topScreen()); }
    std::vector<std::string> detailCodes() const {
        std::vector<std::string> out;
        // `rfind(…, 0) == 0` is a prefix test, keeping only records that start with "SE".
        for (const auto& c : codes())
            if (c.rfind("SE", 0) == 0) out.push_back(c);
        return out;
    }

    std::shared_ptr<kit::RecordingMessageComposer> composer;
};

TEST_F(PlaceDetailEndToEnd, FromAListRowThroughEveryActionOfThePage) {
    showList();
    // This drops records from pushing the list, so the order check at the end starts from the tap.
    world.services->records.clear();
    script("retrieve", {Answer::map(placeAnswer(cinemaRestaurant()))});
    script("reviews", {Answer::map(reviewsAnswer({reviewMap("味道不错", 8), reviewMap("还会再来", 9)}, 2))});
    script("films", {Answer::map(filmsAnswer({{"影片一", server.url("/pic/1.png")},
                                              {"影片二", server.url("/pic/2.png")},
                                              {"影片三", server.url("/pic/3.png")}}))});
    script("bus", {Answer::map(busLineAnswer(1, 2, {busLineMap("12路", 9000, {}), busLineMap("45路", 7000, {})}))});
    // Three full places answer the "places" kind. A row of the recommendation table is tapped near
    // the end of the test.
    ListPage similar;
    similar.b = ResultGroup();
    for (int n = 0; n < 3; ++n) similar.b->places.push_back(fullPlace(n));
    similar.b->total = 3;
    script("places", {Answer::map(listPage(similar))});
    // The only failing side answer, so exactly one network alert is expected below.
    script("dishes", {Answer::status(500)});

    // A row of the list opens the loading screen, which fetches the place and gives way.
    ASSERT_TRUE(world.driver.tapText("星光影城川菜馆"));
    world.driver.settle(1);
    ASSERT_TRUE(until([&] { return detail() != nullptr; }));
    EXPECT_EQ(world.driver.navigationStack(),
              (std::vector<std::string>{"BaseViewController", "PoiSearchResultView", "CommonPoiDetailController"}));
    auto retrieve = last("retrieve");
    ASSERT_TRUE(retrieve);
    EXPECT_EQ(retrieve->parameter("op"), "r");
    EXPECT_EQ(retrieve->parameter("dataid"), "c1");
    // The whole `nf` value is compared as one joined literal.
    EXPECT_EQ(retrieve->parameter("nf"), "000103040506070809" "0a0b11121314151617");

    // Side answers arrive; the dish request drops; one alert when the last has ended.
    auto* screen = detail();
    auto view = screen->commonPoiDetailView;
    // The test waits both for no request open on the screen and for the third picture fetch. The
    // film table is not checked until the last picture was at least asked for.
    ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0 && server.receivedCount("/pic/3.png") == 1; }));
    ASSERT_TRUE(view->filmTable && view->busLineTable && view->ruzaRaduTable && view->recommandPoiTable);
    ASSERT_TRUE(until([&] { return view->filmTable->reloadedRows().size() == 3; }));
    // Rows are reloaded one per picture in film order: 0, 1, 2.
    EXPECT_EQ(view->filmTable->reloadedRows(), (std::vector<int>{0, 1, 2})) << "one picture at a time, in film order";
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(server.receivedCount("/pic/" + std::to_string(n) + ".png"), 1u);
    auto alerts = world.driver.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), AuxiliaryFunc::languageText("netError"));
    ASSERT_TRUE(world.driver.screenshot(shot(1)));
    world.driver.tapAlertButton(0);
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.screenshot(shot(2)));
    // Probes: the white top block, and a section's border below it.
    kit::Color top = world.driver.pixel({300, 64 + 8});
    EXPECT_GT(top.r, 0.95f);
    kit::Rect border = view->borderViewsBelowTopView().front()->convertRectTo(
        view->borderViewsBelowTopView().front()->bounds(), nullptr);
    // The sample is 0.25 points inside the border's left edge at half its height. A sum under 2.9
    // means the pixel is not white, since white sums to 3.
    kit::Color edge = world.driver.pixel({border.origin.x + 0.25f, border.origin.y + border.size.height / 2});
    EXPECT_LT(edge.r + edge.g + edge.b, 2.9f) << "the border is drawn";

    // The bar hides while scrolling down and comes back when scrolling up.
    const auto& bar = view->bottomToolBtnsView();
    float barY = bar->frame().origin.y;
    view->scrollView()->setContentOffset({0, 100});
    view->scrollView()->setContentOffset({0, 200});
    world.driver.advance(0.3);
    // The hide is asserted only when the content is tall enough to scroll to 200 plus the frame
    // height plus 45.
    if (view->scrollView()->contentSize().height > 200 + view->scrollView()->frame().size.height + 45) {
        EXPECT_GT(bar->frame().origin.y, barY);
    }
    view->scrollView()->setContentOffset({0, 20});
    world.driver.advance(0.3);
    EXPECT_EQ(bar->frame().origin.y, barY + 1);

    // Bookmark: the short confirmation goes by itself.
    auto* buttons = dynamic_cast<ButtonsView*>(bar.get());
    // Index 1 of the bar is bookmark and index 2 is share. The alert count is checked right after
    // the tap, before time advances.
    ASSERT_TRUE(world.driver.tap(*buttons->labelImgViews()[1]->bgButton()));
    EXPECT_EQ(world.driver.alerts().size(), 1u);
    world.driver.advance(0.1);
    world.driver.settle(1);
    EXPECT_TRUE(world.driver.alerts().empty());
    EXPECT_TRUE(world.context->poiBookMark()->hasBookmarkRecord(screen->poi));

    // Share by SMS, then call the second number.
    ASSERT_TRUE(world.driver.tap(*buttons->labelImgViews()[2]->bgButton()));
    ASSERT_TRUE(world.driver.tapSheetButton(0));
    ASSERT_EQ(composer->presented.size(), 1u);
    // The SMS body must start with the name followed by ", \n".
    EXPECT_EQ(composer->presented[0].body.rfind("星光影城川菜馆, \n", 0), 0u);
    composer->finish(kit::MessageComposeResult::Sent);
    world.driver.settle(1);
    // Alerts raised after sending are dismissed so the taps that follow reach the page.
    for (const auto& a : world.driver.alerts()) a->dismissWithClickedButtonIndex(0, false);
    view->scrollView()->setContentOffset({0, 0});
    // The merchant block shows the numbers apart, every "|" and "/" as " / ".
    ASSERT_TRUE(world.driver.tapText("020-1 / 020-2 / 020-3"));
    ASSERT_TRUE(world.driver.tapSheetButton("020-2"));
    // The phone caller's opener must be the recording kind, or the test stops here.
    auto opener = std::dynamic_pointer_cast<kit::RecordingUrlOpener>(world.context->phoneCaller()->urlOpener);
    ASSERT_TRUE(opener);
    ASSERT_FALSE(opener->opened.empty());
    EXPECT_NE(opener->opened.back().find("020-2"), std::string::npos);
    world.driver.settle(1);
    for (const auto& a : world.driver.alerts()) a->dismissWithClickedButtonIndex(0, false);

    // The address offers the route sheet for the place.
    ASSERT_TRUE(world.driver.tapText("天河路208号"));
    ASSERT_TRUE(world.context->trafficTypeView()->destination);
    EXPECT_EQ(world.context->trafficTypeView()->destination->name, "星光影城川菜馆");
    EXPECT_EQ(world.context->trafficTypeView()->destination->address, "天河路208号");
    // The route sheet is hidden so it does not cover later taps.
    world.context->trafficTypeView()->hidden = true;

    // A published review lands its stamp on the top block; the dishes come this time, asked
    // for again when the page reappears.
    script("dishes", {Answer::map(dishesAnswer({"水煮鱼"}))});
    // A session and a user id are set before opening publish, and the review's `userId` of 7
    // matches the user.
    world.context->userInfo()->sessionId = "s1";
    world.context->userInfo()->userId = 7;
    screen->cellButtonClicked(nullptr);
    world.driver.settle(1);
    auto* publish = dynamic_cast<PublishRuzaRaduView*>(world.driver.topScreen());
    ASSERT_TRUE(publish);
    auto review = std::make_shared<RuzaRadu>();
    review->userId = 7;
    review->content = "新写的点评";
    ASSERT_TRUE(publish->delegate.lock());
    // The delegate is weak, so it is locked again for the call after the assert.
    publish->delegate.lock()->makeStampAction(review);
    // After 0.35 s the publish screen has gone and the detail is on top again.
    world.driver.advance(0.35);
    world.driver.settle(0.1);
    EXPECT_EQ(world.driver.topScreen(), screen);
    // The next 2.0 s is written as four parts summed, and runs before waiting for the new dish
    // request to end.
    world.driver.advance(1.0 + 0.4 + 0.2 + 0.4);
    ASSERT_TRUE(until([&] { return screen->currentRequestCount() == 0; }));
    EXPECT_TRUE(world.driver.alerts().empty());
    EXPECT_TRUE(view->signatureDishesTable);
    const auto& left = view->leftSmallStampImageView();
    ASSERT_EQ(left->superview(), view->topView().get());
    ASSERT_TRUE(world.driver.screenshot(shot(3)));
    kit::Rect stamp = view->rightSmallStampImageView()->convertRectTo(view->rightSmallStampImageView()->bounds(), nullptr);
    kit::Color mark = world.driver.pixel(stamp.center());
    EXPECT_LT(mark.g, 0.9f) << "the red stamp is drawn in the corner";

    // A similar place replaces the page through the loading screen; back returns to the list.
    script("retrieve", {Answer::map(placeAnswer(cinemaRestaurant()))});
    // Every side request of the replacement page fails with a 500 code in its body.
    for (const char* kind : {"reviews", "films", "bus", "places", "dishes"}) script(kind, {Answer::map(codeOnly(500))});
    auto& table = *view->recommandPoiTable;
    kit::Rect row = table.convertRectTo(table.rectForRow({0, 0}), nullptr);
    view->scrollView()->scrollRectToVisible(view->recommandPoiBorderView->frame(), false);
    // The row is measured again after scrolling, because scrolling moves it in window coordinates.
    // The first value is discarded.
    row = table.convertRectTo(table.rectForRow({0, 0}), nullptr);
    ASSERT_TRUE(world.driver.tap(row.center()));
    world.driver.settle(1);
    // The wait is for a detail screen other than `screen`. The stack staying at 3 shows the old
    // page was replaced, not stacked.
    ASSERT_TRUE(until([&] { return detail() != nullptr && detail() != screen; }));
    EXPECT_EQ(world.driver.navigationStack().size(), 3u);
    navigation->popViewController(false);
    world.driver.settle(1);
    EXPECT_EQ(world.driver.topScreen()->className(), "PoiSearchResultView");

    auto expected = std::vector<std::string>{"SE-c1-星光影城川菜馆", "SES", "SED"};
    auto got = detailCodes();
    // `at` counts how many expected codes were found in order. Other codes may sit between them,
    // but they must not be out of order.
    size_t at = 0;
    for (const auto& code : got)
        if (at < expected.size() && code == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "codes in order";
    // "SEO" and a "SEBL-" code are only required to appear somewhere.
    EXPECT_NE(std::find(got.begin(), got.end(), "SEO"), got.end());
    EXPECT_NE(std::find_if(got.begin(), got.end(), [](const std::string& c) { return c.rfind("SEBL-", 0) == 0; }), got.end());
}

TEST_F(PlaceDetailEndToEnd, BackWhileADishRequestIsHeldAnswersNobody) {
    showList();
    script("retrieve", {Answer::map(placeAnswer(cinemaRestaurant()))});
    for (const char* kind : {"reviews", "films", "bus", "places"}) script(kind, {Answer::map(codeOnly(500))});
    // The dish request is held open while every other side request fails.
    script("dishes", {Answer::hold()});
    ASSERT_TRUE(world.driver.tapText("星光影城川菜馆"));
    world.driver.settle(1);
    ASSERT_TRUE(until([&] { return detail() != nullptr; }));
    // Exactly one held answer and one open request on the screen mean the dish request is the only
    // one left.
    ASSERT_TRUE(until([&] { return server.heldCount() == 1 && detail()->currentRequestCount() == 1; }))
        << server.heldCount() << " " << detail()->currentRequestCount();
    // A weak pointer shows whether the screen is freed after back.
    std::weak_ptr<kit::ViewController> gone = detail()->shared_from_this();
    detail()->leftButtonItemClicked(nullptr);
    world.driver.settle(1);
    // The held answer is released only after the screen has left, and the drain waits for its
    // transfer to close.
    releaseAndDrain();
    // The screen must be freed, and the late answer must raise no alert.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(world.driver.alerts().empty());
    EXPECT_EQ(world.driver.topScreen()->className(), "PoiSearchResultView");
}

}  // namespace
