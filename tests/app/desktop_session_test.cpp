// The window's wiring that needs no display: the position steps of Ctrl+arrows and the file of
// visible texts the window tests read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop_session.h"
#include "kit/device/location_provider.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"

namespace {

using kit::InputKey;

TEST(DesktopSession, ArrowsStepThePositionFiftyMetresEachWay) {
    struct Case {
        InputKey key;
        double dLat, dLon;  // signs of the change
    } cases[] = {{InputKey::Up, 1, 0}, {InputKey::Down, -1, 0}, {InputKey::Left, 0, -1}, {InputKey::Right, 0, 1}};
    kit::LocationFix from;
    from.latitude = 23.2;
    from.longitude = 113.3;
    from.horizontalAccuracy = 65;
    for (const auto& c : cases) {
        auto to = steppedPosition(from, c.key);
        ASSERT_TRUE(to);
        EXPECT_NEAR(kit::geodesicDistance(from.latitude, from.longitude, to->latitude, to->longitude),
                    kPositionStepMetres, 1.0);
        EXPECT_EQ(to->latitude > from.latitude, c.dLat > 0);
        EXPECT_EQ(to->longitude > from.longitude, c.dLon > 0);
        EXPECT_EQ(to->horizontalAccuracy, 65);
    }
    EXPECT_FALSE(steppedPosition(from, InputKey::Return));
    // Across the date line and at the pole the position stays a position.
    from.longitude = 179.9999;
    EXPECT_NEAR(steppedPosition(from, InputKey::Right)->longitude, -179.9996, 1e-3);
    from.latitude = 89.9999;
    EXPECT_EQ(steppedPosition(from, InputKey::Up)->latitude, 90);
}

TEST(DesktopSession, VisibleTextsGoTopToBottomWithoutHiddenOnes) {
    testing_support::UiDriver ui;
    testing_support::TempDir dir;
    auto add = [&](kit::Rect frame, const std::string& text, bool hidden = false) {
        auto label = kit::make<kit::Label>(frame);
        label->text = text;
        label->hidden = hidden;
        ui.window().addSubview(label);
    };
    add({10, 200, 100, 20}, "下");
    add({150, 50, 100, 20}, "右上");
    add({10, 50, 100, 20}, "左上");
    add({10, 100, 100, 20}, "藏", true);
    auto field = kit::make<kit::TextField>(kit::Rect(10, 120, 200, 30));
    field->setText("美食");
    ui.window().addSubview(field);
    const std::string path = (dir.path() / "texts.txt").string();
    ASSERT_TRUE(writeVisibleTexts(ui.window(), path));
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "左上\n右上\n美食\n下\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_FALSE(writeVisibleTexts(ui.window(), (dir.path() / "missing" / "texts.txt").string()));
}

}  // namespace
