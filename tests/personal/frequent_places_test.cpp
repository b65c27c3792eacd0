// The frequent place "家": its list, its screen with the clear button and the success tip, and
// the address input that finds the place, answered by the loopback protocol server.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "kit/base/paths.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "personal/screens/popular_place_controller.h"
#include "personal/stores/popular_place_object_manager.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "tests/personal/bookmark_world.h"
#include "transit/screens/routes/input/popular_place_addr_input_controller.h"

namespace {

using namespace bookmark_testing;
using route_testing::Answer;
using route_testing::RouteWorld;
using testing_support::XValue;

// One setText call as the recording target saw it. The address is empty for answers that carry
// only a point, such as a map pin.
struct Answered {
    std::string text;
    std::optional<std::string> address;
    kit::Point location;
};

// Stands in for the input screen's delegate. It keeps every setText call in the order it came, so
// a test can check both how many answers arrived and what each one carried.
class RecordingTarget : public SetTextLocationProtocol {
public:
    void setText(const std::string& text, const std::optional<std::string>& address, kit::Point location) override {
        answers.push_back({text, address, location});
    }
    std::vector<Answered> answers;
};

// Builds the search reply as a map with the code under key 0 and, under key 2, the count under 1
// and the places under 2. For each i the name is "王府井i", the address is "东城区i" and the longitude
// is 116.41 + i·0.01. So place 1 is "王府井1" at "东城区1", longitude 116.42, which is what the last
// test expects after tapping it.
XValue placesAnswer(int code, int count) {
    std::vector<XValue> found;
    for (int i = 0; i < count; ++i) {
        testing_support::PlaceSpec spec;
        spec.uuid = "f" + std::to_string(i);
        spec.name = "王府井" + std::to_string(i);
        spec.address = "东城区" + std::to_string(i);
        spec.longitude = 116.41 + i * 0.01;
        spec.latitude = 39.91;
        found.push_back(testing_support::placeMap(spec));
    }
    return XValue::map({{0, XValue::integer(code)},
                        {2, XValue::map({{1, XValue::integer(count)}, {2, testing_support::maps(found)}})}});
}

class FrequentPlacesTest : public ::testing::Test {
protected:
    // Opens the frequent-places screen for city 1 without animation. It then settles one second so
    // the table exists before the test reads it.
    std::shared_ptr<PopularPlaceController> openScreen() {
        auto screen = PopularPlaceController::initWithCityId(1);
        w.nav().pushViewController(screen, false);
        w.ui().settle(1);
        return screen;
    }
    // Opens the address input directly for city 1, with the recording target as its delegate and
    // an empty starting text.
    std::shared_ptr<PopularPlaceAddrInputController> openInput(const std::shared_ptr<RecordingTarget>& target) {
        auto input = PopularPlaceAddrInputController::initWithDelegate(target, 1, "");
        w.nav().pushViewController(input, false);
        w.ui().settle(1);
        return input;
    }
    // Index 0 of the shared manager is the "家" record, which every test here reads and changes.
    std::shared_ptr<PopularPlaceObject> home() {
        return PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->getPopularPlaceObjectWithIndex(0);
    }
    // Reads only the first row. The cell's own text label comes first, then every other non-empty
    // label in subview order. The result is empty when that row has no cell.
    std::vector<std::string> rowTexts(kit::TableView& table) {
        std::vector<std::string> texts;
        auto cell = table.cellForRow({0, 0});
        if (!cell) return texts;
        texts.push_back(cell->textLabel()->text);
        for (const auto& sub : cell->contentView()->subviews())
            if (auto* label = dynamic_cast<kit::Label*>(sub.get());
                label && label != cell->textLabel() && !label->text.empty())
                texts.push_back(label->text);
        return texts;
    }
    // True if the code appears anywhere among the codes the world has recorded so far, in any
    // position.
    bool logged(const std::string& code) {
        return std::find(w.codes().begin(), w.codes().end(), code) != w.codes().end();
    }
    // The message of the alert on show, which is then closed.
    std::string lastAlert() {
        // Returns an empty string when no alert is up. Otherwise it taps button 0 and settles half
        // a second, so the next count of alerts no longer includes this one.
        auto alerts = w.ui().alerts();
        if (alerts.empty()) return {};
        std::string message = alerts.back()->message();
        w.ui().tapAlertButton(0);
        w.ui().settle(0.5);
        return message;
    }

