// Segmented controls: taps by mode and segment, selection by code, enabling, and packing by the
// segments' pictures on phones and tablets.
#include "tests/support/loopback_hosts.h"
#include "ui/buttons/custom_segmented_control.h"

#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "tests/ui/component_fixture.h"

namespace {

using testing_support::ComponentTest;

// Keeps each index the control reports through its change action, in order, so a test can tell a
// silent selection from a reported one.
struct Target {
    void changed(CustomSegmentedControl& c) { reported.push_back(c.getSelectedSegmentIndex()); }
    std::vector<int> reported;
};

class SegmentedControlTest : public ComponentTest {
protected:
    // Makes an n-segment control in which every segment gets both pictures, 20x30 first and 40x30
    // second, and wires the change action to the shared target; a segment without the second
    // picture does not react to taps.
    std::shared_ptr<CustomSegmentedControl> wired(int n, kit::Rect frame = {0, 0, 320, 40}) {
        auto control = CustomSegmentedControl::initWithFrame(frame, n);
        for (int i = 0; i < n; ++i)
            control->setButtonSelectedImage(kit::Image::blank({20, 30}), kit::Image::blank({40, 30}), i);
        control->addTarget(target, &Target::changed);
        return control;
    }
    // Reads each button's selected look, which can differ from getSelectedSegmentIndex, as the
    // no-selected-states cases show.
    std::vector<bool> looks(const CustomSegmentedControl& c) {
        std::vector<bool> selected;
        for (const auto& b : c.buttonArray()) selected.push_back(b->selected());
        return selected;
    }
    std::shared_ptr<Target> target = std::make_shared<Target>();
};

TEST_F(SegmentedControlTest, TapsByModeAndSegment) {
    struct Case {
        bool noSelectedStates;
        int preset;  // setSelectedSegmentIndex before the taps, -1 for none
        std::vector<int> taps;
        std::vector<int> reported;
        int index;
        std::vector<bool> looks;
    };
    // Normally a tap on the segment already chosen is not reported: the index starts at 0 with
    // nothing looking selected, so tapping 0 is silent, and in 1, 1, 2 only the first 1 and the 2
    // are heard. After setAllunselected every tap is reported, repeats included, the index follows
    // the last tap and no segment ever looks selected.
    for (const Case& c : {
             Case{false, -1, {0}, {}, 0, {false, false, false}},
             Case{false, -1, {1}, {1}, 1, {false, true, false}},
             Case{false, -1, {1, 1, 2}, {1, 2}, 2, {false, false, true}},
             Case{false, 2, {2, 0}, {0}, 0, {true, false, false}},
             Case{true, -1, {0, 0, 2}, {0, 0, 2}, 2, {false, false, false}},
             Case{true, 1, {1, 1}, {1, 1}, 1, {false, false, false}},
         }) {
        SCOPED_TRACE(::testing::Message() << c.noSelectedStates << " " << c.preset << " " << c.taps.size());
        target->reported.clear();
        auto control = wired(3);
        // The preset goes through setSelectedSegmentIndex, which does not report, so for preset 2
        // and taps 2, 0 only the 0 is heard.
        if (c.preset >= 0) control->setSelectedSegmentIndex(c.preset);
        // Called after the preset, so it clears the preset's look: preset 1 ends with nothing
        // looking selected.
        if (c.noSelectedStates) control->setAllunselected();
        for (int tap : c.taps) control->buttonArray()[tap]->sendActions(kit::ControlEventTouchUpInside);
        EXPECT_EQ(target->reported, c.reported);
        EXPECT_EQ(control->getSelectedSegmentIndex(), c.index);
        EXPECT_EQ(looks(*control), c.looks);
    }
}

TEST_F(SegmentedControlTest, BuildsSegmentsAndSelectsByCodeSilently) {
    auto one = CustomSegmentedControl::initWithFrame({0, 0, 100, 30}, 0);
    // A count of 0 still builds one segment.
    EXPECT_EQ(one->numberButton(), 1);
    auto three = wired(3);
    // 320 split three ways is about 106.7; each segment is expected 106 wide at x = 106 i, so the
    // width is rounded down and the last 2 points stay empty.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(three->buttonArray()[i]->frame(), (kit::Rect{106.0f * i, 0, 106, 40}));
    // -1 and 3 lie outside 0..2 and leave every segment unselected.
    for (int bad : {-1, 3}) three->setSelectedSegmentIndex(bad);
    EXPECT_EQ(looks(*three), (std::vector<bool>{false, false, false}));
    three->setSelectedSegmentIndex(1);
    // A selection by code never calls the target, unlike a tap.
    EXPECT_TRUE(target->reported.empty());
    three->setAllunselected();
    // In no-selected-states mode a selection by code still shows on its segment, and the mode
    // stays on.
    three->setSelectedSegmentIndex(1);
    EXPECT_EQ(looks(*three), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(three->hasNoSelectedStates());

    // Unwired segments (never given a normal picture) do not react.
    auto bare = CustomSegmentedControl::initWithFrame({0, 0, 320, 40}, 2);
    bare->addTarget(target, &Target::changed);
    // The second picture is null, so this segment stays inert when tapped.
    bare->setButtonSelectedImage(kit::Image::blank({1, 1}), nullptr, 1);
    bare->buttonArray()[1]->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_TRUE(target->reported.empty());
}

TEST_F(SegmentedControlTest, DisablingAllButTheChosenSegment) {
    auto control = wired(4);
    control->setEnabled(false, 2);
    // Index 9 is past the four segments and changes nothing.
    control->setEnabled(false, 9);
    control->setSelectedSegmentIndex(2);
    // Disables every segment but the selected one and leaves that one as it was: segment 2 was
    // already disabled, so all four end disabled. Once the whole control is enabled again, the
    // same call keeps 2 enabled and disables the others.
    control->setAllUnselectedSegmentDisable();
    std::vector<bool> enabled;
    for (const auto& b : control->buttonArray()) enabled.push_back(b->enabled());
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
    control->setSegmentedcontrolEnabled(true);
    control->setAllUnselectedSegmentDisable();
    EXPECT_TRUE(control->buttonArray()[2]->enabled());
    EXPECT_FALSE(control->buttonArray()[3]->enabled());
}

TEST_F(SegmentedControlTest, PhonePacksSegmentsByTheirPictures) {
    auto control = wired(3, {10, 20, 320, 40});
    // On a phone the segments are packed edge to edge by their 40x30 pictures, at x 0, 40 and 80,
    // and the control shrinks to 3 x 40 = 120 by 30 but keeps its origin.
    control->resizeFrameForBigGap();
    EXPECT_EQ(control->buttonArray()[2]->frame(), (kit::Rect{80, 0, 40, 30}));
    EXPECT_EQ(control->frame(), (kit::Rect{10, 20, 120, 30}));
}

TEST_F(SegmentedControlTest, TitleControlHasTwoOrangeTitledSegments) {
    auto control = CustomTitleSegmentedControl::initSegmentedControlWithTitles({"全部", "有图"});
    // Two 90-wide titled segments make a control 180 by 32, placed 6.5 down.
    EXPECT_EQ(control->frame(), (kit::Rect{0, 6.5f, 180, 32}));
    ASSERT_EQ(control->numberButton(), 2);
    EXPECT_EQ(control->buttonArray()[1]->frame(), (kit::Rect{90, 0, 90, 32}));
    EXPECT_EQ(control->buttonArray()[1]->currentTitle(), "有图");
    // An unselected title is orange; selecting its segment turns it white.
    EXPECT_EQ(control->buttonArray()[1]->currentTitleColor(), kit::Color::orange());
    control->setSelectedSegmentIndex(1);
    EXPECT_EQ(control->buttonArray()[1]->currentTitleColor(), kit::Color::whiteColor());
}

class TabletSegmentedControlTest : public SegmentedControlTest {
protected:
    static kit::DeviceProfile tablet() {
        kit::DeviceProfile p;
        p.screenSize = {768, 1024};
        p.idiom = kit::DeviceIdiom::Pad;
        return p;
    }
    // Rebuilds the context on construction, replacing the one the base fixture made.
    TabletSegmentedControlTest() { rebuild(); }
    // The old context is released and the tablet profile set before the new context is built, so
    // the new one sees the tablet; the test confirms this with isIpad.
    void rebuild() {
        kit::Application::shared().setDevice(tablet());
        context.reset();
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
    }
};

TEST_F(TabletSegmentedControlTest, BigGapSpreadsSegmentsAndCentresALoneOne) {
    ASSERT_TRUE(context->isIpad());
    struct Case {
        int n;
        std::vector<float> xs;
    };
    // Width 600, pictures 40 wide: gaps (600 - 40 n - 128) / (n - 1).
    for (const Case& c : {Case{1, {280}}, Case{2, {64, 496}}, Case{3, {64, 280, 496}}}) {
        SCOPED_TRACE(c.n);
        auto control = wired(c.n, {0, 0, 600, 40});
        // A single segment is centred: (600 - 40) / 2 = 280. Two give a gap of (600 - 80 - 128) /
        // 1 = 392, so 64 and 64 + 40 + 392 = 496; three give 352 / 2 = 176, so 64, 280 and 496,
        // leaving 64 free at each end.
        control->resizeFrameForBigGap();
        for (int i = 0; i < c.n; ++i) EXPECT_FLOAT_EQ(control->buttonArray()[i]->frame().origin.x, c.xs[i]);
        // On a tablet the control keeps its full 600 width and only takes the 30-point picture
        // height.
        EXPECT_EQ(control->frame(), (kit::Rect{0, 0, 600, 30}));
    }
    auto packed = wired(3, {0, 0, 600, 40});
    // resizeFrame packs edge to edge, the third segment at 2 x 40 = 80, yet on a tablet the
    // control stays 600 wide.
    packed->resizeFrame();
    EXPECT_FLOAT_EQ(packed->buttonArray()[2]->frame().origin.x, 80);
    EXPECT_FLOAT_EQ(packed->frame().size.width, 600);
}

}  // namespace
