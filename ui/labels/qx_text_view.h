// A caption spread over a fixed number of character cells and ended by a full-width colon, so
// that captions of different lengths line up.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/font.h"
#include "kit/ui/base/view.h"

class QXTextView : public kit::View {
public:
    static constexpr const char* kColon = "：";

    // Null for no text.
    static std::shared_ptr<QXTextView> initWithContent(const std::string* content, const kit::Font& font,
                                                       int maxCharacterNum);
    static std::shared_ptr<QXTextView> initWithContent(const std::string* content, int fontSize,
                                                       int maxCharacterNum);
    QXTextView(kit::Font font, int maxCharacterNum) : font(std::move(font)), maxCharacterNum(maxCharacterNum) {}
    std::string className() const override { return "QXTextView"; }

    kit::Font font;
    int maxCharacterNum = 0;

    // UTF-16 length, less a trailing suffix, at most the cell count; 0 for an empty text.
    int getTextLength(const std::string& text, const std::string& sufix) const;
    // The size of "文" in the font.
    static kit::Size getCharacterSizeWithFont(const kit::Font& font);
    float getCharacterGap(int count, float characterWidth) const;
    void addCharacterLabel(const std::string& text, const kit::Font& font, const kit::Rect& frame);

private:
    void layoutContent(const std::string& content);
};
