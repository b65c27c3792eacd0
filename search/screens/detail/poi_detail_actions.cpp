// What the place detail screen does for each tap of its view: bottom buttons, merchant block,
// reviews, dishes, dynamic blocks, bus lines, station search, recommendations and alerts.
#include <cstdlib>

#include "account/screens/all_ruza_radu_controller.h"
#include "account/requests/ruza_radu_request.h"
#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/data_extensions.h"
#include "context/soft_setting_config.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/exhibition_detail_controller.h"
#include "channels/screens/film_detail_controller.h"
#include "channels/screens/poi_channel_screens.h"
#include "channels/screens/show_detail_controller.h"
#include "engine/map_engine.h"
#include "feedback/screens/report_error_view_controller.h"
#include "kit/runloop/run_loop.h"
#include "personal/stores/poi_book_mark.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "search/screens/loading_controller.h"
#include "search/screens/results/result_places.h"
#include "search/screens/local_search_controller.h"
#include "protocol/records/place_object.h"
#include "search/screens/poi_detail_base_controller.h"
#include "search/records/description.h"
#include "search/records/poi_list_result.h"
#include "search/requests/poi_list_request.h"
#include "transit/records/bus_line.h"
#include "transit/requests/bus_line_request.h"
#include "transit/screens/buslines/busline_detail_view.h"
#include "transit/screens/buslines/busline_result_controller.h"
#include "transit/screens/routes/traffic_type_view.h"
#include "ui/labels/label_img_view.h"
#include "ui/base/phone_caller.h"

namespace {


// Looks up the language text for a key through AuxiliaryFunc.
std::string text(const char* key) { return AuxiliaryFunc::languageText(key); }

// Tests only has_value, so an empty string still counts as present.
bool present(const std::optional<std::string>& value) { return value.has_value(); }

}  // namespace

// Pops the current screen without animation, then pushes the new one with animation, so the new
// screen takes this one's place in the stack instead of sitting above it. Nothing happens without
// a main navigation controller.
void PoiDetailBaseController::replaceController(const std::shared_ptr<kit::ViewController>& controller) {
    auto navigation = AuxiliaryFunc::mainNavigationController();
    if (!navigation) return;
    navigation->popViewController(false);
    navigation->pushViewController(controller, true);
}

// ---- bottom buttons ----

void PoiDetailBaseController::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button& button, LabelImgView& view) {
    // The row tags each button's view with its position.
    switch (view.tag) {
        // Tags 0 to 3 pick the action; any other tag is ignored.
        case 0: arroundSearchButtonClicked(); break;
        case 1: bookmarkButtonClicked(button, view); break;
        case 2:
            // Sharing does nothing when commonShare is unset.
            if (commonShare) commonShare->showShareSheet();
            break;
        case 3: debugButtonClicked(); break;
        default: break;
    }
}

void PoiDetailBaseController::arroundSearchButtonClicked() {
    Context::current().addRecord("SEK");
    auto place = std::make_shared<PlaceObject>(poi->name, poi->location, PlaceObject::kChosenPlace);
    auto screen = std::make_shared<LocalSearchController>(place, false);
    auto navigation = AuxiliaryFunc::mainNavigationController();
    if (!navigation) return;
    // The push is animated unless the soft setting "showLocalSearchPagePrompt" is exactly "YES";
    // with no settings it is animated.
    bool prompt = false;
    if (const auto& settings = Context::current().softSettingConfig())
        prompt = settings->getConfigStringValueFromKey("showLocalSearchPagePrompt") == "YES";
    navigation->pushViewController(screen, !prompt);
}

