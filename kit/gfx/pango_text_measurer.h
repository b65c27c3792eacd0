// Text metrics from the installed fonts through pango, remembered per font and string.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "kit/gfx/text_measurer.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace kit {

class PangoTextMeasurer : public TextMeasurer {
public:
    PangoTextMeasurer();
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    // One measurer for the program (drawing and labels share its cache); safe from any thread.
    static PangoTextMeasurer& shared();

    float width(std::string_view text, const Font& font) override;
    float lineHeight(const Font& font) override;
    float ascent(const Font& font) override;

    size_t cachedWidths() const;

private:
    struct Metrics {
        float lineHeight, ascent;
    };
    const Metrics& metrics(const Font& font);

    // Looked up by string_view, so a warm lookup allocates nothing.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct FontHash {
        size_t operator()(const Font& f) const {
            return std::hash<std::string_view>{}(f.family) ^ std::hash<float>{}(f.size) * 31 ^
                   (f.bold ? 0x9e37 : 0) ^ (f.italic ? 0x7f4a : 0);
        }
    };
    using WidthTable = std::unordered_map<std::string, float, TextHash, std::equal_to<>>;

    mutable std::mutex mutex_;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::unordered_map<Font, WidthTable, FontHash> widths_;
    size_t cachedCount_ = 0;
    size_t cachedBytes_ = 0;
    std::unordered_map<Font, Metrics, FontHash> metrics_;
};

// Pango's description of a font at an absolute size in user-space units (points).
PangoFontDescription* newPangoFontDescription(const Font& font);
// The same hinting-free options measuring and drawing use, so widths agree.
void applyTextFontOptions(PangoContext* context);
void setPangoText(PangoLayout* layout, std::string_view text);

}  // namespace kit
