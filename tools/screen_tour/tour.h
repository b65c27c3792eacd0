// The screen tour's shared state and its stop registry: each folder's screens add their stops in a
// file of their own (tools/screen_tour/<folder>_stops.cpp) so the tour grows without one shared list.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/protocol_server.h"
#include "tests/support/ui_driver.h"
#include "ui/base/custom_navigation_controller.h"

class KovraMapInit;
namespace kit {
class WebView;
}  // namespace kit

// One stop's world: a fresh application, data folder and context, the real map over the sample
// region, and a loopback protocol server behind every host but the map download's.
struct Tour {
    testing_support::UiDriver& ui;
    KovraMapInit& context;
    testing_support::ProtocolServer& server;
    std::shared_ptr<CustomNavigationController> navigation;
    std::filesystem::path out;
    int written = 0;
    // How far ahead shoot() lets timers and animations run before the picture: a stop showing a
    // tip that goes after a few seconds, or a banner that turns by itself, shortens it.
    double settleSeconds = 5;
    // Whether shoot() waits for the screen's answers first; a stop picturing a request on its
    // way (its answer held by the server) turns it off.
    bool awaitAnswers = true;

    // Settles the screen (and the map, when it is on show) and writes it as OUT_DIR/name.
    bool shoot(const std::string& name);
    // Runs the main loop until done() holds, at most 10 s of the clock.
    bool waitFor(const std::function<bool()>& done);
    // Frames until the map's render threads have filled the view and it rests.
    void settleMap();
    // Lets the web views made from now on draw their pages: at the tour's display, else on a
    // virtual display of the tour's own (Xvfb). False, after saying why once, when neither can
    // be had: pages then show as their addresses.
    bool showPages();
    // Runs the main loop until the web view that web() names (null while there is none) has
    // loaded its page and, when the engine draws it, has its picture.
    bool waitForPage(const std::function<kit::WebView*()>& web);
};

using TourStop = bool (*)(Tour&);

// Registers a stop; stops run in ascending order (100s: shared components, 200s: map screen, …).
// Each stop starts from the root screen of a world of its own and names its pictures with its
// own order number.
struct TourStopRegistration {
    TourStopRegistration(int order, const char* name, TourStop stop);
};
