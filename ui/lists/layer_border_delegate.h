// Strokes chosen sides of a layer: the red outline of form rows that failed validation.
#pragma once

#include "kit/ui/base/view.h"

class LayerBorderDelegate : public kit::LayerPainter {
public:
    LayerBorderDelegate();

    bool showTopBorder = false;
    bool showBottomBorder = false;
    bool showLeftBorder = false;
    bool showRightBorder = false;
    kit::Color borderColor;
    float borderWidth = 1;

    void showAllBorder();
    void showAllBorderExceptTop();
    void hideAllBorder();

    // The lines lie on the bounds' edges, so half of each falls outside the layer.
    void draw(kit::GraphicsContext& context, const kit::Rect& bounds) override;
    // Number of sides that would be stroked.
    int sidesShown() const;
};
