// Font descriptions (family, size, weight, slant) as screens name them; fontconfig maps them to files.
#pragma once

#include <string>
#include <string_view>

namespace kit {

struct Font {
    std::string family = "Helvetica";
    float size = 17;
    bool bold = false;
    bool italic = false;

    static Font system(float size);
    static Font boldSystem(float size);
    static Font italicSystem(float size);
    // A PostScript-style name: "Helvetica-Bold", "HelveticaNeue", "Heiti SC", "Helvetica-BoldOblique".
    static Font named(std::string_view name, float size);

    Font withSize(float newSize) const;
    // The PostScript-style name back: "Helvetica-Bold" for bold Helvetica.
    std::string name() const;

    bool operator==(const Font&) const = default;
};

// The family screens get for the system font.
inline constexpr std::string_view kSystemFontFamily = "Helvetica";

}  // namespace kit
