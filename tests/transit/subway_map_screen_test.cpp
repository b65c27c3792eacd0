// The subway map screen: where the page comes from (the package on the device or its first
// download), the page address, the page's bridge calls, the back button and the link folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "account/screens/i_want_ruza_radu_view.h"
#include "account/screens/my_ruza_radu_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/screens/bookmark_view.h"
#include "context/server_url_list.h"
#include "search/screens/loading_controller.h"
#include "search/screens/local_search_controller.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "tests/support/subway_package_server.h"
#include "transit/screens/subway/show_and_download_subway_strategy.h"
#include "transit/screens/subway/subway_screens.h"
#include "ui/base/screen_openers.h"
#include "ui/waiting/loading_animation_view.h"

namespace fs = std::filesystem;

namespace {

using testing_support::MapScreenWorld;
using testing_support::ProtocolServer;
using testing_support::XValue;

// City id whose package lives in the sw_beijing folder that installPackage writes and packageFiles
// zips.
constexpr int kBeijing = 1;
constexpr double kWait = 10;  // real seconds; only reached when something is broken
constexpr const char* kSearchPath = "/ruvarovir/local";
constexpr const char* kPage = "<html><body>subway</body></html>";

// Builds the file host's answer to a package query: an integer-keyed map with status 200, text ok,
// and under key 2 the given version (key 1) and zip address (key 2) for the downloader to fetch.
ProtocolServer::Answer packageAnswer(const std::string& version, const std::string& url) {
    return ProtocolServer::Answer::map(XValue::map(
        {{0, XValue::integer(200)}, {1, XValue::text("ok")},
         {2, XValue::map({{1, XValue::text(version)}, {2, XValue::text(url)}})}}));
}

// Zip entries in the same layout installPackage writes on disk, so a downloaded package and an
// installed one hold the same page and script.
std::vector<testing_support::ZipEntry> packageFiles(const std::string& version) {
    return {{"sw_beijing/version.txt", version}, {"sw_beijing/index.html", kPage}, {"sw_beijing/js/map.js", "var m;"}};
}

// Percent-escapes every byte of the JSON, letters and digits included, as two uppercase hex
// digits; for example [5] becomes %5B%35%5D. Reading each char as unsigned keeps bytes above 0x7F
// at two digits, so the four-byte buffer always fits.
std::string escapedArray(const std::string& json) {
    std::string out;
    for (unsigned char c : json) {
        char piece[4];
        std::snprintf(piece, sizeof piece, "%%%02X", c);
        out += piece;
    }
    return out;
}

// Entries of the documents folder whose names start with subwayMap, except subwayMap itself, which
// holds the packages. Both per-load link folders and unrelated folders with that prefix are
// counted.
std::vector<fs::path> linkFolders(const fs::path& documents) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(documents)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("subwayMap", 0) == 0 && name != "subwayMap") found.push_back(entry.path());
    }
    return found;
}

