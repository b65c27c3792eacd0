// An on/off switch: a tap toggles it and sends value-changed; setOn by code sends nothing.
#pragma once

#include "kit/ui/base/control.h"

namespace kit {

class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};
    explicit Switch(Point origin = {});
    std::string className() const override { return "Switch"; }
    std::string describe() const override { return on_ ? "on" : "off"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor = Color::rgb(0x4CD964);

    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    bool on_ = false;
};

}  // namespace kit
