#include "kit/ui/controls/slider.h"

#include <algorithm>
#include <cstdio>

#include "kit/gfx/graphics_context.h"

namespace kit {

Slider::Slider(const Rect& frame) : Control(frame) {}

std::string Slider::describe() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "value=%g", double(value_));
    return buf;
}

void Slider::setValue(float v, bool) {
    float lo = std::min(minimumValue, maximumValue), hi = std::max(minimumValue, maximumValue);
    value_ = std::clamp(v, lo, hi);
    setNeedsDisplay();
}

Rect Slider::trackRect() const {
    Rect b = bounds();
    return Rect(b.minX() + kThumbSize / 2, b.midY() - 1, std::max(0.0f, b.size.width - kThumbSize), 2);
}

Rect Slider::thumbRect() const {
    Rect t = trackRect();
    float span = maximumValue - minimumValue;
    float f = span != 0 ? (value_ - minimumValue) / span : 0;
    return Rect(t.minX() + f * t.size.width - kThumbSize / 2, bounds().midY() - kThumbSize / 2, kThumbSize, kThumbSize);
}

bool Slider::beginTracking(const Touch& touch) {
    Point p = touch.locationIn(this);
    Rect thumb = thumbRect();
    // A touch on the thumb drags it; a touch on the track jumps there.
    grab_ = thumb.insetBy(-8, -8).contains(p) ? p.x - thumb.midX() : 0;
    changed_ = false;
    if (grab_ == 0 && !thumb.contains(p)) follow(touch);
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    follow(touch);
    return true;
}

void Slider::endTracking(const Touch&) {
    if (!continuous && changed_) sendActions(ControlEventValueChanged);
}

void Slider::follow(const Touch& touch) {
    Rect t = trackRect();
    if (t.size.width <= 0) return;
    float x = touch.locationIn(this).x - grab_;
    float f = std::clamp((x - t.minX()) / t.size.width, 0.0f, 1.0f);
    float v = minimumValue + f * (maximumValue - minimumValue);
    if (v == value_) return;
    value_ = v;
    changed_ = true;
    setNeedsDisplay();
    if (continuous) sendActions(ControlEventValueChanged);
}

void Slider::setThumbImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) thumbImages_[state] = std::move(image);
    else thumbImages_.erase(state);
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::thumbImageForState(unsigned state) const {
    if (auto found = thumbImages_.find(state); found != thumbImages_.end()) return found->second;
    auto normal = thumbImages_.find(ControlStateNormal);
    return normal == thumbImages_.end() ? nullptr : normal->second;
}

void Slider::draw(GraphicsContext& ctx, const Rect&) {
    Rect t = trackRect();
    Rect thumb = thumbRect();
    if (minimumTrackImage || maximumTrackImage || !thumbImages_.empty()) {
        auto trackBand = [&](const std::shared_ptr<Image>& image, float from, float to, Color tint) {
            if (to <= from) return;
            if (image) {
                float h = image->size().height > 0 ? image->size().height : t.size.height;
                ctx.drawImage(*image, Rect(from, bounds().midY() - h / 2, to - from, h));
            } else {
                ctx.setFillColor(tint);
                ctx.fillRect(Rect(from, t.minY(), to - from, t.size.height));
            }
        };
        trackBand(maximumTrackImage, thumb.midX(), t.maxX(), maximumTrackTintColor);
        trackBand(minimumTrackImage, t.minX(), thumb.midX(), minimumTrackTintColor);
        if (auto image = currentThumbImage()) {
            Size size = image->size();
            ctx.drawImage(*image, Rect(thumb.midX() - size.width / 2, thumb.midY() - size.height / 2, size.width,
                                       size.height));
            return;
        }
    } else {
        ctx.setFillColor(maximumTrackTintColor);
        ctx.fillRect(t);
        ctx.setFillColor(minimumTrackTintColor);
        ctx.fillRect(Rect(t.minX(), t.minY(), thumb.midX() - t.minX(), t.size.height));
    }
    ctx.setFillColor(Color::white(0.8f));
    ctx.fillEllipse(thumb);
    ctx.setFillColor(Color::whiteColor());
    ctx.fillEllipse(thumb.insetBy(0.5f, 0.5f));
}

}  // namespace kit
