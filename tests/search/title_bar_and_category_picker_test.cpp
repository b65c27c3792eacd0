// The search title box and place header, and the merchant category trees and their picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "search/screens/input/merchant_type_controller.h"
#include "search/screens/results/search_title_view.h"
#include "ui/lists/specify_place_cell_view.h"
#include "tests/search/search_screen_fixture.h"
#include "context/context.h"

namespace {

using namespace search_testing;

struct TitleTaps : SearchTitleDelegate {
    int taps = 0;
    void onSearchTitleClicked() override { ++taps; }
};

struct Choices : MerchantTypeControllerProtocol {
    std::vector<std::pair<int, int>> chosen;
    void filterFinishedWithMainIndex(int main, int sub) override { chosen.emplace_back(main, sub); }
};

class TitleBarAndCategoryPickerTest : public SearchScreenTest {
protected:
    std::shared_ptr<MerchantTypeDataSource> tree(const char* file) {
        return MerchantTypeDataSource::initWithFile(MerchantTypeDataSource::resourcePath(file));
    }
};

TEST_F(TitleBarAndCategoryPickerTest, TheTitleIsCutSoTheSubtitleFitsAndATapReachesTheDelegateOnce) {
    auto taps = std::make_shared<TitleTaps>();
    auto title = SearchTitleView::initWithFrame({0, 0, 208, 40}, taps);
    auto screen = std::make_shared<BaseViewController>();
    navigation().pushViewController(screen, false);
    ui().settle(1);
    screen->navigationItem().setTitleView(title);
    navigation().setNavigationBarHidden(false, false);
    ui().settle(1);

    title->setTitle("餐厅", "（25个）");
    const float shortWidth = title->titleLabel->frame().size.width;
    EXPECT_EQ(title->titleLabel->frame().origin.x, 8);
    EXPECT_EQ(title->subTitleLabel->frame().origin.x, 8 + shortWidth);

    title->setTitle("一个非常非常非常非常非常长的搜索词语", "（1234个）");
    const auto t = title->titleLabel->frame(), s = title->subTitleLabel->frame();
    EXPECT_FLOAT_EQ(t.size.width + s.size.width, 208 - 16);
    EXPECT_EQ(title->subTitleLabel->text, "（1234个）");

    // Empty texts leave the labels as they were.
    title->setTitle("", "");
    EXPECT_EQ(title->titleLabel->text, "一个非常非常非常非常非常长的搜索词语");
    EXPECT_EQ(title->subTitleLabel->text, "（1234个）");

    ASSERT_TRUE(ui().tap(*title));
    EXPECT_EQ(taps->taps, 1);
}

TEST_F(TitleBarAndCategoryPickerTest, APlaceHeaderCutsALongName) {
    auto header = SpecifyPlaceCellView::initWithSpecifyPlace(
        PlaceObject("广州市天河区体育西路一百二十三号附近的一个很长很长的地方名字", 113.3, 23.1, 3));
    EXPECT_EQ(header->frame().size.height, 30);
    kit::Label* name = nullptr;
    for (const auto& view : header->subviews())
        if (auto* label = dynamic_cast<kit::Label*>(view.get())) name = label;
    ASSERT_TRUE(name);
    EXPECT_FLOAT_EQ(name->frame().origin.x + name->frame().size.width, 320 - 8);
    auto shortHeader = SpecifyPlaceCellView::initWithSpecifyPlace(PlaceObject("岗顶", 113.3, 23.1, 3));
    for (const auto& view : shortHeader->subviews()) {
        if (auto* label = dynamic_cast<kit::Label*>(view.get())) {
            EXPECT_LT(label->frame().size.width, 100);
        }
    }
}

TEST_F(TitleBarAndCategoryPickerTest, TheTwoTreesAndTheirCategories) {
    auto local = tree("catagory_local.xml");
    auto graph = tree("catagory_graph.xml");
    ASSERT_TRUE(local);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(local->isLocalTree());
    EXPECT_FALSE(graph->isLocalTree());
    EXPECT_EQ(local->getSubTitleWithMainIndex(0, 0), "美食全部");
    EXPECT_GE(local->getNumberOfRowsMainComponent(), 5);
    struct Case {
        const char* text;
        bool included;
    };
    const Case cases[] = {{"美食", true}, {"火锅", true}, {"火", false}, {"美食全", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(local->includeCategory(c.text), c.included) << c.text;
    EXPECT_TRUE(graph->includeCategory("药店"));
    const int last = local->getNumberOfRowsMainComponent() - 1;
    EXPECT_FALSE(local->shouldShowAccessoryDisclosureIndicatorForRow(last));
    EXPECT_TRUE(local->shouldShowAccessoryDisclosureIndicatorForRow(0));
    EXPECT_TRUE(local->shouldShowAccessoryDisclosureIndicatorForRow(500));

    EXPECT_FALSE(MerchantTypeDataSource::initWithFile(world->docs.str() + "/missing.xml"));
    const std::string broken = world->docs.str() + "/broken.xml";
    std::ofstream(broken) << "<categories><main word=\"x\">";
    auto damaged = MerchantTypeDataSource::initWithFile(broken);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->getNumberOfRowsMainComponent(), 0);
    // A tree that declares entities is not read at all.
    const std::string entities = world->docs.str() + "/entities.xml";
    std::ofstream(entities) << "<!DOCTYPE c [<!ENTITY e \"x\">]><categories><main word=\"&e;\"/></categories>";
    auto refused = MerchantTypeDataSource::initWithFile(entities);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->getNumberOfRowsMainComponent(), 0);
}

TEST_F(TitleBarAndCategoryPickerTest, AChoiceCompletesAtOnceOrAfterASubRow) {
    auto choices = std::make_shared<Choices>();
    auto local = tree("catagory_local.xml");
    auto picker = MerchantTypeController::initWithDataSouce(local, choices);
    navigation().pushViewController(picker, false);
    ui().settle(1);
    EXPECT_EQ(picker->title(), "更多分类");
    auto& view = *picker->merchantTypeView()->customPickerView();
    const int last = local->getNumberOfRowsMainComponent() - 1;
    view.didSelectRow(last, *view.mainTableView());
    ASSERT_EQ(choices->chosen.size(), 1u);
    EXPECT_EQ(choices->chosen.back(), std::make_pair(last, 0));
    view.didSelectRow(1, *view.mainTableView());
    EXPECT_EQ(choices->chosen.size(), 1u);
    view.didSelectRow(2, *view.subTableView());
    ASSERT_EQ(choices->chosen.size(), 2u);
    EXPECT_EQ(choices->chosen.back(), std::make_pair(1, 2));
    // The local tree's picker stays for its delegate to remove.
    EXPECT_EQ(top(), picker.get());

    auto graphPicker = MerchantTypeController::initWithDataSouce(tree("catagory_graph.xml"), choices);
    navigation().pushViewController(graphPicker, false);
    ui().settle(1);
    EXPECT_EQ(graphPicker->title(), "商户类型");
    auto& graphView = *graphPicker->merchantTypeView()->customPickerView();
    graphView.didSelectRow(0, *graphView.mainTableView());
    graphView.didSelectRow(1, *graphView.subTableView());
    ui().settle(1);
    EXPECT_EQ(choices->chosen.back(), std::make_pair(0, 1));
    EXPECT_EQ(top(), picker.get());
}

}  // namespace
