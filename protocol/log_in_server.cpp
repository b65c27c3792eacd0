/*
 * Runs the bootstrap login and applies its answer. A failed send moves to the next of the three
 * bootstrap hosts, held in a process-wide index, until the last host fails and logFailed_ is set.
 * A decoded answer map is split by key into the upgrade record, the server list, promotions, two
 * switch strings and launch-image records. setParameterWithResult then posts the upgrade notice,
 * may show the upgrade alert and may send the user-behaviour request. The first launch-image
 * record is either written to the launch-image config, when its file is already in Documents, or
 * fetched through a lazily built FindImageRequest whose callback stores the file and the config.
 */
#include "protocol/log_in_server.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "protocol/records/launching_show_img.h"
#include "context/launching_show_img_config_manage.h"
#include "context/net_state.h"
#include "protocol/user_behavior_request.h"
#include "context/soft_setting_config.h"
#include "kit/base/paths.h"
#include "kit/net/reachability.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/find_image_request.h"

namespace {

// The host in use, kept for the process: a later login starts where the last one ended.
int g_hostIndex = 0;

// Gives nothing when the value is not an Xstring; an Xstring's own optional text is passed on as
// it is, so an Xstring without text also gives nothing.
std::optional<std::string> text(const std::shared_ptr<Xobject>& value) {
    auto s = xobject_cast<Xstring>(value);
    if (!s) return std::nullopt;
    return s->string;
}

// Gives nothing when the context has no soft-setting config; otherwise gives what the config
// returns for the key, which callers compare with "YES" or "NO" as plain text.
std::optional<std::string> setting(const char* key) {
    const auto& settings = Context::current().softSettingConfig();
    if (!settings) return std::nullopt;
    return settings->getConfigStringValueFromKey(key);
}

// The maps of the array under key 1 of the map.
std::vector<std::shared_ptr<Xmap>> mapsUnderKey1(const Xmap& map) {
    std::vector<std::shared_ptr<Xmap>> maps;
    auto array = map.get<Xarray>(1);
    // An absent array or element list gives an empty result, and elements that are not maps are
    // skipped.
    if (!array || !array->elementArray) return maps;
    for (const auto& element : *array->elementArray)
        if (auto m = xobject_cast<Xmap>(element)) maps.push_back(m);
    return maps;
}

}  // namespace

void UpgradeSoftwareVersion::parseUpgradeSoftwareVersion(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 1:
                if (auto id = xobject_cast<Xint>(pair.xObject)) softwareId = id->value;
                break;
            // A present key whose value is not an Xstring clears that text field, while a non-Xint
            // under key 1 leaves softwareId untouched.
            case 2: version = text(pair.xObject); break;
            case 3: upgradeUrl = text(pair.xObject); break;
            case 4: versionModifyContent = text(pair.xObject); break;
            default: break;
        }
    }
}

std::shared_ptr<PromotionItem> PromotionItem::parsePromotionItem(const Xmap& map) {
    auto item = std::make_shared<PromotionItem>();
    // A map with no pair list still gives an item with every field empty; parsePromotionList skips
    // such maps before calling here.
    if (!map.xkeyValuePairArray) return item;
    for (const auto& pair : *map.xkeyValuePairArray) {
        switch (pair.key) {
            case 1: item->softwareName = text(pair.xObject); break;
            case 2: item->softwareInfomation = text(pair.xObject); break;
            case 3: item->softwareUrl = text(pair.xObject); break;
            case 4: item->softwareId = text(pair.xObject); break;
            case 5: item->imageUrl = text(pair.xObject); break;
            default: break;
        }
    }
    return item;
}

// Construction resets the process-wide host index, so each new LogInServer starts at host 0 even
// if an earlier one had moved on.
LogInServer::LogInServer() : upgradeSoftwareVersion_(std::make_shared<UpgradeSoftwareVersion>()) {
    v = 13;
    at = "l";
    g_hostIndex = 0;
    requestUrl = bootstrapUrl(0);
}

LogInServer::~LogInServer() {
    // An alert still held is unregistered before its delegate is destroyed.
    if (upgradeAlert_) AuxiliaryFunc::unregisterAlertView(upgradeAlert_.get());
}

int LogInServer::hostIndex() { return g_hostIndex; }

