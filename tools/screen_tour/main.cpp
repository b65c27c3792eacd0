// Drives the program's screens headless on loopback servers and writes one picture per screen.
//   screen_tour RESOURCES OUT_DIR [--dump] [--verbose] [STOP …]
// Stops live in tools/screen_tour/*_stops.cpp, one file per folder of screens; naming order
// numbers (401 …) runs only those stops. With --dump each picture gets the tree of its visible
// views beside it (name.txt: class, frame, what each shows, and after " |" the facts
// tools/check_screens.py reads, ending with the status strip's colours); --verbose names each
// picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "engine/data/qx_cities.h"
#include "engine/draw/qx_style.h"
#include "kit/base/paths.h"
#include "kit/base/verbose.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/gl/display_link.h"
#include "kit/gl/gl_display.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/web_view.h"
#include "mapdata/downloads/qx_map_download_service.h"
#include "mapscreen/mapview/map_screen_picture.h"
#include "mapscreen/mapview/map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/view/geo_map_view.h"
#include "tests/support/map_data_server.h"
#include "tests/support/sample_city.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"
#include "tools/screen_tour/tour.h"
#include "mapscreen/screens/map_view_controller.h"
#include "kit/ui/containers/navigation_controller.h"
#include "ui/base/base_view_controller.h"

namespace {

bool dumpViews = false;

std::multimap<int, std::pair<const char*, TourStop>>& stops() {
    static std::multimap<int, std::pair<const char*, TourStop>> list;
    return list;
}

// A screen that shows the navigation bar, under each stop's screens.
class BarScreen : public BaseViewController {
public:
    void viewWillAppear(bool animated) override {
        BaseViewController::viewWillAppear(animated);
        if (kit::NavigationController* stack = navigationController()) stack->setNavigationBarHidden(false, false);
    }
};

// The commonest colour of a band of the picture (points), and how much of the band it covers.
std::pair<uint32_t, double> commonColour(const kit::Image& picture, const kit::Rect& band) {
    std::unordered_map<uint32_t, int> counts;
    const float scale = picture.scale();
    const int x0 = std::max(0, int(band.minX() * scale)), x1 = std::min(picture.pixelWidth(), int(band.maxX() * scale));
    const int y0 = std::max(0, int(band.minY() * scale)), y1 = std::min(picture.pixelHeight(), int(band.maxY() * scale));
    int all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) ++counts[picture.pixel(x, y) & 0xFFFFFF];
    std::pair<uint32_t, int> best{0, 0};
    for (const auto& [colour, n] : counts)
        if (n > best.second) best = {colour, n};
    return {best.first, all ? double(best.second) / all : 0.0};
}

std::string hexColour(uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb));
    return buf;
}

// The status strip above the screen as the picture shows it, beside the navigation bar under it
// (when one is on show): a screen check wants them one colour.
std::string statusStripLine(kit::Window& window, const kit::Image& picture) {
    const float width = window.bounds().size.width;
    auto [strip, share] = commonColour(picture, kit::Rect(0, 0, width, 20));
    std::string bar = "none";
    std::function<const kit::View*(const kit::View&)> findBar = [&](const kit::View& v) -> const kit::View* {
        if (v.hidden || v.alpha <= 0.01f) return nullptr;
        if (v.className() == "NavigationBar") return &v;
        for (auto it = v.subviews().rbegin(); it != v.subviews().rend(); ++it)
            if (const kit::View* found = findBar(**it)) return found;
        return nullptr;
    };
    if (const kit::View* navigationBar = findBar(window)) {
        const kit::Rect frame = navigationBar->convertRectTo(navigationBar->bounds(), nullptr);
        if (frame.minY() <= 20.5f && frame.maxY() > 21) bar = hexColour(commonColour(picture, frame).first);
    }
    char shareText[16];
    std::snprintf(shareText, sizeof shareText, "%.2f", share);
    return "StatusStrip (0,0," + std::to_string(int(width)) + ",20) | strip=" + hexColour(strip) +
           " share=" + shareText + " bar=" + bar + "\n";
}

