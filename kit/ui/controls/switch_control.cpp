#include "kit/ui/controls/switch_control.h"

#include "kit/gfx/graphics_context.h"

namespace kit {

Switch::Switch(Point origin) : Control(Rect(origin, kSize)) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch) {
    if (!pointInside(touch.locationIn(this))) return;
    on_ = !on_;
    setNeedsDisplay();
    sendActions(ControlEventValueChanged);
}

void Switch::draw(GraphicsContext& ctx, const Rect& b) {
    float r = b.size.height / 2;
    ctx.setFillColor(on_ ? onTintColor : Color::white(0.9f));
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.fillPath();
    float d = b.size.height - 4;
    Rect knob(on_ ? b.maxX() - 2 - d : b.minX() + 2, b.minY() + 2, d, d);
    ctx.setFillColor(Color::whiteColor());
    ctx.fillEllipse(knob);
}

}  // namespace kit