    RouteWorld w;
};

TEST_F(FrequentPlacesTest, AFreshListShowsHomeWithTheHintAndClearsWithoutForgettingThePoint) {
    auto screen = openScreen();
    // Opening the screen records "MW".
    EXPECT_TRUE(logged("MW"));
    auto& table = *screen->popularPlaceView()->tableView();
    ASSERT_EQ(table.numberOfRows(0), 1);
    // A record with no address shows the hint in place of an address.
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"家", "点击设置常用地点"}));
    auto* clear = dynamic_cast<kit::Button*>(table.cellForRow({0, 0})->accessoryView().get());
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->currentTitle(), "清空");

    // The route search's list of the same record has no clear button.
    auto routeRows = PopularPlaceViewDataSource::initWithRightViewImageName(std::nullopt, {});
    EXPECT_FALSE(routeRows->cellForRow(table, {0, 0})->accessoryView());

    // The record is filled in directly, and the table is reloaded so the row shows the new
    // address.
    home()->setAddr("Wangfujing");
    home()->setAddr1("Dongcheng 1");
    home()->setLocation(kit::Point{116.41f, 39.91f});
    table.reloadData();
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"家", "Wangfujing"}));
    clear = dynamic_cast<kit::Button*>(table.cellForRow({0, 0})->accessoryView().get());
    // Clearing records "MWB" and brings the hint back, but addr1 and the point stay in the record.
    ASSERT_TRUE(w.ui().tap(*clear));
    EXPECT_TRUE(logged("MWB"));
    EXPECT_EQ(rowTexts(table), (std::vector<std::string>{"家", "点击设置常用地点"}));
    EXPECT_EQ(home()->addr1, "Dongcheng 1");
    // The saved archive keeps the old address with the point.
    auto saved = kit::readFile(kit::Paths::documents() / PopularPlaceObjectManager::kFileName);
    ASSERT_TRUE(saved);
    const std::string bytes(saved->begin(), saved->end());
    EXPECT_NE(bytes.find("Dongcheng 1"), std::string::npos);
    EXPECT_EQ(bytes.find("Wangfujing"), std::string::npos);
    screen->deleteButtonClickedWithIndex(5);  // outside the list: ignored
}

TEST_F(FrequentPlacesTest, SettingThePlaceSavesShowsTheTipAndComesBack) {
    auto screen = openScreen();
    // Selecting the only row pushes the address input and records "MWA". The input's pin title
    // type is then 2.
    screen->didSelectRowAtIndexPath({0, 0});
    w.ui().settle(1);
    auto input = std::dynamic_pointer_cast<PopularPlaceAddrInputController>(w.nav().topViewController());
    ASSERT_TRUE(input);
    EXPECT_TRUE(logged("MWA"));
    EXPECT_EQ(input->pinTitleType, 2);

    // A history row with a point is taken at once.
    const double setAt = w.ui().now();
    // A history row that already has a point saves at once without searching, and the screen comes
    // back on top.
    input->selectCellWithText("王府井", std::string("东城区"), {116.41f, 39.91f});
    w.ui().settle(0.5);
    EXPECT_EQ(w.nav().topViewController(), screen);
    EXPECT_EQ(home()->addr, "王府井");
    EXPECT_EQ(home()->addr1, "东城区");
    ASSERT_TRUE(home()->location);
    EXPECT_FLOAT_EQ(home()->location->x, 116.41f);
    EXPECT_TRUE(kit::readFile(kit::Paths::documents() / PopularPlaceObjectManager::kFileName));
    ASSERT_TRUE(screen->setSuccessTipImageView());
    EXPECT_TRUE(screen->setSuccessTipImageView()->superview());
    // At 2.9 s after setting, the tip is still there; 0.2 s later, at 3.1 s, it is gone. So the
    // tip lasts between those two times.
    w.ui().advance(setAt + 2.9 - w.ui().now());
    EXPECT_TRUE(screen->setSuccessTipImageView());
    w.ui().advance(0.2);
    EXPECT_FALSE(screen->setSuccessTipImageView());
}

