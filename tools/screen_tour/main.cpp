// Drives the program's screens headless on loopback servers and writes one picture per screen.
//   screen_tour RESOURCES OUT_DIR
// Stops live in tools/screen_tour/*_stops.cpp, one file per folder of screens.
#include <cstdio>
#include <map>
#include <utility>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/fake_tile_engine.h"
#include "tests/support/temp_dir.h"
#include "tools/screen_tour/tour.h"
#include "ui/base/base_view_controller.h"

namespace {

std::multimap<int, std::pair<const char*, TourStop>>& stops() {
    static std::multimap<int, std::pair<const char*, TourStop>> list;
    return list;
}

}  // namespace

TourStopRegistration::TourStopRegistration(int order, const char* name, TourStop stop) {
    stops().emplace(order, std::make_pair(name, stop));
}

bool Tour::shoot(const std::string& name) {
    ui.settle();
    std::filesystem::path file = out / name;
    if (!ui.screenshot(file.string())) {
        std::fprintf(stderr, "screen_tour: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    ++written;
    return true;
}

bool Tour::waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_tour RESOURCES OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[2];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "screen_tour: cannot make %s\n", out.c_str());
        return 1;
    }
    testing_support::TempDir documents;
    kit::DeviceProfile phone;
    phone.screenSize = {320, 568};
    testing_support::UiDriver ui(phone);
    // The driver measures with fixed-width metrics for tests; pictures are drawn with the real
    // fonts, so texts are laid out with them too (the shared measurer outlives the tour).
    kit::Application::shared().setTextMeasurer(
        std::shared_ptr<kit::TextMeasurer>(&kit::PangoTextMeasurer::shared(), [](kit::TextMeasurer*) {}));
    kit::Paths::setDocuments(documents.path());
    kit::Paths::setResources(argv[1]);
    KovraMapInit::Options options;
    // The map screen borrows a map: a stand-in tile engine draws nothing, so no GL is needed.
    options.makeTileEngine = [](const kit::Rect& rect) {
        return std::make_shared<testing_support::FakeTileEngine>(rect);
    };
    options.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showMainPagePrompt", "NO"}};
    auto context = std::make_unique<KovraMapInit>(options);

    auto root = std::make_shared<BaseViewController>();
    auto navigation = std::make_shared<CustomNavigationController>(root);
    ui.setRoot(navigation);
    Tour tour{ui, navigation, out};

    int failed = 0;
    for (const auto& [order, stop] : stops()) {
        navigation->popToRootViewController(false);
        ui.settle();
        if (!stop.second(tour)) {
            std::fprintf(stderr, "screen_tour: %s failed\n", stop.first);
            ++failed;
        }
    }
    context.reset();
    kit::Paths::reset();
    return failed ? 1 : 0;
}
