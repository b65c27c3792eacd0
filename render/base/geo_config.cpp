/*
 * Holds the renderer's process-wide settings with their built-in defaults, a routine that restores
 * them and one that overwrites a subset for the runtime, a printf-style formatter and a leveled
 * logger. Every logger entry point funnels into log(), which drops lines above LOG_LEVEL, sends
 * the rest to syslog and pushes them onto a shared newest-first history trimmed to
 * LOG_HISTORY_SIZE. The history's deque and mutex are reached only through accessor functions, and
 * history() and clearHistory() take the same mutex as log(). printConfig goes through info(), so
 * its lines appear only while LOG_LEVEL is at least 3.
 */
#include "render/base/geo_config.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>


int32_t TILE_SIZE = 256;
int32_t TILE_THREAD_COUNT = 5;
int32_t CACHE_SIZE = 1000;
int32_t MIN_ZOOMLEVEL = 1;
int32_t MAX_ZOOMLEVEL = 20;
bool SNAP_TO_CLOEST_ZOOMLEVEL = true;
double FADE_DURATION = 0.2;
bool ENABLE_TILT = false;
bool ENABLE_ROTATE = false;
int32_t COMPASS_PLACE_LOCATION = -1;
int32_t TILE_INSET = 0;
double DECELERATE_RATE = 0.85;
uint32_t BACKGROUND_COLOR = 0xFFACACAC;
int32_t LOG_LEVEL = 3;
int32_t LOG_HISTORY_SIZE = 200;
float g_scale = 1.0f;

