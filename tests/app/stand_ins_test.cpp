// The outside kits' stand-ins go in use through the application's environment and come back out
// at the end of their scope.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/device/local_notifications.h"
#include "kit/device/system_sounds.h"
#include "kit/services/dictation.h"
#include "kit/services/message_composer.h"
#include "kit/services/outside_kits.h"
#include "kit/ui/containers/web_view.h"

namespace {

TEST(StandIns, AScopePutsTheEnvironmentsKitsInUseAndTheEarlierOnesBack) {
    const kit::OutsideKits before = kit::OutsideKits::current();
    ASSERT_TRUE(before.messageComposer);
    ASSERT_TRUE(before.webFetcher) << "pages go over the shared HTTP client by default";
    auto composer = std::make_shared<kit::RecordingMessageComposer>();
    auto sounds = std::make_shared<kit::RecordingSystemSounds>();
    {
        AppDelegate::Environment environment;
        environment.messageComposer = composer;
        environment.sounds = sounds;
        AppDelegate::StandIns outer(environment);
        EXPECT_EQ(kit::OutsideKits::current().messageComposer, composer);
        EXPECT_EQ(kit::OutsideKits::current().sounds, sounds);
        {
            auto other = std::make_shared<kit::RecordingMessageComposer>();
            AppDelegate::Environment inner;
            inner.messageComposer = other;
            AppDelegate::StandIns scope(inner);
            EXPECT_EQ(kit::OutsideKits::current().messageComposer, other);
            // What the environment leaves out is the recording stand-in, not the one in use.
            EXPECT_NE(kit::OutsideKits::current().sounds, sounds);
            EXPECT_TRUE(kit::OutsideKits::current().sounds);
        }
        EXPECT_EQ(kit::OutsideKits::current().messageComposer, composer);
        EXPECT_EQ(kit::OutsideKits::current().sounds, sounds);
    }
    EXPECT_EQ(kit::OutsideKits::current().messageComposer, before.messageComposer);
    EXPECT_EQ(kit::OutsideKits::current().sounds, before.sounds);
    EXPECT_EQ(kit::OutsideKits::current().webFetcher, before.webFetcher);
}

// A test body that fails while another dictation kit is in use.
void failWhileAnotherDictationIsInUse() {
    AppDelegate::Environment environment;
    environment.dictation = std::make_shared<kit::RecordingDictationKit>();
    AppDelegate::StandIns scope(environment);
    ASSERT_NE(kit::OutsideKits::current().dictation, nullptr);
    // A fatal assertion returns from here at once.
    ASSERT_TRUE(false) << "leaves the scope early";
}

TEST(StandIns, AFailedAssertionInsideTheScopeStillPutsTheKitsBack) {
    const kit::OutsideKits before = kit::OutsideKits::current();
    EXPECT_FATAL_FAILURE(failWhileAnotherDictationIsInUse(), "leaves the scope early");
    EXPECT_EQ(kit::OutsideKits::current().dictation, before.dictation);
}

}  // namespace
