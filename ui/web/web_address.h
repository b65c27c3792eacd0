// Reading web addresses apart (scheme, host, path) and percent-decoding them, on libcurl's
// URL parser, so that a page address is judged by its parts and never by a text prefix.
#pragma once

#include <optional>
#include <string>

struct WebAddress {
    std::string scheme;     // lower case
    std::string authority;  // host in lower case, ":port" when the address names one
    std::string path;       // "/" when the address has none
    bool hasUserInfo = false;

    // Nothing for a text that is not an absolute address.
    static std::optional<WebAddress> parse(const std::string& text);
    // An absolute http or https address with a host: the only kind a page may be sent to
    // from an answer of the servers.
    static bool isHttpAddress(const std::string& text);
    // The text with every %XX turned into its byte; a malformed escape stays as it is.
    static std::string percentDecode(const std::string& text);
};