void PoiDetailBaseController::bookmarkButtonClicked(kit::Button&, LabelImgView& view) {
    // The tapped view is kept so that alertViewClickedButtonAtIndex can reload its image after the
    // user answers the cancel alert.
    bookmarkView_ = std::static_pointer_cast<LabelImgView>(view.shared_from_this());
    auto store = Context::current().poiBookMark();
    if (!store) return;
    // For a place already bookmarked, the user is asked first. The kCancelBookmarkTag tag routes
    // the answer to the deletion branch in alertViewClickedButtonAtIndex.
    if (store->hasBookmarkRecord(poi)) {
        Context::current().addRecord("SET");
        std::string cancel = text("cancel");
        auto alert = kit::AlertView::create(text("cancelBookmark"), "", self(), &cancel, {text("ok")});
        alert->tag = kCancelBookmarkTag;
        AuxiliaryFunc::showAndRegisterAlertView(alert);
        return;
    }
    Context::current().addRecord("SES");
    // A new bookmark is stored at once, the button image is refreshed, and a notice is shown.
    store->addRecord(poi);
    if (PoiDetailBaseView* detail = getPoiDetailBaseView()) detail->reloadBookmarkImage(*bookmarkView_);
    auto alert = kit::AlertView::create("", text("bookmarkOk"), self());
    AuxiliaryFunc::showAndRegisterAlertView(alert);
    // The timer holds the screen weakly, so a closed screen is not kept alive. If the screen is
    // gone, the timer dismisses the alert itself without unregistering it.
    std::weak_ptr<PoiDetailBaseController> weak = self();
    kit::Timer::schedule(kBookmarkAlertSeconds, false, [weak, alert](kit::Timer&) {
        if (auto screen = weak.lock()) screen->dismissBookmarkAlertView(alert);
        else alert->dismissWithClickedButtonIndex(0, true);
    });
}

// The unregister pairs with showAndRegisterAlertView in bookmarkButtonClicked.
void PoiDetailBaseController::dismissBookmarkAlertView(const std::shared_ptr<kit::AlertView>& alert) {
    alert->dismissWithClickedButtonIndex(0, true);
    AuxiliaryFunc::unregisterAlertView(alert.get());
}

void PoiDetailBaseController::willPresentAlertView(kit::AlertView& alert) {
    // Alerts are matched by message text, so only the bookmark notice gets the single-line frame.
    if (alert.message() == text("bookmarkOk")) AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void PoiDetailBaseController::debugButtonClicked() {
    Context::current().addRecord("SEN");
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<ReportErrorViewController>(poi), true);
}

// ---- share ----

void PoiDetailBaseController::sendMessage() {
    Context::current().addRecord("SED");
    showSMSPickerWithBody(smsText(), std::nullopt);
}

void PoiDetailBaseController::sendAppContent(int scene) {
    // Scene 1 and scene 0 log different records; any other scene logs nothing but is still sent.
    if (scene == 1) Context::current().addRecord("SEAA");
    if (scene == 0) Context::current().addRecord("SEZ");
    WeiXinShare::sendPoi(poi, scene);
}

std::string PoiDetailBaseController::getStringWithTitle(const std::optional<std::string>& title,
                                                        const std::vector<std::string>* list) {
    // An absent title or a null list gives "". An empty list gives "T: ", and {"a", "b"} gives "T:
    // a, b".
    if (!title || !list) return "";
    std::string line = *title + ": ";
    for (size_t n = 0; n < list->size(); ++n) line += (n ? ", " : "") + (*list)[n];
    return line;
}

std::string PoiDetailBaseController::smsText() const {
    // A null poi leaves the body empty. It then gets no full stop, only the source line.
    std::string sms = poi ? poi->name : "";
    if (poi) {
        // Address and phone are separated by ", \n", description lines by ",\n", and the ratings
        // below by "," alone.
        if (poi->address) sms += ", \n" + text("address") + ":" + *poi->address;
        if (poi->phoneNumber) sms += ", \n" + text("tel") + ":" + *poi->phoneNumber;
        const auto& d = poi->description;
        if (d) {
            if (d->starLevel) sms += ",\n" + text("starLevel") + ":" + *d->starLevel;
            if (!d->cuisines.empty()) sms += ",\n" + getStringWithTitle(text("cuisines"), &d->cuisines);
            if (!d->category.empty()) sms += ",\n" + getStringWithTitle(text("category"), &d->category);
            // Per-capita price appears only when it is positive, prefixed with the currency sign.
            if (d->perCapita > 0) sms += ",\n" + text("perCapita") + ":￥" + std::to_string(d->perCapita);
            const std::pair<const char*, const Description::Text*> ratings[] = {
                {"taste", &d->taste},
                {"fuWuPingJia", &d->fuWuPingJia},
                {"environment", &d->environment},
                {"hospitalLevel", &d->hospitalLevel},
                {"stateAuthentication", &d->stateAuthentication},
                {"chanPinPingJia", &d->chanPinPingJia},
                {"guanYingXiaoGuo", &d->guanYingXiaoGuo},
                {"fuWuPinZhi", &d->fuWuPinZhi},
                {"jiaGePingJia", &d->jiaGePingJia},
                {"medicalStandards", &d->medicalStandards},
            };
            // Ratings are appended in table order, and only those where present() finds a value.
            for (const auto& [key, value] : ratings)
                if (present(*value)) sms += "," + text(key) + ":" + **value;
        }
    }
    // A full stop is added only to a non-empty body that does not already end with one, compared
    // byte by byte: "Cafe" becomes "Cafe。", and "Cafe。" is left as it is.
    static const std::string kFullStop = "。";
    if (!sms.empty() && !(sms.size() >= kFullStop.size() && sms.compare(sms.size() - kFullStop.size(), kFullStop.size(), kFullStop) == 0))
        sms += kFullStop;
    // The source line is always appended, even to an empty body.
    sms += "\n" + text("fromKovraMap");
    return sms;
}

