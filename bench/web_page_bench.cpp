// The subway map's page in the web engine on a virtual display: the time from pushing the screen to
// the page's first picture (the very first opening apart), the main process's added resident size
// with the page open, and the resident size of WebKit's own processes (counters, in kB).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/web_engine.h"
#include "kit/ui/containers/web_engine_loader.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/virtual_display.h"
#include "transit/screens/subway/subway_screens.h"

namespace {

namespace fs = std::filesystem;

// Resident kB of a process ("VmRSS" of its status).
double residentKb(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

// The resident kB of this process's WebKit children whose names start so, together.
double helperResidentKb(const std::string& prefix) {
    double total = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (line.substr(open + 1, close - open - 1).rfind(prefix, 0) != 0) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && std::to_string(ppid) == self)
            total += residentKb(entry.path().filename().string());
    }
    return total;
}

void BM_SubwayPageFirstPicture(benchmark::State& state) {
    if (!testing_support::useVirtualDisplay()) {
        state.SkipWithError("no virtual display");
        return;
    }
    testing_support::MapScreenWorld::Setup setup;
    setup.profile.screenSize = {320, 568};
    // The real map view, so the main process holds what the program holds before the page opens.
    setup.realMap = true;
    testing_support::MapScreenWorld world(setup);
    const fs::path city = kit::Paths::documents() / "subwayMap" / "sw_beijing";
    fs::create_directories(city);
    std::ofstream(city / "version.txt") << "1";
    std::ofstream(city / "index.html")
        << "<html><body style='margin:0'><canvas id='c' width='320' height='400'></canvas><script>"
           "var g = document.getElementById('c').getContext('2d'); g.fillStyle = '#ff0000';"
           "for (var i = 0; i < 40; ++i) g.fillRect(i * 8, 0, 4, 400); function is_ios() { return true; }"
           "</script></body></html>";
    auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    world.driver.setRoot(nav);
    world.driver.settle(1);
    const double before = residentKb("self");
    double added = 0, web = 0, network = 0, firstSeconds = -1;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto screen = SubwayMapViewController::initWithCityId(1);
        nav->pushViewController(screen, false);
        bool drawn = kit::RunLoop::main().runUntil([&] { return screen->webView->pagePicture() != nullptr; }, 60);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // The first opening also loads the engine's module and starts GTK.
        if (firstSeconds < 0) firstSeconds = seconds;
        if (!drawn) {
            state.SkipWithError("no picture");
            break;
        }
        added = residentKb("self") - before;
        web = helperResidentKb("WebKitWebProces");
        network = helperResidentKb("WebKitNetworkPr");
        nav->popToRootViewController(false);
        screen.reset();
        world.driver.settle(0.5);
        kit::WebEngine* engine = kit::sharedWebEngine();
        kit::RunLoop::main().runUntil([&] { return engine && engine->helperProcessCount() == 0; }, 30);
    }
    state.counters["main_added_kB"] = added;
    state.counters["web_process_kB"] = web;
    state.counters["network_process_kB"] = network;
    state.counters["first_open_ms"] = firstSeconds * 1000;
}
BENCHMARK(BM_SubwayPageFirstPicture)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
