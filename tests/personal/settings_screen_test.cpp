// The system settings, the about screen and the help page.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/table_view_cell.h"
#include "ui/web/default_web_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/switch_control.h"
#include "personal/screens/about_us_view.h"
#include "personal/screens/help_view.h"
#include "personal/screens/sys_setting_view.h"
#include "render/tiles/geo_tile_cache.h"
#include "tests/personal/more_world.h"
#include "tests/support/temp_dir.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

namespace fs = std::filesystem;
using more_testing::MoreWorld;

// Counts how often the context's banner and zoom callbacks fire, so a switch test can tell which
// change is applied at once rather than only written.
class SettingsScreenTest : public ::testing::Test {
protected:
    SettingsScreenTest() {
        auto& calls = world.w.context->callbacks();
        calls.setBannerImageView = [this] { ++bannerDecisions; };
        calls.setZoomBtnShow = [this] { ++zoomApplied; };
    }
    // settle(1) lets the push finish, so the table exists before a test asks for its cells.
    std::shared_ptr<SysSettingView> open() {
        auto screen = std::make_shared<SysSettingView>();
        world.w.navigation()->pushViewController(screen, false);
        world.w.driver.settle(1);
        return screen;
    }
    kit::Switch* switchOf(SysSettingView& screen, int row) {
        screen.baseTableView->layoutIfNeeded();  // tables load their rows when first laid out
        // Rows live in section 0. The helper returns nullptr when the cell is missing or its
        // accessory is not a Switch, so each caller asserts on the result.
        auto cell = screen.baseTableView->cellForRow({0, row});
        return cell ? dynamic_cast<kit::Switch*>(cell->accessoryView().get()) : nullptr;
    }
    // The settings file as written.
    std::optional<std::string> written(const std::string& key) {
        // Reads through a fresh ConfigManage on the settings path, so the test sees what reached
        // the file rather than any value held in memory.
        return ConfigManage(SoftSettingConfig::settingsPath()).getConfigStringValueFromKey(key);
    }
    std::string shownMessage() {
        auto alert = world.w.context->autoDismissAlert()->currentAlert();
        // Title and message are joined into one string, and an empty string comes back when no
        // alert is up, which lets the cancelled case compare against "".
        return alert ? alert->title() + alert->message() : std::string();
    }

    MoreWorld world;
    int bannerDecisions = 0, zoomApplied = 0;
};

TEST_F(SettingsScreenTest, SwitchesShowTheStoredValueAndWriteAndApplyTheirChange) {
    // The keys are listed in row order, so keys[row] names the setting behind switch row 0, 1 or
    // 2.
    const char* keys[] = {"openScreenLighTMode", "openUpgradePrompt", "zoomButtonShow"};
    struct Stored {
        std::optional<std::string> value;
        bool on;
    } stored[] = {{std::nullopt, true}, {"YES", true}, {"NO", false}, {"maybe", false}};
    for (int row = 0; row < 3; ++row)
        for (const auto& s : stored) {
            SCOPED_TRACE(std::string(keys[row]) + "=" + s.value.value_or("(missing)"));
            world.w.context->softSettingConfig()->setValue(s.value, keys[row]);
            // A new screen is opened for each stored value because a switch reads its value when
            // its row loads; popping afterwards keeps the navigation stack from growing.
            auto screen = open();
            auto* button = switchOf(*screen, row);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->isOn(), s.on);
            world.w.navigation()->popViewController(false);
            world.w.driver.settle(1);
        }

    auto screen = open();
    world.takeCodes();
    struct Flip {
        int row;
        bool to;
        std::vector<std::string> codes;
    } flips[] = {{0, true, {"MGC"}}, {0, false, {"MGD"}}, {1, false, {"MGB"}},
                 {1, true, {"MGA"}}, {2, false, {}},      {2, true, {}}};
    for (const auto& f : flips) {
        SCOPED_TRACE(std::to_string(f.row) + (f.to ? " on" : " off"));
        auto* button = switchOf(*screen, f.row);
        ASSERT_TRUE(button);
        // The switch is first set to the opposite state, so the tap always lands on f.to whatever
        // the previous case left behind.
        button->setOn(!f.to);
        world.w.driver.tap(*button);
        world.w.driver.settle(1);
        ASSERT_EQ(button->isOn(), f.to);
        EXPECT_EQ(written(keys[f.row]), f.to ? "YES" : "NO");
        // Row 2 writes its value but logs no code, hence its empty lists.
        EXPECT_EQ(world.takeCodes(), f.codes);
        if (f.row == 0) {
            // Only row 0 also changes the application's idle timer.
            EXPECT_EQ(kit::Application::shared().idleTimerDisabled(), f.to);
        }
    }
    // The counters run from construction, so the twelve openings and the six flips together raised
    // each callback exactly twice.
    EXPECT_EQ(bannerDecisions, 2);
    EXPECT_EQ(zoomApplied, 2);

    // Tapping a switch row outside its switch does nothing.
    screen->didSelectRow(*screen->baseTableView, {0, 1});
    world.w.driver.settle(1);
    EXPECT_TRUE(world.w.driver.alerts().empty());
    EXPECT_EQ(world.takeCodes(), std::vector<std::string>{});
}