// ---- merchant block ----

void PoiDetailBaseController::addressTableItemClicked(int) {
    Context& c = Context::current();
    // Places without a name, or outside China by the engine's test, open no traffic view.
    if (poi->name.empty() || !MapEngine::locationIsInChina({poi->location.x, poi->location.y})) return;
    auto place = std::make_shared<PlaceObject>(poi->name, poi->location);
    place->setAddress(poi->address);
    if (c.trafficTypeView()) c.trafficTypeView()->showWithPlaceObject(place);
}

// Converts '|' to '/' and then splits on '/'. For example, "123|456/789" gives {"123", "456",
// "789"}. Empty parts are kept: "" gives {""}, and "1/" gives {"1", ""}, because the loop runs
// while start <= size.
std::vector<std::string> PoiDetailBaseController::telephoneNumbers(const std::string& tel) {
    std::string all = tel;
    for (char& ch : all)
        if (ch == '|') ch = '/';
    std::vector<std::string> numbers;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('/', start);
        if (end == std::string::npos) end = all.size();
        numbers.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return numbers;
}

void PoiDetailBaseController::telTableItemClicked(int) {
    Context& c = Context::current();
    auto tel = poi->telText();
    // Nothing is shown without a phone caller or without phone text.
    if (!c.phoneCaller() || !tel) return;
    c.phoneCaller()->showCallerWithPhoneNumbers(telephoneNumbers(*tel), {});
}

// ---- reviews ----

void PoiDetailBaseController::cellClickedWithRow(int row) {
    // Reviews open only when a review result exists. Row 0 logs SEL, and any other row logs SEM.
    if (!poi->ruzaRaduResult) return;
    Context::current().addRecord(row == 0 ? "SEL" : "SEM");
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<AllRuzaRaduController>(poi, ruzaRaduRequest, self()), true);
}

void PoiDetailBaseController::cellButtonClicked(kit::Button*) {
    Context::current().addRecord("SEO");
    // pushPublishRuzaRaduViewWithPoi reports through success; the publish screen is pushed only
    // when it is true.
    bool success = false;
    auto review = AllRuzaRaduController::pushPublishRuzaRaduViewWithPoi(*poi, success);
    if (!success) return;
    auto screen = std::make_shared<PublishRuzaRaduView>(review, poi->uuid, poi->ruzaRaduMode, self());
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

// ---- dishes ----

void PoiDetailBaseController::tableCellClickedWithRow(int row) {
    auto* navigation = navigationController();
    // Row 0 opens the add-menu screen. Every other row opens the dishes screen with true, whereas
    // menuButtonClicked passes false.
    if (row == 0) {
        Context::current().addRecord("SEBL");
        if (navigation) navigation->pushViewController(std::make_shared<AddMenuInfoController>(), true);
        return;
    }
    Context::current().addRecord("SEBM");
    if (navigation) navigation->pushViewController(std::make_shared<DishesMainViewController>(poi, true), true);
}

// Cells react only for a non-null poi that hasDish() confirms.
bool PoiDetailBaseController::signatureDishesContentCellCanBeClicked() { return poi && hasDish(); }

void PoiDetailBaseController::menuButtonClicked(kit::Button*) {
    Context::current().addRecord("SEBN");
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<DishesMainViewController>(poi, false), true);
}

// ---- dynamic blocks ----

void PoiDetailBaseController::dyGroupPurchase(const std::shared_ptr<ChannelRecord>& groupPurchase) {
    // A null record is taken as a request to resize the group purchase table, not as a tap.
    if (!groupPurchase) {
        if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->resizeGroupPurchaseTable();
        return;
    }
    Context::current().addRecord("SER");
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<GroupPurchaseViewFromPoiController>(groupPurchase), true);
}

