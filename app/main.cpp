// The kovramap program: starts the application on a phone-sized screen, in a desktop window when
// a display is present (headless otherwise, or with --headless), runs its main loop until the
// window closes or for a while, and can save a picture of its window on exit.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_delegate.h"
#include "app/desktop_session.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/base/verbose.h"
#include "kit/device/desktop_notifications.h"
#include "kit/device/desktop_sounds.h"
#include "kit/device/local_notifications.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/device/url_opener.h"
#include "kit/gfx/font_config.h"
#include "kit/gfx/image.h"
#include "kit/gl/gl_display.h"
#include "kit/net/curl_library.h"
#include "kit/net/http_client.h"
#include "kit/runloop/named_thread.h"
#include "kit/runloop/run_loop.h"
#include "kit/services/analytics.h"
#include "kit/services/image_picker.h"
#include "kit/services/message_composer.h"
#include "kit/services/payment_kit.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/web_view.h"
#include "kit/window/desktop_window.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_screen_picture.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/view/geo_map_view.h"
#include "render/tile_engine_geo_imp.h"
#include "context/server_url_list.h"
#include "protocol/log_in_server.h"

namespace {

constexpr double kIdleLimitSeconds = 30;
// A timer due within this is work still to come (an animation's next step, a short delay); the
// map's blinking every half second is not.
constexpr double kIdleTimerSeconds = 0.1;

std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/kovramap/Documents";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kovramap/Documents";
}

void usage() {
    std::fprintf(stderr,
                 "usage: kovramap [--data DIR] [--resources DIR] [--screen WxH[@SCALE]]\n"
                 "                [--host KIND=HOST]... [--setting KEY=VALUE]...\n"
                 "                [--position LON,LAT[,ACCURACY]]\n"
                 "                [--run-seconds N | --until-idle] [--screenshot PNG] [--headless]\n"
                 "                [--texts FILE] [--verbose] [--version]\n"
                 "  KIND: download, search, user, notice, file, upload, bootstrap\n"
                 "  In a window: the mouse is a finger, the wheel zooms the map or scrolls, Ctrl+drag\n"
                 "  turns the map, Escape closes a box or picker or goes back, Ctrl+arrows walk the\n"
                 "  --position by 50 m.\n"
                 "  --texts: the window's visible texts, one a line, at each frame and on exit.\n");
}

// "320x568" or "320x568@2"; a width of 768 points or more is a tablet.
bool parseScreen(const char* text, kit::DeviceProfile& profile) {
    float width = 0, height = 0, scale = 2;
    int n = std::sscanf(text, "%fx%f@%f", &width, &height, &scale);
    if (n < 2 || width < 100 || height < 100 || width > 4096 || height > 4096 || scale < 1 ||
        scale > 4)
        return false;
    profile.screenSize = {width, height};
    profile.scale = scale;
    profile.idiom = width >= 768 ? kit::DeviceIdiom::Pad : kit::DeviceIdiom::Phone;
    return true;
}

// "116.40,39.90" or "116.40,39.90,65": a fix handed out at every start of location updates.
bool parsePosition(const char* text, kit::LocationFix& fix) {
    double lon = 0, lat = 0, accuracy = 65;
    int n = std::sscanf(text, "%lf,%lf,%lf", &lon, &lat, &accuracy);
    if (n < 2 || !(lon >= -180 && lon <= 180) || !(lat >= -90 && lat <= 90) || !(accuracy >= 0))
        return false;
    fix.longitude = lon;
    fix.latitude = lat;
    fix.horizontalAccuracy = accuracy;
    return true;
}

bool splitPair(const char* text, std::string& key, std::string& value) {
    const char* eq = std::strchr(text, '=');
    if (!eq || eq == text) return false;
    key.assign(text, eq);
    value.assign(eq + 1);
    return true;
}

// The settings a --host KIND names: the bootstrap kind is all three bootstrap hosts.
std::vector<std::string> hostSettingKeys(const std::string& kind) {
    static const std::map<std::string, const char*> keys = {
        {"download", ServerUrlList::kDownloadHost.key}, {"search", ServerUrlList::kSearchHost.key},
        {"user", ServerUrlList::kUserHost.key},         {"notice", ServerUrlList::kNoticeHost.key},
        {"file", ServerUrlList::kFileHost.key},         {"upload", ServerUrlList::kUploadHost.key}};
    if (kind == "bootstrap") {
        std::vector<std::string> all;
        for (const auto& host : LogInServer::kBootstrapHosts) all.push_back(host.key);
        return all;
    }
    auto it = keys.find(kind);
    if (it == keys.end()) return {};
    return {it->second};
}

