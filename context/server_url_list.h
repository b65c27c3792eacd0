// The URL of every server service, from default hosts, the bootstrap list and hosts typed by hand.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ServerUrlList {
public:
    // Paths of the services; each URL is "http://" + host + path.
    static constexpr const char* kDownLoadMapPath = "/quantum3D/string";
    static constexpr const char* kSuggestWordPath = "/suggest_lexicon";
    static constexpr const char* kNewPoiTrafficPath = "/ruvarovir/local";
    static constexpr const char* kUserCenterPath = "/melon/user";
    static constexpr const char* kHotelOrderPath = "/hotelorder/13";
    static constexpr const char* kThirdPartyPath = "/thirdparty/13";
    static constexpr const char* kNoticePath = "/notice/13";
    static constexpr const char* kFileDownloadPath = "/download/13";

    // The default host of each kind of server is a setting, so a run or a test can point every
    // kind at another server; these are the values used when the setting is absent.
    struct HostSetting {
        const char* key;
        const char* builtIn;
    };
    static constexpr HostSetting kDownloadHost{"serverHostDownload", "download.kovramap.cn"};
    static constexpr HostSetting kSearchHost{"serverHostSearch", "search.kovramap.cn"};
    static constexpr HostSetting kUserHost{"serverHostUser", "user.kovramap.cn"};
    static constexpr HostSetting kNoticeHost{"serverHostNotice", "notice.kovramap.cn"};
    static constexpr HostSetting kFileHost{"serverHostFile", "file.kovramap.cn"};
    static constexpr HostSetting kUploadHost{"serverHostUpload", "upload.kovramap.cn"};

    // The hotel-order and partner services carry card and identity numbers, so they are
    // reached over HTTPS: "https://" + the search host, unless a base URL ("https://host" or,
    // for a test server, "http://host") is set under these keys.
    static constexpr const char* kHotelOrderBaseKey = "serverBaseHotelOrder";
    static constexpr const char* kThirdPartyBaseKey = "serverBaseThirdParty";

    // Reads one setting by key (the settings store's look-up); nothing when absent.
    using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;

    // Without settings every host is its built-in default and nothing is held back.
    explicit ServerUrlList(SettingLookup settings = {});

    // Every URL back to its default.
    void resetUrlList();

    // The default host of a kind (its setting, else the built-in name).
    std::string defaultHost(const HostSetting& kind) const;
    // Each URL's default, for putting one back after a failed request.
    std::string defaultUrlDownLoadMap() const;
    std::string defaultUrlSuggestWord() const;
    std::string defaultUrlNewPoiTraffic() const;
    std::string defaultUrlUserCenter() const;
    std::string defaultUrlNotice() const;

    // "http://" + host + path.
    static std::string composeServerUrl(std::string_view host, std::string_view path);
    // A host name or address with an optional port: letters, digits, ".", "-", ":" and the
    // brackets of an IPv6 address. Anything else could change the URL's path or query.
    static bool isValidHost(std::string_view host);

    // Applies the bootstrap answer's server list (key → host): everything back to the defaults
    // first, then each entry whose host is well formed and reachable replaces its service's URL
    // (1: map data and suggestion lexicon, 4: place search, 5: user centre, 8: notices), unless
    // a host typed into the settings for that service holds it back. Other keys are ignored.
    void applyServerList(const std::vector<std::pair<int, std::string>>& hosts,
                         const std::function<bool(const std::string& host)>& reachable);

    std::string urlDownLoadMap;
    std::string urlSuggestWord;
    std::string urlNewPoiTraffic;
    std::string urlUserCenter;
    std::string urlHotelOrder;
    std::string urlThirdParty;
    std::string urlNotice;
    std::string urlFileDownload;

private:
    // A typed host under the key holds the bootstrap value back, unless "customLogInUrl" is
    // typed as well.
    bool heldBack(const char* customKey) const;
    // The base URL set under the key when it is well formed, else "https://" + search host.
    std::string secureServiceBase(const char* key) const;

    std::optional<std::string> setting(const char* key) const;

    SettingLookup settings_;
};
