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

    mutable std::mutex mutex_;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, Metrics> metrics_;
};

// Pango's description of a font at an absolute size in user-space units (points).
PangoFontDescription* newPangoFontDescription(const Font& font);
// The same hinting-free options measuring and drawing use, so widths agree.
void applyTextFontOptions(PangoContext* context);
void setPangoText(PangoLayout* layout, std::string_view text);

}  // namespace kit
