// libcurl, loaded when first needed instead of with the program: its two dozen libraries
// (TLS, Kerberos, LDAP, SSH …) no longer stand between exec and main.
#pragma once

#include <curl/curl.h>

namespace kit {

// The entry points the program uses, bound by name.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int count,
                            int timeoutMs, int* ready) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM* multi) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU* url) = nullptr;
    CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* text,
                         unsigned int flags) = nullptr;
    CURLUcode (*url_get)(const CURLU* url, CURLUPart part, char** text,
                         unsigned int flags) = nullptr;
    void (*free)(void* p) = nullptr;
};

// The library, loaded on the first call (from any thread), with curl_global_init done; null when
// it cannot be loaded or lacks an entry point.
const CurlLibrary* curlLibrary();

}  // namespace kit