const GeoPixelFormat PIXEL_FORMATS[2] = {
    {4, true, GL_RGBA, GL_UNSIGNED_BYTE},
    {2, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
};

const bool LAYER_VISIBILITY[3][3] = {
    {true, false, false},
    {false, true, false},
    {false, true, true},
};
// Each entry is an index into PIXEL_FORMATS, so map types 0 and 1 use the 2-byte format and map
// type 2 the 4-byte one.
const int32_t LAYER_FORMAT[3] = {1, 1, 0};

void resetGeoConfig() {
    GeoConfig::clientName.clear();
    GeoConfig::clientPassword.clear();
    GeoConfig::host.clear();
    GeoConfig::configuration_default.clear();
    GeoConfig::configuration_high_res.clear();
    GeoConfig::transparentConfiguration.clear();
    TILE_SIZE = 256;
    TILE_THREAD_COUNT = 5;
    CACHE_SIZE = 1000;
    MIN_ZOOMLEVEL = 1;
    MAX_ZOOMLEVEL = 20;
    SNAP_TO_CLOEST_ZOOMLEVEL = true;
    FADE_DURATION = 0.2;
    ENABLE_TILT = false;
    ENABLE_ROTATE = false;
    COMPASS_PLACE_LOCATION = -1;
    TILE_INSET = 0;
    DECELERATE_RATE = 0.85;
    BACKGROUND_COLOR = 0xFFACACAC;
    LOG_LEVEL = 3;
    LOG_HISTORY_SIZE = 200;
    g_scale = 1.0f;
}

// Overwrites only these values; others such as CACHE_SIZE and FADE_DURATION keep what they had, so
// calling this after resetGeoConfig yields the defaults plus this set.
void applyRuntimeConfig() {
    GeoConfig::clientName = "null";
    // Only ever printed (masked); no server is given it.
    GeoConfig::clientPassword = "none";
    GeoConfig::host = "http://www.kovramap.example";
    GeoConfig::configuration_default = "global-geo-hi-res";
    GeoConfig::configuration_high_res = "global-geo-hi-res";
    GeoConfig::transparentConfiguration = "global-mobile-transparent";
    TILE_SIZE = 512;
    TILE_THREAD_COUNT = 2;
    MIN_ZOOMLEVEL = 5;
    MAX_ZOOMLEVEL = 18;
    ENABLE_TILT = false;
    ENABLE_ROTATE = true;
    BACKGROUND_COLOR = 0xFFF4F3EF;
    // At level 0 every logger call, whose levels run from 1 to 4, returns before logging, so
    // nothing is logged or kept in the history afterwards.
    LOG_LEVEL = 0;
}

// vsnprintf consumes a va_list, so a copy is taken first for a possible second pass. Example: a
// 600-character result returns n = 600 from the 512-byte buffer, so the string is sized to 600 and
// the copy writes all 600 characters plus the terminator into the string's own final slot.
std::string geoFormat(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return out;
}

std::string GeoConfig::maskedPassword(const std::string& password) {
    if (password.empty()) return password;
    return password.substr(0, 1) + std::string(password.size() - 1, '*');
}

void GeoConfig::printConfig() {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    GeoLogger::info("GeoConfig clientName:" + GeoConfig::clientName);
    GeoLogger::info("GeoConfig clientPassword:" + maskedPassword(GeoConfig::clientPassword));
    GeoLogger::info("GeoConfig host:" + GeoConfig::host);
    GeoLogger::info("GeoConfig configuration_default:" + GeoConfig::configuration_default);
    GeoLogger::info("GeoConfig configuration_high_res:" + GeoConfig::configuration_high_res);
    GeoLogger::info("GeoConfig transparentConfiguration:" + GeoConfig::transparentConfiguration);
    GeoLogger::info(geoFormat("GeoConfig TILE_SIZE:%d", TILE_SIZE));
    GeoLogger::info(geoFormat("GeoConfig TILE_THREAD_COUNT:%d", TILE_THREAD_COUNT));
    GeoLogger::info(geoFormat("GeoConfig CACHE_SIZE:%d", CACHE_SIZE));
    GeoLogger::info(std::string("GeoConfig SNAP_TO_CLOEST_ZOOMLEVEL:") +
                    flag(SNAP_TO_CLOEST_ZOOMLEVEL));
    GeoLogger::info(std::string("GeoConfig ENABLE_TILT:") + flag(ENABLE_TILT));
    GeoLogger::info(std::string("GeoConfig ENABLE_ROTATE:") + flag(ENABLE_ROTATE));
    GeoLogger::info(geoFormat("GeoConfig COMPASS_PLACE_LOCATION:%d", COMPASS_PLACE_LOCATION));
    GeoLogger::info(geoFormat("GeoConfig LOG_LEVEL:%d", LOG_LEVEL));
}

namespace {

// Logged from the main thread, the render threads and the cache writer.
std::mutex& historyMutex() {
    static std::mutex m;
    return m;
}

std::deque<std::string>& historyList() {
    static std::deque<std::string> h;
    return h;
}

}  // namespace

// LOG_LEVEL 3, for example, passes info, warn and fatal but drops debug (level 4). Every level
// goes to syslog at LOG_INFO priority, before the lock is taken; the "%s" format keeps percent
// signs in the message from being read as directives.
void GeoLogger::log(int level, const char* prefix, const std::string& message) {
    if (LOG_LEVEL < level) return;
    const std::string line = std::string(prefix) + message;
    syslog(LOG_INFO, "%s", line.c_str());
    std::lock_guard<std::mutex> lock(historyMutex());
    auto& h = historyList();
    h.push_front(line);
    // A LOG_HISTORY_SIZE of 0 or less keeps nothing: the line just pushed is trimmed at once,
    // though syslog already has it.
    const size_t limit = LOG_HISTORY_SIZE > 0 ? static_cast<size_t>(LOG_HISTORY_SIZE) : 0;
    while (h.size() > limit) h.pop_back();
}

void GeoLogger::debug(const std::string& message) { log(4, "DEBUG: ", message); }
void GeoLogger::info(const std::string& message) { log(3, "INFO: ", message); }
void GeoLogger::warn(const std::string& message) { log(2, "WARN: ", message); }
void GeoLogger::fatal(const std::string& message) { log(1, "FATAL: ", message); }

std::vector<std::string> GeoLogger::history() {
    std::lock_guard<std::mutex> lock(historyMutex());
    return {historyList().begin(), historyList().end()};
}

void GeoLogger::clearHistory() {
    std::lock_guard<std::mutex> lock(historyMutex());
    historyList().clear();
}
