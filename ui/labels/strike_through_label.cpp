#include "ui/labels/strike_through_label.h"

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"

void StrikeThroughLabel::draw(kit::GraphicsContext& context, const kit::Rect&) {
    kit::Rect box = textBox();
    if (!text.empty()) {
        kit::TextLayoutOptions options;
        options.maxWidth = box.size.width;
        options.maxHeight = box.size.height;
        options.lines = numberOfLines;
        options.lineBreak = lineBreakMode;
        kit::TextLayout layout =
            kit::TextLayout::make(text, font, textColor, kit::PangoTextMeasurer::shared(), options);
        float y = box.origin.y + (box.size.height - layout.size.height) / 2;
        context.drawTextLayout(layout, {box.origin.x, y, box.size.width, layout.size.height}, textAlignment);
    }
    if (!drawStrikeThrough) return;
    float middle = box.origin.y + box.size.height / 2;
    context.setStrokeColor(textColor);
    context.setLineWidth(1);
    context.beginPath();
    context.moveTo({box.origin.x, middle});
    context.lineTo({box.origin.x + box.size.width, middle});
    context.strokePath();
}

kit::Rect InsetsLabel::textBox() const {
    kit::Size s = bounds().size;
    return {insets.left, insets.top, s.width - insets.left - insets.right, s.height - insets.top - insets.bottom};
}
