/*
 * Tests formatting and layout helpers of the plan lists without any server. Covered are the
 * one-line bus summary of a plan, the bus data source's top and taxi tip texts, plan tag badges,
 * tip view insets and titles, and option table rows. Small builders create steps, plans and tags,
 * and every test runs under DrivenContextTest.
 */
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "kit/ui/controls/label.h"
#include "tests/ui/driven_context_fixture.h"
#include "transit/screens/routes/plans/bus_plan_view_data_source_imp.h"
#include "transit/screens/routes/plans/busline_option_table_data_source.h"
#include "transit/screens/routes/plans/traffic_plan_tag_view.h"
#include "transit/screens/routes/plans/traffic_plan_tip_view.h"
#include "transit/screens/routes/plans/traffic_plan_view_data_source.h"
#include "ui/base/view_helper.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/table_view_cell.h"

namespace {

// Localized text for a key, so expectations match whatever text the context supplies.
std::string t(const char* key) { return AuxiliaryFunc::languageText(key); }

// In the cases, type 2 steps carry a line name and type 1 steps, called walking there, carry a
// description.
std::shared_ptr<TrafficStep> step(int type, std::optional<std::string> line, std::optional<std::string> text = {}) {
    auto s = std::make_shared<TrafficStep>();
    s->trafficStepType = type;
    s->buslineName = std::move(line);
    s->stepDescription = std::move(text);
    return s;
}

// The plan type defaults to 2; the tip tests pass 3, 1 and 9.
std::shared_ptr<TrafficPlan> plan(std::vector<std::shared_ptr<TrafficStep>> steps, int32_t type = 2) {
    auto p = std::make_shared<TrafficPlan>(type);
    p->trafficStepArray = std::move(steps);
    return p;
}

std::shared_ptr<PlanTag> tag(int32_t type, std::string text) {
    auto t = std::make_shared<PlanTag>();
    t->tagType = type;
    t->tagDescription = std::move(text);
    return t;
}

using PlanListsTest = DrivenContextTest;

TEST_F(PlanListsTest, BusRowSummariesJoinLinesCutLongOnesAndFallBackToWalking) {
    const std::string twelve = "快速公交一号线往珠江新城站";  // 13 characters
    const std::string emoji = "BRT🚌快线一二三四五六";        // the bus at units 3-4: a pair
    const std::string pairAtCut = "一二三四五六七八九🚌快线";  // the pair at units 9-10
    // Line names of type 2 steps are joined with →, and type 1 steps are skipped. With more than
    // one line, a long name is cut to its first 10 UTF-16 units plus "...". The 13-character name
    // keeps 快速公交一号线往珠江. In the emoji case B, R, T, the pair, 快线 and 一二三 fill exactly 10 units. In
    // the pairAtCut case the pair would straddle units 9 and 10, so the cut keeps 9 units.
    struct Case {
        const char* what;
        std::shared_ptr<TrafficPlan> plan;
        std::string summary;
    } cases[] = {
        {"three short lines", plan({step(2, "1路"), step(1, {}), step(2, "2路"), step(2, "地铁3号线")}),
         "1路→2路→地铁3号线"},
        {"long first line", plan({step(2, twelve), step(2, "2路")}), "快速公交一号线往珠江..." "→2路"},
        {"a single long line stays whole", plan({step(2, twelve)}), twelve},
        {"empty first name", plan({step(2, ""), step(2, "2路")}), "→2路"},
        {"walking with two steps", plan({step(1, {}, "步行100米"), step(1, {}, "向左转步行50米")}), "向左转步行50米"},
        {"walking with one step", plan({step(1, {}, "步行100米")}), t("onFootOnly")},
        {"a cut never splits a surrogate pair", plan({step(2, pairAtCut), step(2, "2路")}),
         "一二三四五六七八九..." "→2路"},
        {"a pair before the cut stays", plan({step(2, emoji), step(2, "2路")}), "BRT🚌快线一二三..." "→2路"},
    };
    // A plan of walking steps only gives the last step's description, or the onFootOnly text when
    // there is a single step.
    for (const auto& c : cases)
        EXPECT_EQ(TrafficPlanViewDataSource::p_busLineInfoWithTrafficPlan(*c.plan), c.summary) << c.what;
}

TEST_F(PlanListsTest, TaxiLineTopLineAndAListThatFollowsTheLatestResult) {
    auto result = std::make_shared<TrafficResult>();
    result->startName = "体育中心";
    result->endName = "西门口";
    result->trafficResultExtraInfo = std::make_shared<TrafficResultExtraInfo>();
    result->trafficResultExtraInfo->taxiDuration = "约25分钟";
    result->trafficResultExtraInfo->taxiDistance = "";
    result->trafficResultExtraInfo->taxiCost = "约38元";
    // The data source reads result when asked, so field changes made after construction show up in
    // its texts.
    BusPlanViewDataSourceImp source(result);
    EXPECT_EQ(source.topTipText(), "体育中心→西门口");
    // The empty distance is left out, and duration and cost are joined with a full-width comma.
    EXPECT_EQ(source.bottomTipText(), "约25分钟，约38元");
    result->trafficResultExtraInfo->taxiDuration.reset();
    result->trafficResultExtraInfo->taxiCost = "";
    // With duration unset and cost empty nothing is left, so the line is empty.
    EXPECT_EQ(source.bottomTipText(), "");

    auto first = source.trafficPlanViewDataSource();
    EXPECT_EQ(source.planCount(), 0u);
    result->trafficPlanArray = {plan({step(2, "1路")}), plan({step(2, "2路")})};
    auto second = source.trafficPlanViewDataSource();
    // Asking after plans were added returns a different data source object, which sees both plans.
    EXPECT_NE(first, second);
    // The table only serves as the argument numberOfRows needs.
    kit::TableView table({0, 0, 304, 200});
    EXPECT_EQ(second->numberOfRows(table, 0), 2);
    EXPECT_EQ(source.planCount(), 2u);
}

TEST_F(PlanListsTest, BadgesForColouredTagTypesOnlyEightPointsApart) {
    // Tag type 7 gets no badge; types 1 and 3 become coloured labels in their given order.
    auto row = TrafficPlanTagView::initWithPlanTagArray({tag(1, "最快"), tag(7, "未知"), tag(3, "少换乘")});
    ASSERT_EQ(row->subviews().size(), 2u);
    auto* a = dynamic_cast<kit::Label*>(row->subviews()[0].get());
    auto* b = dynamic_cast<kit::Label*>(row->subviews()[1].get());
    EXPECT_EQ(a->backgroundColor, ViewHelper::getUIColorOfRed(64, 199, 173, 1));
    EXPECT_EQ(b->backgroundColor, ViewHelper::getUIColorOfRed(243, 130, 134, 1));
    // The badges are 8 points apart, and the row ends at the last badge's right edge.
    EXPECT_EQ(b->frame().origin.x - ViewHelper::getRightX(a->frame()), 8.f);
    EXPECT_EQ(row->frame().size.width, ViewHelper::getRightX(b->frame()));
    // With no coloured types the row has zero size.
    EXPECT_EQ(TrafficPlanTagView::initWithPlanTagArray({tag(0, "x"), tag(6, "y")})->frame().size, (kit::Size{0, 0}));
}

TEST_F(PlanListsTest, TipInsetsFollowWhichLinesHaveText) {
    auto car = plan({}, 3);
    car->carTotalDistance = "12公里";
    car->carTimeEvaluation = "约30分钟";
    car->carTaxiCost = "约40元";
    // A car plan with all three figures and kBehindTitle gets insets of 17, 15, 15 and 15.
    // figureLineForPlan joins the figures with a bar padded by two spaces.
    auto both = TrafficPlanTipView::initWithFrame({0, 0, 320, 75}, car, {}, TrafficPlanTipView::kBehindTitle);
    EXPECT_EQ(both->labelImgView()->contentEdgeInset(), (kit::EdgeInsets{17, 15, 15, 15}));
    EXPECT_EQ(TrafficPlanTipView::figureLineForPlan(*car), "12公里  |  约30分钟  |  约40元");

    auto walk = plan({}, 1);
    // A type 1 plan with kNoTags shows only its title, 步行方案, with vertical insets of 0.
    auto titleOnly = TrafficPlanTipView::initWithFrame({0, 0, 320, 75}, walk, {}, TrafficPlanTipView::kNoTags);
    EXPECT_EQ(titleOnly->labelImgView()->contentEdgeInset(), (kit::EdgeInsets{0, 15, 0, 15}));
    EXPECT_EQ(titleOnly->labelImgView()->titleLabel()->text, "步行方案");

    auto other = plan({}, 9);
    // Type 9 has an empty title, and its insets equal those of a fresh LabelImgView with the same
    // frame.
    auto none = TrafficPlanTipView::initWithFrame({0, 0, 320, 75}, other, {}, TrafficPlanTipView::kNoTags);
    EXPECT_EQ(TrafficPlanTipView::titleForPlan(*other), "");
    EXPECT_EQ(none->labelImgView()->contentEdgeInset(), LabelImgView::create({0, 0, 320, 75}, {}, "", "", nullptr, 2, true, 8)->contentEdgeInset());
}

TEST_F(PlanListsTest, OptionRowsCarryTitlesIconsAndSeparatorsButTheLast) {
    // A null image name leaves the row without an image; walkImage gives it one.
    BuslineOptionTableDataSource source({std::make_shared<BuslineOptionTableCellDataSourceObject>(std::nullopt, "时间最短"),
                                         std::make_shared<BuslineOptionTableCellDataSourceObject>("walkImage", "路程最短")});
    kit::TableView table({0, 0, 320, 88});
    auto first = source.cellForRow(table, {0, 0});
    auto last = source.cellForRow(table, {0, 1});
    EXPECT_EQ(first->textLabel()->text, "时间最短");
    EXPECT_EQ(first->imageView()->image, nullptr);
    EXPECT_NE(last->imageView()->image, nullptr);
    // Each row but the last gets a separator view tagged kSeparatorTag.
    EXPECT_TRUE(first->contentView()->viewWithTag(BuslineOptionTableDataSource::kSeparatorTag));
    EXPECT_FALSE(last->contentView()->viewWithTag(BuslineOptionTableDataSource::kSeparatorTag));
}

}  // namespace
