// Style sets read from "render_config.xml": how every feature type looks at every zoom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One feature type (or one of its sub-types). Rows are indexed by zoom − zoom_min (pens)
// and zoom − label_min (labels); an entry that was never filled has no rows and draws nothing.
struct qx_style_entry {
    bool filled = false;
    uint8_t zoom_min = 0, zoom_max = 0;
    uint8_t label_min = 1, label_max = 0;  // empty range: no labels unless the file says so
    uint8_t obj_type = 255;
    uint8_t draw_order = 0;
    uint8_t type_value = 0;
    int pen_num = 0;
    std::vector<uint32_t> colors, stroke_colors;
    std::vector<float> widths, stroke_widths;
    std::vector<uint32_t> font_colors, font_stroke_colors;
    std::vector<uint8_t> font_sizes, font_stroke_widths, label_styles, label_priorities;
    uint8_t icon = 0, line_type = 0, dash_len = 15;
    int sub_type_num = 0;
    std::vector<qx_style_entry> sub_types;  // indexed by the colour index each serves
};

struct qx_style_set {
    int type_num = 0;
    int max_label_priority = 0;
    int min_font_size = 0, max_font_size = 0;
    int color_base = 10;
    std::vector<qx_style_entry> types;  // indexed by type value
    std::vector<int> order;             // draw position -> type value (-1: none)
};

// Reads both sets from the file: 0, 11 (no set given), 5 (cannot open), 24 (not XML or an
// element missing). Whatever was read before a failure stays in the sets.
int qx_style_load(const char* path, qx_style_set* city, qx_style_set* national);
// Same from XML text in memory (used by the file reader and by tests).
int qx_style_load_text(const char* text, qx_style_set* city, qx_style_set* national);

// Loads "render_config.xml" of the resource folder into the process-wide sets.
int qx_style_load_resources(const char* resource_folder);
// Lets qx_init load the style file and qx_destroy drop it.
void qx_style_install_hooks();

// The process-wide sets: city data (zoom 9 and above) and national data (zoom 8 and below).
qx_style_set* qx_style_city();
qx_style_set* qx_style_national();
void qx_style_clear();

int qx_get_max_label_priority();

// The entry of a type at a zoom: 0, or 20 when the zoom lies outside its range (or the type
// is unknown / unfilled).
int qx_style_entry_check(const qx_style_set* set, int type, int zoom, const qx_style_entry** out);

// The entry that styles one feature: the sub-type for a colour index within [0, count) when it
// holds the zoom (nullptr: the feature is not drawn), else the type's own entry.
const qx_style_entry* qx_style_choose(const qx_style_entry* entry, int color_index, int zoom);
