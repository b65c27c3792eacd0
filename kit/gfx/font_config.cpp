#include "kit/gfx/font_config.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace kit {

bool loadFontConfiguration(const std::string& path) {
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigDestroy(config);  // the current configuration holds its own reference
    // This thread's drawing font map is made again, on the new configuration, when next used.
    pango_cairo_font_map_set_default(nullptr);
    return true;
}

}  // namespace kit