void PoiDetailBaseController::dyPoiCellClicked(const std::string& indexText) {
    char* end = nullptr;
    // The index arrives as text. "", "2a", "-1" and values past the array end are all rejected;
    // "2" with three abstracts opens the third.
    long index = std::strtol(indexText.c_str(), &end, 10);
    if (indexText.empty() || *end != '\0' || index < 0 || index >= static_cast<long>(poi->dyPoiAbstractArray.size())) return;
    const auto& abstract = poi->dyPoiAbstractArray[index];
    auto* navigation = navigationController();
    if (!abstract || !navigation) return;
    // Only exhibition and show abstracts open a screen; other types do nothing.
    if (abstract->type == DynamicPoiAbstract::kExhibition) {
        Context::current().addRecord("SEQ");
        navigation->pushViewController(std::make_shared<ExhibitionDetailController>(poi, static_cast<int>(index)), true);
    } else if (abstract->type == DynamicPoiAbstract::kShow) {
        Context::current().addRecord("SEP");
        navigation->pushViewController(std::make_shared<ShowDetailController>(poi, static_cast<int>(index)), true);
    }
}

void PoiDetailBaseController::dyCouponCellClicked(int index) {
    // A negative index is ignored like one past the end.
    if (index < 0 || index >= static_cast<int>(poi->dyPoiAbstractArray.size())) return;
    const auto& abstract = poi->dyPoiAbstractArray[index];
    auto* navigation = navigationController();
    if (!abstract || !navigation) return;
    // With a masterUid the coupon detail opens, and the id is set when the result is a Coupon.
    // Without one, the place's coupon list opens.
    if (abstract->masterUid) {
        Context::current().addRecord("SEAE");
        auto coupon = std::dynamic_pointer_cast<Coupon>(abstract->result);
        if (coupon) coupon->setCouponId(*abstract->masterUid);
        navigation->pushViewController(std::make_shared<CouponDetailController>(coupon), true);
    } else {
        Context::current().addRecord("SEAF");
        navigation->pushViewController(std::make_shared<CouponListController>(poi), true);
    }
}

void PoiDetailBaseController::dyFilmCellClicked(const std::shared_ptr<Film>& film) {
    // A null film is a request to refresh the subviews, not a tap.
    if (!film) {
        Context::current().addRecord("SEX");
        if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->refreshSubView();
        return;
    }
    Context::current().addRecord("SEY");
    // The news distance is filled from the place only when it has none.
    if (film->filmNews && !film->filmNews->distance) film->filmNews->setDistance(poi->distanceInfo);
    if (auto* navigation = navigationController())
        navigation->pushViewController(
            std::make_shared<FilmDetailController>(film, "", "", 0, poi->location, "cinemadetail", nullptr), true);
}

// ---- bus lines and stations ----

