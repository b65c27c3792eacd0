// A 320 x 568 phone on the virtual clock in Shanghai time, with an application context whose
// search server is a plain loopback server and whose hotel-order and partner services are an
// HTTPS loopback server with a certificate made for the test; a plain root screen at the bottom
// of the main stack and a recorded action log.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "context/auxiliary_func.h"
#include "context/kovra_map_init.h"
#include "context/server_url_list.h"
#include "context/soft_setting_config.h"
#include "hotel/requests/vendor_list.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/date_format.h"
#include "kit/base/paths.h"
#include "kit/ui/controls/text_field.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "tests/hotel/hotel_order_fixtures.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/source_paths.h"
#include "tests/support/stack_world.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"
#include "tests/support/ui_driver.h"
#include "ui/base/base_view_controller.h"
#include "ui/base/custom_navigation_controller.h"
#include "ui/waiting/loading_animation_view.h"

namespace hotel_testing {

constexpr const char* kOrderPath = "/hotelorder/13";
constexpr const char* kPartnerPath = "/thirdparty/13";
constexpr const char* kSearchPath = "/ruvarovir/local";
// 2014-12-10 10:00:00 in Shanghai.
constexpr double kStartOfTest = 1418176800;

inline kit::DeviceProfile tallPhone() {
    kit::DeviceProfile profile;
    profile.screenSize = {320, 568};
    return profile;
}

class HotelOrderWorld : public testing_support::StackWorld {
protected:
    HotelOrderWorld() : StackWorld(tallPhone()) {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz_ = tz;
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        kit::HttpClient::setTrustedCertificateFile(certificate.certificateFile);
        startedAt_ = ui.now();
        kit::Date::setClock([this] { return kStartOfTest + ui.now() - startedAt_; });
    }
    ~HotelOrderWorld() override {
        kit::Date::setClock(nullptr);
        kit::HttpClient::setTrustedCertificateFile(std::nullopt);
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void SetUp() override { start(); }
    void TearDown() override {
        nav.reset();
        ui.setRoot(nullptr);
        context.reset();
        kit::Paths::reset();
    }

    // A new process over the same Documents folder, the root screen alone on the stack.
    void start() {
        nav.reset();
        context.reset();
        KovraMapInit::Options o;
        o.withMap = false;
        o.withScreens = false;
        o.settings[ServerUrlList::kSearchHost.key] = plain.host();
        o.settings[ServerUrlList::kUserHost.key] = plain.host();
        o.settings[ServerUrlList::kHotelOrderBaseKey] = "https://" + secure.host();
        o.settings[ServerUrlList::kThirdPartyBaseKey] = "https://" + secure.host();
        o.callbacks.addRecord = [codes = codes](const std::string& code) { codes->push_back(code); };
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        context = std::make_unique<KovraMapInit>(o);
        context->serverUrlList()->resetUrlList();
        root = std::make_shared<BaseViewController>();
        nav = std::make_shared<CustomNavigationController>(root);
        ui.setRoot(nav);
        ui.settle(1);
        answered();
        codes->clear();
    }

    bool loading() const { return context->loadingAnimationView()->isLoading(); }
    std::shared_ptr<HotelOrderListManager> store() const { return HotelOrderListManager::sharedHotelOrderListManager(); }
    // A stored order with the id, made `ageSeconds` ago, status `status`.
    std::shared_ptr<HotelOrderLocal> storedOrder(const std::string& id, int status = 1, double ageSeconds = 0) {
        auto r = std::make_shared<HotelOrderLocal>();
        r->orderId = id;
        r->orderStatus = status;
        r->hotelName = "栖云酒店" + id;
        r->hotelAddr = "东城区" + id;
        r->hotelPhone = "010-1|010-2";
        r->price = "598";
        r->roomType = "大床房";
        r->checkInDate = day("2014-12-11");
        r->checkOutDate = day("2014-12-13");
        r->orderDate = kit::Date::now();
        r->peopleName = "张三/李四";
        r->vendorId = 3;
        r->locationX = 116.4, r->locationY = 39.9;
        r->timeStamp = kit::Date::now().addingSeconds(-ageSeconds);
        return r;
    }
    // Types into a field as a person would and leaves it: focus, clear, type, resign.
    void typeInto(kit::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.setText("");
        ui.type(text);
        field.resignFirstResponder();
        ui.settle(0);
    }
    // The last request on the path as the client built it.
    std::string lastText(ProtocolServer& server, const std::string& p) const {
        auto all = server.received(p);
        return all.empty() ? std::string() : all.back().parameterText.value_or("");
    }

    testing_support::TempDir docs;
    testing_support::TempDir certificateDir;
    testing_support::TestCertificate certificate = testing_support::TestCertificate::makeIn(certificateDir.path());
    ProtocolServer plain;
    ProtocolServer secure{testing_support::LoopbackServer::Tls{certificate.certificateFile, certificate.privateKeyFile}};
    std::shared_ptr<BaseViewController> root;

private:
    std::optional<std::string> savedTz_;
    double startedAt_ = 0;
};

}  // namespace hotel_testing
