// A station's subway facts: read from the place's records, and the block of first and last
// trains and exits with its bus-station button.
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/decode_xobject.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/xobject_writer.h"
#include "transit/screens/subway/subway_view.h"
#include "transit/records/subway_info.h"

namespace {

using testing_support::MapScreenWorld;
using testing_support::XValue;

std::shared_ptr<Xmap> decoded(const XValue& value) {
    return xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(value.encode()));
}

XValue direction(const char* to, const char* start, const char* end) {
    std::vector<std::pair<uint8_t, XValue>> pairs;
    if (to) pairs.emplace_back(1, XValue::text(to));
    if (start) pairs.emplace_back(2, XValue::text(start));
    if (end) pairs.emplace_back(3, XValue::text(end));
    return XValue::map(pairs);
}

std::shared_ptr<SubwayTime> line(const char* name, std::vector<XValue> directions) {
    auto time = std::make_shared<SubwayTime>();
    time->parseSubwayTimeWithXmap(
        decoded(XValue::map({{1, XValue::text(name)}, {2, testing_support::maps(std::move(directions))}})).get());
    return time;
}

std::shared_ptr<SubwayExitInfo> exitWith(const char* name, const char* mark, std::vector<XValue> stations) {
    auto exit = std::make_shared<SubwayExitInfo>();
    std::vector<std::pair<uint8_t, XValue>> pairs{{1, XValue::text(name)}, {2, XValue::text(mark)}};
    if (!stations.empty()) pairs.emplace_back(3, testing_support::maps(std::move(stations)));
    exit->parseSubWayExitInfoWithXmap(decoded(XValue::map(pairs)).get());
    return exit;
}

struct Searches : SubwayStationSearchDelegate {
    std::vector<std::string> names;
    void searchBusStations(const std::string& name) override { names.push_back(name); }
};

class SubwayStationInfoTest : public ::testing::Test {
protected:
    SubwayStationInfoTest() : world(setup()) {}
    static MapScreenWorld::Setup setup() {
        MapScreenWorld::Setup s;
        s.profile.screenSize = {320, 568};
        return s;
    }
    // The block on a plain screen, as the place detail puts it.
    std::shared_ptr<SubwayView> show(const std::vector<std::shared_ptr<SubwayTime>>& times,
                                     const std::vector<std::shared_ptr<SubwayExitInfo>>& exits) {
        auto view = std::make_shared<SubwayView>(kit::Rect{0, 20, 320, 0}, times, exits, searches);
        auto root = std::make_shared<kit::ViewController>();
        root->view()->addSubview(view);
        world.driver.setRoot(root);
        world.driver.settle(1);
        return view;
    }
    static std::vector<std::string> texts(const kit::View& view) {
        std::vector<std::string> out;
        std::function<void(const kit::View&)> walk = [&](const kit::View& v) {
            if (auto* label = dynamic_cast<const kit::Label*>(&v); label && !label->text.empty())
                out.push_back(label->text);
            for (const auto& child : v.subviews()) walk(*child);
        };
        walk(view);
        return out;
    }

    MapScreenWorld world;
    std::shared_ptr<Searches> searches = std::make_shared<Searches>();
};

TEST_F(SubwayStationInfoTest, RecordsReadTheirKeysAndListsAreReplacedOnlyByNonEmptyArrays) {
    auto time = line("1号线", {direction("苹果园", "05:10", "22:55"), direction("四惠东", nullptr, "23:30")});
    EXPECT_EQ(time->subway, "1号线");
    ASSERT_EQ(time->directions.size(), 2u);
    EXPECT_EQ(time->directions[0]->direction, "苹果园");
    EXPECT_EQ(time->directions[0]->startTime, "05:10");
    EXPECT_EQ(time->directions[1]->startTime, std::nullopt);
    EXPECT_EQ(time->directions[1]->endTime, "23:30");

    // An empty array or a missing map leaves what is there; a later pair of a key wins.
    time->parseSubwayTimeWithXmap(decoded(XValue::map({{2, testing_support::emptyArray()}, {1, XValue::text("2号线")},
                                                       {1, XValue::text("3号线")}}))
                                      .get());
    EXPECT_EQ(time->subway, "3号线");
    EXPECT_EQ(time->directions.size(), 2u);
    time->parseSubwayTimeWithXmap(nullptr);
    time->parseSubwayDirectionArrayWithXarray(nullptr);
    EXPECT_EQ(time->directions.size(), 2u);

    auto exit = exitWith("A口", "王府井大街", {XValue::map({{1, XValue::text("王府井")}}), XValue::map({})});
    EXPECT_EQ(exit->exit, "A口");
    EXPECT_EQ(exit->mark, "王府井大街");
    ASSERT_EQ(exit->stations.size(), 2u);
    EXPECT_EQ(exit->stations[0]->station, "王府井");
    EXPECT_EQ(exit->stations[1]->station, std::nullopt);
}