void PoiDetailBaseController::busLineClicked(const std::shared_ptr<BusLine>& busLine) {
    if (!busLine) return;
    auto result = poi->busLineResult;
    // Base64 data is made only once, from the raw line data at dataIndex and only within bounds.
    // It is stored on the BusLine, so later taps reuse it.
    if (!busLine->base64Data && result && busLine->dataIndex >= 0 &&
        busLine->dataIndex < static_cast<int>(result->rawBusLineDataArray.size())) {
        const auto& raw = result->rawBusLineDataArray[busLine->dataIndex];
        auto bytes = getBase64EncodeDataWithRange(raw, busLine->dataRange.location, busLine->dataRange.length);
        busLine->base64Data = std::string(bytes.begin(), bytes.end());
    }
    auto screen = std::make_shared<BuslineDetailView>(busLine);
    // The detail view highlights the stop whose name matches this place.
    screen->setDefaultHightlightIndexWithStopName(poi->name);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void PoiDetailBaseController::searchBusStations(const std::string& stationName) {
    Context::current().addRecord("SEBK");
    if (auto loading = Context::current().loadingAnimationView()) {
        // Making this screen the loading view's delegate lets its cancel button reach
        // modalBlackBackGroundViewClosed.
        loading->setDelegate(self());
        loading->showModalBlackBgWithCancelBtnLoadingView();
    }
    // One request object is reused for every station search. stationSearchRunning_ stays true
    // until busLineRequestFinish or a cancel clears it.
    busLineRequest_->k = stationName;
    busLineRequest_->setDelegate(self(), requestAction(self(), &PoiDetailBaseController::busLineRequestFinish));
    stationSearchRunning_ = true;
    busLineRequest_->sendNewBusLineRequest();
}

void PoiDetailBaseController::busLineRequestFinish(const std::shared_ptr<BusLineResult>& result) {
    stationSearchRunning_ = false;
    Context& c = Context::current();
    if (auto loading = c.loadingAnimationView()) loading->hideLoadingView();
    const char* key = nullptr;
    // A null result means a network error. Lines or stops open the result screen, which takes the
    // request. "Nothing" and "unsupported" map to their messages, and any other type shows no
    // alert.
    if (!result) {
        key = "netError";
    } else if (result->type == BusLineResult::kLines || result->type == BusLineResult::kStops) {
        if (auto* navigation = navigationController())
            navigation->pushViewController(std::make_shared<BuslineResultController>(busLineRequest_), true);
        return;
    } else if (result->type == BusLineResult::kNothing) {
        key = "sorryCannotFindTrafficInfo";
    } else if (result->type == BusLineResult::kUnsupported) {
        key = "buslineUnsupported";
    }
    // No alert is shown without a message key or a language table.
    if (!key || !c.languageConfig()) return;
    if (auto message = c.languageConfig()->getConfigStringValueFromKey(key)) showRegisteredOkAlert(*message);
}

void PoiDetailBaseController::modalBlackBackGroundViewClosed() {
    // A user cancel clears the running flag and stops the request, so busLineRequestFinish is not
    // reached for it.
    stationSearchRunning_ = false;
    if (busLineRequest_) busLineRequest_->cancelRequest();
}

// ---- recommendations and the WeChat reply ----

void PoiDetailBaseController::recommandPoiClicked(const std::shared_ptr<Poi>& recommended) {
    if (!recommended) return;
    // This screen is about to be replaced, so its requests are cancelled and its stamp animations
    // are told to stop.
    cancelRequests();
    if (PoiDetailBaseView* view = getPoiDetailBaseView()) view->removeAllAnimations();
    // The record carries the uuid, or "" when there is none, and the name.
    Context::current().addRecord("SEBL-" + recommended->uuid.value_or("") + "-" + recommended->name);
    auto result = recommandPoiListRequest ? std::dynamic_pointer_cast<PoiListResult>(recommandPoiListRequest->result()) : nullptr;
    // Stored raw data is attached only when the recommendation request has a PoiListResult.
    if (result) ResultPlaces::attachStoredRecord(*recommended, result->rawPoiDataArray);
    // The loading screen takes this detail screen's place instead of stacking above it.
    replaceController(std::make_shared<LoadingController>(recommended, shouldReplace()));
}

void PoiDetailBaseController::weiXinShareButtonClicked(kit::Button*) {
    Context::current().addRecord("SEAD");
    WeiXinShare::respPoi(poi);
    Context::current().setOpenMethods(1);
}

// ---- alerts ----

void PoiDetailBaseController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Tagged alerts are handled by tag; the rest are matched by message text. Every alert is
    // unregistered at the end, whichever button was pressed.
    auto* navigation = navigationController();
    if (alert.tag == kCloseTag) {
        if (navigation) navigation->popViewController(true);
    } else if (alert.tag == kCancelBookmarkTag) {
        // For the cancel-bookmark alert, index 1 deletes the bookmark and refreshes the saved
        // button view; any other index only logs SEV.
        if (index == 1) {
            Context::current().addRecord("SEU");
            if (const auto& bookmarks = Context::current().poiBookMark()) bookmarks->deleteRecord(poi);
            if (PoiDetailBaseView* view = getPoiDetailBaseView(); view && bookmarkView_) view->reloadBookmarkImage(*bookmarkView_);
        } else {
            Context::current().addRecord("SEV");
        }
    } else {
        std::string message = alert.message();
        // Session alerts pass three callbacks: two resend, and the middle one pops and then
        // resends. All hold the screen weakly, so a closed screen is skipped.
        if (message == text("reLogIn") || message == text("logInAtTheSameTime")) {
            std::weak_ptr<PoiDetailBaseController> weak = self();
            auto resend = [weak] {
                if (auto s = weak.lock()) s->sendNewRequest();
            };
            AuxiliaryFunc::handleSessionInvalid(message, index, self(), resend,
                                                [weak] {
                                                    if (auto s = weak.lock()) s->popViewAndSendNewRequest();
                                                },
                                                resend);
        } else if (message == text("dataGetError") || message == text("poiInvalidate")) {
            // A data or invalid-place error leaves the screen.
            if (navigation) navigation->popViewController(true);
        }
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}