TileEngineGeoImp* mapOnShow(KovraMapInit& context) {
    MapView* map = context.mapView().get();
    return map && map->window() ? map->geoTileEngine() : nullptr;
}

// Runs one stop in a world of its own, so nothing an earlier stop did shows in its pictures.
bool runStop(const std::filesystem::path& resources, const std::filesystem::path& out, TourStop stop,
             int& written) {
    kit::DeviceProfile phone;
    phone.screenSize = {320, 568};
    testing_support::UiDriver ui(phone);
    // The driver measures with fixed-width metrics for tests; pictures are drawn with the real
    // fonts, so texts are laid out with them too (the shared measurer outlives the tour).
    kit::Application::shared().setTextMeasurer(
        std::shared_ptr<kit::TextMeasurer>(&kit::PangoTextMeasurer::shared(), [](kit::TextMeasurer*) {}));
    testing_support::TempDir documents;
    kit::Paths::setDocuments(documents.path());
    // Only the stops that ask for pages get them, whichever stops ran before.
    kit::WebView::setEngineEnabled(false);
    kit::Paths::setResources(resources);
    testing_support::MapDataServer mapServer;
    testing_support::ProtocolServer server;

    KovraMapInit::Options options;
    options.settings = {{"firstSetup", "NO"},
                        {"updateSetup", "NO"},
                        {"showMainPagePrompt", "NO"},
                        {"mapCenterPointLon", std::to_string(testing_support::kSampleCityLongitude)},
                        {"mapCenterPointLat", std::to_string(testing_support::kSampleCityLatitude)},
                        {"zoomLevel", "16"},
                        {"searchCityName", "广州"}};
    for (const auto& kind : {ServerUrlList::kSearchHost, ServerUrlList::kUserHost, ServerUrlList::kNoticeHost,
                             ServerUrlList::kFileHost, ServerUrlList::kUploadHost})
        options.settings[kind.key] = server.host();
    options.settings[ServerUrlList::kDownloadHost.key] = mapServer.host();
    bool ok = false;
    {
        // The map asks for its first tiles while the context is being made, before the engine
        // that names the sample region exists here: its answers wait for the region.
        mapServer.holdAnswers();
        auto context = std::make_unique<KovraMapInit>(options);
        const int rid = qx_get_rid_by_dir("guangzhou");
        if (rid >= 0 && qx_style_city()) mapServer.setRegion(rid, testing_support::buildSampleCity(*qx_style_city()));
        mapServer.releaseAnswers();
        // The program's root, the map screen, lies under every stop's screens, as it does in the
        // program (leaving it moves the shared map as the screens above expect).
        auto navigation = std::make_shared<CustomNavigationController>(context->mapViewController());
        ui.setRoot(navigation);
        ui.settle();
        // Most screens are reached from a screen with a navigation bar: a plain one stands in for
        // it, so each stop's screen finds the bar and the shared map as the program leaves them.
        // (The map screen's own stop goes back to the root.)
        navigation->pushViewController(std::make_shared<BarScreen>(), false);
        ui.settle();
        Tour tour{ui, *context, server, navigation, out};
        ok = stop(tour);
        written += tour.written;
        ui.window().setRootViewController(nullptr);
        navigation.reset();
        ui.settle();
        context.reset();
    }
    kit::Paths::reset();
    return ok;
}

}  // namespace

TourStopRegistration::TourStopRegistration(int order, const char* name, TourStop stop) {
    stops().emplace(order, std::make_pair(name, stop));
}