TEST_F(SubwayStationInfoTest, DirectionRowsReadDirectionTabsAndTimesOrNoData) {
    struct Case {
        const char *to, *start, *end;
        const char* text;
    };
    const Case cases[] = {
        {"苹果园", "05:10", "22:55", "苹果园\t\t05:10-22:55"},
        {"苹果园", "05:10", nullptr, "苹果园\t\t暂无数据"},
        {"苹果园", nullptr, "22:55", "苹果园\t\t暂无数据"},
        {nullptr, "05:10", "22:55", "05:10-22:55"},
        {nullptr, nullptr, nullptr, "暂无数据"},
    };
    for (const Case& c : cases) {
        SubwayDirection d;
        d.parseSubwayDirectionWithXmap(decoded(direction(c.to, c.start, c.end)).get());
        EXPECT_EQ(SubwayTimeDetailView::directionText(d), c.text);
    }
    SubwayDirection emptyName;
    emptyName.direction = "";
    emptyName.startTime = "06:00";
    emptyName.endTime = "23:00";
    EXPECT_EQ(SubwayTimeDetailView::directionText(emptyName), "06:00-23:00");
}

TEST_F(SubwayStationInfoTest, TimesAloneMakeOneBorderedBlockFourBelowTheTop) {
    auto view = show({line("1号线", {direction("苹果园", "05:10", "22:55"), direction("四惠东", "05:05", nullptr)})}, {});
    ASSERT_TRUE(view->timeDetailView());
    EXPECT_FALSE(view->exitDetailView());
    const kit::Rect border = view->timeBorderView()->frame();
    EXPECT_FLOAT_EQ(border.origin.y + 4, SubwayView::kTop);  // the common insets put the block at 4
    EXPECT_FLOAT_EQ(view->frame().size.height, border.size.height + 4);
    EXPECT_FLOAT_EQ(view->timeDetailView()->frame().size.width, 320 - 16);
    const auto shown = texts(*view);
    EXPECT_EQ(shown, (std::vector<std::string>{"本站点首末班时间", "1号线", "苹果园\t\t05:10-22:55", "四惠东\t\t暂无数据"}));
    EXPECT_TRUE(world.driver.findText("本站点首末班时间"));
}

TEST_F(SubwayStationInfoTest, ExitsFollowSevenLowerAndOnlyANamedFirstStationGetsAButton) {
    auto view = show({line("1号线", {direction("苹果园", "05:10", "22:55")})},
                     {exitWith("A口", "东方广场", {XValue::map({{1, XValue::text("王府井")}}),
                                                   XValue::map({{1, XValue::text("东单")}})}),
                      exitWith("B口", "百货大楼", {}), exitWith("C口", "新东安", {XValue::map({})})});
    ASSERT_TRUE(view->exitDetailView());
    const kit::Rect times = view->timeBorderView()->frame(), exits = view->exitBorderView()->frame();
    EXPECT_FLOAT_EQ(exits.origin.y + 4, times.origin.y + times.size.height + 4 + SubwayView::kGap);
    EXPECT_FLOAT_EQ(view->frame().size.height, exits.origin.y + exits.size.height + 4);
    const auto shown = texts(*view->exitDetailView());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "最近车站"), 1);
    ASSERT_EQ(view->exitDetailView()->stationButtons().size(), 1u);
    EXPECT_EQ(view->exitDetailView()->stationButtons()[0]->titleForState(kit::ControlStateNormal), "王府井");

    ASSERT_TRUE(world.driver.tap(*view->exitDetailView()->stationButtons()[0]));
    EXPECT_EQ(searches->names, (std::vector<std::string>{"王府井"}));
}

TEST_F(SubwayStationInfoTest, ALongStationNameIsCutEightBeforeTheRightEdgeAndATapAfterTheDetailIsGoneDoesNothing) {
    auto view = show({}, {exitWith("A口", "东方广场", {XValue::map({{1, XValue::text(std::string(60, 'W').c_str())}})})});
    auto block = view->exitDetailView();
    ASSERT_TRUE(block);
    ASSERT_EQ(block->stationButtons().size(), 1u);
    const kit::Rect button = block->stationButtons()[0]->frame();
    EXPECT_FLOAT_EQ(button.origin.x + button.size.width, block->tableWidth - 8);
    EXPECT_FLOAT_EQ(view->exitBorderView()->frame().origin.y + 4, SubwayView::kTop);  // no times: exits first

    searches.reset();
    EXPECT_TRUE(world.driver.tap(*block->stationButtons()[0]));  // nothing to tell, nothing breaks
}

}  // namespace
