#include "kit/gfx/pango_text_measurer.h"

#include <pango/pangocairo.h>

namespace kit {
namespace {

// Past this many distinct strings, or this many bytes of them (long pasted texts), the cache
// starts over rather than grow without end.
constexpr size_t kMaxCachedWidths = 50'000;
constexpr size_t kMaxCachedBytes = 4 << 20;

}  // namespace

PangoFontDescription* newPangoFontDescription(const Font& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.c_str());
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double size = font.size > 0 ? font.size : 1;
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    return desc;
}

void setPangoText(PangoLayout* layout, std::string_view text) {
    // Pango wants valid UTF-8; damaged bytes show as replacement characters instead.
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.data(), int(text.size()));
        return;
    }
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
}

void applyTextFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoTextMeasurer::PangoTextMeasurer() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    applyTextFontOptions(context_);
    layout_ = pango_layout_new(context_);
}

PangoTextMeasurer::~PangoTextMeasurer() {
    g_object_unref(layout_);
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

PangoTextMeasurer& PangoTextMeasurer::shared() {
    static PangoTextMeasurer measurer;
    return measurer;
}

float PangoTextMeasurer::width(std::string_view text, const Font& font) {
    if (text.empty()) return 0;
    std::lock_guard lock(mutex_);
    WidthTable& table = widths_[font];
    if (auto it = table.find(text); it != table.end()) return it->second;
    PangoFontDescription* desc = newPangoFontDescription(font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    setPangoText(layout_, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    float w = float(logical.width) / PANGO_SCALE;
    if (cachedCount_ >= kMaxCachedWidths || cachedBytes_ + text.size() > kMaxCachedBytes) {
        for (auto& [f, t] : widths_) t.clear();
        cachedCount_ = 0;
        cachedBytes_ = 0;
    }
    table.emplace(std::string(text), w);
    ++cachedCount_;
    cachedBytes_ += text.size();
    return w;
}

const PangoTextMeasurer::Metrics& PangoTextMeasurer::metrics(const Font& font) {
    if (auto it = metrics_.find(font); it != metrics_.end()) return it->second;
    PangoFontDescription* desc = newPangoFontDescription(font);
    PangoFontMetrics* m = pango_context_get_metrics(context_, desc, nullptr);
    float ascent = float(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    float descent = float(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
    pango_font_metrics_unref(m);
    pango_font_description_free(desc);
    return metrics_.emplace(font, Metrics{ascent + descent, ascent}).first->second;
}

float PangoTextMeasurer::lineHeight(const Font& font) {
    std::lock_guard lock(mutex_);
    return metrics(font).lineHeight;
}

float PangoTextMeasurer::ascent(const Font& font) {
    std::lock_guard lock(mutex_);
    return metrics(font).ascent;
}

size_t PangoTextMeasurer::cachedWidths() const {
    std::lock_guard lock(mutex_);
    return cachedCount_;
}

}  // namespace kit
