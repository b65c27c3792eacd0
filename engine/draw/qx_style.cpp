// Reading the style file with Mini-XML, clamping what would make drawing fail.
#include "engine/draw/qx_style.h"

#include <mxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/qx_bits.h"
#include "engine/base/qx_frame.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"

namespace {

// The process-wide sets filled by qx_style_load_resources, handed out by qx_style_city and
// qx_style_national, and reset by qx_style_clear.
qx_style_set g_city;
qx_style_set g_national;

// Limits that keep allocations and row indexes sane whatever the file says.
constexpr int kMaxTypes = 4096;
// Zoom and label ranges lie within 0..31, so an entry never holds more than 32 pen rows or 32
// label rows.
constexpr int kMaxZoom = 31;
constexpr float kMaxWidth = 256.0f;

// Each text node is loaded as one opaque node, so a value arrives whole in a single child instead
// of being split into words at whitespace.
mxml_type_t opaque_cb(mxml_node_t*) { return MXML_OPAQUE; }

// A null name matches any element.
bool is_element(mxml_node_t* n, const char* name) {
    if (!n || mxmlGetType(n) != MXML_ELEMENT) return false;
    const char* e = mxmlGetElement(n);
    return e && (!name || strcmp(e, name) == 0);
}

// The first element named `name` among `from` and its following siblings.
mxml_node_t* find_from(mxml_node_t* from, const char* name) {
    for (mxml_node_t* n = from; n; n = mxmlGetNextSibling(n))
        if (is_element(n, name)) return n;
    return nullptr;
}

mxml_node_t* find_child(mxml_node_t* parent, const char* name) {
    return parent ? find_from(mxmlGetFirstChild(parent), name) : nullptr;
}

mxml_node_t* next_named(mxml_node_t* after, const char* name) {
    return after ? find_from(mxmlGetNextSibling(after), name) : nullptr;
}

// The text of an element: its opaque children joined (whitespace trimmed by the parsers).
const char* element_text(mxml_node_t* n) {
    // Only the first child is read; with no child, or a first child that is not opaque, the text
    // is empty and every parse_* then refuses it.
    mxml_node_t* c = n ? mxmlGetFirstChild(n) : nullptr;
    if (c && mxmlGetType(c) == MXML_OPAQUE) return mxmlGetOpaque(c);
    return "";
}

// Leading and trailing blanks are allowed; an empty string, other trailing text, overflow or a
// value outside [min, max] fails and leaves *out unchanged. Example: " 12 " in [0, 255] gives 12,
// while "12px" and "300" fail.
bool parse_long(const char* s, int base, long min, long max, long* out) {
    if (!s) return false;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return false;
    errno = 0;
    char* end = nullptr;
    // The value is parsed as long long and range-checked before it is narrowed to long; a leading
    // minus sign parses and is then refused by a min of 0.
    long long v = strtoll(s, &end, base);
    if (errno != 0 || end == s) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    if (v < min || v > max) return false;
    *out = (long)v;
    return true;
}

bool parse_int(const char* s, long min, long max, long* out) { return parse_long(s, 10, min, max, out); }

// The base comes from colorDecimal (2 to 36, default 10), so "4294967295" in base 10 and
// "FFFFFFFF" in base 16 give the same colour.
bool parse_color(const char* s, int base, uint32_t* out) {
    long v;
    if (!parse_long(s, base, 0, 0xFFFFFFFFL, &v)) return false;
    *out = (uint32_t)v;
    return true;
}

// Widths must be finite and within [0, kMaxWidth]: a NaN or negative width would put the
// cairo context of the render thread into an error state for good.
bool parse_width(const char* s, float* out) {
    if (!s) return false;
    char* end = nullptr;
    errno = 0;
    // strtod skips leading whitespace itself; "inf" and "nan" parse but fail isfinite, and an
    // underflow such as "1e-400" fails on errno.
    double v = strtod(s, &end);
    if (errno != 0 || end == s || !std::isfinite(v) || v < 0.0 || v > kMaxWidth) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    *out = (float)v;
    return true;
}

void refused(const char* what, const char* text) {
    QX_LOG(QX_LOG_ERROR, "style value refused: %s = %s", what, text ? text : "(none)");
}

// Pen rows cover zoom_min..zoom_max and label rows cover label_min..label_max, with none for the
// default empty range 1..0. Example: zoom 12..15 with labels 14..15 gives 4 pen rows and 2 label
// rows. A row the file never sets keeps colour 0xFFFFFFFF, width 0, font size 12 or font stroke
// width 1.
void alloc_rows(qx_style_entry* e) {
    size_t pens = (size_t)(e->zoom_max - e->zoom_min + 1);
    e->colors.assign(pens, 0xFFFFFFFFu);
    e->stroke_colors.assign(pens, 0xFFFFFFFFu);
    e->widths.assign(pens, 0.0f);
    e->stroke_widths.assign(pens, 0.0f);
    size_t labels = e->label_min <= e->label_max ? (size_t)(e->label_max - e->label_min + 1) : 0;
    e->font_colors.assign(labels, 0u);
    e->font_stroke_colors.assign(labels, 0xFFFFFFFFu);
    e->font_sizes.assign(labels, 12);
    e->font_stroke_widths.assign(labels, 1);
    e->label_styles.assign(labels, 0);
    e->label_priorities.assign(labels, 0);
}

template <typename T>
void fill_all(std::vector<T>& rows, T v) {
    for (auto& r : rows) r = v;
}

// `default`: each element present sets every row. Elements are searched in table order
// after the last one found, so one standing out of order is not seen.
void read_default(mxml_node_t* def, qx_style_entry* e, int base) {
    // The position in this table is the index of the case below, so the two must stay in step.
    static const char* const kNames[] = {"color", "strokeColor", "width", "strokeWidth",
                                         "fontColor", "fontStrokeColor", "fontSize",
                                         "labelPriority", "labelStyle", "icon", "line_type",
                                         "dash_len"};
    mxml_node_t* cursor = mxmlGetFirstChild(def);
    for (int i = 0; i < 12; ++i) {
        // Each search starts after the last element found. If the file puts width before color,
        // color is found first, the cursor moves past it, and width is never seen.
        mxml_node_t* n = find_from(cursor, kNames[i]);
        if (!n) continue;
        cursor = mxmlGetNextSibling(n);
        const char* t = element_text(n);
        uint32_t c;
        float w;
        long v;
        switch (i) {
        case 0: if (parse_color(t, base, &c)) fill_all(e->colors, c); else refused("color", t); break;
        case 1: if (parse_color(t, base, &c)) fill_all(e->stroke_colors, c); else refused("strokeColor", t); break;
        case 2: if (parse_width(t, &w)) fill_all(e->widths, w); else refused("width", t); break;
        case 3: if (parse_width(t, &w)) fill_all(e->stroke_widths, w); else refused("strokeWidth", t); break;
        case 4: if (parse_color(t, base, &c)) fill_all(e->font_colors, c); else refused("fontColor", t); break;
        case 5: if (parse_color(t, base, &c)) fill_all(e->font_stroke_colors, c); else refused("fontStrokeColor", t); break;
        case 6: if (parse_int(t, 1, 255, &v)) fill_all(e->font_sizes, (uint8_t)v); else refused("fontSize", t); break;
        case 7: if (parse_int(t, 0, 255, &v)) fill_all(e->label_priorities, (uint8_t)v); else refused("labelPriority", t); break;
        case 8: if (parse_int(t, 0, 255, &v)) fill_all(e->label_styles, (uint8_t)v); else refused("labelStyle", t); break;
        // icon, line_type and dash_len are single values, not rows.
        case 9: if (parse_int(t, 0, 255, &v)) e->icon = (uint8_t)v; else refused("icon", t); break;
        case 10: if (parse_int(t, 0, 255, &v)) e->line_type = (uint8_t)v; else refused("line_type", t); break;
        // A dash length of 0 would give cairo an all-zero dash pattern.
        case 11: if (parse_int(t, 1, 255, &v)) e->dash_len = (uint8_t)v; else refused("dash_len", t); break;
        }
    }
}

// `level value=v`: pen attributes set row v − zoom_min, label attributes row v − label_min.
// Returns 24 when the value is missing.
int read_level(mxml_node_t* lv, qx_style_entry* e, int base) {
    // A missing or unreadable value attribute fails the whole load with 24, while a value outside
    // the pen zoom range is only logged and returns 0.
    long v;
    const char* value = mxmlElementGetAttr(lv, "value");
    if (!value || !parse_int(value, 0, 255, &v)) {
        QX_LOG(QX_LOG_ERROR, "miss level value");
        return QX_STATUS_STYLE_UNREADABLE;
    }
    if (v < e->zoom_min || v > e->zoom_max) {
        QX_LOG(QX_LOG_ERROR, "invalid level value");
        return 0;
    }
    size_t row = (size_t)(v - e->zoom_min);
    const char* a;
    uint32_t c;
    float w;
    // Pen attributes are read only when penNum was above 0.
    if (e->pen_num > 0) {
        if ((a = mxmlElementGetAttr(lv, "width"))) { if (parse_width(a, &w)) e->widths[row] = w; else refused("width", a); }
        if ((a = mxmlElementGetAttr(lv, "strokeWidth"))) { if (parse_width(a, &w)) e->stroke_widths[row] = w; else refused("strokeWidth", a); }
        if ((a = mxmlElementGetAttr(lv, "color"))) { if (parse_color(a, base, &c)) e->colors[row] = c; else refused("color", a); }
        if ((a = mxmlElementGetAttr(lv, "strokeColor"))) { if (parse_color(a, base, &c)) e->stroke_colors[row] = c; else refused("strokeColor", a); }
    }
    // Pen values already written stay when the label range is empty or leaves out v. Example: zoom
    // 10..15 and labels 14..15 with level 12 set pen row 2 and return before any label row is
    // touched.
    if (e->label_min > e->label_max || v < e->label_min || v > e->label_max) {
        QX_LOG(QX_LOG_ERROR, "invalid label level value: %i", (int)v);
        return 0;
    }
    size_t lrow = (size_t)(v - e->label_min);
    long n;
    if ((a = mxmlElementGetAttr(lv, "fontSize"))) { if (parse_int(a, 1, 255, &n)) e->font_sizes[lrow] = (uint8_t)n; else refused("fontSize", a); }
    if ((a = mxmlElementGetAttr(lv, "labelPriority"))) { if (parse_int(a, 0, 255, &n)) e->label_priorities[lrow] = (uint8_t)n; else refused("labelPriority", a); }
    if ((a = mxmlElementGetAttr(lv, "fontColor"))) { if (parse_color(a, base, &c)) e->font_colors[lrow] = c; else refused("fontColor", a); }
    if ((a = mxmlElementGetAttr(lv, "fontStrokeWidth"))) { if (parse_int(a, 0, 255, &n)) e->font_stroke_widths[lrow] = (uint8_t)n; else refused("fontStrokeWidth", a); }
    if ((a = mxmlElementGetAttr(lv, "fontStrokeColor"))) { if (parse_color(a, base, &c)) e->font_stroke_colors[lrow] = c; else refused("fontStrokeColor", a); }
    if ((a = mxmlElementGetAttr(lv, "labelStyle"))) { if (parse_int(a, 0, 255, &n)) e->label_styles[lrow] = (uint8_t)n; else refused("labelStyle", a); }
    return 0;
}

// `default` then the `level` elements after it; returns the last element read.
int read_rows(mxml_node_t* parent, qx_style_entry* e, int base, mxml_node_t** last) {
    // default must be a direct child, and level elements are sought only among the siblings that
    // follow it.
    mxml_node_t* def = find_child(parent, "default");
    if (!def) {
        QX_LOG(QX_LOG_ERROR, "miss default config");
        return QX_STATUS_STYLE_UNREADABLE;
    }
    read_default(def, e, base);
    *last = def;
    // At most one level per pen row is read and extras are ignored. *last ends at the last level
    // read, where read_type starts its search for subType elements.
    int levels = e->zoom_max - e->zoom_min + 1;
    for (mxml_node_t* lv = next_named(def, "level"); lv && levels > 0; lv = next_named(lv, "level"), --levels) {
        int rc = read_level(lv, e, base);
        if (rc) return rc;
        *last = lv;
    }
    return 0;
}

bool read_attr_int(mxml_node_t* n, const char* name, long min, long max, long* out) {
    const char* a = mxmlElementGetAttr(n, name);
    if (!a) return false;
    if (parse_int(a, min, max, out)) return true;
    refused(name, a);
    return false;
}

int read_type(mxml_node_t* tn, qx_style_set* set) {
    long value, v;
    // A bad or missing value skips the element with 0, so loading goes on and that entry stays
    // unfilled.
    if (!read_attr_int(tn, "value", 0, set->type_num - 1, &value)) {
        QX_LOG(QX_LOG_ERROR, "invalid type value");
        return 0;
    }
    qx_style_entry* e = &set->types[(size_t)value];
    *e = qx_style_entry{};
    e->type_value = (uint8_t)value;
    // drawOrder is limited to [0, type_num − 1] so order[] is indexed within bounds; two types
    // sharing one drawOrder leave order[] holding the later.
    if (read_attr_int(tn, "drawOrder", 0, set->type_num - 1, &v)) {
        e->draw_order = (uint8_t)v;
        set->order[(size_t)v] = (int)value;
    }
    if (read_attr_int(tn, "objType", 0, 255, &v)) e->obj_type = (uint8_t)v;
    // With no objType the default 255 stays, so the type stays unfilled and draws nothing, and
    // loading still goes on.
    if (e->obj_type > 5) return 0;

    long zmin, zmax;
    if (!read_attr_int(tn, "zoomMin", 0, kMaxZoom, &zmin) || !read_attr_int(tn, "zoomMax", 0, kMaxZoom, &zmax) ||
        zmin > zmax) {
        QX_LOG(QX_LOG_ERROR, "invalid zoom range of type %i", (int)value);
        return 0;
    }
    e->zoom_min = (uint8_t)zmin;
    e->zoom_max = (uint8_t)zmax;
    long lmin, lmax;
    // An absent or reversed label range keeps the default 1..0, and alloc_rows then makes no label
    // rows.
    if (read_attr_int(tn, "labelMin", 0, kMaxZoom, &lmin) && read_attr_int(tn, "labelMax", 0, kMaxZoom, &lmax) &&
        lmin <= lmax) {
        e->label_min = (uint8_t)lmin;
        e->label_max = (uint8_t)lmax;
    }
    if (read_attr_int(tn, "penNum", 0, 255, &v)) e->pen_num = (int)v;
    // Rows must exist before read_rows, which writes into them by index.
    alloc_rows(e);
    mxml_node_t* last = nullptr;
    int rc = read_rows(tn, e, set->color_base, &last);
    if (rc) return rc;
    // filled is set only after the rows are read; a failing read_rows returns before it.
    e->filled = true;

    long subs = 0;
    read_attr_int(tn, "subTypeNum", 0, 255, &subs);
    if (subs > 0) {
        // The copy is taken after the type's own rows are read, so each sub-type starts from the
        // type's values and zoom ranges and overrides only the rows it names.
        qx_style_entry base_copy = *e;
        e->sub_type_num = (int)subs;
        e->sub_types.assign((size_t)subs, qx_style_entry{});
        mxml_node_t* sn = last;
        // Exactly subs subType elements are sought in order after the last level. A missing one
        // fails the load with 24, and one with a bad value is skipped but still counts, so a slot
        // that no element fills stays unfilled.
        for (long i = 0; i < subs; ++i) {
            sn = next_named(sn, "subType");
            if (!sn) {
                QX_LOG(QX_LOG_ERROR, "miss subType config");
                return QX_STATUS_STYLE_UNREADABLE;
            }
            long sv;
            if (!read_attr_int(sn, "value", 0, subs - 1, &sv)) {
                QX_LOG(QX_LOG_ERROR, "miss sub type value");
                continue;
            }
            qx_style_entry sub = base_copy;
            sub.sub_types.clear();
            sub.sub_type_num = 0;
            if (read_attr_int(sn, "objType", 0, 255, &v)) sub.obj_type = (uint8_t)v;
            if (read_attr_int(sn, "drawOrder", 0, 255, &v)) sub.draw_order = (uint8_t)v;
            mxml_node_t* sub_last = nullptr;
            rc = read_rows(sn, &sub, set->color_base, &sub_last);
            if (rc) return rc;
            e->sub_types[(size_t)sv] = std::move(sub);
        }
    }
    return 0;
}

int read_set(mxml_node_t* sn, qx_style_set* set) {
    // typeNum must be a direct child of the config element.
    mxml_node_t* tn = find_child(sn, "typeNum");
    long v;
    if (!tn) {
        QX_LOG(QX_LOG_ERROR, "Unable to find typeNum element in XML tree!\n");
        return QX_STATUS_STYLE_UNREADABLE;
    }
    QX_LOG(QX_LOG_INFO, "%s : %s\n", mxmlGetElement(tn), element_text(tn));
    if (!parse_int(element_text(tn), 0, kMaxTypes, &v)) {
        refused("typeNum", element_text(tn));
        return QX_STATUS_STYLE_UNREADABLE;
    }
    *set = qx_style_set{};
    set->type_num = (int)v;
    set->types.assign((size_t)v, qx_style_entry{});
    set->order.assign((size_t)v, -1);

    static const char* const kHead[] = {"minFontSize", "maxFontSize", "maxLabelPriority"};
    int* const slots[] = {&set->min_font_size, &set->max_font_size, &set->max_label_priority};
    mxml_node_t* prev = tn;
    // The three elements must follow typeNum in this order. A missing one fails the load; a bad
    // value is logged and keeps 0.
    for (int i = 0; i < 3; ++i) {
        mxml_node_t* n = next_named(prev, kHead[i]);
        if (!n) {
            QX_LOG(QX_LOG_ERROR, "Unable to find %s element in XML tree!\n", kHead[i]);
            return QX_STATUS_STYLE_UNREADABLE;
        }
        if (parse_int(element_text(n), 0, 255, &v)) *slots[i] = (int)v; else refused(kHead[i], element_text(n));
        prev = n;
    }
    // colorDecimal is optional and may stand anywhere among the children; it must be read before
    // the types, whose colours use it.
    if (mxml_node_t* cd = find_child(sn, "colorDecimal")) {
        if (parse_int(element_text(cd), 2, 36, &v)) set->color_base = (int)v; else refused("colorDecimal", element_text(cd));
    }
    mxml_node_t* type = find_child(sn, "type");
    // type_num type elements are read in file order, and fewer fails with 24. Each element's value
    // attribute, not its position, picks its entry.
    for (int i = 0; i < set->type_num; ++i) {
        if (!type) {
            QX_LOG(QX_LOG_ERROR, "Unable to find type element in XML tree!\n");
            return QX_STATUS_STYLE_UNREADABLE;
        }
        int rc = read_type(type, set);
        if (rc) return rc;
        type = next_named(type, "type");
    }
    return 0;
}

// The tree is deleted on every path once it is non-null. cityConfig is found at any depth, and
// nationalConfig must be a later sibling of it; when the city set fails, the national one is not
// read.
int load_tree(mxml_node_t* tree, qx_style_set* city, qx_style_set* national) {
    if (!tree) {
        QX_LOG(QX_LOG_ERROR, "Unable to read XML file!\n");
        return QX_STATUS_STYLE_UNREADABLE;
    }
    int rc = 0;
    mxml_node_t* cn = mxmlFindElement(tree, tree, "cityConfig", nullptr, nullptr, MXML_DESCEND);
    if (!cn) {
        QX_LOG(QX_LOG_ERROR, "Unable to find city config element in XML tree!\n");
        rc = QX_STATUS_STYLE_UNREADABLE;
    } else {
        rc = read_set(cn, city);
        mxml_node_t* nn = rc ? nullptr : next_named(cn, "nationalConfig");
        if (!rc && !nn) {
            QX_LOG(QX_LOG_ERROR, "Unable to find national config element in XML tree!\n");
            rc = QX_STATUS_STYLE_UNREADABLE;
        } else if (!rc) {
            rc = read_set(nn, national);
        }
    }
    mxmlDelete(tree);
    return rc;
}

}  // namespace

