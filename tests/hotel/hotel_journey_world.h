// A phone (320 x 568) or tablet (768 x 1024) on the virtual clock in Shanghai time, at 10:00 on
// Thursday 11 December 2014, with an application context whose servers are one plain loopback
// server, the main stack over a plain root screen, a recorded action log and screenshots
// written to the screenshot folder.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "kit/base/paths.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/protocol_server.h"
#include "tests/support/source_paths.h"
#include "tests/support/stack_world.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_driver.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"

namespace hotel_journey {

using testing_support::ProtocolServer;
using Answer = ProtocolServer::Answer;

// 2014-12-11 10:00:00 in Shanghai, a Thursday.
constexpr double kThursdayTen = 1418263200;
// Seconds in one day.
constexpr double kDay = 86400;

// A phone by default. A tablet gets 768 x 1024 and the Pad idiom.
inline kit::DeviceProfile device(bool tablet) {
    kit::DeviceProfile profile;
    profile.screenSize = tablet ? kit::Size{768, 1024} : kit::Size{320, 568};
    if (tablet) profile.idiom = kit::DeviceIdiom::Pad;
    return profile;
}

// A picture of one colour with a light band, PNG or JPEG.
inline std::vector<uint8_t> photo(kit::Color color, kit::Size size, bool jpeg = false) {
    // The colour fills the whole bitmap, then a half-transparent white band starts a sixth of the
    // way across and 55% down, two thirds wide and a fifth high. For example, 300 x 200 gives a
    // band at (50, 110), 200 x 40.
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor(color);
    bitmap.context().fillRect(kit::Rect(0, 0, size.width, size.height));
    bitmap.context().setFillColor(kit::Color{1, 1, 1, 0.5f});
    bitmap.context().fillRect(kit::Rect(size.width / 6, size.height * 0.55f, size.width * 2 / 3, size.height / 5));
    // JPEG is written at quality 0.8, otherwise PNG.
    return jpeg ? bitmap.image()->jpegData(0.8f) : bitmap.image()->pngData();
}

class HotelJourneyWorld : public testing_support::StackScreens {
public:
    explicit HotelJourneyWorld(bool tablet) : StackScreens(device(tablet)) {
        // The previous TZ is kept for the destructor, which restores it or unsets TZ.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        const double startedAt = ui.now();
        // The clock starts at Thursday 10:00 and advances with the UI driver's virtual time, so 90
        // s of driver time reads as 10:01:30.
        kit::Date::setClock([this, startedAt] { return kThursdayTen + ui.now() - startedAt; });
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        // The search and user hosts point at the loopback server before the settings pass through
        // withLoopbackHosts.
        o.settings[ServerUrlList::kSearchHost.key] = server.host();
        o.settings[ServerUrlList::kUserHost.key] = server.host();
        // Every action code the context records is appended to codes.
        o.callbacks.addRecord = [codes = codes](const std::string& code) { codes->push_back(code); };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        context->serverUrlList()->resetUrlList();
        root = std::make_shared<BaseViewController>();
        nav = std::make_shared<CustomNavigationController>(root);
        ui.setRoot(nav);
        // Startup requests are answered and their codes cleared, so each test starts with an empty
        // log.
        answered();
        codes->clear();
    }
    ~HotelJourneyWorld() {
        // The gate opens first, so server handlers blocked in serveWhenOpen return before the
        // stack and context are torn down.
        openGate();
        nav.reset();
        ui.setRoot(nullptr);
        context.reset();
        kit::Paths::reset();
        kit::Date::setClock(nullptr);
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    bool until(const std::function<bool()>& done) {
        // Runs the main loop until done holds or the limit of 10 passes. The UI is then settled
        // once either way, and the result says whether done held.
        const bool ok = kit::RunLoop::main().runUntil(done, 10);
        ui.settle(1);
        return ok;
    }
    std::string shot(const std::string& name) {
        const std::string path = testing_support::screenshotDir() + "/" + name;
        EXPECT_TRUE(ui.screenshot(path)) << path;
        return path;
    }
    // The path answers with a picture once the gate opens; until then its requests wait.
    void serveWhenOpen(const std::string& path, std::vector<uint8_t> body) {
        server.respond(path, [this, body = std::move(body)](const ProtocolServer::Received&) {
            std::unique_lock<std::mutex> lock(gateMutex_);
            // The handler blocks its request until openGate. The predicate covers spurious wakeups
            // and a gate opened before the wait began.
            gateChanged_.wait(lock, [this] { return gateOpen_; });
            return Answer::raw(body);
        });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(gateMutex_);
        // Once open, the gate never closes again, and notify_all releases every waiting request.
        gateOpen_ = true;
        gateChanged_.notify_all();
    }

    testing_support::TempDir docs;
    ProtocolServer server;
    std::shared_ptr<BaseViewController> root;

private:
    std::optional<std::string> savedTz_;
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    // Stays false until openGate, and guarded by gateMutex_.
    bool gateOpen_ = false;
};

}  // namespace hotel_journey