bool saveScreenshot(kit::Window& window, MapView* map, float scale, const std::string& path) {
    auto image = renderWindowWithMap(window, map, scale);
    return image && image->writePng(path);
}

// Nothing more to draw: no map, or a map whose frame loop has paused.
// Idle is what a picture taken at idle waits for: no request open, no tile queued, being drawn or
// downloaded, the map's frame loop at rest (no animation), nothing posted and no timer due soon.
// The map's frames pause between a tile's download and its drawing, so a paused map alone is not
// idle.
bool applicationIdle(MapView* map, kit::RunLoop& loop) {
    if (kit::HttpClient::shared().openTransfers() > 0) return false;
    if (map) {
        if (const qxMapDownloadService* downloads = map->mapDownloadService(); downloads && downloads->hasWaitingTask())
            return false;
        if (GeoMapView* view = map->geoTileEngine() ? map->geoTileEngine()->tileMapView().get() : nullptr) {
            if (!view->isPaused()) return false;
            if (GeoTileThreadPool* pool = view->tileThreadPool.get();
                pool && (!pool->queuedTiles().empty() || !pool->allThreadsWaiting() || pool->tilesInProgress() > 0))
                return false;
        }
    }
    if (auto next = loop.nextTimerTime(); next && *next - loop.now() < kIdleTimerSeconds) return false;
    // Last: work the checks above saw finish has posted its results by now.
    return loop.runUntilIdle() == 0;
}

// With --verbose, the moments the map first shows tiles and settles, in seconds of the monotonic
// clock: bench/start_times.py reads them against the moment it started the program. The map
// settled when it drew its last frame before the application went idle: the idle look that
// confirms it can wait on timers that are none of the map's (a blinking mark's next turn).
// Looked at after every turn of the loop, so a frame is seen as soon as it is drawn.
class StartTimes {
public:
    void look(MapView* map, bool settled) {
        if (!kit::verbose() || done_) return;
        GeoMapView* view = map && map->geoTileEngine() ? map->geoTileEngine()->tileMapView().get() : nullptr;
        if (!view || !view->tileThreadPool) return;
        const double now = kit::RealClock::shared().now();
        if (view->framesDrawn() != framesSeen_) {
            framesSeen_ = view->framesDrawn();
            lastFrameAt_ = now;
        }
        // Counted by the view itself: the first frame, drawn as the map screen appears, already
        // shows tiles when their drawing finished during the rest of the start.
        if (!shownTiles_ && view->framesWithTilesDrawn() > 0) {
            shownTiles_ = true;
            note("start: map frame with tiles", now);
        }
        if (shownTiles_ && settled) {
            done_ = true;
            note("start: map settled", lastFrameAt_);
        }
    }

private:
    static void note(const std::string& what, double at) {
        char text[64];
        std::snprintf(text, sizeof text, " at %.6f", at);
        kit::note(what + text);
    }
    unsigned long framesSeen_ = 0;
    double lastFrameAt_ = 0;
    bool shownTiles_ = false;
    bool done_ = false;
};

