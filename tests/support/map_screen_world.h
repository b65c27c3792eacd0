// A map screen world for tests and benchmarks: a fresh application on a virtual clock, the context with its map
// engine over the source resources, and a fake tile engine behind the shared map view.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "mapscreen/screens/map_view_controller.h"
#include "tests/support/loopback_hosts.h"
#include "ui/base/custom_navigation_controller.h"
#include "kit/base/paths.h"
#include "kit/device/scripted_location_provider.h"
#include "mapscreen/mapview/map_view.h"
#include "tests/support/fake_tile_engine.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

namespace testing_support {

// The action codes the context records, in order, in place of its log.
struct RecordingServices {
    std::vector<std::string> records;

    // The codes that begin with one of the prefixes, in order.
    std::vector<std::string> startingWith(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const auto& code : records)
            for (const auto& prefix : prefixes)
                if (code.rfind(prefix, 0) == 0) {
                    out.push_back(code);
                    break;
                }
        return out;
    }
};

struct MapScreenSetup {
    kit::DeviceProfile profile;
    bool withScreens = false;
    // The GL adapter over the real renderer instead of the fake tile engine (engine stays null).
    bool realMap = false;
    std::map<std::string, std::string> settings;
    // A position the location service knows from its start (WGS 84), as on a phone that has
    // located itself before.
    std::optional<kit::LocationFix> knownFix;
};

class MapScreenWorld {
public:
    using Setup = MapScreenSetup;

    MapScreenWorld() : MapScreenWorld(MapScreenSetup{}) {}
    explicit MapScreenWorld(const MapScreenSetup& setup) : driver(setup.profile) {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        KovraMapInit::Options o;
        o.callbacks.addRecord = [s = services](const std::string& code) { s->records.push_back(code); };
        o.withScreens = setup.withScreens;
        o.settings = setup.settings;
        o.locationProvider = location;
        if (setup.knownFix) {
            location->setFixedFix(setup.knownFix);
            location->setFixKnownAtStart(true);
        }
        if (!setup.realMap)
            o.makeTileEngine = [this](const kit::Rect& rect) {
                auto fake = std::make_shared<FakeTileEngine>(rect);
                engine = fake.get();
                return fake;
            };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        map = context->mapView();
    }
    ~MapScreenWorld() {
        nav.reset();
        map.reset();
        context.reset();
        kit::Paths::reset();
    }
    MapScreenWorld(const MapScreenWorld&) = delete;
    MapScreenWorld& operator=(const MapScreenWorld&) = delete;

    // The root map screen on its stack as the window's root (needs withScreens).
    void showRoot() {
        nav = std::make_shared<CustomNavigationController>(context->mapViewController());
        driver.setRoot(nav);
        driver.settle(1);
    }
    kit::NavigationController* navigation() const { return nav.get(); }

    // A fix at the position (WGS 84); the service turns it to the map's datum.
    void fix(double lon, double lat, double accuracy = 65) {
        kit::LocationFix f;
        f.longitude = lon;
        f.latitude = lat;
        f.horizontalAccuracy = accuracy;
        f.timestamp = kit::Date::now().seconds;
        location->deliverFix(f);
    }

    UiDriver driver;
    TempDir docs;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::shared_ptr<kit::ScriptedLocationProvider> location = std::make_shared<kit::ScriptedLocationProvider>();
    std::unique_ptr<KovraMapInit> context;
    std::shared_ptr<MapView> map;
    FakeTileEngine* engine = nullptr;
    std::shared_ptr<CustomNavigationController> nav;
};

}  // namespace testing_support