TEST_F(SettingsScreenTest, ClearingEmptiesTheCachesAndSaysWhetherEverythingWent) {
    testing_support::TempDir tiles;
    GeoTileCache tileCache(tiles.path(), nullptr);
    tileCache.waitUntilScanned();
    bool tileClearFails = false;
    // When tileClearFails is set, the && short-circuits, so clearCache is never called and the
    // tile file survives for that case.
    world.w.context->callbacks().clearTileDiskCache = [&] { return !tileClearFails && tileCache.clearCache(); };
    const fs::path old = kit::Paths::documents() / "findImgDir";
    const fs::path images = world.w.context->imgCache()->imgCacheDirName();

    struct Case {
        const char* name;
        bool withFiles, withFolders, tileFails, confirm;
        std::string message;
        std::vector<std::string> codes;
    } cases[] = {
        {"files everywhere", true, true, false, true, "清除成功", {"MGH", "MGI"}},
        {"folders missing", false, false, false, true, "清除成功", {"MGH", "MGI"}},
        {"the tile folder stays", true, true, true, true, "清除失败", {"MGH", "MGI"}},
        {"cancelled", true, true, false, false, "", {"MGH", "MGJ"}},
    };
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tileClearFails = c.tileFails;
        // Each case starts with both folders removed and rebuilds them from its flags, so "folders
        // missing" really has neither folder.
        for (const auto& dir : {old, images}) fs::remove_all(dir);
        if (c.withFolders)
            for (const auto& dir : {old, images}) fs::create_directories(dir);
        if (c.withFiles) {
            kit::writeFileAtomically(old / "a.png", std::string("x"));
            kit::writeFileAtomically(images / "b.png", std::string("x"));
        }
        // The tile file is rewritten every round because the previous confirmed case deleted it.
        kit::writeFileAtomically(tileCache.cacheDir() / "tile_1_2_3", std::string("x"));
        world.takeCodes();
        ASSERT_TRUE(world.w.driver.tapText(SysSettingView::kClearRow));
        world.w.driver.settle(1);
        ASSERT_EQ(world.w.driver.alerts().size(), 1u);
        EXPECT_EQ(world.w.driver.alerts()[0]->message(), SysSettingView::kClearQuestion);
        ASSERT_TRUE(world.w.driver.tapAlertButton(world.text(c.confirm ? "ok" : "cancel")));
        // Only 0.1 s passes, so the auto-dismissing message is still up when shownMessage reads
        // it; the settle at the end of the round lets it go.
        world.w.driver.advance(0.1);
        EXPECT_EQ(shownMessage(), c.message);
        EXPECT_EQ(world.takeCodes(), c.codes);
        if (c.confirm) {
            EXPECT_FALSE(fs::exists(old)) << "the old folder goes for good";
            // Clearing empties a folder that exists but does not make one that is missing, while
            // the old folder is deleted outright in every confirmed case.
            EXPECT_EQ(fs::exists(images), c.withFolders) << "a missing folder is not made";
            if (c.withFolders) {
                EXPECT_TRUE(fs::is_empty(images));
            }
            // The tile file remains only when the callback reports failure; that case gets the
            // failure message even though the image folders were still emptied.
            EXPECT_EQ(fs::exists(tileCache.cacheDir() / "tile_1_2_3"), c.tileFails);
        } else {
            EXPECT_TRUE(fs::exists(old / "a.png"));
            EXPECT_TRUE(fs::exists(images / "b.png"));
            EXPECT_TRUE(fs::exists(tileCache.cacheDir() / "tile_1_2_3"));
        }
        world.w.driver.settle(1);
    }
}

