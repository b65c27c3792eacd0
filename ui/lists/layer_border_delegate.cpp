#include "ui/lists/layer_border_delegate.h"

#include "context/skin_config_manage.h"
#include "kit/gfx/graphics_context.h"
#include "context/context.h"

LayerBorderDelegate::LayerBorderDelegate() {
    SkinConfigManage* skin = Context::current().skin().get();
    borderColor = skin ? skin->errorTipRedColor() : kit::Color::rgb(0xFF5454);
}

void LayerBorderDelegate::showAllBorder() {
    showTopBorder = showBottomBorder = showLeftBorder = showRightBorder = true;
}

void LayerBorderDelegate::showAllBorderExceptTop() {
    showAllBorder();
    showTopBorder = false;
}

void LayerBorderDelegate::hideAllBorder() {
    showTopBorder = showBottomBorder = showLeftBorder = showRightBorder = false;
}

int LayerBorderDelegate::sidesShown() const {
    return int(showTopBorder) + int(showBottomBorder) + int(showLeftBorder) + int(showRightBorder);
}

void LayerBorderDelegate::draw(kit::GraphicsContext& context, const kit::Rect& b) {
    if (sidesShown() == 0) return;
    float x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    context.save();
    context.clipToRect(b);
    context.setStrokeColor(borderColor);
    context.setLineWidth(borderWidth);
    context.beginPath();
    auto line = [&](kit::Point from, kit::Point to) {
        context.moveTo(from);
        context.lineTo(to);
    };
    if (showTopBorder) line({x, y}, {x + w, y});
    if (showBottomBorder) line({x, y + h}, {x + w, y + h});
    if (showLeftBorder) line({x, y}, {x, y + h});
    if (showRightBorder) line({x + w, y}, {x + w, y + h});
    context.strokePath();
    context.restore();
}
