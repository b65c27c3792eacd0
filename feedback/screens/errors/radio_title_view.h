// A single-choice list of reasons: a radio button and a title per row; the chosen row's button
// is disabled, so it shows the selected picture and cannot be chosen again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class Control;
}

class RadioTitleViewDelegate {
public:
    virtual ~RadioTitleViewDelegate() = default;
    // The button's tag is the row index.
    virtual void radioButtonClicked(kit::Button& button) = 0;
};

class RadioTitleView : public kit::View {
public:
    static constexpr float kRowHeight = 24;
    static constexpr float kRowGap = 8;

    // The frame's height becomes what the rows need (24 per row, 8 between rows); -1: no choice.
    static std::shared_ptr<RadioTitleView> create(const kit::Rect& frame, std::weak_ptr<RadioTitleViewDelegate> delegate,
                                                  int defaultTag, const std::vector<std::string>& radioTitleArray);
    explicit RadioTitleView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "RadioTitleView"; }

    int getRadioButtonTag() const { return radioButtonTag_; }
    void radioButtonClicked(kit::Button& button);
    void buttonTapped(kit::Control& button);
    const std::vector<std::shared_ptr<kit::Button>>& radioButtonArray() const { return radioButtonArray_; }

private:
    std::weak_ptr<RadioTitleViewDelegate> delegate_;
    std::vector<std::shared_ptr<kit::Button>> radioButtonArray_;
    int radioButtonTag_ = -1;
};
