/*
 * These tests build ServerUrlList objects from a key lookup and check the service URLs they
 * derive. Each URL is the scheme, the host taken from its host setting or a built-in name, and a
 * fixed path. The two order URLs default to HTTPS but may take a separate base URL.
 * applyServerList then swaps hosts by numeric id from a bootstrap answer, but only hosts that are
 * reachable and are bare host names. Typed custom hosts block that swap unless a login host is
 * also typed.
 */
#include "context/server_url_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Wraps a fixed map as the lookup ServerUrlList reads settings through. A missing key gives
// nullopt, and the list treats that as no setting. The map is captured by copy, so the lambda
// outlives the caller's temporary.
ServerUrlList::SettingLookup lookupIn(const std::map<std::string, std::string>& settings) {
    return [settings](std::string_view key) -> std::optional<std::string> {
        auto it = settings.find(std::string(key));
        if (it == settings.end()) return std::nullopt;
        return it->second;
    };
}

// Reachability probe for applyServerList that accepts every host, so only the well-formedness
// rules decide.
bool allReachable(const std::string&) { return true; }

TEST(ServerUrlListTest, DefaultsComeFromHostSettingsOrBuiltInNames) {
    ServerUrlList builtIn;
    EXPECT_EQ("http://download.kovramap.cn/quantum3D/string", builtIn.urlDownLoadMap);
    EXPECT_EQ("http://download.kovramap.cn/suggest_lexicon", builtIn.urlSuggestWord);
    EXPECT_EQ("http://search.kovramap.cn/ruvarovir/local", builtIn.urlNewPoiTraffic);
    EXPECT_EQ("http://user.kovramap.cn/melon/user", builtIn.urlUserCenter);
    // Card and identity numbers travel to these two: HTTPS unless a base URL says otherwise.
    EXPECT_EQ("https://search.kovramap.cn/hotelorder/13", builtIn.urlHotelOrder);
    EXPECT_EQ("https://search.kovramap.cn/thirdparty/13", builtIn.urlThirdParty);
    EXPECT_EQ("http://notice.kovramap.cn/notice/13", builtIn.urlNotice);
    EXPECT_EQ("http://file.kovramap.cn/download/13", builtIn.urlFileDownload);

    // "bad host/x" has a space and a path, so the upload host is refused and the built-in name
    // stays, as checked further down.
    ServerUrlList loopback(lookupIn({{"serverHostDownload", "127.0.0.1:1001"},
                                     {"serverHostSearch", "127.0.0.1:1002"},
                                     {"serverHostUser", "127.0.0.1:1003"},
                                     {"serverHostNotice", "127.0.0.1:1004"},
                                     {"serverHostFile", "127.0.0.1:1005"},
                                     {"serverHostUpload", "bad host/x"}}));
    EXPECT_EQ("http://127.0.0.1:1001/quantum3D/string", loopback.urlDownLoadMap);
    EXPECT_EQ("http://127.0.0.1:1001/suggest_lexicon", loopback.urlSuggestWord);
    EXPECT_EQ("http://127.0.0.1:1002/ruvarovir/local", loopback.urlNewPoiTraffic);
    EXPECT_EQ("https://127.0.0.1:1002/hotelorder/13", loopback.urlHotelOrder);
    EXPECT_EQ("http://127.0.0.1:1003/melon/user", loopback.urlUserCenter);
    EXPECT_EQ("http://127.0.0.1:1004/notice/13", loopback.urlNotice);
    EXPECT_EQ("http://127.0.0.1:1005/download/13", loopback.urlFileDownload);
    struct BaseCase {
        std::string setting, hotelOrder;
    };
    // Only http and https base URLs with nothing after the authority are taken. An ftp scheme, a
    // path or query, or a bare host falls back to https on the search host.
    for (const auto& c : std::vector<BaseCase>{
             {"http://127.0.0.1:9", "http://127.0.0.1:9/hotelorder/13"},
             {"https://127.0.0.1:9", "https://127.0.0.1:9/hotelorder/13"},
             {"ftp://127.0.0.1:9", "https://127.0.0.1:1002/hotelorder/13"},
             {"https://a/b?c", "https://127.0.0.1:1002/hotelorder/13"},
             {"127.0.0.1:9", "https://127.0.0.1:1002/hotelorder/13"}}) {
        ServerUrlList withBase(lookupIn({{"serverHostSearch", "127.0.0.1:1002"},
                                         {ServerUrlList::kHotelOrderBaseKey, c.setting},
                                         {ServerUrlList::kThirdPartyBaseKey, c.setting}}));
        EXPECT_EQ(c.hotelOrder, withBase.urlHotelOrder) << c.setting;
        // Both "/hotelorder/13" and "/thirdparty/13" are 14 characters, so cutting 14 leaves the
        // scheme and host, and the two services must get the same base.
        EXPECT_EQ(c.hotelOrder.substr(0, c.hotelOrder.size() - 14), withBase.urlThirdParty.substr(0, withBase.urlThirdParty.size() - 14)) << c.setting;
    }
    // A malformed host setting falls back to the built-in name.
    EXPECT_EQ("upload.kovramap.cn", loopback.defaultHost(ServerUrlList::kUploadHost));

    // resetUrlList rebuilds every URL from the settings, so a field edited by hand is overwritten.
    loopback.urlUserCenter = "http://elsewhere/melon/user";
    loopback.resetUrlList();
    EXPECT_EQ("http://127.0.0.1:1003/melon/user", loopback.urlUserCenter);
}

