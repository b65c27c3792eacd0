// Pages from the disk, served through a scheme of the program's own instead of "file:": every
// load of such a page (itself, its frames, scripts, pictures, styles, fetches) reaches only files
// inside its folder, links resolved, and never the network.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace kit {

inline constexpr const char* kLocalPageScheme = "kovra-local";

// The folder a local page is confined to.
struct LocalFolder {
    std::string root;    // its real path, every link resolved
    std::string prefix;  // the "file:" address of the folder as the owner wrote it, without the last "/"
};

struct LocalAddress {
    LocalFolder folder;
    std::string engineUrl;  // the page's address in the program's scheme
};

// For a "file:" address of a page in an existing folder: the folder and the page's address in
// the program's scheme; nothing for any other address or a malformed one.
std::optional<LocalAddress> localAddress(const std::string& fileUrl);
// An address in the program's scheme as the "file:" address it stands for; others unchanged.
std::string ownerAddress(const LocalFolder& folder, const std::string& engineUrl);
bool isLocalPageUrl(const char* url);

// Answers one request of the program's scheme with the file it names inside the folder, or with
// an error (no folder, outside it, not a regular file).
void serveLocalRequest(WebKitURISchemeRequest* request, const LocalFolder* folder);

}  // namespace kit
