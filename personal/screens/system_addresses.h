// The maker's addresses that the More screen and its neighbours open (settings with built-in
// defaults, so that tests and sample runs point them at a loopback server), and opening an
// address in the system's browser or dialler.
#pragma once

#include <string>

namespace SystemAddresses {

struct Setting {
    const char* key;
    const char* fallback;
};

// Hosts: the share page ("/qx_spread") and the help pages ("/help/13").
inline constexpr Setting kSharePageHost{"shareServerHost", "share.kovramap.cn"};
inline constexpr Setting kHelpHost{"helpServerHost", "help.kovramap.cn"};
// Whole addresses.
inline constexpr Setting kWeChatDownloadUrl{"weChatDownloadUrl", "https://weixin.qq.com/"};
inline constexpr Setting kAppStoreUrl{"appStoreUrl", "https://www.kovramap.cn/app/rate"};
inline constexpr Setting kWebsiteUrl{"officialWebsiteUrl", "http://www.kovramap.cn"};
inline constexpr Setting kMicroblogUrl{"microblogUrl", "http://weibo.com/kovramap"};
// A landline whose local number starts with 0, which no one answers, until a deployment sets its own.
inline constexpr Setting kSupportTelephone{"supportTelephone", "020-01234567"};

// The setting, or its default when it is missing or empty.
std::string value(const Setting& setting);
// "http://<share host>/qx_spread" and "http://<help host>/help/13".
std::string sharePageUrl();
std::string helpPageUrl();

// Hands the address to the system; false when nothing was opened.
bool openUrl(const std::string& url);
// Addresses that come from a server are opened only when they are absolute http or https
// addresses (kit::isWebUrl); anything else is ignored (false).
bool openWebUrl(const std::string& url);

// Compares version texts number by number ("1.10" after "1.9"; a missing part counts 0, a
// part's non-digits end it): negative, 0 or positive.
int compareVersions(const std::string& a, const std::string& b);

}  // namespace SystemAddresses