TEST(ServerUrlListTest, BootstrapListReplacesReachableWellFormedHosts) {
    ServerUrlList list;
    // Id 1 moves both download URLs, 4 the search URL, 5 the user URL and 8 the notice URL. Id 2
    // changes none of the fields checked.
    list.applyServerList({{1, "d.example"}, {4, "s.example"}, {5, "u.example"}, {8, "n.example"},
                          {2, "ignored.example"}},
                         allReachable);
    EXPECT_EQ("http://d.example/quantum3D/string", list.urlDownLoadMap);
    EXPECT_EQ("http://d.example/suggest_lexicon", list.urlSuggestWord);
    EXPECT_EQ("http://s.example/ruvarovir/local", list.urlNewPoiTraffic);
    EXPECT_EQ("http://u.example/melon/user", list.urlUserCenter);
    EXPECT_EQ("http://n.example/notice/13", list.urlNotice);
    // Never moved by the bootstrap list.
    EXPECT_EQ("https://search.kovramap.cn/hotelorder/13", list.urlHotelOrder);
    EXPECT_EQ("https://search.kovramap.cn/thirdparty/13", list.urlThirdParty);
    EXPECT_EQ("http://file.kovramap.cn/download/13", list.urlFileDownload);

    // A later answer whose search host is unreachable puts that service back to its default;
    // hosts that would change the URL's path or query are refused.
    list.applyServerList({{4, "s2.example"}, {5, "u.example/evil?x="}, {8, "n2.example"}},
                         [](const std::string& host) { return host != "s2.example"; });
    EXPECT_EQ("http://search.kovramap.cn/ruvarovir/local", list.urlNewPoiTraffic);
    EXPECT_EQ("http://user.kovramap.cn/melon/user", list.urlUserCenter);
    EXPECT_EQ("http://n2.example/notice/13", list.urlNotice);
    EXPECT_EQ("http://download.kovramap.cn/quantum3D/string", list.urlDownLoadMap);
}

TEST(ServerUrlListTest, TypedHostsHoldTheBootstrapValueBackUnlessTheLoginHostIsTyped) {
    std::vector<std::pair<int, std::string>> answer = {{1, "d.example"}, {4, "s.example"}};

    // The typed POI and download hosts keep search and the map download on their defaults. The
    // suggest-word URL has no typed host here, so it still takes d.example.
    ServerUrlList typed(lookupIn({{"customPoiUrl", "my.example"}, {"customDownloadUrl", "x"}}));
    typed.applyServerList(answer, allReachable);
    EXPECT_EQ("http://search.kovramap.cn/ruvarovir/local", typed.urlNewPoiTraffic);
    EXPECT_EQ("http://download.kovramap.cn/quantum3D/string", typed.urlDownLoadMap);
    EXPECT_EQ("http://d.example/suggest_lexicon", typed.urlSuggestWord);

    // With a login host typed as well, the bootstrap value wins over the typed POI host.
    ServerUrlList withLogin(lookupIn({{"customPoiUrl", "my.example"}, {"customLogInUrl", "l"}}));
    withLogin.applyServerList(answer, allReachable);
    EXPECT_EQ("http://s.example/ruvarovir/local", withLogin.urlNewPoiTraffic);
}

}  // namespace
