// The compass screen: the raw readings of the last fix, the card turned by the heading, and the
// picture shared to WeChat.
#include <gtest/gtest.h>

#include <cmath>

#include "context/language_config.h"
#include "kit/device/location_provider.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/magnetic_needle_controller.h"
#include "mapscreen/screens/magnetic_needle_view.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Records the pictures sent to WeChat beside the action codes.
struct SharingServices : testing_support::RecordingServices {
    // Recording kit that keeps each request handed to WeChat, read back by sent().
    std::shared_ptr<kit::RecordingWeChatKit> weChat = std::make_shared<kit::RecordingWeChatKit>();
    // Picture bytes and scene of each message handed to WeChat.
    std::vector<std::pair<size_t, int>> sent() const {
        // A message whose media is not an image counts as 0 bytes. The share test expects scene 1
        // for the timeline and 0 for a session.
        std::vector<std::pair<size_t, int>> out;
        for (const auto& r : weChat->sentRequests) {
            const auto* image = std::get_if<kit::WeChatImage>(&r.message.media);
            out.emplace_back(image ? image->data.size() : 0, static_cast<int>(r.scene));
        }
        return out;
    }
};

// Builds a world whose action records and WeChat kit go to services. services is declared before
// w, so it already exists when the constructor body copies it into the callbacks. The callbacks
// are set before showRoot, so anything recorded from showRoot on is kept.
struct CompassWorld {
    CompassWorld() : w(setup()) {
        KovraMapInit::Callbacks& calls = w.context->callbacks();
        // Each lambda holds its own copy of the shared pointer, which keeps the services alive for
        // as long as the callbacks are.
        calls.addRecord = [s = services](const std::string& code) { s->records.push_back(code); };
        calls.weChatKit = [s = services] { return std::static_pointer_cast<kit::WeChatKit>(s->weChat); };
        w.showRoot();
    }
    static MapScreenWorld::Setup setup() {
        MapScreenWorld::Setup s;
        s.withScreens = true;
        s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}};
        return s;
    }
    // Pushes a new compass screen and settles one step, so its labels are filled before the caller
    // checks them.
    std::shared_ptr<MagneticNeedleController> open() {
        auto compass = std::make_shared<MagneticNeedleController>();
        w.navigation()->pushViewController(compass, false);
        w.driver.settle(1);
        return compass;
    }
    // Returns the localized text for a key, or the key itself when the language config has no
    // value, so the expectations hold either way.
    std::string text(const char* key) const {
        return w.context->languageConfig()->getConfigStringValueFromKey(key).value_or(key);
    }
    std::shared_ptr<SharingServices> services = std::make_shared<SharingServices>();
    MapScreenWorld w;
};

// Each case builds its own world, so no fix from an earlier case carries over.
TEST(CompassScreen, ReadingsOfTheLastFix) {
    struct Case {
        const char* name;
        bool withFix;
        double speed;
        const char* longitude;
        const char* speedText;
        const char* altitude;
    } cases[] = {
        {"before any fix everything is 0", false, 0, "0.000000", "0.0km/h", "0.0m"},
        {"unknown speed shows 0", true, -1, "113.300000", "0.0km/h", "12.5m"},
        {"standing still", true, 0, "113.300000", "0.0km/h", "12.5m"},
        {"10 m/s is 36 km/h", true, 10, "113.300000", "36.0km/h", "12.5m"},
    };
    // Speed is turned from m/s to km/h: 10 × 3.6 = 36.0. A negative speed shows as 0.0, and the
    // longitude shows six decimals.
    for (const auto& c : cases) {
        CompassWorld cw;
        // The fix is delivered before the screen opens, so the labels must come from the stored
        // last fix.
        if (c.withFix) {
            kit::LocationFix f;
            f.longitude = 113.3;
            f.latitude = 23.1;
            f.altitude = 12.5;
            f.speed = c.speed;
            f.horizontalAccuracy = 65;
            f.verticalAccuracy = 8;
            f.timestamp = kit::Date::now().seconds;
            cw.w.location->deliverFix(f);
        }
        auto compass = cw.open();
        auto& view = *compass->magneticNeedleView();
        EXPECT_EQ(cw.text("longitude") + c.longitude, view.longitudeLabel()->text) << c.name;
        EXPECT_EQ(cw.text("speed") + c.speedText, view.speedLabel()->text) << c.name;
        EXPECT_EQ(cw.text("altitude") + c.altitude, view.altitudeLabel()->text) << c.name;
        EXPECT_EQ(cw.text("horizontalAccuracy") + (c.withFix ? "65.0m" : "0.0m"),
                  view.horizontalAccuracyLabel()->text)
            << c.name;
        EXPECT_EQ(cw.text("verticalAccuracy") + (c.withFix ? "8.0m" : "0.0m"), view.verticalAccuracyLabel()->text)
            << c.name;

        // A failure leaves the readings as they were.
        const std::string before = view.longitudeLabel()->text;
        cw.w.location->deliverFailure(kit::LocationErrorCode::Network);
        cw.w.driver.settle(1);
        EXPECT_EQ(before, view.longitudeLabel()->text) << c.name;
    }
}

