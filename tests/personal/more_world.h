// The More screen's test world: the map screen (fake tiles, 320×568) with its context, and one
// loopback server behind the bootstrap, notice and icon addresses; sharing goes to a recording
// WeChat kit and opened addresses to the phone caller's recording opener.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/context_callbacks.h"
#include "kit/device/url_opener.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/runloop/notification_center.h"
#include "kit/services/wechat_kit.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view.h"
#include "personal/screens/more_view.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"
#include "protocol/notice_result.h"
#include "context/server_url_list.h"
#include "tests/support/map_screen_world.h"
#include "tests/support/protocol_server.h"
#include "ui/base/phone_caller.h"

namespace more_testing {

using namespace testing_support;

// Builds a setup for a 320 by 568 screen with screens on, first-run and update setup skipped, and
// the survey mark off. Every bootstrap host, the notice host and the help host point at the one
// given host. The extra entries are applied last, so they override any of these.
inline MapScreenSetup moreSetup(const std::string& host, std::map<std::string, std::string> extra = {}) {
    MapScreenSetup s;
    s.profile.screenSize = {320, 568};
    s.withScreens = true;
    s.settings = {{"firstSetup", "NO"}, {"updateSetup", "NO"}, {"showSatifactionIcon", "NO"}};
    for (int i = 0; i < LogInServer::kHostCount; ++i) s.settings[LogInServer::kBootstrapHosts[i].key] = host;
    s.settings[ServerUrlList::kNoticeHost.key] = host;
    s.settings["helpServerHost"] = host;
    for (auto& [k, v] : extra) s.settings[k] = v;
    return s;
}

class MoreWorld {
public:
    // w is built from server.host(). This works because server is declared before w, and members
    // are built in declaration order.
    explicit MoreWorld(std::map<std::string, std::string> settings = {})
        : w(moreSetup(server.host(), std::move(settings))) {
        w.context->callbacks().weChatKit = [k = weChat] { return std::static_pointer_cast<kit::WeChatKit>(k); };
        w.context->serverUrlList()->resetUrlList();
        w.showRoot();
    }

    // The context's More screen on the stack.
    std::shared_ptr<MoreView> openMore() {
        auto more = w.context->moreView();
        w.navigation()->pushViewController(more, false);
        // Settling lets the push and the screen's appearance finish before tests touch the screen.
        w.driver.settle(1);
        return more;
    }
    std::vector<std::string> stack() const { return w.driver.navigationStack(); }
    std::string text(const char* key) const { return w.context->text(key); }
    // A live view of the recorded codes. takeCodes returns them and empties the record, so each
    // step sees only its own.
    const std::vector<std::string>& codes() const { return w.services->records; }
    std::vector<std::string> takeCodes() {
        auto out = w.services->records;
        w.services->records.clear();
        return out;
    }
    std::vector<std::string> opened() const {
        // Empty when the phone caller's opener is not the recording kind.
        auto* opener = dynamic_cast<kit::RecordingUrlOpener*>(w.context->phoneCaller()->urlOpener.get());
        return opener ? opener->opened : std::vector<std::string>{};
    }
    // A picture in the image cache under the address.
    void cacheImage(const std::string& url, const std::vector<uint8_t>& png) {
        w.context->imgCache()->writeToFileWithName(url, png);
    }
    // Builds a notice whose title comes from its id. Type 0 with an http webUrl is the kind the
    // More screen opens, and an empty imageUrl means there is no picture to wait for.
    static std::shared_ptr<Notice> notice(int64_t id, std::string imageUrl, std::string webUrl = "",
                                          int type = 0) {
        auto n = std::make_shared<Notice>();
        n->noticeId = id;
        n->type = type;
        n->title = "公告" + std::to_string(id);
        n->description = "说明";
        n->imageUrl = std::move(imageUrl);
        n->webUrl = std::move(webUrl);
        n->webTitle = "活动";
        return n;
    }
    // Runs the main loop until done returns true or the limit of 10 passes, and returns whether
    // done became true.
    bool waitFor(const std::function<bool()>& done) { return kit::RunLoop::main().runUntil(done, 10); }
    // The bootstrap login answered with this map, from the first host; true once it is read.
    bool bootstrap(const XValue& answer) {
        server.script(LogInServer::kBootstrapPath, ProtocolServer::Answer::map(answer));
        // The count taken before the login lets the wait below look for one new request.
        const size_t before = server.receivedCount(LogInServer::kBootstrapPath);
        const auto& login = w.context->logInServer();
        login->resetConnectTime();
        login->logIn();
        // The answer counts as read once the server has seen a new request and no transfer is
        // open. runUntilIdle then lets the work queued on the main loop run before returning.
        const bool answered = waitFor([&] {
            return server.receivedCount(LogInServer::kBootstrapPath) > before &&
                   kit::HttpClient::shared().openTransfers() == 0;
        });
        kit::RunLoop::main().runUntilIdle();
        return answered;
    }
    // Key 3 of a bootstrap answer: the applications, each (name, icon path on this server,
    // address).
    XValue promotions(const std::vector<std::array<std::string, 3>>& apps) const {
        std::vector<XValue> items;
        for (const auto& [name, icon, url] : apps) {
            std::vector<std::pair<uint8_t, XValue>> fields = {
                {1, XValue::text(name)}, {2, XValue::text(name + "，好用的应用")}, {3, XValue::text(url)}};
            if (!icon.empty()) fields.emplace_back(5, XValue::text("http://" + server.host() + icon));
            items.push_back(XValue::map(std::move(fields)));
        }
        return XValue::map({{1, XValue::array(0x21, std::move(items))}});
    }
    void enterForeground() { kit::NotificationCenter::defaultCenter().post("applicationWillEnterForeground"); }

    // Declared before w, which is built from this server's host.
    ProtocolServer server;
    std::shared_ptr<kit::RecordingWeChatKit> weChat = std::make_shared<kit::RecordingWeChatKit>();
    MapScreenWorld w;
};

}  // namespace more_testing
