#include "kit/net/curl_library.h"

#include <cstdio>

#include "kit/base/runtime_library.h"

namespace kit {

namespace {

constexpr const char* kCurlSoname = "libcurl.so.4";

const CurlLibrary* load() {
    static CurlLibrary c;
    RuntimeLibrary m(kCurlSoname);
    m.bind("curl_global_init", c.global_init);
    m.bind("curl_easy_init", c.easy_init);
    m.bind("curl_easy_cleanup", c.easy_cleanup);
    m.bind("curl_easy_setopt", c.easy_setopt);
    m.bind("curl_easy_getinfo", c.easy_getinfo);
    m.bind("curl_easy_strerror", c.easy_strerror);
    m.bind("curl_slist_append", c.slist_append);
    m.bind("curl_slist_free_all", c.slist_free_all);
    m.bind("curl_multi_init", c.multi_init);
    m.bind("curl_multi_cleanup", c.multi_cleanup);
    m.bind("curl_multi_add_handle", c.multi_add_handle);
    m.bind("curl_multi_remove_handle", c.multi_remove_handle);
    m.bind("curl_multi_perform", c.multi_perform);
    m.bind("curl_multi_info_read", c.multi_info_read);
    m.bind("curl_multi_poll", c.multi_poll);
    m.bind("curl_multi_wakeup", c.multi_wakeup);
    m.bind("curl_url", c.url);
    m.bind("curl_url_cleanup", c.url_cleanup);
    m.bind("curl_url_set", c.url_set);
    m.bind("curl_url_get", c.url_get);
    m.bind("curl_free", c.free);
    if (!m.usable()) {
        std::fprintf(stderr, "HTTP: libcurl cannot be used (%s)\n", m.reason().c_str());
        return nullptr;
    }
    c.global_init(CURL_GLOBAL_DEFAULT);
    return &c;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* library = load();
    return library;
}

}  // namespace kit
