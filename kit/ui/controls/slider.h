// A slider: the thumb follows the finger; value-changed while dragging (or at the end when not continuous).
#pragma once

#include "kit/ui/base/control.h"

namespace kit {

class Slider : public Control {
public:
    static constexpr float kThumbSize = 28;
    explicit Slider(const Rect& frame = Rect());
    std::string className() const override { return "Slider"; }
    std::string describe() const override;

    float value() const { return value_; }
    void setValue(float v, bool animated = false);  // clamped; sends nothing
    float minimumValue = 0;
    float maximumValue = 1;
    bool continuous = true;
    Color minimumTrackTintColor = Color::rgb(0x007AFF);
    Color maximumTrackTintColor = Color::white(0.72f);

    Rect trackRect() const;
    Rect thumbRect() const;

    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    void follow(const Touch& touch);
    float value_ = 0;
    float grab_ = 0;  // where on the thumb the finger holds it
    bool changed_ = false;
};

}  // namespace kit
