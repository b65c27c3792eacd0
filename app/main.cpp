// The kovramap program. Until the application frame lands it reports its version
// and the folders it would use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/kovramap/Documents";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/kovramap/Documents";
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = defaultDataFolder();
    std::string resources = KOVRA_SOURCE_RESOURCES;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc) {
            data = argv[++i];
        } else if (!std::strcmp(argv[i], "--resources") && i + 1 < argc) {
            resources = argv[++i];
        } else if (!std::strcmp(argv[i], "--version")) {
            std::printf("kovramap %s\n", KOVRA_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "usage: kovramap [--data DIR] [--resources DIR] [--version]\n");
            return 2;
        }
    }
    std::printf("kovramap %s\n", KOVRA_VERSION);
    std::printf("documents: %s\nresources: %s\n", data.c_str(), resources.c_str());
    return 0;
}
