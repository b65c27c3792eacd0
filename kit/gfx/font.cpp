#include "kit/gfx/font.h"

namespace kit {

Font Font::system(float size) { return Font{std::string(kSystemFontFamily), size, false, false}; }
Font Font::boldSystem(float size) { return Font{std::string(kSystemFontFamily), size, true, false}; }
Font Font::italicSystem(float size) { return Font{std::string(kSystemFontFamily), size, false, true}; }

Font Font::named(std::string_view name, float size) {
    Font font{std::string(name), size, false, false};
    // Only a trailing style word after the last dash is a style; "Heiti SC" has none.
    auto dash = name.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return font;
    std::string_view style = name.substr(dash + 1);
    bool bold = false, italic = false;
    if (style == "Bold") {
        bold = true;
    } else if (style == "Italic" || style == "Oblique") {
        italic = true;
    } else if (style == "BoldItalic" || style == "BoldOblique") {
        bold = italic = true;
    } else if (style != "Regular" && style != "Roman" && style != "Medium" && style != "Light") {
        return font;
    }
    font.family = std::string(name.substr(0, dash));
    font.bold = bold;
    font.italic = italic;
    return font;
}

Font Font::withSize(float newSize) const {
    Font f = *this;
    f.size = newSize;
    return f;
}

std::string Font::name() const {
    if (bold && italic) return family + "-BoldOblique";
    if (bold) return family + "-Bold";
    if (italic) return family + "-Oblique";
    return family;
}

}  // namespace kit