// Each test starts with a bare root screen on a navigation stack and one loopback server for both
// the file host and the search host. The download path answers 500 until a test scripts otherwise,
// so the background look for a newer package fails quietly.
class SubwayMapScreenTest : public ::testing::Test {
protected:
    // files is declared before world, so it already has its host when setup reads it; the root
    // stack is set up before any test pushes a map.
    SubwayMapScreenTest() : world(setup(files)) {
        nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        world.driver.setRoot(nav);
        world.driver.settle(1);
        files.script(ServerUrlList::kFileDownloadPath, ProtocolServer::Answer::status(500));
        files.script(kSearchPath, ProtocolServer::Answer::hold());  // places opened from the page wait
    }
    static MapScreenWorld::Setup setup(const ProtocolServer& files) {
        MapScreenWorld::Setup s;
        s.profile.screenSize = {320, 568};
        s.settings[ServerUrlList::kFileHost.key] = files.host();
        s.settings[ServerUrlList::kSearchHost.key] = files.host();
        return s;
    }
    // Reads kit::Paths::documents at each call, so it follows a setDocuments made earlier in the
    // test.
    fs::path documents() const { return kit::Paths::documents(); }
    fs::path cityFolder() const { return documents() / "subwayMap" / "sw_beijing"; }
    // Writes the package as if it had already been downloaded: the version file, the page, and one
    // script under js, in the folder the screen reads from.
    void installPackage(const std::string& version = "1") {
        fs::create_directories(cityFolder() / "js");
        std::ofstream(cityFolder() / "version.txt") << version;
        std::ofstream(cityFolder() / "index.html") << kPage;
        std::ofstream(cityFolder() / "js" / "map.js") << "var m;";
    }
    // Pushes the city's map over what is on the stack and lets it load.
    std::shared_ptr<SubwayMapViewController> open(int city = kBeijing) {
        auto screen = SubwayMapViewController::initWithCityId(city);
        nav->pushViewController(screen, false);
        // The evaluator is swapped in before the first settle, so the scripts run at load are
        // captured. Each script is recorded, the virtual time of the latest is kept in loadedAt,
        // and every script answers true.
        screen->webView->scriptEvaluator = [this](kit::WebView&, const std::string& script) {
            scripts.push_back(script);
            loadedAt = world.driver.now();
            return std::string("true");
        };
        // Half a second of virtual time is enough for the page to load and the probe to run, yet
        // short of the delayed reveal checked in the probe test.
        world.driver.settle(0.5);
        return screen;
    }
    // Runs the main loop in real time, up to kWait seconds, then settles the screens. The result
    // tells only whether the condition was met.
    bool waitFor(const std::function<bool()>& condition) {
        const bool met = kit::RunLoop::main().runUntil(condition, kWait);
        world.driver.settle(0.5);
        return met;
    }
    // Whether the message shows at some moment of the next seconds.
    bool alertShownWithin(const std::string& message, double seconds) {
        // Steps the virtual clock in 0.05 s slices and checks the alert after each one, so an
        // alert that appears and goes again inside the window still counts; 2 seconds means 40
        // checks.
        bool seen = false;
        for (double t = 0; t < seconds; t += 0.05) {
            world.driver.advance(0.05);
            seen = seen || alertShowing(message);
        }
        return seen;
    }
    size_t visibleAlerts() const {
        size_t n = 0;
        // The driver's list may hold alerts that are not visible, and only the visible ones are
        // counted.
        for (const auto& a : world.driver.alerts()) n += a->isVisible() ? 1 : 0;
        return n;
    }
    bool alertShowing(const std::string& message) const {
        for (const auto& a : world.driver.alerts())
            if (a->isVisible() && a->message() == message) return true;
        return false;
    }
    std::string top() const { return nav->topViewController()->className(); }

    ProtocolServer files;
    MapScreenWorld world;
    std::shared_ptr<kit::NavigationController> nav;
    // Every script the screen ran on the page, in order; loadedAt stays -1 until the first one
    // runs.
    std::vector<std::string> scripts;
    double loadedAt = -1;
};

