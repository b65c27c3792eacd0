#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "kit/device/device_identity.h"
#include "kit/device/local_notifications.h"
#include "kit/device/system_sounds.h"
#include "kit/device/telephony.h"
#include "kit/device/url_opener.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(UrlOpenerTest, OnlyValidAddressesOfHandledSchemesOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"tel:01062345678", true},
        {"tel:010-6234,,8001", true},
        {"TEL:15400010086", true},
        {"tel:010 6234", false},      // a space does not form an address
        {"tel:\xe8\xbd\xac" "1", false},  // raw non-ASCII
        {"tel:%E8%BD%AC", true},
        {"tel:%E8%B", false},
        {"http://example.com/a?b=c#d", true},
        {"ftp://example.com", false},  // valid, but no one handles it
        {"1tel:123", false},
        {":123", false},
        {"no scheme", false},
        {"", false},
    };
    kit::RecordingUrlOpener opener;
    for (auto [url, openable] : cases) {
        EXPECT_EQ(opener.canOpenUrl(url), openable) << url;
        EXPECT_EQ(opener.openUrl(url), openable) << url;
    }
    EXPECT_EQ(opener.opened.size(), 5u);
    opener.handledSchemes.erase("tel");
    EXPECT_FALSE(opener.canOpenUrl("tel:15400010086"));
}

TEST(UrlOpenerTest, OnlyAbsoluteHttpAndHttpsAddressesAreWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"http://get.test/kovra.deb", true},
        {"https://get.test", true},
        {"HTTPS://user@get.test:8443/a?b#c", true},
        {"http://127.0.0.1:8080", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"weixin://app", false},
        {"/help/13", false},           // relative
        {"get.test/kovra", false},     // no scheme
        {"http:get.test", false},      // no "//"
        {"http:/get.test", false},
        {"http://", false},            // no host
        {"http://:80/a", false},
        {"http://user@/a", false},
        {"http://get.test/a b", false},  // a space does not form an address
        {" http://get.test", false},
        {"", false},
    };
    for (auto [url, web] : cases) EXPECT_EQ(kit::isWebUrl(url), web) << url;
}

TEST(LocalNotificationsTest, DueNotificationsFireInDateOrderOnce) {
    kit::RecordingLocalNotifications center;
    std::vector<std::string> received;
    center.onReceive = [&](const kit::LocalNotification& n) {
        received.push_back(n.alertBody);
        center.cancelAll();  // as the application does when an alarm reaches it
    };
    auto at = [](double fireDate, const char* body) {
        kit::LocalNotification n;
        n.fireDate = fireDate;
        n.alertBody = body;
        return n;
    };
    center.schedule(at(200, "later"));
    center.schedule(at(150, "second"));
    center.schedule(at(100, "first"));
    EXPECT_EQ(center.fireDue(99), 0u);
    EXPECT_EQ(center.fireDue(160), 2u);
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(center.scheduled().empty());  // the handler cancelled the rest
    EXPECT_EQ(center.fireDue(1000), 0u);

    center.setBadgeNumber(0);
    center.registerForRemoteNotifications(7);
    EXPECT_EQ(center.remoteRegistrations, (std::vector<int>{7}));
}

TEST(SystemSoundsTest, OneSoundLifecycleWithCompletion) {
    testing_support::TempDir dir;
    std::ofstream(dir / "ring.wav") << "RIFF";
    kit::RecordingSystemSounds sounds;
    EXPECT_EQ(sounds.createSound((dir / "missing.wav").string()), 0u);
    kit::SoundId id = sounds.createSound((dir / "ring.wav").string());
    ASSERT_NE(id, 0u);
    sounds.setCompletion(id, [&] { sounds.disposeSound(id); });
    sounds.playAlertSound(id);
    sounds.vibrate();
    EXPECT_TRUE(sounds.finishPlaying(id));
    EXPECT_FALSE(sounds.finishPlaying(id));
    EXPECT_EQ(sounds.liveSounds(), 0u);
    EXPECT_EQ(sounds.log, (std::vector<std::string>{"create 1 ring.wav", "play 1", "vibrate", "dispose 1"}));
}

TEST(DeviceIdentityTest, VendorIdentifierFormAndInterfaceNames) {
    std::string id = kit::newVendorIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
    EXPECT_NE(id, kit::newVendorIdentifier());
    EXPECT_EQ(kit::linkLayerAddress("../../../etc/passwd"), "");
    EXPECT_EQ(kit::linkLayerAddress("no-such-interface0"), "");
    std::string lo = kit::linkLayerAddress("lo");
    EXPECT_TRUE(lo.empty() || lo == "00:00:00:00:00:00");

    kit::FixedTelephony none;
    EXPECT_FALSE(none.subscriberCarrier());
    kit::FixedTelephony sim(kit::Carrier{"Example Mobile", "460", "00"});
    EXPECT_EQ(sim.subscriberCarrier()->mobileCountryCode, "460");
}

}  // namespace
