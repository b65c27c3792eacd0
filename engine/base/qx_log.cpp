// Engine logger: one 1024-byte buffer per message, system log or a listener.
#include "engine/base/qx_log.h"

#include <iconv.h>
#include <paths.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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

// Whether the system log's socket is there. Without it every syslog() call tries to connect
// again (several system calls per message, a good part of a tile render) and drops the message;
// so the socket is looked for at most once a second and messages skip the attempt meanwhile.
bool system_log_present() {
    static std::atomic<int64_t> checked_at{-1};
    static std::atomic<bool> present{false};
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const int64_t last = checked_at.load(std::memory_order_relaxed);
    if (last < 0 || now - last >= 1000) {
        present.store(access(_PATH_LOG, F_OK) == 0, std::memory_order_relaxed);
        checked_at.store(now, std::memory_order_relaxed);
    }
    return present.load(std::memory_order_relaxed);
}

}  // namespace

void qx_log_set_listener(qx_log_listener listener) { g_listener.store(listener); }

void qx_log_sink(const char* text) {
    if (!system_log_present()) return;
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
    const int saved_errno = errno;
    qx_log_listener listener = g_listener.load();
    if (!listener && !system_log_present()) {
        errno = saved_errno;
        return;  // nowhere to go: not even formatted
    }
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (listener)
        listener(buffer);
    else
        qx_log_sink(buffer);
    errno = saved_errno;
}
