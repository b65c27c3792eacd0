// The share sheet: which choice reaches the delegate, and the sheet list of the context.
#include <gtest/gtest.h>

#include "context/auxiliary_func_alerts.h"
#include "personal/screens/common_share.h"
#include "tests/support/map_screen_world.h"

namespace {

struct Recorder : CommonShareDelegate {
    void sendAppContent(int scene) override { calls.push_back("app" + std::to_string(scene)); }
    void sendMessage() override { calls.push_back("message"); }
    std::vector<std::string> calls;
};

class CommonShareTest : public ::testing::Test {
protected:
    CommonShareTest() : world(setup()) { world.showRoot(); }
    static testing_support::MapScreenSetup setup() {
        testing_support::MapScreenSetup s;
        s.withScreens = true;
        s.settings["firstSetup"] = "NO";
        s.settings["updateSetup"] = "NO";
        return s;
    }
    size_t listedSheets() {
        size_t n = 0;
        for (auto& v : world.context->actionSheetArray()) n += v.lock() != nullptr;
        return n;
    }
    testing_support::MapScreenWorld world;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(CommonShareTest, EachButtonReachesTheDelegateAndTheAnsweredSheetLeavesTheList) {
    struct Case {
        bool hideMessage;
        std::string button;
        std::vector<std::string> calls;
    } cases[] = {
        {false, AuxiliaryFunc::languageText("sendMessage"), {"message"}},
        {false, AuxiliaryFunc::languageText("sendWXSceneSession"), {"app0"}},
        {false, AuxiliaryFunc::languageText("sendWXSceneTimeline"), {"app1"}},
        {true, AuxiliaryFunc::languageText("sendWXSceneSession"), {"app0"}},
        {false, AuxiliaryFunc::languageText("cancel"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        recorder->calls.clear();
        auto share = std::make_shared<CommonShare>(recorder, c.hideMessage);
        share->showShareSheet();
        world.driver.settle(1);
        EXPECT_EQ(listedSheets(), 1u);
        ASSERT_TRUE(world.driver.tapSheetButton(c.button));
        world.driver.settle(1);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(listedSheets(), 0u);
    }
}

TEST_F(CommonShareTest, HidingIsACancelAndWithoutMessageShareTheSheetHasNoMessageButton) {
    auto share = std::make_shared<CommonShare>(recorder, true);
    share->showShareSheet();
    world.driver.settle(1);
    EXPECT_FALSE(world.driver.findText(AuxiliaryFunc::languageText("sendMessage")));
    share->hideShareSheet();
    world.driver.settle(1);
    EXPECT_TRUE(world.driver.sheets().empty());
    EXPECT_EQ(listedSheets(), 0u);
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
