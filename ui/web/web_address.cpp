/*
 * Splits an address into a lower-cased scheme, an authority, a path and a user-info flag with
 * libcurl's URL parser, reached through kit::curlLibrary, and decodes %XX escapes by hand. parse
 * owns the CURLU handle through UrlDeleter, so every return path frees it. isHttpAddress builds on
 * parse, while percentDecode works on raw text.
 */
#include "ui/web/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "kit/net/curl_library.h"

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { kit::curlLibrary()->url_cleanup(u); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which) {
    const kit::CurlLibrary* curl = kit::curlLibrary();
    char* value = nullptr;
    // A part that libcurl reports as absent, or an error, gives nothing; a found value is copied
    // and then freed with libcurl's own free.
    if (curl->url_get(url, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    curl->free(value);
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(const std::string& text) {
    const kit::CurlLibrary* curl = kit::curlLibrary();
    if (!curl) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> url(curl->url());
    if (!url) return std::nullopt;
    // Any scheme is read (file:, data:, …) so that callers can refuse it by name.
    if (curl->url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    WebAddress address;
    address.scheme = lower(part(url.get(), CURLUPART_SCHEME).value_or(""));
    address.authority = lower(part(url.get(), CURLUPART_HOST).value_or(""));
    if (auto port = part(url.get(), CURLUPART_PORT)) address.authority += ":" + *port;
    address.path = part(url.get(), CURLUPART_PATH).value_or("/");
    address.hasUserInfo = part(url.get(), CURLUPART_USER).has_value();
    // An address with no scheme is refused.
    if (address.scheme.empty()) return std::nullopt;
    return address;
}

bool WebAddress::isHttpAddress(const std::string& text) {
    auto address = parse(text);
    return address && (address->scheme == "http" || address->scheme == "https") && !address->authority.empty();
}

std::string WebAddress::percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters: "%41" (size 3, i 0) becomes "A", while a trailing
        // "%4" is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For example, %2F gives 2 × 16 + 15 = 47, the byte '/'.
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}
