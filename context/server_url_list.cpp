/*
 * Builds each service URL from a host and a fixed path. resetUrlList fills every field from the
 * host settings or the built-in names, and applyServerList resets first and then overwrites chosen
 * fields with bootstrap hosts that pass validation, the reachability check and the held-back rule.
 * The constructor resets, so every field is filled from the start.
 */
#include "context/server_url_list.h"

ServerUrlList::ServerUrlList(SettingLookup settings)
    : settings_(std::move(settings)) {
    resetUrlList();
}

std::string ServerUrlList::composeServerUrl(std::string_view host, std::string_view path) {
    std::string url = "http://";
    url += host;
    url += path;
    return url;
}

bool ServerUrlList::isValidHost(std::string_view host) {
    // An empty host is rejected, so a blank setting falls back to the built-in name; more than 255
    // characters is rejected too.
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    return true;
}

std::string ServerUrlList::defaultHost(const HostSetting& kind) const {
    auto host = setting(kind.key);
    // A setting that fails isValidHost is ignored rather than used, e.g. "a/b" yields the built-in
    // host.
    if (host && isValidHost(*host)) return *host;
    return kind.builtIn;
}

std::string ServerUrlList::defaultUrlDownLoadMap() const {
    return composeServerUrl(defaultHost(kDownloadHost), kDownLoadMapPath);
}
std::string ServerUrlList::defaultUrlSuggestWord() const {
    return composeServerUrl(defaultHost(kDownloadHost), kSuggestWordPath);
}
std::string ServerUrlList::defaultUrlNewPoiTraffic() const {
    return composeServerUrl(defaultHost(kSearchHost), kNewPoiTrafficPath);
}
std::string ServerUrlList::defaultUrlUserCenter() const {
    return composeServerUrl(defaultHost(kUserHost), kUserCenterPath);
}
std::string ServerUrlList::defaultUrlNotice() const {
    return composeServerUrl(defaultHost(kNoticeHost), kNoticePath);
}

void ServerUrlList::resetUrlList() {
    urlDownLoadMap = defaultUrlDownLoadMap();
    urlSuggestWord = defaultUrlSuggestWord();
    urlNewPoiTraffic = defaultUrlNewPoiTraffic();
    urlUserCenter = defaultUrlUserCenter();
    // These two go through secureServiceBase, so they are the only URLs here that may begin with
    // https.
    urlHotelOrder = secureServiceBase(kHotelOrderBaseKey) + kHotelOrderPath;
    urlThirdParty = secureServiceBase(kThirdPartyBaseKey) + kThirdPartyPath;
    urlNotice = defaultUrlNotice();
    // applyServerList has no case for the file host, so only this reset ever sets the
    // file-download URL.
    urlFileDownload = composeServerUrl(defaultHost(kFileHost), kFileDownloadPath);
}

std::string ServerUrlList::secureServiceBase(const char* key) const {
    if (auto base = setting(key)) {
        for (std::string_view scheme : {"https://", "http://"}) {
            if (base->rfind(scheme, 0) == 0 && isValidHost(std::string_view(*base).substr(scheme.size())))
                return *base;
        }
    }
    return "https://" + defaultHost(kSearchHost);
}

std::optional<std::string> ServerUrlList::setting(const char* key) const {
    if (!settings_) return std::nullopt;
    return settings_(key);
}

bool ServerUrlList::heldBack(const char* customKey) const {
    // Without a settings function, setting always gives nothing, so nothing is held back.
    return setting(customKey) && !setting("customLogInUrl");
}

void ServerUrlList::applyServerList(const std::vector<std::pair<int, std::string>>& hosts,
                                    const std::function<bool(const std::string& host)>& reachable) {
    resetUrlList();
    for (const auto& [key, host] : hosts) {
        // A null reachable function skips every entry, leaving all URLs at their defaults.
        if (!isValidHost(host) || !reachable || !reachable(host)) continue;
        switch (key) {
        case 1:
            if (!heldBack("customDownloadUrl")) urlDownLoadMap = composeServerUrl(host, kDownLoadMapPath);
            if (!heldBack("customAssociativeWordUrl"))
                urlSuggestWord = composeServerUrl(host, kSuggestWordPath);
            break;
        case 4:
            if (!heldBack("customPoiUrl")) urlNewPoiTraffic = composeServerUrl(host, kNewPoiTrafficPath);
            break;
        case 5:
            if (!heldBack("customUserUrl")) urlUserCenter = composeServerUrl(host, kUserCenterPath);
            break;
        case 8:
            if (!heldBack("customNoticeUrl")) urlNotice = composeServerUrl(host, kNoticePath);
            break;
        default: break;
        }
    }
}
