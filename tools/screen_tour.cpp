// Drives the program's screens headless on loopback servers and writes one picture per screen.
//   screen_tour RESOURCES OUT_DIR
// Later screens add their stop to the list below.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/component_sample_screen.h"
#include "tests/support/sample_page_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "ui/border_text_field_view.h"
#include "ui/text_field_tip.h"
#include "ui/base_view_controller.h"
#include "ui/custom_navigation_controller.h"
#include "mapscreen/map_view.h"
#include "mapscreen/map_view_controller.h"
#include "mapscreen/location_pin_info_view.h"
#include "tests/support/fake_tile_engine.h"

namespace {

using testing_support::UiDriver;

struct Tour {
    UiDriver& ui;
    std::shared_ptr<CustomNavigationController> navigation;
    std::filesystem::path out;
    int written = 0;

    bool shoot(const std::string& name) {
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
    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }
};

// The shared screen pieces: the sample screen with its form marked and its list filled.
bool componentSample(Tour& tour) {
    testing_support::SamplePageServer server;
    auto screen = testing_support::ComponentSampleScreen::create(server.pageUrl());
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle();
    if (!tour.waitFor([&] { return screen->pagesLoaded() == 1; })) return false;
    // A wrong phone number, then submit: the field shows its tip.
    tour.ui.tap(*screen->phoneField()->textFieldTip());
    tour.ui.type("1380000");
    screen->rightButtonItemClicked(nullptr);
    return tour.shoot("01_component_sample.png");
}

// The map screen over a plain map (a stand-in tile engine): its controls and bottom bar, then a
// long press with its falling pin and bubble.
bool mapScreen(Tour& tour) {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapViewController() || !context->mapView()) return false;
    tour.navigation->pushViewController(context->mapViewController(), false);
    if (!tour.shoot("02_map_screen.png")) return false;
    auto& map = *context->mapView();
    auto* engine = dynamic_cast<testing_support::FakeTileEngine*>(map.tileEngine().get());
    if (!engine) return false;
    map.handleLongPressed(engine->getLatlonFromFramePoint({160, 240}));
    tour.ui.advance(1);
    return tour.shoot("03_map_long_press.png");
}

}  // namespace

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
    UiDriver ui(phone);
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

    using Stop = bool (*)(Tour&);
    const std::vector<std::pair<const char*, Stop>> stops = {{"component sample", componentSample},
                                                                  {"map screen", mapScreen}};
    int failed = 0;
    for (const auto& [name, stop] : stops) {
        navigation->popToRootViewController(false);
        ui.settle();
        if (!stop(tour)) {
            std::fprintf(stderr, "screen_tour: %s failed\n", name);
            ++failed;
        }
    }
    context.reset();
    kit::Paths::reset();
    return failed ? 1 : 0;
}
