// TEMPORARY stand-in for kit/gfx (Font, TextMeasurer, Image) until it lands; deleted on rebase.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/base/geometry.h"

namespace kit {

struct Font {
    std::string family = "Helvetica";
    float size = 17;
    bool bold = false;
    bool italic = false;
    static Font system(float s) { return {"Helvetica", s, false, false}; }
    static Font boldSystem(float s) { return {"Helvetica", s, true, false}; }
    static Font italicSystem(float s) { return {"Helvetica", s, false, true}; }
    std::string name() const { return bold ? family + "-Bold" : family; }
    bool operator==(const Font&) const = default;
};

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlignment { Left, Center, Right };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float width(std::string_view text, const Font& font) = 0;
    virtual float lineHeight(const Font& font) = 0;
    virtual float ascent(const Font& font) = 0;
    Size measure(std::string_view text, const Font& font, float maxWidth = 0, int lines = 1,
                 LineBreakMode = LineBreakMode::TruncateTail) {
        float w = width(text, font);
        if (maxWidth <= 0 || w <= maxWidth || lines == 1) return {maxWidth > 0 && w > maxWidth ? maxWidth : w, lineHeight(font)};
        int n = int(w / maxWidth) + 1;
        if (lines > 0 && n > lines) n = lines;
        return {maxWidth, n * lineHeight(font)};
    }
};

class FixedTextMeasurer : public TextMeasurer {
public:
    float width(std::string_view text, const Font& font) override {
        float w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = text[i];
            if (c < 0x80) w += 0.5f * font.size;
            else if ((c & 0xC0) != 0x80) w += font.size;
        }
        return w;
    }
    float lineHeight(const Font& font) override { return font.size * 1.2f; }
    float ascent(const Font& font) override { return font.size; }
};

class Image {
public:
    Image(Size s, std::string n = {}) : size_(s), name(std::move(n)) {}
    Size size() const { return size_; }
    Size size_;
    std::string name;
};

}  // namespace kit
