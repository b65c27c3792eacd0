// A slider: the thumb follows the finger; value-changed while dragging (or at the end when not continuous).
#pragma once

#include <map>
#include <memory>

#include "kit/gfx/image.h"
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
    // Pictures in place of the drawn thumb and track: the thumb by state (normal when the state
    // has none), the tracks stretched along the track left and right of the thumb.
    void setThumbImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> thumbImageForState(unsigned state) const;
    std::shared_ptr<Image> currentThumbImage() const { return thumbImageForState(this->state()); }
    std::shared_ptr<Image> minimumTrackImage, maximumTrackImage;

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
    std::map<unsigned, std::shared_ptr<Image>> thumbImages_;
    float value_ = 0;
    float grab_ = 0;  // where on the thumb the finger holds it
    bool changed_ = false;
};

}  // namespace kit