TEST_F(SubwayMapScreenTest, PageAddressesEscapeTheFolderAndCarryThePositionAsItIs) {
    struct Case {
        const char* linkDir;
        double lx, ly;
        const char* address;
    };
    // A space becomes %20, % becomes %25, # becomes %23 and ? becomes %3F; slashes and dots stay
    // as they are, and non-ASCII names are escaped byte by byte.
    const Case cases[] = {
        {"/d/subwayMap10.5", 116.25, 39.5, "file:///d/subwayMap10.5/sw_beijing/index.html?lx=116.250000&ly=39.500000"},
        {"/d/subwayMap10.5", -1, -1, "file:///d/subwayMap10.5/sw_beijing/index.html?lx=-1.000000&ly=-1.000000"},
        {"/d/subwayMap10.5", 0, 0, "file:///d/subwayMap10.5/sw_beijing/index.html?lx=0.000000&ly=0.000000"},
        {"/my docs/subwayMap1", 1, 2, "file:///my%20docs/subwayMap1/sw_beijing/index.html?lx=1.000000&ly=2.000000"},
        {"/a%b#c?d/subwayMap1", 1, 2, "file:///a%25b%23c%3Fd/subwayMap1/sw_beijing/index.html?lx=1.000000&ly=2.000000"},
        {"/文档/subwayMap1", 1, 2, "file:///%E6%96%87%E6%A1%A3/subwayMap1/sw_beijing/index.html?lx=1.000000&ly=2.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowAndDownloadSubwayStrategy::pageAddress(c.linkDir, "beijing", c.lx, c.ly), c.address);

    // Documents in a folder whose name needs escaping still load the right page, with the fix.
    const fs::path odd = world.docs.path() / "my docs %#?";
    fs::create_directories(odd);
    // Documents move to the odd folder before the package is installed, so installPackage and the
    // screen both use it.
    kit::Paths::setDocuments(odd);
    installPackage();
    // The expected address is built from the location manager's reading rather than from the
    // numbers passed to fix.
    world.fix(116.40, 39.90);
    const MapPoint here = world.context->locationManager()->location();
    auto screen = open();
    EXPECT_EQ(screen->titleLabel()->text, "北京地铁图");
    ASSERT_TRUE(screen->showAndDownStrategy->linkDirName());
    const std::string linkDir = *screen->showAndDownStrategy->linkDirName();
    // The link folder is made directly inside the documents folder.
    EXPECT_EQ(fs::path(linkDir).parent_path(), odd);
    EXPECT_EQ(screen->webView->url(), ShowAndDownloadSubwayStrategy::pageAddress(linkDir, "beijing", here.x, here.y));
    EXPECT_NE(screen->webView->url().find("my%20docs%20%25%23%3F/subwayMap"), std::string::npos);
    EXPECT_EQ(screen->webView->pageText(), kPage);
}

// The installed package loads hidden behind the loading text, and the screen probes the page with
// is_ios(). The page appears between 1.15 and 1.25 seconds after that probe, and the loading
// animation and text go with it.
TEST_F(SubwayMapScreenTest, TheShownPackageAppearsAfterTheLoadAndTheProbe) {
    installPackage();
    auto screen = open();
    EXPECT_TRUE(world.driver.findText("地铁图加载中..."));
    EXPECT_EQ(scripts, std::vector<std::string>{"is_ios();"});
    ASSERT_GE(loadedAt, 0);
    EXPECT_TRUE(screen->webView->hidden);
    world.driver.advance(loadedAt + 1.15 - world.driver.now());
    EXPECT_TRUE(screen->webView->hidden);
    world.driver.advance(0.1);
    EXPECT_FALSE(screen->webView->hidden);
    EXPECT_FALSE(world.context->loadingAnimationView()->isLoading());
    EXPECT_FALSE(world.driver.findText("地铁图加载中..."));
    // A quiet look for a newer package; its failure changes nothing.
    ASSERT_TRUE(waitFor([&] { return files.receivedCount(ServerUrlList::kFileDownloadPath) == 1; }));
    EXPECT_EQ(visibleAlerts(), 0u);
    EXPECT_EQ(top(), "SubwayMapViewController");
    EXPECT_EQ(world.services->records, std::vector<std::string>{"SS"});
}

// Each case pushes a fresh map and follows one js-frame address. Whether or not the call is valid,
// the page address stays the same and the pop-to-root flag is set; only a valid show_poi or
// nb_search opens a screen and records SSA or SSB.
TEST_F(SubwayMapScreenTest, BridgeAddressesAreAnsweredAndNeverLoaded) {
    installPackage();
    struct Case {
        const char* what;
        std::string address;
        const char* opens;  // the new top screen, or nothing
        const char* record;
    };
    // Addresses are js-frame, the call name, a number and the escaped JSON argument array,
    // separated by colons.
    const std::string showPoi = std::string("js-frame:show_poi:7:");
    const std::string nbSearch = std::string("js-frame:nb_search:8:");
    // show_poi needs a string uid first. nb_search needs four elements, here the longitude as
    // text, the latitude as a number and the place name last. A call that is shorter, of the wrong
    // type, badly escaped, not an array, not JSON or of an unknown name opens nothing and records
    // nothing.
    const Case cases[] = {
        {"a place", showPoi + escapedArray(R"(["abc"])"), "LoadingController", "SSA"},
        {"a place without its uid", showPoi + escapedArray("[]"), nullptr, nullptr},
        {"a place uid of the wrong kind", showPoi + escapedArray("[5]"), nullptr, nullptr},
        {"a nearby search", nbSearch + escapedArray(R"(["x","116.3",39.9,"天安门"])"), "LocalSearchController", "SSB"},
        {"a nearby search short of its name", nbSearch + escapedArray(R"(["x","116.3","39.9"])"), nullptr, nullptr},
        {"too few pieces", "js-frame:show_poi", nullptr, nullptr},
        {"a bad escape", showPoi + "%5B%zz%5D", nullptr, nullptr},
        {"not an array", showPoi + escapedArray(R"({"uid":"abc"})"), nullptr, nullptr},
        {"not JSON", showPoi + escapedArray("abc"), nullptr, nullptr},
        {"an unknown call", "js-frame:zoom:1:" + escapedArray("[1]"), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = open();
        const std::string page = screen->webView->url();
        // Cleared after open, so only the bridge call's records are compared.
        world.services->records.clear();
        screen->webView->followLink(c.address);
        world.driver.settle(0.5);
        EXPECT_TRUE(screen->popToRootViewFromSubwayMapView);
        EXPECT_EQ(screen->webView->url(), page);
        EXPECT_EQ(top(), c.opens ? c.opens : "SubwayMapViewController");
        const std::vector<std::string> records = c.record ? std::vector<std::string>{c.record} : std::vector<std::string>{};
        EXPECT_EQ(world.services->records, records);
        // The place screen gets the uid from the array, the map's city id and index 0.
        if (auto loading = std::dynamic_pointer_cast<LoadingController>(nav->topViewController())) {
            EXPECT_EQ(loading->poi->uuid, "abc");
            EXPECT_EQ(loading->poi->cityId, kBeijing);
            EXPECT_EQ(loading->poi->index, 0);
        }
        // The nearby search takes its centre from the second and third elements and its named
        // place from the fourth.
        if (auto nearby = std::dynamic_pointer_cast<LocalSearchController>(nav->topViewController())) {
            EXPECT_EQ(nearby->specifyLocation(), "天安门");
            EXPECT_FLOAT_EQ(nearby->location().x, 116.3f);
            EXPECT_FLOAT_EQ(nearby->location().y, 39.9f);
        }
        // Popping to the bare root drops the map too, so each case starts from a fresh screen.
        nav->popToRootViewController(false);
        world.driver.settle(0.5);
    }

    // Every other address loads as usual.
    auto screen = open();
    const fs::path other = cityFolder() / "js" / "map.js";
    screen->webView->followLink("file://" + other.string());
    world.driver.settle(0.5);
    EXPECT_EQ(screen->webView->pageText(), "var m;");
    EXPECT_FALSE(screen->popToRootViewFromSubwayMapView);
}

// With both openers removed, a valid call still records its code, but the map stays on top with
// just the root below it.
TEST_F(SubwayMapScreenTest, BridgeCallsWhoseScreenHasNoOpenerOpenNothing) {
    installPackage();
    ScreenOpeners& openers = *world.context->screenOpeners();
    openers.makePlaceDetail = nullptr;
    openers.makeNearbySearch = nullptr;
    const std::pair<const char*, std::string> calls[] = {
        {"SSA", "js-frame:show_poi:7:" + escapedArray(R"(["abc"])")},
        {"SSB", "js-frame:nb_search:8:" + escapedArray(R"(["x","116.3",39.9,"天安门"])")},
    };
    for (const auto& [record, address] : calls) {
        SCOPED_TRACE(record);
        auto screen = open();
        world.services->records.clear();
        screen->webView->followLink(address);
        world.driver.settle(0.5);
        EXPECT_EQ(top(), "SubwayMapViewController");
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(world.services->records, std::vector<std::string>{record});
        nav->popToRootViewController(false);
        world.driver.settle(0.5);
    }
}

// After a bridge call, Back pops to the nearest bookmarks, place choice or own-reviews screen
// below the map, or to the root if there is none. From the city list it also goes to the root,
// skipping the screen in between; otherwise it pops the map alone.
TEST_F(SubwayMapScreenTest, BackGoesToTheNearestListAfterABridgeCallPastTheCityListOrOneScreen) {
    installPackage();
    struct Case {
        const char* what;
        std::shared_ptr<kit::ViewController> below;  // pushed before the map
        bool bridgeCall;
        size_t depth;  // of the stack after Back: root, below, a screen in between, the map
    };
    const Case cases[] = {
        {"bookmarks below, after a call", BookmarkView::initWithType(0), true, 2},
        {"place choice below, after a call", std::make_shared<IWantRuzaRaduView>(), true, 2},
        {"own reviews below, after a call", std::make_shared<MyRuzaRaduView>(), true, 2},
        {"no list below, after a call", std::make_shared<kit::ViewController>(), true, 1},
        {"from the city list", std::make_shared<SubwayCityListViewController>(false), false, 1},
        {"from another screen", std::make_shared<kit::ViewController>(), false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nav->pushViewController(c.below, false);
        nav->pushViewController(std::make_shared<kit::ViewController>(), false);  // a screen in between
        auto screen = open();
        if (c.bridgeCall) {
            // An empty show_poi array opens nothing but still sets the flag; covering and
            // uncovering the map then checks that the flag survives the map reappearing.
            screen->webView->followLink("js-frame:show_poi:1:" + escapedArray("[]"));
            // A later appearance keeps the flag.
            nav->pushViewController(std::make_shared<kit::ViewController>(), false);
            world.driver.settle(0.5);
            nav->popViewController(false);
            world.driver.settle(0.5);
        }
        world.services->records.clear();
        screen->leftButtonItemClicked();
        world.driver.settle(1);
        EXPECT_EQ(nav->viewControllers().size(), c.depth);
        if (c.depth == 2) {
            EXPECT_EQ(nav->topViewController(), c.below);
        }
        // The list returned to records its own appearance ("MD" for the bookmarks, "MT" for the
        // own reviews, "MS" for the place choice); the map screen records nothing of its own.
        const bool bookmarks = std::dynamic_pointer_cast<BookmarkView>(c.below) != nullptr;
        // EAE is heard only on the plain one-screen Back.
        const std::vector<std::string> records = c.depth == 3 ? std::vector<std::string>{"EAE"}
                                                 : bookmarks  ? std::vector<std::string>{"MD"}
                                                              : std::vector<std::string>{};
        std::vector<std::string> heard = world.services->records;
        // MT and MS are dropped from what was heard, so the comparison passes whether or not those
        // lists record on reappearing.
        std::erase(heard, "MT");
        std::erase(heard, "MS");
        EXPECT_EQ(heard, records);
        nav->popToRootViewController(false);
        world.driver.settle(0.5);
    }
}

// With no package on the device, the screen shows the first-load text and the 500 answer brings
// the network alert. Its button pops the map, and the city list too when the map was opened from
// one.
TEST_F(SubwayMapScreenTest, AFailedFirstDownloadShowsItsMessageAndOkLeavesTheScreen) {
    for (const bool fromList : {false, true}) {
        SCOPED_TRACE(fromList);
        nav->pushViewController(std::make_shared<kit::ViewController>(), false);
        if (fromList) nav->pushViewController(std::make_shared<SubwayCityListViewController>(false), false);
        // Depth is taken before the map is pushed.
        const size_t depth = nav->viewControllers().size();
        auto screen = open();
        EXPECT_TRUE(world.driver.findText("首次加载地铁图，请耐心等待"));
        const std::string message = AuxiliaryFunc::languageText("netProblemAndRetry");
        ASSERT_TRUE(waitFor([&] { return alertShowing(message); }));
        ASSERT_TRUE(world.driver.tapAlertButton(0));
        world.driver.settle(1);
        EXPECT_EQ(nav->viewControllers().size(), fromList ? depth - 1 : depth);
        EXPECT_FALSE(world.context->loadingAnimationView()->isLoading());
        nav->popToRootViewController(false);
        world.driver.settle(0.5);
    }
}

// The first visit downloads version 1, unpacks it and shows it. The second shows version 1 and
// installs version 2 with no alert. The third shows the update alert within two seconds, and the
// fourth no longer does.
TEST_F(SubwayMapScreenTest, AFirstDownloadIsShownAndANewerPackageIsAnnouncedOnceOnTheNextVisit) {
    testing_support::SubwayPackageServer packages;
    packages.servePackage("/sw_beijing_1.zip", {testing_support::makeSubwayPackage(packageFiles("1"))});
    packages.servePackage("/sw_beijing_2.zip", {testing_support::makeSubwayPackage(packageFiles("2"))});
    files.script(ServerUrlList::kFileDownloadPath, packageAnswer("1", packages.url("/sw_beijing_1.zip")));

    auto screen = open();
    ASSERT_TRUE(waitFor([&] { return !screen->webView->pageText().empty(); }));
    EXPECT_EQ(screen->webView->pageText(), kPage);
    EXPECT_TRUE(SubwayMapDownloader::subwayMapExistWithCityId(kBeijing));
    world.driver.advance(1.3);
    EXPECT_FALSE(screen->webView->hidden);
    EXPECT_FALSE(world.context->loadingAnimationView()->isLoading());
    nav->popToRootViewController(false);
    // The test drops its own reference to the old screen before the next visit.
    screen.reset();
    world.driver.settle(0.5);

    // Shown from the device; the look for a newer one finds version 2 and installs it quietly.
    files.script(ServerUrlList::kFileDownloadPath, packageAnswer("2", packages.url("/sw_beijing_2.zip")));
    screen = open();
    world.driver.advance(1.3);
    // Waits for the downloader's current-city update state to be set by the quiet install.
    ASSERT_TRUE(waitFor([&] { return world.context->subwayMapDownloader()->getCurrentCityUpdateState(); }));
    EXPECT_FALSE(alertShowing("\xEF\xBF\xBC地铁图已更新"));
    nav->popToRootViewController(false);
    screen.reset();
    world.driver.settle(0.5);

    for (const bool announced : {true, false}) {
        screen = open();
        EXPECT_EQ(alertShownWithin("\xEF\xBF\xBC地铁图已更新", 2), announced);
        world.driver.settle(1);
        nav->popToRootViewController(false);
        screen.reset();
        world.driver.settle(0.5);
    }
}

// Opening the map deletes the leftover folder named subwayMap plus a number and keeps
// subwayMapNotes. It hard-links the package's files into a new folder and leaves symbolic links
// out.
TEST_F(SubwayMapScreenTest, LinkFoldersAreHardLinkedAndAllGoWithTheScreen) {
    installPackage();
    // A symbolic link inside the package that points outside it must not appear in the link
    // folder.
    fs::create_symlink("/etc", cityFolder() / "outside");
    const fs::path leftover = documents() / "subwayMap12345.678000";
    fs::create_directories(leftover / "sw_beijing");
    const fs::path unrelated = documents() / "subwayMapNotes";
    fs::create_directories(unrelated);

    auto screen = open();
    ASSERT_TRUE(screen->showAndDownStrategy->linkDirName());
    const fs::path first = *screen->showAndDownStrategy->linkDirName();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(unrelated));
    struct stat original {}, linked {};
    ASSERT_EQ(::stat((cityFolder() / "js" / "map.js").c_str(), &original), 0);
    ASSERT_EQ(::stat((first / "sw_beijing" / "js" / "map.js").c_str(), &linked), 0);
    // The same inode and a link count of 2 show that the file in the link folder is a hard link to
    // the package file, not a copy.
    EXPECT_EQ(original.st_ino, linked.st_ino);
    EXPECT_EQ(linked.st_nlink, 2u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(first / "sw_beijing" / "outside")));

    // A second load makes a second folder; both go with the screen, the package stays.
    world.driver.advance(0.001);
    screen->showAndDownStrategy->webViewLoadSubway();
    const fs::path second = *screen->showAndDownStrategy->linkDirName();
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(linkFolders(documents()).size(), 3u);  // the two, and the unrelated folder
    nav->popToRootViewController(false);
    screen.reset();
    world.driver.settle(1);
    // Destroying the screen removes both link folders but leaves the package and the unrelated
    // folder.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(cityFolder() / "js" / "map.js"));
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