// A desktop that logs out sends SIGTERM, a closed terminal SIGHUP: the program then ends as when
// its window is closed (everything saved, temporary folders removed). The handler only writes a
// byte; a thread of its own tells the main loop.
class EndSignals {
public:
    explicit EndSignals(std::function<void()> onEnd) {
        if (pipe(fds_) != 0) return;
        writeEnd_ = fds_[1];
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const int saved = errno;
            const char byte = 1;
            if (write(writeEnd_, &byte, 1) < 0) { /* the pipe is full: an end is on its way */ }
            errno = saved;
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
        reader_ = std::thread([this, onEnd = std::move(onEnd)] {
            for (;;) {
                char byte = 0;
                const ssize_t n = read(fds_[0], &byte, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n != 1 || byte == 0) return;  // the program ends by itself
                onEnd();
            }
        });
    }
    ~EndSignals() {
        if (reader_.joinable()) {
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGHUP, SIG_DFL);
            const char byte = 0;
            if (write(fds_[1], &byte, 1) == 1) reader_.join();
            else reader_.detach();
        }
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    static inline int writeEnd_ = -1;  // the handler's only way to the pipe
    int fds_[2] = {-1, -1};
    std::thread reader_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string data = defaultDataFolder();
    // Run from a build folder inside a clone, the clone's resources; --resources says otherwise.
    std::string resources = kit::Paths::sourceTreeResources().string();
    if (resources.empty()) resources = "resources";
    std::string screenshot;
    double runSeconds = -1;
    kit::DeviceProfile profile;
    profile.screenSize = {320, 568};
    profile.scale = 2;
    std::map<std::string, std::string> settings;
    std::optional<kit::LocationFix> position;
    // In a window the program runs until the window closes, unless told how long.
    bool runTimeGiven = false;
    bool headless = false;
    std::string textsFile;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        std::string key, value;
        if (!std::strcmp(arg, "--data") && hasValue) {
            data = argv[++i];
        } else if (!std::strcmp(arg, "--resources") && hasValue) {
            resources = argv[++i];
        } else if (!std::strcmp(arg, "--screenshot") && hasValue) {
            screenshot = argv[++i];
        } else if (!std::strcmp(arg, "--screen") && hasValue) {
            if (!parseScreen(argv[++i], profile)) {
                std::fprintf(stderr, "kovramap: bad screen %s (e.g. 320x568 or 320x480@1)\n", argv[i]);
                return 2;
            }
        } else if (!std::strcmp(arg, "--host") && hasValue) {
            const auto keys = splitPair(argv[++i], key, value) ? hostSettingKeys(key) : std::vector<std::string>{};
            if (keys.empty() || !ServerUrlList::isValidHost(value)) {
                std::fprintf(stderr, "kovramap: bad host %s\n", argv[i]);
                return 2;
            }
            for (const auto& setting : keys) settings[setting] = value;
        } else if (!std::strcmp(arg, "--setting") && hasValue) {
            if (!splitPair(argv[++i], key, value)) {
                std::fprintf(stderr, "kovramap: bad setting %s\n", argv[i]);
                return 2;
            }
            settings[key] = value;
        } else if (!std::strcmp(arg, "--position") && hasValue) {
            kit::LocationFix fix;
            if (!parsePosition(argv[++i], fix)) {
                std::fprintf(stderr, "kovramap: bad position %s (e.g. 116.40,39.90)\n", argv[i]);
                return 2;
            }
            position = fix;
        } else if (!std::strcmp(arg, "--run-seconds") && hasValue) {
            char* end = nullptr;
            runSeconds = std::strtod(argv[++i], &end);
            if (!end || *end || !(runSeconds >= 0) || runSeconds > 86400) {
                std::fprintf(stderr, "kovramap: bad run time %s\n", argv[i]);
                return 2;
            }
            runTimeGiven = true;
        } else if (!std::strcmp(arg, "--until-idle")) {
            runSeconds = -1;
            runTimeGiven = true;
        } else if (!std::strcmp(arg, "--headless")) {
            headless = true;
        } else if (!std::strcmp(arg, "--texts") && hasValue) {
            textsFile = argv[++i];
        } else if (!std::strcmp(arg, "--verbose")) {
            // Notes about the machine and about what failed quietly (an unreachable server).
            kit::setVerbose(true);
        } else if (!std::strcmp(arg, "--version")) {
            std::printf("kovramap %s\n", KOVRA_VERSION);
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    kit::Paths::setDocuments(data);
    kit::Paths::setResources(resources);
    if (!kit::createDirectories(data)) {
        std::fprintf(stderr, "kovramap: cannot make the data folder %s\n", data.c_str());
        return 1;
    }
    if (!kit::loadFontConfiguration(resources + "/fonts.conf"))
        std::fprintf(stderr, "kovramap: fonts.conf not loaded from %s\n", resources.c_str());
    std::printf("kovramap %s\n", KOVRA_VERSION);
    std::printf("documents: %s\nresources: %s\n", data.c_str(), resources.c_str());

    // The text measurer's font map starts a thread of Pango's. It is made before the GL driver
    // loads: while the driver's libraries load, making a thread waits for the loader's lock.
    kit::Application& application = kit::Application::shared();
    application.setDevice(profile);
    // The GL driver loads beside the application's own set-up; the map view takes its GL once
    // the driver is in. libcurl follows it there, ready before the first request: two libraries
    // loading at once would wait for each other.
    kit::NamedThread libraryLoader = kit::GLDisplay::loadInBackground([] { kit::curlLibrary(); });

    const bool windowed = !headless && kit::DesktopWindow::displayPresent();
    // Web pages are drawn by the browser engine only where there is a display to give it. Its
    // GPU renderer would probe the driver through the map's own EGL display and terminate it
    // after: the map would draw nothing more once the first page opened.
    if (windowed) setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    kit::WebView::setEngineEnabled(windowed);

    // WeChat, the payment application and analytics do not exist on a computer: their stand-ins
    // record what they are told, and WeChat and the payment application say they are not
    // installed (a share asks to install WeChat; a payment goes on in the gateway's pages). At
    // a desktop, notifications and sounds also reach the person, and addresses, messages and
    // pictures go to the desktop's own applications.
    std::shared_ptr<kit::RecordingLocalNotifications> notifications;
    if (windowed) notifications = kit::DesktopLocalNotifications::create("KovraMap");
    if (!notifications) notifications = std::make_shared<kit::RecordingLocalNotifications>();
    AppDelegate::Environment environment;
    environment.analytics = std::make_shared<kit::RecordingAnalytics>();
    auto weChat = std::make_shared<kit::RecordingWeChatKit>();
    weChat->installed = false;
    environment.weChat = weChat;
    auto payment = std::make_shared<kit::RecordingPaymentKit>();
    payment->installed = false;
    environment.payment = payment;
    environment.notifications = notifications;
    if (windowed) {
        environment.sounds = kit::DesktopSystemSounds::create();
        auto opener = std::make_shared<kit::DesktopUrlOpener>();
        environment.urlOpener = opener;
        environment.messageComposer = std::make_shared<kit::DesktopMessageComposer>(opener);
        environment.imagePicker = std::make_shared<kit::DesktopImagePicker>();
    }
    environment.contextOptions.settings = settings;
    // No receiver here: the device finds itself only where --position puts it.
    auto location = std::make_shared<kit::ScriptedLocationProvider>();
    location->setFixedFix(position);
    // Known from the start, so the map screen's first appearance centres on it and selects its city.
    location->setFixKnownAtStart(true);
    environment.contextOptions.locationProvider = location;

    auto delegate = std::make_shared<AppDelegate>(environment);
    application.setDelegate(delegate);
    std::weak_ptr<AppDelegate> weak = delegate;
    notifications->onReceive = [weak](const kit::LocalNotification& notification) {
        if (auto d = weak.lock()) d->applicationDidReceiveLocalNotification(notification);
    };
    delegate->applicationDidFinishLaunchingWithOptions({});

    kit::RunLoop& loop = kit::RunLoop::main();
    std::shared_ptr<kit::DesktopWindow> desktop;
    bool closed = false;
    EndSignals endSignals([&loop, &closed] {
        loop.post([&loop, &closed] {
            closed = true;
            loop.quit();
        });
    });
    if (windowed) {
        std::string error;
        desktop = openDesktopSession(delegate, profile, location, textsFile, [&] {
            closed = true;
            loop.quit();
        }, error);
        if (desktop) std::printf("window: %gx%g pixels\n", desktop->pixelSize().width, desktop->pixelSize().height);
        else std::fprintf(stderr, "kovramap: no window (%s), running headless\n", error.c_str());
        std::fflush(stdout);
    }

    if (desktop && !runTimeGiven) {
        // Until the person closes the window.
        loop.run();
    } else if (desktop && runSeconds >= 0) {
        auto stop = loop.after(runSeconds, [&] { loop.quit(); });
        loop.run();
        stop.cancel();
    } else if (runSeconds >= 0) {
        loop.runUntil([&] { return closed; }, runSeconds);
    } else {
        // Until the root screen is up and the application is idle twice in a row: a request or a
        // tile that ends between the two looks sets work going again.
        int idleTurns = 0;
        StartTimes times;
        const bool rested = loop.runUntil(
            [&] {
                KovraMapInit* context = delegate->context();
                MapView* map = context ? context->mapView().get() : nullptr;
                const bool idle = delegate->hasResetRootViewController && applicationIdle(map, loop);
                idleTurns = idle ? idleTurns + 1 : 0;
                times.look(map, idleTurns >= 2);
                return closed || idleTurns >= 2;
            },
            kIdleLimitSeconds);
        if (!rested)
            std::fprintf(stderr, "kovramap: not idle after %g seconds; going on as if it were\n", kIdleLimitSeconds);
    }

    // The window goes first, as it does when a person closes it; the picture and the leaving below
    // need none of it.
    desktop.reset();

    if (KovraMapInit* context = delegate->context(); context && context->softSettingConfig()) {
        const auto& config = *context->softSettingConfig();
        std::printf("settings: %s (start %ld)\n", config.fileName().c_str(),
                    config.getConfigIntValueFromKey("launchNum", 10));
    }

    int status = 0;
    if (!textsFile.empty() && delegate->window() && !writeVisibleTexts(*delegate->window(), textsFile)) {
        std::fprintf(stderr, "kovramap: cannot write the texts to %s\n", textsFile.c_str());
        status = 1;
    }
    if (!screenshot.empty() && delegate->window()) {
        KovraMapInit* context = delegate->context();
        if (saveScreenshot(*delegate->window(), context ? context->mapView().get() : nullptr,
                           profile.scale, screenshot)) {
            std::printf("screenshot: %s\n", screenshot.c_str());
        } else {
            std::fprintf(stderr, "kovramap: cannot write the screenshot to %s\n", screenshot.c_str());
            status = 1;
        }
    }

    // Leaving as a phone does: into the background (state saved), then terminated.
    application.enterBackground();
    application.terminate();
    application.setDelegate(nullptr);
    delegate.reset();
    return status;
}
