/*
 * Checks and splits address text by hand: urlScheme checks the scheme and every later character in
 * one pass, and the validity check, the web check and the recording opener all build on it, while
 * percentEncoded escapes bytes for use inside an address.
 */
#include "kit/device/url_opener.h"

#include <cctype>
#include <cstring>

namespace kit {
namespace {

bool allowedInUrl(unsigned char c) {
    return std::isalnum(c) || std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

}  // namespace

std::string urlScheme(std::string_view text) {
    size_t colon = text.find(':');
    // No colon, or nothing before it, means no address; "tel:" with nothing after the colon still
    // yields "tel".
    if (colon == 0 || colon == std::string_view::npos) return "";
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    for (size_t i = colon + 1; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Two more characters must exist before the end, so a trailing "%4" fails instead of
            // reading past the text.
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return "";
            i += 2;
        } else if (!allowedInUrl(c)) {
            return "";
        }
    }
    return scheme;
}

bool isValidUrl(std::string_view text) { return !urlScheme(text).empty(); }

bool isWebUrl(std::string_view text) {
    const std::string scheme = urlScheme(text);
    if (scheme != "http" && scheme != "https") return false;
    // Skips "scheme:"; lowering the case keeps the scheme's length, so scheme.size() matches the
    // text.
    std::string_view rest = text.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return false;
    // The authority ends at the path, query or fragment; its host sits after any user part and
    // before any port.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    const std::string_view host = authority.substr(0, authority.rfind(':'));
    return !host.empty();
}

std::string percentEncoded(std::string_view text, const char* alsoKept) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Letters and digits are spelled out as ASCII ranges, so bytes from 0x80 up are escaped
        // whatever the locale.
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || std::strchr("-._~", c) || (c && std::strchr(alsoKept, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble, then low nibble: a space (0x20) becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool RecordingUrlOpener::canOpenUrl(const std::string& url) const {
    std::string scheme = urlScheme(url);
    // The scheme comes back in lower case, so "HTTP:..." matches "http" in handledSchemes.
    return !scheme.empty() && handledSchemes.count(scheme) > 0;
}

bool RecordingUrlOpener::openUrl(const std::string& url) {
    if (!canOpenUrl(url)) return false;
    opened.push_back(url);
    return true;
}

}  // namespace kit