std::string LogInServer::bootstrapUrl(int index) {
    // The index is clamped to 0..2, so bootstrapUrl(5) uses the third host. A setting that is
    // missing or rejected by isValidHost falls back to the built-in host; e.g. index 1 with no
    // serverHostBootstrap2 setting uses the second built-in host.
    const auto& kind = kBootstrapHosts[std::clamp(index, 0, kHostCount - 1)];
    auto host = setting(kind.key);
    if (!host || !ServerUrlList::isValidHost(*host)) host = kind.builtIn;
    return ServerUrlList::composeServerUrl(*host, kBootstrapPath);
}

std::shared_ptr<FindImageRequest> LogInServer::imageRequest() {
    if (!imageRequest_) {
        // The callback captures only a weak pointer, so the image request does not keep this login
        // alive; once this object is gone a finished download is dropped.
        std::weak_ptr<BaseRequest> self = weak_from_this();
        imageRequest_ = FindImageRequest::initWithDelegate(
            self, [self](FindImageRequest&, const std::optional<std::vector<uint8_t>>& bytes) {
                if (auto strong = std::static_pointer_cast<LogInServer>(self.lock()))
                    strong->imageRequestFinishedAction(bytes);
            });
    }
    return imageRequest_;
}

void LogInServer::logIn() {
    // Clearing the flag first means a round reports failure only when every host from the current
    // one onward has failed.
    logFailed_ = false;
    queryWithEncryptPara();
}

void LogInServer::resetConnectTime() {
    g_hostIndex = 0;
    requestUrl = bootstrapUrl(0);
}

void LogInServer::createQueryPara() {
    BaseRequest::createQueryPara();
    // "&fe=update" is always added. firstlogin=0 for a first setup wins over firstlogin=1 for an
    // update setup, and neither is sent when both settings are other than "YES".
    requestParameter_ += "&fe=update";
    if (Context::current().getOpenMethods() == 2) requestParameter_ += "&dsrc=weixin";
    if (setting("firstSetup") == "YES")
        requestParameter_ += "&firstlogin=0";
    else if (setting("updateSetup") == "YES")
        requestParameter_ += "&firstlogin=1";
}

void LogInServer::requestFinishedData(HttpConnection&, const std::vector<uint8_t>&) {
    // Nobody is called back, and the loading flag and repetition count stay as they were.
    getResultWithEncryptAndDecompressData(serverData_);
    // The answer is decoded from serverData_, not from the data argument; setParameterWithResult
    // runs afterwards on the fields filled so far.
    setParameterWithResult();
}

void LogInServer::requestFailed(HttpConnection&) {
    // Trace: a failure at index 0 moves to 1 and resends, at 1 moves to 2, and at 2 sets
    // logFailed_ and stops. The index then stays at 2 until resetConnectTime or a new LogInServer
    // sets it back to 0.
    if (g_hostIndex >= kHostCount - 1) {
        logFailed_ = true;
        return;
    }
    ++g_hostIndex;
    requestUrl = bootstrapUrl(g_hostIndex);
    // logIn clears logFailed_ again, so the flag is set only by the last host's failure.
    logIn();
}

bool LogInServer::serverIsAvailable(const std::optional<std::string>& host) {
    // An empty optional counts as unreachable without asking the reachability test.
    return host && kit::Reachability::shared().isHostReachable(*host);
}

void LogInServer::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                       const std::vector<uint8_t>&) {
    // Pairs are handled in the order the answer lists them, and a value of the wrong type for its
    // key is skipped. map is dereferenced unchecked, so callers must pass a non-null map.
    if (!map->xkeyValuePairArray) return;
    for (const auto& pair : *map->xkeyValuePairArray) {
        switch (pair.key) {
            case 1:
                if (auto m = xobject_cast<Xmap>(pair.xObject))
                    upgradeSoftwareVersion_->parseUpgradeSoftwareVersion(*m);
                break;
            case 2:
                if (auto m = xobject_cast<Xmap>(pair.xObject)) parseServerList(*m);
                break;
            case 3:
                if (auto m = xobject_cast<Xmap>(pair.xObject)) parsePromotionList(*m);
                break;
            case 4:
                // A switch keeps its earlier value when its key is absent or not a string, while
                // an Xstring with no text empties it; an empty uploadLogSwitch_ later counts as
                // on.
                if (auto s = xobject_cast<Xstring>(pair.xObject)) uploadLogSwitch_ = s->string;
                break;
            case 5:
                if (auto s = xobject_cast<Xstring>(pair.xObject)) alixPaySwitch_ = s->string;
                break;
            case 6:
                if (auto m = xobject_cast<Xmap>(pair.xObject)) {
                    // Only the first launch record is acted on; the rest stay in
                    // launchingShowImgArray_ for readers.
                    parseLaunchingShowContent(*m);
                    if (!launchingShowImgArray_.empty())
                        handleLaunchingShowImg(*launchingShowImgArray_.front());
                }
                break;
            default: break;
        }
    }
}

