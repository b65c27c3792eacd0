#include "kit/webkit/local_pages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kit {

namespace {

// The one host of the program's scheme: which folder is meant comes from the page asking.
constexpr const char* kLocalRoot = "kovra-local://page";
// What a local page may load: its own scheme (the handler keeps it in its folder) and what it
// makes itself. No other address, so nothing it finds can leave the machine.
constexpr const char* kLocalPolicy =
    "default-src kovra-local: data: blob: 'unsafe-inline' 'unsafe-eval'; form-action kovra-local:";

bool startsWithNoCase(const std::string& text, const char* prefix) {
    return g_ascii_strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The escaped text decoded; nothing on a bad or NUL escape.
std::optional<std::string> unescape(const std::string& escaped) {
    std::unique_ptr<char, decltype(&g_free)> text(g_uri_unescape_string(escaped.c_str(), nullptr), g_free);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

std::optional<std::string> realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool inside(const std::string& path, const std::string& root) {
    const std::string folder = root == "/" ? root : root + "/";
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

void refuse(WebKitURISchemeRequest* request, const char* why) {
    GError* error = g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, why);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

}  // namespace

std::optional<LocalAddress> localAddress(const std::string& fileUrl) {
    if (!startsWithNoCase(fileUrl, "file://")) return std::nullopt;
    const std::string rest = fileUrl.substr(7);
    const size_t hostEnd = rest.find('/');
    if (hostEnd == std::string::npos) return std::nullopt;
    const std::string host = rest.substr(0, hostEnd);
    if (!host.empty() && g_ascii_strcasecmp(host.c_str(), "localhost") != 0) return std::nullopt;
    const size_t pathEnd = std::min(rest.find_first_of("?#"), rest.size());
    if (pathEnd <= hostEnd) return std::nullopt;
    const size_t lastSlash = rest.rfind('/', pathEnd - 1);
    const auto folder = unescape(rest.substr(hostEnd, lastSlash - hostEnd));
    if (!folder) return std::nullopt;
    const auto root = realPath(folder->empty() ? "/" : *folder);
    if (!root) return std::nullopt;
    LocalAddress address;
    address.folder.root = *root;
    address.folder.prefix = "file://" + rest.substr(0, lastSlash);
    address.engineUrl = std::string(kLocalRoot) + rest.substr(lastSlash);
    return address;
}

std::string ownerAddress(const LocalFolder& folder, const std::string& engineUrl) {
    const size_t n = std::strlen(kLocalRoot);
    if (!startsWithNoCase(engineUrl, kLocalRoot)) return engineUrl;
    if (engineUrl.size() == n) return folder.prefix + "/";
    if (engineUrl[n] != '/') return engineUrl;
    return folder.prefix + engineUrl.substr(n);
}

bool isLocalPageUrl(const char* url) {
    return url && g_ascii_strncasecmp(url, kLocalPageScheme, std::strlen(kLocalPageScheme)) == 0 &&
           url[std::strlen(kLocalPageScheme)] == ':';
}

void serveLocalRequest(WebKitURISchemeRequest* request, const LocalFolder* folder) {
    if (!folder) return refuse(request, "no local page here");
    const std::string url = webkit_uri_scheme_request_get_uri(request);
    const size_t n = std::strlen(kLocalRoot);
    if (!startsWithNoCase(url, kLocalRoot) || url.size() <= n || url[n] != '/')
        return refuse(request, "not a local page address");
    const std::string escaped = url.substr(n, url.find_first_of("?#", n) - n);
    const auto path = unescape(escaped);
    if (!path || *path == "/") return refuse(request, "bad local page address");
    // Links resolved first: a link inside the folder that points out of it stays out.
    const auto real = realPath(folder->root + *path);
    struct stat info {};
    if (!real || !inside(*real, folder->root) || stat(real->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(request, "no such file in the page's folder");
    GFile* file = g_file_new_for_path(real->c_str());
    GFileInputStream* stream = g_file_read(file, nullptr, nullptr);
    g_object_unref(file);
    if (!stream) return refuse(request, "the file cannot be read");
    gchar* type = g_content_type_guess(real->c_str(), nullptr, 0, nullptr);
    gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(G_INPUT_STREAM(stream), gint64(info.st_size));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, mime ? mime : "application/octet-stream");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", kLocalPolicy);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_free(mime);
    g_free(type);
}

}  // namespace kit
