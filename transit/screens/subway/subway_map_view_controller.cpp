/*
 * Shows a city's subway map page in a hidden web view and lets a ShowAndDownloadSubwayStrategy
 * fill it. The strategy is chosen by whether the city's package is already on the device. The page
 * is revealed a short delay after it finishes loading. Addresses with the bridge scheme are never
 * loaded; they are split at colons into a function name, a callback number and a percent-escaped
 * JSON argument array, and handleCall answers them by opening a place's details or a nearby search
 * through the app's screen openers. The back button leaves past the city list, or, once a bridge
 * call was seen, back to a bookmark or account screen or the root.
 */
#include "transit/screens/subway/subway_map_view_controller.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "account/screens/i_want_ruza_radu_view.h"
#include "account/screens/my_ruza_radu_view.h"
#include "context/auxiliary_func_alerts.h"
#include "context/soft_setting_config.h"
#include "engine/map_engine.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "personal/screens/bookmark_view.h"
#include "protocol/records/place_object.h"
#include "search/records/poi.h"
#include "transit/screens/subway/show_and_download_subway_strategy.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/base/screen_openers.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

// Gives the value of one hexadecimal digit, or -1 for any other character, which percentDecode
// treats as a malformed escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Nothing for a "%" not followed by two hex digits.
std::optional<std::string> percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%'. For "a%4" (size 3, '%' at 1), 1+2 is 3, which is not
        // below 3, so nothing is returned.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Each escape becomes one raw byte: "%41" gives 4*16+1 = 65. Multi-byte UTF-8 sequences
        // are rebuilt byte by byte.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::vector<std::string> splitAtColons(const std::string& text) {
    std::vector<std::string> pieces;
    // Every colon splits. "js-frame:f:3:x" gives "js-frame", "f", "3" and "x"; text with no colon
    // gives one piece; a trailing colon gives an empty last piece.
    size_t start = 0;
    for (size_t at; (at = text.find(':', start)) != std::string::npos; start = at + 1)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// A coordinate given as a number or as the text of one (leading number, else 0).
std::optional<float> coordinate(const nlohmann::json& value) {
    // Numbers become float directly. Strings go through strtod, so "116.4abc" reads 116.4 and
    // "abc" reads 0. Any other JSON type gives nothing, which stops the call.
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) return static_cast<float>(std::strtod(value.get_ref<const std::string&>().c_str(), nullptr));
    return std::nullopt;
}

}  // namespace

SubwayMapViewController::~SubwayMapViewController() = default;

void SubwayMapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    std::string city;
    // Without a map engine, or without a name for the id, the title is the suffix alone.
    if (context.mapEngine()) city = context.mapEngine()->getCityNameFromCityId(cid).value_or("");
    setTitle(city + "地铁图");
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    addViews();
    getCurrentStategy();
}

void SubwayMapViewController::addViews() {
    // Only one web view is ever made, and the strategy is handed this same one.
    if (webView) return;
    webView = std::make_shared<kit::WebView>(ViewHelper::getCommonPageFrame());
    webView->setDelegate(std::dynamic_pointer_cast<kit::WebViewDelegate>(shared_from_this()));
    webView->scalesPageToFit = true;
    // The view stays hidden until showWebView runs after the delay.
    webView->hidden = true;
    view()->addSubview(webView);
}

void SubwayMapViewController::getCurrentStategy() {
    // The package check runs once, when the view loads, and decides which strategy runs. The web
    // view and this controller are handed over before start is called.
    if (SubwayMapDownloader::subwayMapExistWithCityId(cid)) {
        showAndDownStrategy = ShowAndDownloadSubwayStrategy::initWithCityId<SubwayMapExistStrategy>(cid);
    } else {
        showAndDownStrategy = ShowAndDownloadSubwayStrategy::initWithCityId<SubwayMapNotExistStrategy>(cid);
    }
    showAndDownStrategy->setWebView(webView);
    showAndDownStrategy->setViewController(weak_from_this());
    showAndDownStrategy->start();
}

void SubwayMapViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Only the first appearance clears the bridge flag; later appearances leave it as it was.
    if (!firstGoToNextView) {
        firstGoToNextView = true;
        popToRootViewFromSubwayMapView = false;
    }
}

void SubwayMapViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SS");
}

void SubwayMapViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Hides the shared loading view, which a strategy's showLoading may have put up, when the
    // screen goes away.
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

bool SubwayMapViewController::webViewShouldStartLoad(kit::WebView&, const std::string& url, kit::WebNavigationType) {
    const std::string scheme = kBridgeScheme;
    // Any address not starting with the scheme loads normally.
    if (url.compare(0, scheme.size(), scheme) != 0) return true;
    // This is set for every bridge address, even one found malformed below, so the back button
    // then takes the root path.
    popToRootViewFromSubwayMapView = true;
    const std::vector<std::string> pieces = splitAtColons(url);
    // With fewer than four pieces, or arguments that are not a JSON array, the call is dropped but
    // the address is still not loaded.
    if (pieces.size() < 4) return false;
    auto args = convertJsonStringToArray(pieces[3]);
    if (!args) return false;
    // atoi gives 0 for a callback piece that is not a number; handleCall does not read it.
    handleCall(pieces[1], std::atoi(pieces[2].c_str()), *args);
    return false;
}