void LogInServer::parseServerList(const Xmap& map) {
    Context& context = Context::current();
    // Without a server list in the context, the answer's hosts are dropped.
    if (!context.serverUrlList()) return;
    std::vector<std::pair<int, std::string>> hosts;
    // Each host keeps the key it came under; non-string values are left out, and duplicate keys
    // are passed on as they come.
    if (map.xkeyValuePairArray)
        for (const auto& pair : *map.xkeyValuePairArray)
            if (auto host = text(pair.xObject)) hosts.emplace_back(pair.key, *host);
    // applyServerList gets serverIsAvailable as its reachability test.
    context.serverUrlList()->applyServerList(
        hosts, [](const std::string& host) { return serverIsAvailable(host); });
}

void LogInServer::parsePromotionList(const Xmap& map) {
    // The previous list is replaced and maps with no pairs are left out, so an answer with key 3
    // but no items empties the list.
    promotionArray_.clear();
    for (const auto& item : mapsUnderKey1(map))
        if (item->xkeyValuePairArray && !item->xkeyValuePairArray->empty())
            promotionArray_.push_back(PromotionItem::parsePromotionItem(*item));
}

void LogInServer::parseLaunchingShowContent(const Xmap& map) {
    // Unlike promotions, every map is kept, empty or not, and LaunchingShowImg parses it itself.
    launchingShowImgArray_.clear();
    for (const auto& item : mapsUnderKey1(map)) {
        auto record = std::make_shared<LaunchingShowImg>();
        record->parseLaunchingShowImg(item.get());
        launchingShowImgArray_.push_back(record);
    }
}

bool LogInServer::newVersionIsComing() const {
    auto declined = setting("latestPromptNewVersionAlertVersion");
    const auto& offered = upgradeSoftwareVersion_->version;
    // Both versions must be present, and they are compared as text: after declining "1.9", an
    // offer of "1.10" sorts before it and so does not count as new.
    return declined && offered && *declined < *offered;
}

void LogInServer::setParameterWithResult() {
    Context& context = Context::current();
    // The notice is posted whenever the record holds an address, even off Wi-Fi. The prompt also
    // needs Wi-Fi and either a prompt setting other than "NO" or a newer version. Because the
    // record is updated in place, an address from an earlier answer still counts.
    if (upgradeSoftwareVersion_->upgradeUrl) {
        kit::NotificationCenter::defaultCenter().post(kUpgradeOfferedNotification);
        const bool wifi = context.netState() && context.netState()->isReachableViaWiFi();
        if (wifi && (setting("promptNewVersionAlert") != "NO" || newVersionIsComing()))
            promptUpdateSoftware();
    }
    // Only the exact text "on" or a missing switch sends the request; "ON" does not.
    if (!uploadLogSwitch_ || *uploadLogSwitch_ == "on") {
        if (context.userBehaviorRequest())
            context.userBehaviorRequest()->sendUserBehaviorRequest();
    }
}

void LogInServer::promptUpdateSoftware() {
    // Without a change list from the server, the localized gladToUpgrade text becomes the message.
    const std::string message =
        upgradeSoftwareVersion_->versionModifyContent.value_or(
            AuxiliaryFunc::languageText("gladToUpgrade"));
    const std::string cancel = "不再显示";
    // The alert's delegate is this object, obtained through shared_from_this, so the object must
    // already be held by a shared_ptr.
    auto self = std::dynamic_pointer_cast<kit::AlertViewDelegate>(
        std::static_pointer_cast<LogInServer>(shared_from_this()));
    // An earlier alert is unregistered before it is replaced, so this object has at most one
    // upgrade alert registered.
    if (upgradeAlert_) AuxiliaryFunc::unregisterAlertView(upgradeAlert_.get());
    upgradeAlert_ = kit::AlertView::create(AuxiliaryFunc::languageText("upgradePrompt"), message,
                                           self, &cancel, {"立即升级"});
    AuxiliaryFunc::showAndRegisterAlertView(upgradeAlert_);
}

