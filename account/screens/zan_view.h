// The like button of one review: grey until liked, then red and disabled.
#pragma once

#include <memory>
#include <string>

#include "ui/labels/label_img_view.h"

class ZanView : public LabelImgView {
public:
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr float kGrowth = 1.8f;

    static std::shared_ptr<ZanView> create(const kit::Rect& frame, std::weak_ptr<LabelImgViewDelegate> delegate,
                                           bool hasZan, const std::string& text);
    explicit ZanView(const kit::Rect& frame) : LabelImgView(frame) {}
    std::string className() const override { return "ZanView"; }

    // The title fits its text; the view grows or shrinks with it.
    void resetSelfFrame();
    void setTiTleText(const std::string& text);
    // The delegate hears first; then the button locks and turns red.
    void bgButtonClicked(kit::Button& button) override;
    void makeAnimate();
    // Touches that begin here go no further.
    void touchesBegan(const kit::TouchSet&) override {}
};
