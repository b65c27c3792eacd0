// The renderer's process-wide configuration values, its configuration printout and its leveled
// logger with a bounded history.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Built-in defaults hold from process start; the tile engine adapter overwrites some once (see
// applyRuntimeConfig) before the map view exists, the map view sets g_scale while it prepares
// its surface; afterwards everything here is only read, so no lock guards them.
extern int32_t TILE_SIZE;
extern int32_t TILE_THREAD_COUNT;
extern int32_t CACHE_SIZE;
extern int32_t MIN_ZOOMLEVEL;
extern int32_t MAX_ZOOMLEVEL;
extern bool SNAP_TO_CLOEST_ZOOMLEVEL;
extern double FADE_DURATION;
extern bool ENABLE_TILT;
extern bool ENABLE_ROTATE;
extern int32_t COMPASS_PLACE_LOCATION;
extern int32_t TILE_INSET;
extern double DECELERATE_RATE;
extern uint32_t BACKGROUND_COLOR;
extern int32_t LOG_LEVEL;
extern int32_t LOG_HISTORY_SIZE;
extern float g_scale;

// One entry per texture format number: 0 RGBA8888 (icons, labels), 1 RGB565 (tiles).
struct GeoPixelFormat {
    int32_t bytesPerPixel;
    bool hasAlpha;  // premultiplied alpha stored last, else a skipped fourth byte
    GLenum textureFormat;
    GLenum textureType;
};
extern const GeoPixelFormat PIXEL_FORMATS[2];

// Layer visibility by map type (0..2) and layer type (0..2), and layer format by map type.
extern const bool LAYER_VISIBILITY[3][3];
extern const int32_t LAYER_FORMAT[3];

// The built-in defaults again (tests start from a known configuration).
void resetGeoConfig();
// The values the tile engine adapter sets before the map view is made.
void applyRuntimeConfig();

class GeoConfig {
public:
    // Printed only; kept here rather than as globals so that their plain names stay free.
    static inline std::string clientName;
    static inline std::string clientPassword;
    static inline std::string host;
    static inline std::string configuration_default;
    static inline std::string configuration_high_res;
    static inline std::string transparentConfiguration;

    // Writes every printed value to the log at info level; the password is masked.
    static void printConfig();
    // First character kept, each further one shown as "*".
    static std::string maskedPassword(const std::string& password);
};

class GeoLogger {
public:
    static void debug(const std::string& message);  // LOG_LEVEL >= 4
    static void info(const std::string& message);   // >= 3
    static void warn(const std::string& message);   // >= 2
    static void fatal(const std::string& message);  // >= 1

    // Logged lines, newest first, at most LOG_HISTORY_SIZE.
    static std::vector<std::string> history();
    static void clearHistory();

private:
    static void log(int level, const char* prefix, const std::string& message);
};

// printf-style formatting for log messages built by callers.
std::string geoFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