void LogInServer::willPresentAlertView(kit::AlertView& alert) {
    // The change list reads better aligned left: every label after the title.
    if (kit::Label* message = alert.messageLabel()) message->textAlignment = kit::TextAlignment::Left;
}

void LogInServer::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    Context& context = Context::current();
    // Index 1 opens the address, and index 0 stores the opt-out together with the offered version.
    // Any other index only closes the alert.
    if (index == 1) {
        // The server's address opens only as a web page.
        const auto& url = upgradeSoftwareVersion_->upgradeUrl;
        if (url && urlOpener && kit::isWebUrl(*url)) urlOpener->openUrl(*url);
    } else if (index == 0 && context.softSettingConfig()) {
        auto& settings = *context.softSettingConfig();
        // The opt-out and the declined version are written and flushed together, so that
        // newVersionIsComing can still prompt for a later version after the user opts out.
        settings.setValue(std::string("NO"), "promptNewVersionAlert");
        settings.setValue(upgradeSoftwareVersion_->version, "latestPromptNewVersionAlertVersion");
        settings.writeToFile();
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
    // The held alert is dropped only when it is the one clicked, so a click on an older alert does
    // not clear a newer one.
    if (&alert == upgradeAlert_.get()) upgradeAlert_.reset();
}

std::optional<std::string> LogInServer::launchImageFileName(const std::string& imageUrl) {
    const size_t slash = imageUrl.find_last_of('/');
    std::string name = slash == std::string::npos ? imageUrl : imageUrl.substr(slash + 1);
    if (!LaunchingShowImgConfigManage::isPlainFileName(name)) return std::nullopt;
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* picture : {"png", "jpg", "jpeg", "gif", "bmp", "webp"})
        if (extension == picture) return name;
    return std::nullopt;
}

void LogInServer::handleLaunchingShowImg(const LaunchingShowImg& record) {
    // All three fields must be present and non-empty; otherwise nothing happens and imgSavedPath_
    // keeps its earlier value.
    if (!record.imgUrl || record.imgUrl->empty() || !record.startTime ||
        record.startTime->empty() || !record.endTime || record.endTime->empty())
        return;
    auto name = launchImageFileName(*record.imgUrl);
    if (!name) {
        // A refused name clears imgSavedPath_, so a download still in flight cannot be saved.
        imgSavedPath_.reset();
        return;
    }
    imgSavedPath_ = kit::Paths::documents() / *name;
    std::error_code ec;
    // An existing file only has its config rewritten and starts no download; a filesystem error
    // reads as "not there" and leads to a download.
    if (std::filesystem::exists(*imgSavedPath_, ec)) {
        auto store = LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage();
        store->setValue(*name, "launchingShowImgName");
        store->setValue(record.startTime, "launchingShowImgStartTime");
        store->setValue(record.endTime, "launchingShowImgEndTime");
        store->writeToFile();
        return;
    }
    sendImageRequestWithUrl(record.imgUrl);
}

void LogInServer::sendImageRequestWithUrl(const std::optional<std::string>& url) {
    if (!url || url->empty()) return;
    auto request = imageRequest();
    request->setRequestUrl(*url);
    request->sendRequest();
}

void LogInServer::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& bytes) {
    // A download is kept only while the first record still has the URL that was fetched, so an
    // answer that replaced the records in between discards it.
    if (launchingShowImgArray_.empty() || !bytes || bytes->empty() || !imgSavedPath_) return;
    const LaunchingShowImg& first = *launchingShowImgArray_.front();
    if (!imageRequest_ || !first.imgUrl || imageRequest_->requestUrl() != *first.imgUrl) return;
    auto store = LaunchingShowImgConfigManage::sharedLaunchingShowImgConfigManage();
    // The picture shown before goes, unless its name is no plain picture name of ours.
    if (auto old = store->getConfigStringValueFromKey("launchingShowImgName");
        old && launchImageFileName(*old) == old) {
        std::error_code ec;
        std::filesystem::remove(kit::Paths::documents() / *old, ec);
    }
    // The config is written before the file; the new name is the last part of imgSavedPath_.
    store->setValue(imgSavedPath_->filename().string(), "launchingShowImgName");
    store->setValue(first.startTime, "launchingShowImgStartTime");
    store->setValue(first.endTime, "launchingShowImgEndTime");
    store->writeToFile();
    // The picture bytes are written with kit::writeFileAtomically only after the config already
    // names them.
    kit::writeFileAtomically(*imgSavedPath_, std::span<const uint8_t>(*bytes));
}
