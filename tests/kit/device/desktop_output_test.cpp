// Sounds played through SDL's audio output (its dummy driver here: no sound card needed) and
// desktop notifications without a session bus; neither library is loaded before it is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/device/desktop_notifications.h"
#include "kit/device/desktop_sounds.h"
#include "kit/runloop/clock.h"
#include "tests/support/process_threads.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::libraryMapped;

TEST(DesktopSounds, ATonePlaysOutThenItsCompletionRunsAndAnUnreadableOneEndsAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::VirtualClock clock;
    EXPECT_FALSE(libraryMapped("libSDL2")) << "SDL comes with the first output, not with the program";
    auto sounds = kit::DesktopSystemSounds::create();
    ASSERT_TRUE(sounds);
    EXPECT_TRUE(libraryMapped("libSDL2"));
    testing_support::TempDir dir;
    const auto tone = std::filesystem::path(testing_support::sourceResources()) / "sounds" / "门铃.wav";
    const auto junk = dir.path() / "junk.wav";
    std::ofstream(junk) << "not a sound";

    const kit::SoundId ring = sounds->createSound(tone.string());
    const kit::SoundId broken = sounds->createSound(junk.string());
    ASSERT_NE(ring, 0u);
    ASSERT_NE(broken, 0u);
    EXPECT_EQ(sounds->createSound((dir.path() / "missing.wav").string()), 0u);
    int rang = 0, endedBroken = 0;
    sounds->setCompletion(ring, [&] { ++rang; });
    sounds->setCompletion(broken, [&] { ++endedBroken; });
    sounds->playAlertSound(ring);
    sounds->playAlertSound(broken);
    clock.runUntilIdle();
    EXPECT_EQ(endedBroken, 1);
    EXPECT_EQ(rang, 0);  // still ringing
    clock.advance(60);
    EXPECT_EQ(rang, 1);
    EXPECT_EQ(sounds->log, (std::vector<std::string>{"create 1 门铃.wav", "create 2 junk.wav", "play 1", "play 2"}));

    // Disposed before it has played out: no completion reaches it.
    sounds->playAlertSound(ring);
    sounds->disposeSound(ring);
    clock.advance(60);
    EXPECT_EQ(rang, 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(DesktopNotifications, WithoutASessionBusTheProgramOnlyRecords) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(kit::DesktopLocalNotifications::create("KovraMap"));
    EXPECT_FALSE(libraryMapped("libnotify")) << "nothing to show them: the library stays unloaded";
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