TEST_F(FrequentPlacesTest, TheInputTakesPositionsAndSearchesWords) {
    auto target = std::make_shared<RecordingTarget>();
    auto input = openInput(target);
    EXPECT_EQ(input->getPlaceholder(), "输入地点");

    // No fix: the position is refused; the language text of "myPosition" behaves the same.
    input->currentPositionButtonClicked();
    EXPECT_EQ(lastAlert(), w.world.context->text("locationFailAndRetry"));
    kit::TextField field;
    field.setText(w.world.context->text("myPosition"));
    input->shouldReturn(field);
    // Exactly one alert is up, so the alert closed before has gone and the typed "myPosition" text
    // raised just one new alert.
    EXPECT_EQ(w.ui().alerts().size(), 1u);
    EXPECT_EQ(lastAlert(), w.world.context->text("locationFailAndRetry"));
    // Text made only of blanks and a tab counts as empty. It gives searchKeyNull, and no search is
    // sent.
    field.setText(" \t ");
    input->shouldReturn(field);
    EXPECT_EQ(lastAlert(), w.world.context->text("searchKeyNull"));
    EXPECT_TRUE(w.server.received(route_testing::kSearchPath).empty());
    EXPECT_TRUE(target->answers.empty());

    // A map point and a found place answer at once.
    input->didSelectPinViewText("地图上的点", {116.5f, 39.8f});
    ASSERT_EQ(target->answers.size(), 1u);
    EXPECT_EQ(target->answers[0].text, "地图上的点");
    EXPECT_FALSE(target->answers[0].address);

    struct Case {
        const char* what;
        Answer answer;
        std::string alert;  // empty: the list of found places opens
    };
    // Codes 200 and 201 with places both open the list. Code 200 with no places gives the sorry
    // text. Any other code gives the description AuxiliaryFunc holds for that code.
    const Case cases[] = {
        {"200 with places", Answer::map(placesAnswer(200, 2)), ""},
        {"201 with places", Answer::map(placesAnswer(201, 1)), ""},
        {"no places", Answer::map(placesAnswer(200, 0)), "抱歉找不到目标位置"},
        {"another code", Answer::map(placesAnswer(500, 0)),
         AuxiliaryFunc::getResponseDesWithResponseCode(500).value_or("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case scripts its own reply before it searches, so a case never sees the previous
        // case's answer.
        w.server.script(route_testing::kSearchPath, c.answer);
        // Alerts are counted first, so each case checks only the alerts it raised itself.
        const size_t alerts = w.ui().alerts().size();
        // The padded text reaches the server trimmed, as "王府井" in the k parameter.
        field.setText("  王府井 ");
        input->shouldReturn(field);
        ASSERT_TRUE(w.waitFor([&] { return !input->positionRequest()->isLoading(); }));
        const auto sent = w.server.received(route_testing::kSearchPath);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().parameter("k"), "王府井");
        if (c.alert.empty()) {
            auto list = std::dynamic_pointer_cast<PopularPlaceAddrSelectController>(w.nav().topViewController());
            ASSERT_TRUE(list);
            EXPECT_EQ(w.ui().alerts().size(), alerts);
            // The list is popped, so the input is back on top for the next case.
            w.nav().popViewController(false);
            w.ui().settle(1);
        } else {
            ASSERT_EQ(w.ui().alerts().size(), alerts + 1);
            EXPECT_EQ(lastAlert(), c.alert);
            EXPECT_EQ(w.nav().topViewController(), input);
        }
    }
    // A failed network gives its own text.
    input->reverseLocatePoiRequestFinished(nullptr);
    EXPECT_EQ(lastAlert(), w.world.context->text("netError"));

    // A place chosen from the list goes to the target with its address and point.
    w.server.script(route_testing::kSearchPath, Answer::map(placesAnswer(200, 2)));
    // Searching a history word that has no address and a zero point goes to the server like typed
    // text and opens the list.
    input->addHistoryWordAndSendRequest("王府井", std::nullopt, {0, 0});
    ASSERT_TRUE(w.waitFor([&] { return !input->positionRequest()->isLoading(); }));
    auto list = std::dynamic_pointer_cast<PopularPlaceAddrSelectController>(w.nav().topViewController());
    ASSERT_TRUE(list);
    w.ui().settle(1);
    // Tapping the second place hands the target its name, its address and its point: longitude
    // 116.41 + 0.01 = 116.42.
    ASSERT_TRUE(w.ui().tapText("王府井1"));
    ASSERT_EQ(target->answers.size(), 2u);
    EXPECT_EQ(target->answers[1].text, "王府井1");
    EXPECT_EQ(target->answers[1].address, "东城区1");
    EXPECT_NEAR(target->answers[1].location.x, 116.42, 1e-4);
}

}  // namespace
