// Labels with a line through their middle (undiscounted prices), optionally inside insets.
#pragma once

#include <string>

#include "kit/ui/controls/label.h"

class StrikeThroughLabel : public kit::Label {
public:
    explicit StrikeThroughLabel(const kit::Rect& frame = kit::Rect()) : kit::Label(frame) {}
    std::string className() const override { return "StrikeThroughLabel"; }

    bool drawStrikeThrough = true;

    bool drawsContent() const override { return true; }
    // The text as a plain label draws it, then the line in the text colour at half height.
    void draw(kit::GraphicsContext& context, const kit::Rect& rect) override;

protected:
    // Where the text goes.
    virtual kit::Rect textBox() const { return {{0, 0}, bounds().size}; }
};

class InsetsLabel : public StrikeThroughLabel {
public:
    InsetsLabel(const kit::Rect& frame, kit::EdgeInsets insets) : StrikeThroughLabel(frame), insets(insets) {}
    explicit InsetsLabel(kit::EdgeInsets insets) : insets(insets) {}
    std::string className() const override { return "InsetsLabel"; }

    kit::EdgeInsets insets;

protected:
    kit::Rect textBox() const override;
};
