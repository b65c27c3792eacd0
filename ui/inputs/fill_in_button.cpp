/*
 * Builds the pieces of word rows. add places a fill-in button inside a wider transparent holder at
 * the cell's right edge, typedWordLabel colours the typed part of a word, and styleClearHistoryRow
 * dresses the last history row. Colours and images come from the current context's skin.
 */
#include "ui/inputs/fill_in_button.h"

#include "context/skin_config_manage.h"
#include "kit/base/utf16.h"
#include "context/context.h"

namespace fill_in_button {

std::array<std::shared_ptr<kit::Button>, 2> add(kit::TableViewCell& cell, float width, float rowHeight, int row) {
    auto fillIn = Context::current().image("fillInImage");
    const kit::Size fillSize = fillIn ? fillIn->size() : kit::Size{0, 0};
    // The holder spans the picture plus 10 points on each side. A 24 by 24 picture in a 320-wide,
    // 44-high row gives a holder at x 276 that is 44 wide, with the button at (10, 10) inside it.
    const float w = fillSize.width + 20;
    auto holder = kit::Button::create(kit::ButtonType::Custom, kit::Rect(width - w, 0, w, rowHeight));
    holder->tag = row;
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      kit::Rect(w - fillSize.width - 10, (rowHeight - fillSize.height) / 2,
                                                fillSize.width, fillSize.height));
    button->setBackgroundImage(fillIn);
    button->setBackgroundImage(Context::current().image("fillInPressedImage"), kit::ControlStateHighlighted);
    button->tag = row;
    holder->addSubview(button);
    cell.contentView()->addSubview(holder);
    // The holder comes first and the button second, so index 1 in the template overload is the
    // button.
    return {holder, button};
}

std::shared_ptr<kit::AttributedLabel> typedWordLabel(const std::string& word, const std::string& typed,
                                                     const kit::Font& font) {
    auto* skin = Context::current().skin().get();
    // Without a skin the word is black.
    kit::AttributedString text(word, font, skin ? skin->titleFontColor() : kit::Color::black());
    const kit::Range match = kit::utf16Find(word, typed);
    // Only the first occurrence is coloured; empty typed text or a missing skin leaves the whole
    // word in the base colour.
    if (!typed.empty() && match.location != kit::Range::notFound && skin) text.setColor(match, skin->contentFontColor());
    auto label = std::make_shared<kit::AttributedLabel>();
    label->font = font;
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->setAttributedText(text);
    return label;
}

void styleClearHistoryRow(kit::TableViewCell& cell, const std::string& text, float fontSize) {
    kit::Label* label = cell.textLabel();
    label->text = text;
    label->textAlignment = kit::TextAlignment::Center;
    label->font = kit::Font::system(fontSize);
    if (auto* skin = Context::current().skin().get()) label->textColor = skin->clearDataColor();
    // With no selection style, a tap does not highlight the row.
    cell.selectionStyle = kit::TableViewCellSelectionStyle::None;
}

}  // namespace fill_in_button
