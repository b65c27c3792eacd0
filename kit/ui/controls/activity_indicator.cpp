#include "kit/ui/controls/activity_indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/gfx/graphics_context.h"

namespace kit {

namespace {
float sideFor(ActivityIndicatorStyle s) { return s == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect(0, 0, sideFor(style), sideFor(style))), style_(style) {
    userInteractionEnabled = false;
    hidden = hidesWhenStopped;
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle s) {
    style_ = s;
    Rect f = frame();
    float side = sideFor(s);
    setFrame(Rect(f.midX() - side / 2, f.midY() - side / 2, side, side));
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    hidden = false;
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped) hidden = true;
}

void ActivityIndicator::draw(GraphicsContext& ctx, const Rect& b) {
    Color c = style_ == ActivityIndicatorStyle::Gray ? Color::white(0.4f) : Color::whiteColor();
    float r = std::min(b.size.width, b.size.height) / 2;
    Point m = b.center();
    ctx.setLineWidth(std::max(1.5f, r / 5));
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 3.14159265f / 6;
        ctx.setStrokeColor(c.withAlpha(0.25f + 0.75f * float(i) / 12));
        ctx.beginPath();
        ctx.moveTo({m.x + std::cos(a) * r * 0.45f, m.y + std::sin(a) * r * 0.45f});
        ctx.lineTo({m.x + std::cos(a) * r * 0.95f, m.y + std::sin(a) * r * 0.95f});
        ctx.strokePath();
    }
}

ProgressView::ProgressView(const Rect& frame) : View(frame.isEmpty() ? Rect(frame.origin, Size{150, 2}) : frame) {
    userInteractionEnabled = false;
}

std::string ProgressView::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "progress=%g", double(progress_));
    return buf;
}

void ProgressView::setProgress(float p, bool) {
    progress_ = std::isnan(p) ? 0 : std::clamp(p, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ProgressView::draw(GraphicsContext& ctx, const Rect& b) {
    ctx.setFillColor(trackTintColor);
    ctx.fillRect(b);
    ctx.setFillColor(progressTintColor);
    ctx.fillRect(Rect(b.minX(), b.minY(), b.size.width * progress_, b.size.height));
}

}  // namespace kit
