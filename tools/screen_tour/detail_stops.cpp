// Screen tour stops of the place detail: a complete place with every section, scrolled down, and
// its share menu with SMS on a device that cannot send text.
#include "app/app_delegate.h"
#include "context/server_url_list.h"
#include "kit/services/message_composer.h"
#include "personal/screens/common_share.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/support/detail_place_builder.h"
#include "tests/support/route_answer_builder.h"
#include "tools/screen_tour/tour.h"

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;
using Answer = ProtocolServer::Answer;

bool placeDetail(Tour& tour) {
    // The page asks the search server for the bus lines passing the place.
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    tour.server.script(path, Answer::status(404));
    // Requests with at "b" get the key "bus"; every other request gets "other", and only "#bus" is
    // scripted here.
    tour.server.scriptBy(path, [](const ProtocolServer::Received& r) {
        return r.parameter("at") == "b" ? std::string("bus") : std::string("other");
    });
    tour.server.script(path + "#bus", Answer::map(testing_support::busLineAnswer(
                                          1, 3, {testing_support::busLineMap("12路", 9000, {}),
                                                 testing_support::busLineMap("45路", 7000, {}),
                                                 testing_support::busLineMap("B1路", 18200, {})})));
    // The first shot is taken straight after the push, with no wait.
    auto screen = std::make_shared<CommonPoiDetailController>(testing_support::richPlace(), false, true);
    tour.navigation->pushViewController(screen, false);
    bool ok = tour.shoot("501_place_detail.png");
    auto view = screen->commonPoiDetailView;
    if (!view) return false;
    // The offset is half the maximum vertical offset: a maximum of 1200 scrolls to 600, and x
    // stays 0.
    view->scrollView()->setContentOffset({0, view->scrollView()->maximumOffset().y * 0.5f});
    ok = tour.shoot("502_place_detail_sections.png") && ok;
    // The maximum offset shows the last section.
    view->scrollView()->setContentOffset(view->scrollView()->maximumOffset());
    ok = tour.shoot("503_place_detail_end.png") && ok;
    return ok;
}

TourStopRegistration placeDetailStop(501, "place detail", placeDetail);

bool smsSharing(Tour& tour) {
    // A recording composer with canSend set to false makes the device look unable to send text.
    // standIns stays alive until the function returns, so the composer is in place for the whole
    // stop.
    auto composer = std::make_shared<kit::RecordingMessageComposer>();
    composer->canSend = false;
    AppDelegate::Environment environment;
    environment.messageComposer = composer;
    AppDelegate::StandIns standIns(environment);
    // Any request on the search path gets only the status entry.
    tour.server.script(ServerUrlList::kNewPoiTrafficPath, Answer::map(XValue::map({{0, XValue::integer(200)}})));
    auto screen = std::make_shared<CommonPoiDetailController>(testing_support::richPlace(), false, true);
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle(1);
    // Without a share object, there is no menu to open.
    if (!screen->commonShare) return false;
    screen->commonShare->showShareSheet();
    tour.ui.settle(1);
    bool ok = tour.shoot("504_place_detail_share.png");
    // SMS, the menu's first entry, on a device without a messaging application.
    if (!tour.ui.tapSheetButton(0)) return false;
    tour.ui.settle(1);
    // An alert must be showing; if none is, the short-circuit skips the shot and ok becomes false.
    ok = !tour.ui.alerts().empty() && tour.shoot("504_place_detail_sms_unavailable.png") && ok;
    while (!tour.ui.alerts().empty() && tour.ui.tapAlertButton(0)) tour.ui.settle(1);
    return ok;
}

TourStopRegistration smsSharingStop(504, "SMS sharing", smsSharing);

}  // namespace
