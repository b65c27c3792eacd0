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

bool RecordingUrlOpener::canOpenUrl(const std::string& url) const {
    std::string scheme = urlScheme(url);
    return !scheme.empty() && handledSchemes.count(scheme) > 0;
}

bool RecordingUrlOpener::openUrl(const std::string& url) {
    if (!canOpenUrl(url)) return false;
    opened.push_back(url);
    return true;
}

}  // namespace kit
