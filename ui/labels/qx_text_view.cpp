#include "ui/labels/qx_text_view.h"

#include <algorithm>

#include "kit/base/utf16.h"
#include "kit/ui/controls/label.h"

std::shared_ptr<QXTextView> QXTextView::initWithContent(const std::string* content, const kit::Font& font, int n) {
    if (!content) return nullptr;
    auto view = std::make_shared<QXTextView>(font, n);
    view->layoutContent(*content);
    return view;
}

std::shared_ptr<QXTextView> QXTextView::initWithContent(const std::string* content, int fontSize, int n) {
    return initWithContent(content, kit::Font::system(static_cast<float>(fontSize)), n);
}

int QXTextView::getTextLength(const std::string& text, const std::string& sufix) const {
    long length = static_cast<long>(kit::utf16Length(text));
    if (length == 0) return 0;
    size_t lastStart = kit::utf16ByteOffset(text, static_cast<size_t>(length - 1));
    if (text.substr(lastStart) == sufix) --length;
    return static_cast<int>(std::min<long>(length, maxCharacterNum));
}

kit::Size QXTextView::getCharacterSizeWithFont(const kit::Font& font) {
    kit::Label probe;
    probe.font = font;
    probe.text = "文";
    probe.sizeToFit();
    return probe.frame().size;
}

float QXTextView::getCharacterGap(int k, float cw) const {
    if (k < 2) return cw;
    return cw * static_cast<float>(maxCharacterNum - k) / static_cast<float>(k - 1);
}

void QXTextView::addCharacterLabel(const std::string& text, const kit::Font& f, const kit::Rect& frame) {
    auto label = std::make_shared<kit::Label>(frame);
    label->text = text;
    label->font = f;
    addSubview(label);
}

void QXTextView::layoutContent(const std::string& content) {
    kit::Size c = getCharacterSizeWithFont(font);
    int k = getTextLength(content, kColon);
    float width = c.width * static_cast<float>(maxCharacterNum);
    if (k > 0) {
        float step = c.width + getCharacterGap(k, c.width);
        for (int i = 0; i < k; ++i)
            addCharacterLabel(kit::utf16Substring(content, static_cast<size_t>(i), 1), font,
                              {static_cast<float>(i) * step, 0, c.width, c.height});
        addCharacterLabel(kColon, font, {static_cast<float>(k - 1) * step + c.width, 0, c.width, c.height});
        width += c.width;
    }
    setFrame({0, 0, width, c.height});
}
