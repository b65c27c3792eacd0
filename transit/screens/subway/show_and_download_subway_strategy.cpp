/*
 * Shows a city's subway map as a local web page, either at once when the package is on disk or
 * after a first download. Before each load the package folder is mirrored by hard links into a
 * fresh, uniquely named sibling folder. The page is opened from that copy with the device position
 * in its query. Each copy is registered in a process-wide set, so that cleanup deletes only copies
 * no living strategy owns, and a strategy removes its own copies when destroyed. setUp must run
 * first to bind the context's downloader to the city and to this strategy as delegate.
 */
#include "transit/screens/subway/show_and_download_subway_strategy.h"

#include <cstdio>
#include <set>
#include <system_error>

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "engine/map_engine.h"
#include "kit/base/date.h"
#include "kit/base/paths.h"
#include "kit/device/url_opener.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/view_controller.h"
#include "kit/ui/containers/web_view.h"
#include "transit/screens/subway/subway_city_list_view_controller.h"
#include "ui/masks/auto_dismiss_alert.h"
#include "ui/waiting/loading_animation_view.h"
#include "context/context.h"

namespace fs = std::filesystem;

namespace {

// Link folders of the strategies alive in this process.
std::set<std::string>& liveLinkDirs() {
    // As a function-local static, the set is built on first use and shared by every strategy in
    // the process.
    static std::set<std::string> dirs;
    return dirs;
}

// "subwayMap" followed by a time ("%f") and maybe "-n": a link folder's name.
bool isLinkFolderName(const std::string& name) {
    // After the prefix, only digits, dots and dashes may follow, and at least one digit is needed:
    // the prefix plus "12.5-2" passes, while the bare prefix or the prefix plus "-." fails.
    const std::string prefix = SubwayMapDownloader::kFolderName;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    bool digit = false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '.' && c != '-') return false;
    }
    return digit;
}

// Mirrors the folder tree under `to`, every file a hard link; links inside are not followed.
bool linkTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // create_directory returns false when the folder already exists, so an existing target fails
    // the copy instead of merging into it.
    if (!fs::create_directory(to, ec) || ec) return false;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status does not follow links, so a link is neither a directory nor a regular
        // file here and is skipped.
        const fs::file_status status = it->symlink_status(ec);
        if (ec) return false;
        const fs::path target = to / it->path().filename();
        if (fs::is_directory(status)) {
            if (!linkTree(it->path(), target)) return false;
        } else if (fs::is_regular_file(status)) {
            // Hard links share the file data and need source and target on one file system; the
            // target is a sibling of the package folder.
            fs::create_hard_link(it->path(), target, ec);
            if (ec) return false;
        }
    }
    // ec also carries an iteration error that ended the loop early.
    return !ec;
}

}  // namespace

ShowAndDownloadSubwayStrategy::~ShowAndDownloadSubwayStrategy() {
    // Removes only the folders this strategy made, and drops them from the live set so the set
    // holds just folders still in use.
    for (const std::string& dir : madeLinkDirs_) {
        kit::removeRecursively(dir);
        liveLinkDirs().erase(dir);
    }
}

void ShowAndDownloadSubwayStrategy::setUp(int32_t cityId) {
    subwayDownloader_ = Context::current().subwayMapDownloader();
    if (subwayDownloader_) {
        // Any download in progress is cancelled before the downloader is moved to the new city.
        subwayDownloader_->cancelRequest();
        subwayDownloader_->setCityId(cityId);
    }
    cid_ = cityId;
    // weak_from_this yields an empty reference unless the strategy is already owned by a
    // std::shared_ptr; the downloader never keeps the strategy alive.
    if (subwayDownloader_) subwayDownloader_->setDelegate(weak_from_this());
}