std::optional<nlohmann::json> SubwayMapViewController::convertJsonStringToArray(const std::string& escaped) {
    auto text = percentDecode(escaped);
    if (!text) return std::nullopt;
    // Parsing runs without exceptions, so bad JSON gives a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    return parsed;
}

void SubwayMapViewController::handleCall(const std::string& functionName, int, const nlohmann::json& args) {
    if (functionName == "show_poi") {
        // show_poi needs exactly one string, the place's uuid; anything else is ignored.
        if (args.size() != 1 || !args[0].is_string()) return;
        auto poi = std::make_shared<Poi>();
        poi->setUuid(args[0].get<std::string>());
        poi->setIndex(0);
        poi->setCityId(cid);
        Context::current().addRecord("SSA");
        // The place screens live above the transit screens: the app makes them.
        const ScreenOpeners* openers = Context::current().screenOpeners().get();
        kit::NavigationController* nav = navigationController();
        // Nothing is pushed when there is no navigation controller or no place-detail opener is
        // registered.
        if (nav && openers && openers->makePlaceDetail)
            nav->pushViewController(openers->makePlaceDetail(poi, false), true);
    } else if (functionName == "nb_search") {
        // nb_search needs four items: index 1 is the longitude, 2 the latitude and 3 the name.
        // Item 0 is not read.
        if (args.size() != 4 || !args[3].is_string()) return;
        const auto lon = coordinate(args[1]), lat = coordinate(args[2]);
        if (!lon || !lat) return;
        auto place = std::make_shared<PlaceObject>(args[3].get<std::string>(), *lon, *lat, PlaceObject::kChosenPlace);
        Context::current().addRecord("SSB");
        Context& context = Context::current();
        const bool prompted = context.softSettingConfig() &&
                              context.softSettingConfig()->getConfigStringValueFromKey("showLocalSearchPagePrompt") == "YES";
        const ScreenOpeners* openers = context.screenOpeners().get();
        // The push goes to the main navigation controller, not this screen's.
        auto nav = AuxiliaryFunc::mainNavigationController();
        // When the config asks for the local search prompt ("YES"), the push is not animated.
        if (nav && openers && openers->makeNearbySearch)
            nav->pushViewController(openers->makeNearbySearch(place, false), !prompted);
    }
}

void SubwayMapViewController::webViewDidFinishLoad(kit::WebView& page) {
    // Runs the page's probe script, then waits kShowDelay (1.2 s) once. The timer holds the screen
    // weakly, so if the screen is gone by then, nothing is shown.
    page.evaluateScript(kPageProbe);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::Timer::schedule(kShowDelay, false, [weak](kit::Timer&) {
        if (auto self = std::static_pointer_cast<SubwayMapViewController>(weak.lock())) self->showWebView();
    });
}

void SubwayMapViewController::showWebView() {
    // The strategy is told the page is shown before the view is un-hidden.
    if (showAndDownStrategy) showAndDownStrategy->loadSubwayMapToWebViewFinished();
    if (webView) webView->hidden = false;
}

void SubwayMapViewController::leftButtonItemClicked(kit::Control* sender) {
    // After a bridge call, back takes the root path. Otherwise it goes past the city list if that
    // list is on the stack, else it is the usual back.
    if (popToRootViewFromSubwayMapView) {
        PopToRootView();
        return;
    }
    if (popOverSubwayMapListViewController()) return;
    BaseViewController::leftButtonItemClicked(sender);
}

void SubwayMapViewController::PopToRootView() {
    auto nav = AuxiliaryFunc::mainNavigationController();
    if (!nav) return;
    const auto stack = nav->viewControllers();
    // Walks the stack from the top down, so the nearest bookmark or account screen wins. If there
    // is none, it pops to the root.
    for (size_t i = stack.size(); i-- > 0;) {
        const auto& screen = stack[i];
        if (std::dynamic_pointer_cast<BookmarkView>(screen) || std::dynamic_pointer_cast<IWantRuzaRaduView>(screen) ||
            std::dynamic_pointer_cast<MyRuzaRaduView>(screen)) {
            nav->popToViewController(screen.get(), true);
            return;
        }
    }
    nav->popToRootViewController(true);
}

bool SubwayMapViewController::popOverSubwayMapListViewController() {
    auto nav = AuxiliaryFunc::mainNavigationController();
    if (!nav) return false;
    const auto stack = nav->viewControllers();
    // The loop stops above index 0 so that stack[i-1] exists. With [root, list, map], the list at
    // 1 pops to root at 0; a list at index 0 is never matched.
    for (size_t i = stack.size(); i-- > 1;) {
        if (!std::dynamic_pointer_cast<SubwayCityListViewController>(stack[i])) continue;
        nav->popToViewController(stack[i - 1].get(), true);
        return true;
    }
    return false;
}
