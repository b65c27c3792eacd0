// Lays out arbitrary bytes (server texts reach labels unchecked) under arbitrary limits and styles.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/gfx/attributed_string.h"
#include "kit/gfx/text_layout.h"

// Six option bytes come first; everything after them is the text, which may be any bytes at all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    kit::TextLayoutOptions options;
    options.maxWidth = float(data[0]);
    options.maxHeight = float(data[1] % 64);
    options.lines = data[2] % 5;
    options.lineBreak = static_cast<kit::LineBreakMode>(data[3] % 6);
    size_t location = data[4], length = data[5];
    std::string text(reinterpret_cast<const char*>(data + 6), size - 6);

    kit::AttributedString attributed(text);
    attributed.setFont({location, length}, kit::Font::boldSystem(float(1 + data[4] % 30)));
    // The colour range swaps location and length, so it differs from the font range: bytes 1 and 3
    // give font range {1, 3} and colour range {3, 1}.
    attributed.setColor({length, location}, kit::Color::red());
    kit::FixedTextMeasurer measurer;
    kit::TextLayout layout = kit::TextLayout::make(attributed, kit::Font::system(10),
                                                   kit::Color::black(), measurer, options);
    for (const auto& line : layout.lines) {
        for (const auto& piece : line.pieces) {
            // Every piece must name a run that exists, or the fuzzer stops here.
            if (piece.run >= layout.runs.size()) __builtin_trap();
        }
    }
    return 0;
}
