// TEMPORARY stand-in for the engine frame's logger and status codes; removed once the frame lands.
#pragma once

#include <cstdio>

enum { QX_LOG_INFO = 1, QX_LOG_ERROR = 2 };
#define QX_LOG(level, ...) ((void)(level), fprintf(stderr, __VA_ARGS__))
