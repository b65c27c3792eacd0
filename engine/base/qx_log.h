// Engine logger: formats a message, hands it to the system log (GB18030 decoded) or a listener.
#pragma once

enum { QX_LOG_INFO = 1, QX_LOG_ERROR = 2 };

// Every message is printed whatever its level; only the formatted text is printed, cut to 1023
// bytes.
void qx_log(const char* function, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Decodes the text as GB18030 and writes it to the system log as one line.
void qx_log_sink(const char* text);

// A listener receives every formatted message instead of the system log (tests read the engine's
// messages through it); nullptr restores the system log.
typedef void (*qx_log_listener)(const char* text);
void qx_log_set_listener(qx_log_listener listener);

#define QX_LOG(level, ...) qx_log(__func__, __LINE__, (level), __VA_ARGS__)
