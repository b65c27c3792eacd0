// Engine logger: one 1024-byte buffer per message, system log or a listener.
#include "engine/qx_log.h"

#include <iconv.h>
#include <syslog.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<qx_log_listener> g_listener{nullptr};

// One converter per thread: iconv descriptors are not shareable between threads.
struct _qx_gb18030_decoder {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    ~_qx_gb18030_decoder() {
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
};

}  // namespace

void qx_log_set_listener(qx_log_listener listener) { g_listener.store(listener); }

void qx_log_sink(const char* text) {
    thread_local _qx_gb18030_decoder decoder;
    char out[4096];
    const char* line = text;
    if (decoder.cd != (iconv_t)-1) {
        char* in = const_cast<char*>(text);
        size_t in_left = strlen(text);
        char* dst = out;
        size_t out_left = sizeof(out) - 1;
        iconv(decoder.cd, nullptr, nullptr, nullptr, nullptr);
        // Undecodable bytes end the conversion early; what was decoded is still logged.
        iconv(decoder.cd, &in, &in_left, &dst, &out_left);
        *dst = '\0';
        line = out;
    }
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    syslog(LOG_INFO, "%.*s", (int)n, line);
}

void qx_log(const char* function, int line, int level, const char* format, ...) {
    (void)function;
    (void)line;
    (void)level;
    int saved_errno = errno;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    qx_log_listener listener = g_listener.load();
    if (listener)
        listener(buffer);
    else
        qx_log_sink(buffer);
    errno = saved_errno;
}
