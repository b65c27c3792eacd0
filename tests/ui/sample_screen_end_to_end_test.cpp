// The sample screen of the shared pieces driven like a person would, on the virtual clock: pushed,
// its form marks a wrong phone number and accepts the corrected one behind a waiting indicator
// closed by its cross, a table mask sets the sort, its list loads three pages and their pictures
// (each downloaded once) from a loopback server, a failed first page offers a tap to reload, back
// and swipe-back pop it; photographed with pixel probes.
#include <gtest/gtest.h>

#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "tests/app/light_context.h"
#include "tests/support/component_sample_screen.h"
#include "tests/support/sample_page_server.h"
#include "tests/support/ui_driver.h"
#include "ui/inputs/border_text_field_view.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/lists/default_table_data_source.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/inputs/text_field_tip.h"
#include "tests/support/source_paths.h"

namespace {

using testing_support::ComponentSampleScreen;
using testing_support::LightContext;
using testing_support::SamplePageServer;
using testing_support::UiDriver;

std::string shot(const std::string& name) { return std::string(testing_support::screenshotDir()) + "/" + name; }

// The action codes the context records, in order, in place of its log.
struct RecordedActions {
    std::vector<std::string> codes;
};

class SampleScreenEndToEnd : public ::testing::Test {
protected:
    SampleScreenEndToEnd() {
        context = &env.make();
        context->callbacks().addRecord = [a = actions](const std::string& code) { a->codes.push_back(code); };
        navigation = std::make_shared<CustomNavigationController>(std::make_shared<BaseViewController>());
        ui.setRoot(navigation);
        ui.settle();
    }

    std::shared_ptr<ComponentSampleScreen> pushSample(bool waitForFirstPage = true) {
        auto screen = ComponentSampleScreen::create(server.pageUrl());
        navigation->pushViewController(screen, true);
        ui.settle();
        if (!waitForFirstPage) return screen;
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return screen->pagesLoaded() >= 1; }, 10));
        ui.settle();
        return screen;
    }
    // Drags the list from near its bottom to near its top, then waits for the page it asks for.
    void pullList(ComponentSampleScreen& screen, int expectedPages) {
        kit::Rect list = screen.list()->convertRectTo(screen.list()->bounds(), nullptr);
        screen.list()->setContentOffset(screen.list()->maximumOffset());
        ui.drag({160, list.maxY() - 20}, {160, list.minY() + 20}, 10, 0.3);
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return screen.pagesLoaded() >= expectedPages; }, 10));
        ui.settle();
    }

    UiDriver ui;
    LightContext env;
    KovraMapInit* context = nullptr;
    std::shared_ptr<RecordedActions> actions = std::make_shared<RecordedActions>();
    std::shared_ptr<CustomNavigationController> navigation;
    SamplePageServer server{3};
};

