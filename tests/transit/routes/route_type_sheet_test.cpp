/*
 * Tests the TrafficTypeView sheet held by the context, which is shown for a place and offers four
 * buttons tagged 0 to 3. Each button closes the sheet and opens TrafficSearchController with the
 * place as the end. The cases check the selected segment, whether the start is my position and a
 * search follows at once, and the first code logged. The other tests check that a tap outside
 * closes the sheet without changing the navigation stack, that a second place replaces the first,
 * and the buttons' layout.
 */
#include <gtest/gtest.h>

#include "kit/ui/controls/button.h"
#include "tests/transit/routes/route_plans_builders.h"
#include "tests/transit/routes/route_world.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/buttons/custom_segmented_control.h"
#include "context/context.h"

namespace {

using namespace route_testing;
using namespace testing_support;

class RouteTypeSheetTest : public ::testing::Test {
protected:
    TrafficTypeView& sheet() { return *w.world.context->trafficTypeView(); }
    std::shared_ptr<PlaceObject> place(const std::string& name) {
        // Every place shares one point and address, so the tests can check that name and address
        // reach the search screen.
        auto p = std::make_shared<PlaceObject>(name, kit::Point{113.33f, 23.13f}, PlaceObject::kChosenPlace);
        p->setAddress("天河路208号");
        return p;
    }
    kit::Button* sheetButton(int tag) {
        // Only buttons under the sheet's content view count, so buttons with the same tag
        // elsewhere are ignored; the result is null when none matches.
        return w.ui().find<kit::Button>(
            [&](const kit::Button& b) { return b.tag == tag && b.isDescendantOf(sheet().contentView().get()); });
    }
    std::vector<std::string> codesFrom(size_t mark) {
        return {w.codes().begin() + static_cast<long>(mark), w.codes().end()};
    }
    RouteWorld w;
};

TEST_F(RouteTypeSheetTest, EachButtonOpensTheRouteSearchOnItsSegmentWithThePlaceAsEnd) {
    w.world.fix(113.32, 23.12);
    w.ui().settle(1);
    struct Case {
        int tag;
        const char* code;
        int segment;
        bool startKept;  // the search's own start ("myPosition") and a search at once
    } cases[] = {{0, "SEF", 0, true}, {1, "SEG", 1, true}, {2, "SEH", 2, true}, {3, "SEI", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The answer is scripted again each round and the request count is read before the tap, so
        // sent + 1 means exactly one new answered request.
        w.server.script(kSearchPath, Answer::map(answerWith({busPlan(1, 20)})));
        const size_t sent = w.requests().size();
        sheet().showWithPlaceObject(place("星光影城"));
        w.ui().settle(1);
        size_t mark = w.codes().size();
        ASSERT_TRUE(sheetButton(c.tag));
        ASSERT_TRUE(w.ui().tap(*sheetButton(c.tag)));
        w.ui().settle(1);
        EXPECT_EQ(codesFrom(mark).front(), c.code);
        EXPECT_FALSE(sheet().isShowing());
        std::shared_ptr<TrafficSearchController> search;
        // A plans screen may sit above the search screen after the search, so the stack is scanned
        // for the last TrafficSearchController instead of taking the top.
        for (auto& screen : w.nav().viewControllers())
            if (auto s = std::dynamic_pointer_cast<TrafficSearchController>(screen)) search = s;
        ASSERT_TRUE(search);
        EXPECT_EQ(search->segmentedControl()->getSelectedSegmentIndex(), c.segment);
        EXPECT_EQ(search->endPlaceObject()->name, "星光影城");
        EXPECT_EQ(search->endPlaceObject()->address, "天河路208号");
        EXPECT_EQ(search->startPlaceObject()->name, c.startKept ? Context::current().text("myPosition") : "");
        if (c.startKept) {
            ASSERT_TRUE(w.routesAnswered(sent + 1));
        } else {
            w.ui().settle(1);
            EXPECT_EQ(w.requests().size(), sent);
        }
        // Popping to the first screen resets the stack for the next case.
        w.nav().popToViewController(w.nav().viewControllers().front().get(), false);
        w.ui().settle(1);
    }
}

TEST_F(RouteTypeSheetTest, ATapOutsideClosesTheSheetAndASecondPlaceReplacesTheFirst) {
    sheet().showWithPlaceObject(place("星光影城"));
    sheet().showWithPlaceObject(place("天河城"));
    w.ui().settle(1);
    EXPECT_EQ(sheet().destination->name, "天河城");
    const auto stack = w.ui().navigationStack();
    size_t mark = w.codes().size();
    ASSERT_TRUE(w.ui().tap(kit::Point{160, 100}));
    w.ui().settle(1);
    // The outside tap logs exactly one code, SEJ.
    EXPECT_EQ(codesFrom(mark), std::vector<std::string>{"SEJ"});
    EXPECT_FALSE(sheet().isShowing());
    EXPECT_EQ(w.ui().navigationStack(), stack);
}

TEST_F(RouteTypeSheetTest, TheFourButtonsShareTheRowBelowTheTitle) {
    // The buttons share the width minus an 8-point margin on each side; on a 320-point screen w4
    // is 76 and the buttons start at x 8, 84, 160 and 236.
    const float width = Context::current().screenWidth(), w4 = (width - 16) / 4;
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        kit::Button* button = nullptr;
        for (auto& v : sheet().contentView()->subviews())
            if (auto* b = dynamic_cast<kit::Button*>(v.get()); b && b->tag == tag) button = b;
        ASSERT_TRUE(button);
        EXPECT_FLOAT_EQ(button->frame().origin.x, 8 + w4 * static_cast<float>(tag));
        EXPECT_FLOAT_EQ(button->frame().size.width, w4);
        EXPECT_FLOAT_EQ(button->frame().size.height, TrafficTypeView::kButtonHeight);
    }
    EXPECT_EQ(sheet().showContentViewAnimationType(), 1);
    EXPECT_EQ(sheet().hideContentViewAnimationType(), 1);
}

}  // namespace
