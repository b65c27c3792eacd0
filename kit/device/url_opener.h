// Opening addresses in other applications (browser, dialler): the desktop's handlers, or a
// record tests can read.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Whether text forms an absolute address: a scheme, ':', then only characters an address may
// carry (no spaces, controls or raw non-ASCII; '%' only before two hex digits).
bool isValidUrl(std::string_view text);
// The scheme in lower case, "" when text is not a valid address.
std::string urlScheme(std::string_view text);
// Whether text is an absolute web address: a valid address with the scheme "http" or "https",
// then "//" and a host. Addresses that come from a server are opened only when they are.
bool isWebUrl(std::string_view text);
// Text as an address may carry it: letters, digits, "-._~" and the characters of `alsoKept`
// stay as they are, every other byte becomes %XX.
std::string percentEncoded(std::string_view text, const char* alsoKept = "");

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool canOpenUrl(const std::string& url) const = 0;
    // False (nothing opened) when it cannot.
    virtual bool openUrl(const std::string& url) = 0;
};

// Opens nothing; remembers every address it was asked to open. An address can be opened when
// it is valid and its scheme is among the handled ones.
class RecordingUrlOpener : public UrlOpener {
public:
    bool canOpenUrl(const std::string& url) const override;
    bool openUrl(const std::string& url) override;

    std::set<std::string> handledSchemes{"http", "https", "tel", "sms", "mailto", "weixin"};
    std::vector<std::string> opened;
};

// Hands addresses to the desktop's default application for their scheme (GIO: the handlers
// xdg-open knows, or the portal inside a sandbox). An address whose scheme no application
// handles cannot be opened, so a computer without a dialler answers "tel:" with false.
// GIO is loaded when the first address is looked at; where it cannot be, nothing opens.
class DesktopUrlOpener : public UrlOpener {
public:
    bool canOpenUrl(const std::string& url) const override;
    bool openUrl(const std::string& url) override;
};

}  // namespace kit
