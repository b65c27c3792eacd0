// Screen tour stops of the error reports and feedback: the report menu of a place, the phone
// form with a marked contact phone, the place-missing form with its description, the name and
// other-error forms, the address form and the one-tap duplicate and map-mark reports, a route
// plan's report, the feedback screen, the rated survey, and the add-merchant form with its days,
// hours and retry dialogs.
#include "app/app_delegate.h"
#include "feedback/screens/add_merchant_view.h"
#include "feedback/screens/debug_view.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "context/server_url_list.h"
#include "feedback/screens/errors/addr_no_exist_controller.h"
#include "feedback/screens/errors/debug_item_base_controller.h"
#include "feedback/screens/errors/other_error_view_controller.h"
#include "feedback/screens/errors/phone_error_controller.h"
#include "feedback/screens/errors/report_name_error_controller.h"
#include "feedback/screens/report_error_view_controller.h"
#include "feedback/screens/satisfaction/user_satisfaction_view.h"
#include "feedback/screens/user_feedback_view.h"
#include "search/screens/common_poi_detail_controller.h"
#include "kit/net/http_client.h"
#include "kit/ui/controls/button.h"
#include "tests/support/detail_place_builder.h"
#include "tools/screen_tour/tour.h"
#include "ui/inputs/text_field_tip.h"