void Tour::settleMap() {
    TileEngineGeoImp* geo = mapOnShow(context);
    if (!geo) return;
    GeoMapView& view = *geo->tileMapView();
    if (!view.tileThreadPool) return;  // a map without GL draws nothing to wait for
    const qxMapDownloadService* downloads = context.mapView()->mapDownloadService();
    int quiet = 0;
    for (int i = 0; i < 900 && quiet < 4; ++i) {
        const unsigned long stored = view.tileThreadPool->tilesStored();
        ui.advance(kit::DisplayLink::kRefreshInterval);
        const bool resting = view.isPaused() && view.tileThreadPool->queuedTiles().empty() &&
                             view.tileThreadPool->allThreadsWaiting() && view.tileThreadPool->tilesInProgress() == 0 &&
                             !(downloads && downloads->hasWaitingTask());
        const bool more = kit::RunLoop::main().runUntil([&] { return view.tileThreadPool->tilesStored() > stored; },
                                                        resting ? 0.1 : 0.01);
        quiet = resting && !more ? quiet + 1 : 0;
    }
    geo->refreshMapImmediately();
    kit::RunLoop::main().runUntilIdle();
}

bool Tour::shoot(const std::string& name) {
    // The screen's answers arrive first (an answer may ask for more: pictures, the next page).
    for (int round = 0; round < 8; ++round) {
        if (!awaitAnswers) {
            ui.settle(settleSeconds);
            break;
        }
        waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
        ui.settle(settleSeconds);
        if (kit::HttpClient::shared().openTransfers() == 0) break;
    }
    settleMap();
    std::filesystem::path file = out / name;
    auto picture = renderWindowWithMap(ui.window(), mapOnShow(context) ? context.mapView().get() : nullptr, 2);
    if (!picture || !picture->writePng(file.string())) {
        std::fprintf(stderr, "screen_tour: cannot write %s\n", file.c_str());
        return false;
    }
    if (dumpViews) {
        std::ofstream(file.replace_extension(".txt"))
            << ui.dump(testing_support::UiDriver::Dump::WithFacts) << statusStripLine(ui.window(), *picture);
    }
    kit::note((out / name).string());
    ++written;
    return true;
}

bool Tour::showPages() {
    // The display is started once, by the first stop that shows a page, and serves the rest.
    static const bool display = [] {
        // The engine's GPU renderer probes the driver through the same EGL display as the map's
        // and terminates it after: no later stop's map could then make its GL context.
        setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
        if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
        std::string error;
        if (testing_support::useVirtualDisplay(&error)) return true;
        std::fprintf(stderr, "screen_tour: pages show as their addresses: %s\n", error.c_str());
        return false;
    }();
    kit::WebView::setEngineEnabled(display);
    return display;
}

bool Tour::waitForPage(const std::function<kit::WebView*()>& web) {
    // The engine's first picture may come before the page has painted (a blank sheet): wait for
    // one that shows something. Each picture is looked at once.
    std::shared_ptr<kit::Image> looked;
    bool painted = false;
    return waitFor([&] {
        kit::WebView* view = web();
        if (!view || view->isLoading() || view->url().empty()) return false;
        if (!view->drawsPages()) return true;
        auto picture = view->pagePicture();
        if (picture && picture != looked) {
            looked = std::move(picture);
            const std::vector<uint32_t> pixels = looked->pixels();
            painted = std::any_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels.front(); });
        }
        return painted;
    });
}

bool Tour::waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_tour RESOURCES OUT_DIR [--dump] [--verbose] [STOP …]\n");
        return 2;
    }
    std::filesystem::path out = argv[2];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "screen_tour: cannot make %s\n", out.c_str());
        return 1;
    }
    std::set<int> only;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--dump"))
            dumpViews = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            kit::setVerbose(true);
        else
            only.insert(std::atoi(argv[i]));
    }
    auto* display = kit::GLDisplay::shared();
    if (!display || !display->hasFramebufferObjects()) {
        std::fprintf(stderr, "screen_tour: the map needs OpenGL ES (try LIBGL_ALWAYS_SOFTWARE=1)\n");
        return 1;
    }

    int failed = 0, written = 0;
    for (const auto& [order, stop] : stops()) {
        if (!only.empty() && !only.count(order)) continue;
        if (!runStop(argv[1], out, stop.second, written)) {
            std::fprintf(stderr, "screen_tour: %s failed\n", stop.first);
            ++failed;
        }
    }
    std::printf("%d pictures in %s\n", written, out.c_str());
    return failed ? 1 : 0;
}