TEST_F(SettingsScreenTest, HelpLoadsTheHelpPageAndAboutLaysItsTableOut) {
    auto screen = open();
    world.takeCodes();
    ASSERT_TRUE(world.w.driver.tapText(world.text("help")));
    world.w.driver.settle(1);
    auto* help = dynamic_cast<HelpView*>(world.w.driver.topScreen());
    ASSERT_TRUE(help && help->webView());
    // The help page comes from the test server's host under /help/13.
    EXPECT_EQ(help->webView()->url(), "http://" + world.server.host() + "/help/13");
    // value_or("-") turns an absent value into one character, so this passes only when a loading
    // text is present and empty.
    EXPECT_FALSE(help->webView()->firstRequestLoadingText().value_or("-").size());
    world.w.navigation()->popViewController(false);
    world.w.driver.settle(1);

    ASSERT_TRUE(world.w.driver.tapText(world.text("aboutUs")));
    world.w.driver.settle(1);
    auto* about = dynamic_cast<AboutUsView*>(world.w.driver.topScreen());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->baseTableView->frame().size.height, 310);
    EXPECT_EQ(about->borderView()->frame().size.height, 316);
    EXPECT_EQ(about->copyRightLabel()->frame().origin.y, about->borderView()->frame().maxY() + 8);
    // Collected since the takeCodes call above, these span opening help, returning, and opening
    // about.
    EXPECT_EQ(world.takeCodes(), (std::vector<std::string>{"MGF", "MGE", "MI", "MIA", "MG", "MGG", "MGE", "MJ"}));

    // Introduction, chat group and e-mail do nothing.
    for (int row : {0, 3, 4}) about->didSelectRow(*about->baseTableView, {0, row});
    world.w.driver.settle(1);
    EXPECT_TRUE(world.w.driver.sheets().empty());
    EXPECT_EQ(world.takeCodes(), std::vector<std::string>{});

    struct Case {
        int row;
        const char* answer;
        std::vector<std::string> codes;
        std::vector<std::string> opened;
    } cases[] = {
        {1, "cancel", {"MJA", "MJF"}, {}},
        {2, "openUrlAddr", {"MJB", "MJE"}, {"http://weibo.com/kovramap"}},
        {5, nullptr, {"MJD"}, {"http://weibo.com/kovramap", "tel:020-01234567"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Row 1 is cancelled, row 2 is confirmed, and row 5 opens without asking. world.opened()
        // accumulates, so row 5 expects the earlier address as well as the phone link.
        about->didSelectRow(*about->baseTableView, {0, c.row});
        world.w.driver.settle(1);
        if (c.answer) {
            ASSERT_EQ(world.w.driver.sheets().size(), 1u);
            // The sheet title is the netAddress text, a colon and space, then the screen's current
            // address or number.
            EXPECT_EQ(world.w.driver.sheets()[0]->title(),
                      world.text("netAddress") + ": " + about->urlOrPhoneStr());
            ASSERT_TRUE(world.w.driver.tapSheetButton(world.text(c.answer)));
            world.w.driver.settle(1);
        }
        EXPECT_EQ(world.takeCodes(), c.codes);
        EXPECT_EQ(world.opened(), c.opened);
    }
}

}  // namespace