namespace {

// Pushes the screen without animation and settles once, then returns the same pointer with its own
// type, so a caller can build, show and keep a screen in one expression.
template <class T>
std::shared_ptr<T> push(Tour& tour, std::shared_ptr<T> screen) {
    tour.navigation->pushViewController(screen, false);
    tour.ui.settle(1);
    return screen;
}

// Pops the top screen without animation and settles. In placeReports this returns to the report
// menu between forms, so each form is pushed onto the menu, not onto the previous form.
void back(Tour& tour) {
    tour.navigation->popViewController(false);
    tour.ui.settle(1);
}

// Opens the report menu of one rich place, then pushes the error forms over it one at a time.
// Every form except the last is popped again, so the other-error form is left on top. ok collects
// the result of every shot, and only a missing screen could end the stop early.
bool placeReports(Tour& tour) {
    auto place = testing_support::richPlace();
    auto menu = push(tour, ReportErrorViewController::initWithPoi(place));
    bool ok = tour.shoot("1301_report_menu.png");

    // The phone form takes the code shown in the menu and the place's uuid, which is dereferenced,
    // so the rich place must carry one.
    auto phone = push(tour, PhoneErrorController::initWithAreaCode(menu->areaCodeText(), *place->uuid));
    auto& view = *phone->phoneErrorView();
    // Picks the second radio option by its position in the button array.
    tour.ui.tap(*view.radioTitleView()->radioButtonArray()[1]);
    auto& contact = view.debugItemView()->contactField();
    // The field takes focus first, so the typed digits go into it.
    contact.becomeFirstResponder();
    tour.ui.type("13800");
    // Calls the right bar button's handler directly to send the form. The picture then shows the
    // form after sending, with its contact phone marked.
    phone->rightButtonItemClicked(nullptr);
    // Resets the scroll to the top, whatever sending or typing did to the offset, so the picture
    // starts at the head of the form.
    view.scrollBgView()->setContentOffset({0, 0});
    ok = tour.shoot("1302_phone_error_marked.png") && ok;
    back(tour);

    auto missing = push(tour, AddrNoExistController::initWithPoiUid(*place->uuid));
    // The description is set on the text view directly instead of typed, and the fifth radio
    // option is picked by position.
    missing->addrNoExistView()->inputTextView()->setText("已改成停车场");
    tour.ui.tap(*missing->addrNoExistView()->radioTitleView()->radioButtonArray()[4]);
    ok = tour.shoot("1303_place_missing_other.png") && ok;
    back(tour);

    // These two forms are shown without being filled. The second one is still on top when the stop
    // returns.
    push(tour, ReportNameErrorController::initWithPoi(place));
    ok = tour.shoot("1304_name_error.png") && ok;
    back(tour);
    push(tour, OtherErrorViewController::initWithPoiUUid(*place->uuid));
    ok = tour.shoot("1305_other_error.png") && ok;
    return ok;
}

// Builds a two-step bus plan by hand, so the route report needs no server answer. It then shows
// the report, the feedback screen and the survey in turn, and pops the first two.
bool routeAndFeedback(Tour& tour) {
    auto plan = std::make_shared<TrafficPlan>(1);
    // Each tuple holds the boarding stop, the leaving stop and the line of one bus step, in riding
    // order. The first step's leaving stop is the second step's boarding stop.
    for (auto [up, down, line] : {std::tuple{"体育中心", "岗顶", "B1路或B2路"}, std::tuple{"岗顶", "天河客运站", "27路"}}) {
        auto step = std::make_shared<TrafficStep>();
        step->trafficStepType = TrafficStep::kBus;
        // Flagged as not a subway, which matches the bus step type set above.
        step->isNotSubway = 1;
        step->upStop = up;
        step->downStop = down;
        step->buslineName = line;
        plan->trafficStepArray.push_back(step);
    }
    // The plan is set on the report before it is pushed, so the report already has it when it is
    // shown.
    auto report = DebugView::initWithType(1);
    report->setTrafficPlan(plan);
    push(tour, report);
    // Ticks the second and fifth check boxes by position, so the array must hold at least five.
    tour.ui.tap(*report->allCheckBoxes()[1]);
    tour.ui.tap(*report->allCheckBoxes()[4]);
    bool ok = tour.shoot("1306_route_plan_report.png");
    back(tour);

    auto feedback = push(tour, UserFeedbackView::init());
    feedback->contentTextView()->setText("地图很好用，希望能加上夜班公交。");
    ok = tour.shoot("1307_feedback.png") && ok;
    back(tour);

    auto survey = push(tour, UserSatisfactionView::init());
    // Lays out the table first, so each row view and its rating view have their frames before the
    // tap points are worked out from them.
    survey->baseTableView->layoutIfNeeded();
    // One rating per row, for seven rows. The loop bound of 7 must stay equal to this array's
    // length.
    const unsigned ratings[] = {5, 4, 4, 3, 5, 5, 4};
    for (int row = 0; row < 7; ++row) {
        auto stars = survey->rowView(row)->ratingView();
        // Taps the middle of the star for rating r, at x = (r - 0.5) star widths. For example,
        // rating 4 with 20-point stars gives x = 70, at y = 10. The point is converted out of the
        // rating view's coordinates, with a null target, before the tap.
        tour.ui.tap(stars->convertPointTo({(ratings[row] - 0.5f) * stars->imageWidth(), 10}, nullptr));
    }
    ok = tour.shoot("1308_survey.png") && ok;
    return ok;
}

// The add-merchant form filled in with a photo, its days dialog and its retry dialog.
bool addMerchant(Tour& tour) {
    // A recording picker with a drawn bitmap takes the place of the photo source. Eight bands,
    // each 150 points tall, fill the 1600 by 1200 image (8 × 150 = 1200), and each band's colour
    // is stepped by i.
    auto picker = std::make_shared<kit::RecordingImagePicker>();
    kit::ImageContext bitmap({1600, 1200}, 1, true);
    for (int i = 0; i < 8; ++i) {
        bitmap.context().setFillColor({0.95f - i * 0.08f, 0.55f + i * 0.04f, 0.2f + i * 0.09f, 1});
        bitmap.context().fillRect({0, i * 150.0f, 1600, 150});
    }
    picker->fixture = bitmap.image();
    AppDelegate::Environment environment;
    environment.imagePicker = picker;
    // standIns is a local, so whatever it sets up from this environment lasts only until the stop
    // returns.
    AppDelegate::StandIns standIns(environment);
    using testing_support::XValue;
    // Builds a map answer with the given code under key 0 and the text ok under key 1. The
    // merchant path gets 200 and the upload path gets 500, and the stop later waits for the
    // upload-failed view.
    auto answer = [](int code) {
        return testing_support::ProtocolServer::Answer::map(
            XValue::map({{0, XValue::integer(code)}, {1, XValue::text("ok")}}));
    };
    tour.server.script(ServerUrlList::kNewPoiTrafficPath, answer(200));
    tour.server.script(UploadImageRequest::kUploadPath, answer(500));

    auto form = push(tour, std::make_shared<AddMerchantView>(2, std::string("老王烧鹅")));
    form->filterFinishedWithMainIndex(0, 0);
    form->addressTextField()->setText("天河路208号");
    form->showServiceDateView();
    // Unticks the check boxes at positions 5 and 6 of the days dialog before confirming it, so the
    // other days stay chosen.
    for (int day : {5, 6}) form->checkBoxButtonArray()[day]->setSelected(false);
    form->serviceDateOkClicked();
    // Sets the hours to 08:00 to 22:00 through the time dialog's own confirm handler.
    form->okButtonClickedWithServiceStartTime("08:00", "22:00");
    // Opens the picker with source type 0. pickFixture then hands the drawn bitmap back as the
    // chosen photo.
    form->openImagePickerWithSourceType(0);
    picker->pickFixture();
    tour.ui.settle(1);
    bool ok = tour.shoot("1309_add_merchant.png");
    // Focusing the days field brings up the days dialog for this picture. It is then closed with
    // its cancel handler.
    form->serviceDateTextField()->becomeFirstResponder();
    ok = tour.shoot("1310_add_merchant_days.png") && ok;
    form->serviceDateCancelClicked();
    form->serviceTimeTextField()->becomeFirstResponder();
    tour.ui.settle(1);
    // The pictures are numbered by where they belong in the set, not by the order they are taken:
    // 1312 is taken before 1311.
    ok = tour.shoot("1312_add_merchant_hours.png") && ok;
    form->cancelButtonClickedOfServiceTime();
    // Hides the hours mask only when one is still there after the cancel.
    if (form->serviceTimeMask()) form->serviceTimeMask()->hide();
    tour.ui.settle(1);
    // The same hours are confirmed once more before the form is sent.
    form->okButtonClickedWithServiceStartTime("08:00", "22:00");
    form->hideKeyBoard();
    form->rightButtonItemClicked(nullptr);
    // Waits until the upload-failed view is in a superview, meaning it is on screen, so the retry
    // picture shows it.
    tour.waitFor([&] { return form->uploadPictureFailedView()->superview() != nullptr; });
    ok = tour.shoot("1311_add_merchant_retry.png") && ok;
    form->failedCancelButtonClicked();
    return ok;
}

// The address form with the place's address to correct, then the one-tap reports of a duplicated
// place (while it is being sent) and of a wrong map mark (answered).
bool addressAndOneTapReports(Tour& tour) {
    auto place = testing_support::richPlace();
    auto menu = push(tour, ReportErrorViewController::initWithPoi(place));
    // Chooses the address item as a tap in the menu would, which opens the address form
    // photographed next.
    menu->itemClickedWithReportErrorType(ReportErrorView::kAddress);
    tour.ui.settle(1);
    bool ok = tour.shoot("1313_address_error.png");
    back(tour);

    using testing_support::XValue;
    const std::string path = ServerUrlList::kNewPoiTrafficPath;
    // The path is scripted to hold its answer, so the duplicate report's request stays open until
    // releaseHeld below.
    tour.server.script(path, testing_support::ProtocolServer::Answer::hold());
    menu = push(tour, ReportErrorViewController::initWithPoi(place));
    menu->itemClickedWithReportErrorType(ReportErrorView::kDuplicated);
    // Waits until the server holds at least one request, so the picture shows the report in flight
    // rather than before it is sent.
    tour.waitFor([&] { return tour.server.heldCount() > 0; });
    // The answer is held: the picture is taken while the report is on its way.
    tour.awaitAnswers = false;
    tour.settleSeconds = 0.5;
    ok = tour.shoot("1314_duplicate_place_sending.png") && ok;
    tour.awaitAnswers = true;
    tour.settleSeconds = 5;
    // The path is scripted again with a map answer before the held request is let go. The map-mark
    // report sent later also goes to this path.
    tour.server.script(path, testing_support::ProtocolServer::Answer::map(
                                 XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}})));
    tour.server.releaseHeld();
    tour.waitFor([&] { return kit::HttpClient::shared().openTransfers() == 0; });
    tour.ui.settle(1);
    while (!tour.ui.alerts().empty() && tour.ui.tapAlertButton(0)) tour.ui.settle(1);
    tour.navigation->popToRootViewController(false);
    tour.ui.settle(1);

    // Reported from the place's detail, which shows the thanks when the menu has gone.
    push(tour, std::make_shared<CommonPoiDetailController>(place, false, true));
    menu = push(tour, ReportErrorViewController::initWithPoi(place));
    // Sends the map-mark report to the same path, which still has the map answer scripted above.
    menu->itemClickedWithReportErrorType(ReportErrorView::kLocation);
    tour.waitFor([&] { return kit::HttpClient::shared().openTransfers() == 0; });
    // The thanks go within half a second, as the menu's leaving ends.
    tour.settleSeconds = 0.4;
    ok = tour.shoot("1315_map_mark_reported.png") && ok;
    // Back to the five seconds also set after the duplicate picture.
    tour.settleSeconds = 5;
    return ok;
}

// Each stop's number matches its first picture, for example 1301 for 1301_report_menu.png.
TourStopRegistration placeReportsStop(1301, "place error reports", placeReports);
TourStopRegistration routeAndFeedbackStop(1306, "route report, feedback and survey", routeAndFeedback);
TourStopRegistration addMerchantStop(1309, "add merchant", addMerchant);
TourStopRegistration addressAndOneTapStop(1313, "address, duplicate and map-mark reports", addressAndOneTapReports);

}  // namespace