TEST_F(SampleScreenEndToEnd, FormSortListPicturesReloadAndBackThroughTheSharedPieces) {
    auto screen = pushSample();
    ASSERT_EQ(ui.navigationStack().size(), 2u);
    EXPECT_EQ(screen->rows()->labelStringItems.size(), 10u);
    ASSERT_FALSE(screen->navigationItem().leftBarButtonItems().empty());

    // A wrong phone number: red border and the tip above the field.
    const auto& field = screen->phoneField()->textFieldTip();
    ASSERT_TRUE(ui.tap(*field));
    ui.type("1540000");
    ASSERT_TRUE(ui.tap(*screen->navigationItem().rightBarButtonItems().back()->customView()));
    EXPECT_FALSE(screen->submitted);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->tipLabel()->hidden);
    EXPECT_EQ(field->tipLabel()->text, ComponentSampleScreen::kPhoneTip);
    kit::Color red = context->skin()->errorTipRedColor();
    EXPECT_EQ(field->layer.borderColor, red);
    ASSERT_TRUE(ui.screenshot(shot("sample_screen_wrong_field.png")));
    kit::Rect tip = field->tipLabel()->convertRectTo(field->tipLabel()->bounds(), nullptr);
    kit::Color probe = ui.pixel({tip.origin.x + 1.5f, tip.maxY() - 2});
    EXPECT_NEAR(probe.r, red.r, 0.05);
    EXPECT_NEAR(probe.g, red.g, 0.05);
    EXPECT_NEAR(probe.b, red.b, 0.05);
    // ... wholly below the navigation bar, not half under it.
    kit::NavigationBar& bar = *screen->navigationController()->navigationBar();
    EXPECT_GE(tip.minY(), bar.convertRectTo(bar.bounds(), nullptr).maxY());

    // Corrected: the marks go and the form is accepted.
    ASSERT_TRUE(ui.tap(*field));
    EXPECT_TRUE(field->tipLabel()->hidden);
    ui.type("0000");
    ASSERT_TRUE(ui.tap(*screen->navigationItem().rightBarButtonItems().back()->customView()));
    EXPECT_TRUE(screen->submitted);
    EXPECT_TRUE(field->tipLabel()->hidden);
    EXPECT_EQ(field->layer.borderColor, kit::Color::clear());

    // The accepted form waits behind the modal indicator; its cross cancels and the screen hears.
    ASSERT_TRUE(screen->waiting() && screen->waiting()->isLoading());
    ASSERT_TRUE(screen->waiting()->crossBtn());
    ASSERT_TRUE(ui.tap(*screen->waiting()->crossBtn()));
    ui.settle();
    EXPECT_TRUE(screen->submitCancelled);
    EXPECT_FALSE(screen->waiting()->isLoading());
    EXPECT_EQ(screen->waiting()->dimView()->superview(), nullptr);

    // The sort mask: the chosen row reaches the screen and the mask goes.
    ASSERT_TRUE(ui.tap(*screen->sortButton()));
    ui.settle();
    ASSERT_TRUE(screen->sortMask() && screen->sortMask()->isShowing());
    EXPECT_EQ(screen->sortMask()->currentSelectedIndex(), 0);
    ASSERT_TRUE(ui.tap(*screen->sortMask()->cellAtRow(2)));
    ui.settle();
    EXPECT_EQ(screen->sortChoice(), 2);
    EXPECT_FALSE(screen->sortMask()->isShowing());

    // Three pages from the server; the footer goes with the last one.
    pullList(*screen, 2);
    EXPECT_EQ(screen->rows()->labelStringItems.size(), 20u);
    ASSERT_TRUE(screen->list()->refreshFooterView());
    pullList(*screen, 3);
    EXPECT_EQ(screen->rows()->labelStringItems.size(), 30u);
    EXPECT_FALSE(screen->list()->refreshFooterView());
    EXPECT_EQ(server.pageRequests(), 3u);
    EXPECT_EQ(screen->pictureUrls().back(), server.url(SamplePageServer::picturePath(29)));

    // Every picture arrives; rows shown again read them from the cache.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return screen->picturesArrived() >= 30; }, 10));
    screen->list()->setContentOffset({0, 0});
    ui.settle();
    auto first = screen->list()->cellForRow({0, 0});
    ASSERT_TRUE(first && first->imageView()->image);
    ASSERT_TRUE(ui.screenshot(shot("sample_screen_three_pages.png")));
    kit::Rect list = screen->list()->convertRectTo(screen->list()->bounds(), nullptr);
    kit::Color row = ui.pixel({list.maxX() - 10, list.minY() + 10});
    EXPECT_GT(row.r, 0.95) << "white rows";
    kit::Rect picture = first->imageView()->convertRectTo(first->imageView()->bounds(), nullptr);
    kit::Color disc = ui.pixel({picture.midX(), picture.midY()});
    EXPECT_NEAR(disc.r, 1.0, 0.05) << "the first row's orange disc";
    EXPECT_NEAR(disc.g, 0x90 / 255.0, 0.05);
    EXPECT_NEAR(disc.b, 0.0, 0.05);

    // Swipe-back pops; a second sample screen goes with its back button.
    ui.swipe(*screen->view(), kit::SwipeDirection::Right);
    ui.settle();
    EXPECT_EQ(ui.navigationStack().size(), 1u);
    // A second screen whose first page fails shows the reload view; its tap loads the page, whose
    // pictures come from the cache.
    server.failPages = true;
    auto second = pushSample(false);
    ASSERT_EQ(ui.navigationStack().size(), 2u);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return second->netError(); }, 10));
    ui.settle();
    ASSERT_TRUE(second->reloadView());
    EXPECT_EQ(second->reloadView()->noResultLabel()->text, POINoResultView::kNetProblemText);
    EXPECT_EQ(second->reloadView()->superview(), second->view().get());
    server.failPages = false;
    ASSERT_TRUE(ui.tap(*second->reloadView()));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return second->pagesLoaded() >= 1; }, 10));
    ui.settle();
    EXPECT_FALSE(second->reloadView());
    EXPECT_EQ(second->rows()->labelStringItems.size(), 10u);
    EXPECT_EQ(server.pageRequests(), 5u);
    ASSERT_TRUE(second->list()->cellForRow({0, 0}));
    EXPECT_TRUE(second->list()->cellForRow({0, 0})->imageView()->image);
    for (int r = 0; r < 3 * SamplePageServer::kRowsPerPage; ++r) EXPECT_EQ(server.pictureRequests(r), 1u) << r;

    ASSERT_TRUE(ui.tap(*second->navigationItem().leftBarButtonItems().back()->customView()));
    ui.settle();
    EXPECT_EQ(ui.navigationStack().size(), 1u);
    EXPECT_EQ(actions->codes, (std::vector<std::string>{"EHA", "EAE", "EAE"}));
}

TEST_F(SampleScreenEndToEnd, AFailedPageShowsTheErrorAndTheNextPullAsksAgain) {
    auto screen = pushSample();
    server.failPages = true;
    pullList(*screen, 1);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return screen->netError(); }, 10));
    ui.settle();
    ASSERT_TRUE(screen->list()->refreshFooterView());
    EXPECT_NE(screen->list()->refreshFooterView()->statusLabel()->text, EGORefreshTableFooterView::kPullText);
    server.failPages = false;
    pullList(*screen, 2);
    EXPECT_EQ(screen->pagesLoaded(), 2);
    EXPECT_FALSE(screen->netError());
}

}  // namespace
