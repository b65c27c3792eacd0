/*
 * Builds a white block with the line's name on one tail-truncated row at the top and, 29 points
 * down, a word-wrapping label sized to its text. Skin colours are used when a skin exists, and
 * fixed greys otherwise.
 */
#include "transit/screens/buslines/bus_line_view_helper.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/label.h"
#include "transit/records/bus_line.h"
#include "context/context.h"

std::shared_ptr<kit::View> BusLineViewHelper::getbusLineDescriptionWithBusline(const BusLine* busLine, float width,
                                                                               float height, const std::string& description) {
    SkinConfigManage* skin = Context::current().skin().get();
    auto block = std::make_shared<kit::View>(kit::Rect{0, 0, width, height});
    block->backgroundColor = kit::Color::whiteColor();
    auto name = std::make_shared<kit::Label>(kit::Rect{8, 8, width - 16, 16});
    if (busLine) name->text = busLine->lineName;
    name->font = kit::Font::system(13);
    name->textColor = skin ? skin->boldContentFontColor() : kit::Color::rgb(0x404040);
    name->lineBreakMode = kit::LineBreakMode::TruncateTail;
    block->addSubview(name);
    auto text = std::make_shared<kit::Label>(kit::Rect{8, 29, width - 16, 0});
    text->font = kit::Font::system(13);
    text->textColor = skin ? skin->contentFontColor() : kit::Color::rgb(0x8B8B8B);
    text->numberOfLines = 0;
    text->lineBreakMode = kit::LineBreakMode::WordWrap;
    // The description is set only for a line that reports a total length; otherwise the label
    // keeps no text.
    if (busLine && busLine->hasTotalLengthInfo()) text->text = description;
    // Sizes the label to its wrapped text within the given width.
    text->sizeToFit();
    block->addSubview(text);
    return block;
}
