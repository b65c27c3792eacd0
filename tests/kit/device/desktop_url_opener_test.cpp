#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "kit/device/url_opener.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A desktop of our own: one application, which takes "kovratest:" addresses and writes the
// address it was given to a file. Nothing of the machine's own desktop is seen, so no scheme
// else (not "tel:") has a handler. Set before GIO first reads the desktop, which it does once.
class DesktopUrlOpenerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home_ = new testing_support::TempDir();
        const fs::path root = home_->path();
        const fs::path handler = root / "handler.sh";
        writeFile(handler, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + (root / "opened.part").string() + "\" && mv \"" +
                               (root / "opened.part").string() + "\" \"" + (root / "opened").string() + "\"\n");
        fs::permissions(handler, fs::perms::owner_all);
        writeFile(root / "data/applications/kovra-test-handler.desktop",
                  "[Desktop Entry]\nType=Application\nName=Test handler\nNoDisplay=true\nExec=" + handler.string() +
                      " %u\nMimeType=x-scheme-handler/kovratest;\n");
        writeFile(root / "config/mimeapps.list",
                  "[Default Applications]\nx-scheme-handler/kovratest=kovra-test-handler.desktop\n");
        fs::create_directories(root / "none");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "none").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        // No session bus and no virtual file systems: GIO must not reach the machine's.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
        setenv("GIO_USE_VFS", "local", 1);
    }
    static void TearDownTestSuite() {
        delete home_;
        home_ = nullptr;
    }

    // What the handler wrote, once it has run (the launch returns before it does).
    static std::string handedAddress() {
        const fs::path opened = home_->path() / "opened";
        for (int i = 0; i < 2000 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static testing_support::TempDir* home_;
};

testing_support::TempDir* DesktopUrlOpenerTest::home_ = nullptr;

TEST_F(DesktopUrlOpenerTest, HandsAddressesToTheSchemesHandlerAndRefusesSchemesWithoutOne) {
    auto opener = std::make_shared<kit::DesktopUrlOpener>();
    EXPECT_TRUE(opener->canOpenUrl("kovratest:hello"));
    EXPECT_TRUE(opener->canOpenUrl("KovraTest:hello"));
    // No dialler, no messaging application here: the callers show their own failure.
    EXPECT_FALSE(opener->canOpenUrl("tel:5550100"));
    EXPECT_FALSE(opener->openUrl("tel:5550100"));
    EXPECT_FALSE(opener->openUrl("sms:5550100"));
    // Not an address at all: never handed over, whatever its scheme.
    EXPECT_FALSE(opener->canOpenUrl("kovratest:a b"));
    EXPECT_FALSE(opener->openUrl("kovratest:a b"));
    EXPECT_FALSE(fs::exists(home_->path() / "opened"));

    ASSERT_TRUE(opener->openUrl("kovratest:place?id=7&c=131"));
    EXPECT_EQ(handedAddress(), "kovratest:place?id=7&c=131");
}

}  // namespace