void ShowAndDownloadSubwayStrategy::removeStaleLinkFolders() {
    // Paths are collected first and removed after the scan, so deleting does not disturb the
    // directory iterator. An error reading the documents folder just ends the scan.
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(kit::Paths::documents(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A matching folder whose path is in the live set belongs to a strategy still alive and is
        // kept.
        if (isLinkFolderName(name) && !liveLinkDirs().count(it->path().string())) stale.push_back(it->path());
    }
    for (const auto& path : stale) kit::removeRecursively(path);
}

bool ShowAndDownloadSubwayStrategy::makeLinkToSubwayMapDir() {
    removeStaleLinkFolders();
    const fs::path source = SubwayMapDownloader::subwayMapFolder();
    char stamp[64];
    // The stamp is the current time minus kReferenceDateSince1970, printed with "%f" to six
    // decimals and appended straight to the package path.
    std::snprintf(stamp, sizeof stamp, "%f", kit::Date::now().seconds - kReferenceDateSince1970);
    std::string dir = source.string() + stamp;
    std::error_code ec;
    // Two strategies made in the same microsecond get the same stamp, so "-1", "-2" and so on are
    // tried until no entry of that name exists. symlink_status counts even a broken link as taken.
    for (int n = 1; fs::exists(fs::symlink_status(dir, ec)); ++n) dir = source.string() + stamp + "-" + std::to_string(n);
    // A partly built tree is removed, so no unregistered copy is left.
    if (!linkTree(source, dir)) {
        kit::removeRecursively(dir);
        return false;
    }
    // Registered before use, so another strategy's removeStaleLinkFolders keeps this folder.
    liveLinkDirs().insert(dir);
    madeLinkDirs_.push_back(dir);
    linkDirName_ = dir;
    return true;
}

std::string ShowAndDownloadSubwayStrategy::pageAddress(const std::string& linkDir, const std::string& cityLatinName,
                                                       double lx, double ly) {
    char query[96];
    std::snprintf(query, sizeof query, "index.html?lx=%f&ly=%f", lx, ly);
    // Only the folder part is percent-encoded, with "/" kept as the separator; the query is
    // appended as is.
    return "file://" + kit::percentEncoded(linkDir + "/sw_" + cityLatinName, "/") + "/" + query;
}

void ShowAndDownloadSubwayStrategy::webViewLoadSubway() {
    auto webView = webView_.lock();
    if (!webView || !makeLinkToSubwayMapDir()) return;
    Context& context = Context::current();
    std::string name;
    // Without a map engine or a known city name, the path ends in "sw_".
    if (context.mapEngine()) name = context.mapEngine()->getCityENameFromCityId(cid_).value_or("");
    const MapPoint here =
        context.locationManager() ? context.locationManager()->location() : MapPoint{-1, -1};
    // linkDirName_ holds a value here, because makeLinkToSubwayMapDir just succeeded.
    webView->loadUrl(pageAddress(*linkDirName_, name, here.x, here.y));
}

void ShowAndDownloadSubwayStrategy::showLoading(const std::string& text) {
    auto loading = Context::current().loadingAnimationView();
    auto screen = viewController_.lock();
    if (!loading) return;
    loading->showLoadingViewWithText(text);
    // The indicator's view is added only while the map screen is alive; the text is shown either
    // way.
    if (screen && loading->aiv()) screen->view()->addSubview(loading->aiv());
}

void ShowAndDownloadSubwayStrategy::hideLoading() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

// ---- package present ----

void SubwayMapExistStrategy::start() {
    showLoading(kLoadingText);
    webViewLoadSubway();
}

void SubwayMapExistStrategy::loadSubwayMapToWebViewFinished() {
    // The update check starts only once the page has loaded. When the downloader reports an update
    // for the current city, a self-dismissing alert says so and the flag is cleared, so the update
    // is announced once.
    if (subwayDownloader_) subwayDownloader_->checkUpdate();
    hideLoading();
    if (subwayDownloader_ && subwayDownloader_->getCurrentCityUpdateState()) {
        Context& context = Context::current();
        if (context.autoDismissAlert()) context.autoDismissAlert()->showAlertViewWithMsg(kUpdatedMessage);
        hideLoading();
        subwayDownloader_->setCurrentCityUpdateState(false);
    }
}

// ---- first download ----

void SubwayMapNotExistStrategy::start() {
    showLoading(kLoadingText);
    // Nothing loads here; the page is loaded only by downloadFinishedWithSuccessFlag on success.
    if (subwayDownloader_) subwayDownloader_->checkUpdate();
}

void SubwayMapNotExistStrategy::downloadFinishedWithSuccessFlag(bool success,
                                                                const std::optional<std::string>& message) {
    // A message raises an alert whether or not the download succeeded. This strategy is its
    // delegate, and the alert is kept so its dismissal can be matched.
    if (message) {
        const std::string ok = Context::current().text("ok");
        failureAlert_ = kit::AlertView::create(
            "", *message, std::dynamic_pointer_cast<SubwayMapNotExistStrategy>(shared_from_this()), &ok);
        AuxiliaryFunc::showAndRegisterAlertView(failureAlert_);
    }
    if (success) webViewLoadSubway();
}

void SubwayMapNotExistStrategy::loadSubwayMapToWebViewFinished() { hideLoading(); }

bool SubwayMapNotExistStrategy::popOverSubwayMapListViewController() {
    auto nav = AuxiliaryFunc::mainNavigationController();
    if (!nav) return false;
    const auto stack = nav->viewControllers();
    bool popped = false;
    // Walks a copy of the stack from top to bottom. Each city list found sets
    // fromSubwayMapListView and pops to the screen below it, so with several lists the lowest one
    // decides where the stack ends.
    for (size_t i = stack.size(); i-- > 0;) {
        if (!std::dynamic_pointer_cast<SubwayCityListViewController>(stack[i])) continue;
        fromSubwayMapListView = true;
        if (i > 0) {
            nav->popToViewController(stack[i - 1].get(), true);
            popped = true;
        }
    }
    return popped;
}

void SubwayMapNotExistStrategy::alertViewClickedButtonAtIndex(kit::AlertView& alert, int) {
    // Keep ourselves alive: leaving the screen may release it, and us with it.
    auto self = shared_from_this();
    hideLoading();
    // A city list at the bottom of the stack cannot be left: the map screen itself goes then.
    const bool left = popOverSubwayMapListViewController();
    // Cleared straight after, so the flag is true only while those pops run.
    fromSubwayMapListView = false;
    auto nav = AuxiliaryFunc::mainNavigationController();
    auto screen = viewController_.lock();
    if (!left && nav && screen) {
        // Only this screen goes: a screen pushed above it stays where the user put it.
        const auto stack = nav->viewControllers();
        // The loop stops at index 1, so a map screen at the bottom of the stack is not popped.
        for (size_t i = stack.size(); i-- > 1;)
            if (stack[i] == screen) {
                nav->popToViewController(stack[i - 1].get(), true);
                break;
            }
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
    // Only the strategy's own failure alert is released; any other alert sent here is just
    // unregistered.
    if (&alert == failureAlert_.get()) failureAlert_.reset();
}