// The card's angle is minus the heading in radians, so 90 degrees gives -π/2. The image transform
// is the rotation by that angle, which makes a its cosine and b its sine.
TEST(CompassScreen, CardTurnsAgainstTheHeading) {
    CompassWorld cw;
    auto compass = cw.open();
    auto& view = *compass->magneticNeedleView();
    EXPECT_EQ(0, view.direction) << "no heading yet";
    for (double degrees : {90.0, 180.0, 0.0}) {
        kit::Heading h;
        h.magneticHeading = degrees;
        h.headingAccuracy = 5;
        cw.w.location->deliverHeading(h);
        cw.w.driver.settle(1);
        EXPECT_NEAR(-degrees * M_PI / 180, view.direction, 1e-6) << degrees;
        const kit::AffineTransform t = view.compassImageView()->transform();
        EXPECT_NEAR(std::cos(view.direction), t.a, 1e-5) << degrees;
        EXPECT_NEAR(std::sin(view.direction), t.b, 1e-5) << degrees;
    }
    // A new screen starts from the last stored heading.
    kit::Heading h;
    h.magneticHeading = 90;
    h.headingAccuracy = 5;
    cw.w.location->deliverHeading(h);
    // The heading arrives while the old screen is open and that screen is then popped, yet the
    // newly opened one must still show -π/2.
    cw.w.navigation()->popViewController(false);
    cw.w.driver.settle(1);
    EXPECT_NEAR(-M_PI / 2, cw.open()->magneticNeedleView()->direction, 1e-6);
}

TEST(CompassScreen, ShareSendsThePictureToTheChosenScene) {
    CompassWorld cw;
    auto compass = cw.open();
    // Opening the screen records EK, so the last record before mark must be EK. Taking mark - 1
    // needs at least one record to exist.
    const size_t mark = cw.services->records.size();
    EXPECT_EQ((std::vector<std::string>{"EK"}),
              std::vector<std::string>(cw.services->records.begin() + static_cast<long>(mark) - 1,
                                       cw.services->records.end()));

    // Tapping share makes the picture and shows the sheet. Cancelling sends nothing but keeps the
    // picture.
    ASSERT_TRUE(cw.w.driver.tapText(cw.text("share")));
    ASSERT_TRUE(compass->shareImage());
    ASSERT_TRUE(cw.w.driver.tapSheetButton(cw.text("cancel")));
    EXPECT_TRUE(cw.services->sent().empty()) << "cancel sends nothing";
    EXPECT_TRUE(compass->shareImage()) << "the picture stays until the next share";

    ASSERT_TRUE(cw.w.driver.tapText(cw.text("share")));
    // The timeline choice sends a non-empty picture with scene 1, and the session choice sends one
    // with scene 0.
    ASSERT_TRUE(cw.w.driver.tapSheetButton(cw.text("sendWXSceneTimeline")));
    ASSERT_EQ(1u, cw.services->sent().size());
    EXPECT_GT(cw.services->sent()[0].first, 0u);
    EXPECT_EQ(1, cw.services->sent()[0].second);

    ASSERT_TRUE(cw.w.driver.tapText(cw.text("share")));
    ASSERT_TRUE(cw.w.driver.tapSheetButton(cw.text("sendWXSceneSession")));
    ASSERT_EQ(2u, cw.services->sent().size());
    EXPECT_EQ(0, cw.services->sent()[1].second);

    // After the screen opened, the three shares and the pop must leave EKA three times and then
    // EKB.
    cw.w.navigation()->popViewController(false);
    cw.w.driver.settle(1);
    EXPECT_EQ((std::vector<std::string>{"EKA", "EKA", "EKA", "EKB"}),
              std::vector<std::string>(cw.services->records.begin() + static_cast<long>(mark), cw.services->records.end()));
}

}  // namespace