int qx_style_load(const char* path, qx_style_set* city, qx_style_set* national) {
    if (!path || !city || !national) return QX_STATUS_BAD_ARGUMENT;
    FILE* fp = fopen(path, "rb");
    if (!fp) {
        QX_LOG(QX_LOG_ERROR, "%s: %s", path, strerror(errno));
        return QX_STATUS_FILE_OPEN;
    }
    // A file that does not parse gives a null tree, which load_tree reports as 24.
    mxml_node_t* tree = mxmlLoadFile(nullptr, fp, opaque_cb);
    fclose(fp);
    return load_tree(tree, city, national);
}

int qx_style_load_text(const char* text, qx_style_set* city, qx_style_set* national) {
    if (!text || !city || !national) return QX_STATUS_BAD_ARGUMENT;
    return load_tree(mxmlLoadString(nullptr, text, opaque_cb), city, national);
}

int qx_style_load_resources(const char* resource_folder) {
    if (!resource_folder) return QX_STATUS_BAD_ARGUMENT;
    std::string path = std::string(resource_folder) + "/render_config.xml";
    return qx_style_load(path.c_str(), &g_city, &g_national);
}

void qx_style_install_hooks() { qx_set_style_hooks(qx_style_load_resources, qx_style_clear); }

qx_style_set* qx_style_city() { return &g_city; }
qx_style_set* qx_style_national() { return &g_national; }

