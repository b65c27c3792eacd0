// The kovramap program. Until the application frame lands it reports its version and the
// folders it would use, and can save a picture of its window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kit/gfx/font_config.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view_renderer.h"
#include "kit/ui/window.h"

namespace {

std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/kovramap/Documents";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kovramap/Documents";
}

// Draws the window as a phone of 640x1136 pixels shows it and writes it as PNG.
bool saveScreenshot(const std::string& path) {
    kit::DeviceProfile phone;
    phone.screenSize = {320, 568};
    phone.scale = 2;
    kit::Application::shared().setDevice(phone);
    auto window = std::make_shared<kit::Window>(kit::Application::shared().screenBounds());
    auto first = std::make_shared<kit::ViewController>();
    first->setTitle("KovraMap");
    window->setRootViewController(std::make_shared<kit::NavigationController>(first));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    auto image = kit::ViewRenderer::render(*window, phone.scale, true);
    bool ok = image && image->writePng(path);
    window->setRootViewController(nullptr);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = defaultDataFolder();
    std::string resources = KOVRA_SOURCE_RESOURCES;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) {
            data = argv[++i];
        } else if (!std::strcmp(argv[i], "--resources") && i + 1 < argc) {
            resources = argv[++i];
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--version")) {
            std::printf("kovramap %s\n", KOVRA_VERSION);
            return 0;
        } else {
            std::fprintf(stderr,
                         "usage: kovramap [--data DIR] [--resources DIR] [--screenshot PNG] [--version]\n");
            return 2;
        }
    }
    if (!kit::loadFontConfiguration(resources + "/fonts.conf"))
        std::fprintf(stderr, "kovramap: fonts.conf not loaded from %s\n", resources.c_str());
    std::printf("kovramap %s\n", KOVRA_VERSION);
    std::printf("documents: %s\nresources: %s\n", data.c_str(), resources.c_str());
    if (!screenshot.empty()) {
        if (!saveScreenshot(screenshot)) {
            std::fprintf(stderr, "kovramap: cannot write the screenshot to %s\n", screenshot.c_str());
            return 1;
        }
        std::printf("screenshot: %s\n", screenshot.c_str());
    }
    return 0;
}