// Assigning fresh sets frees all rows and sub-types.
void qx_style_clear() {
    g_city = qx_style_set{};
    g_national = qx_style_set{};
}

// The larger maxLabelPriority of the two sets.
int qx_get_max_label_priority() {
    return g_city.max_label_priority > g_national.max_label_priority ? g_city.max_label_priority
                                                                      : g_national.max_label_priority;
}

int qx_style_entry_check(const qx_style_set* set, int type, int zoom, const qx_style_entry** out) {
    *out = nullptr;
    if (!set || type < 0 || type >= (int)set->types.size()) return QX_STATUS_ZOOM_OUT_OF_STYLE;
    const qx_style_entry* e = &set->types[(size_t)type];
    if (!e->filled || zoom < e->zoom_min || zoom > e->zoom_max) return QX_STATUS_ZOOM_OUT_OF_STYLE;
    *out = e;
    return 0;
}

const qx_style_entry* qx_style_choose(const qx_style_entry* entry, int color_index, int zoom) {
    if (!entry) return nullptr;
    // A color_index outside [0, sub_type_num) falls back to the type's own entry; with 3
    // sub-types, index 5 gives the type, while index 1 gives sub-type 1, or nullptr if that
    // sub-type is unfilled or out of zoom.
    if (entry->sub_type_num > 0 && color_index >= 0 && color_index < entry->sub_type_num) {
        const qx_style_entry* sub = &entry->sub_types[(size_t)color_index];
        if (!sub->filled || zoom < sub->zoom_min || zoom > sub->zoom_max) return nullptr;
        return sub;
    }
    return entry;
}
