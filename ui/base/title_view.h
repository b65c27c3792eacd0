// A navigation-bar title of a main text and a smaller sub text side by side, centred as a pair.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class Label;
}

class TitleView : public kit::View {
public:
    static constexpr double kAnimationSeconds = 0.5;
    // The title bar the texts are centred in.
    static constexpr float kBarHeight = 45;

    // Made in two steps, so that a subclass's layout runs on a finished object. The main text
    // is the language text "resultList" unless one is given.
    template <class T = TitleView>
    static std::shared_ptr<T> initWithFrame(const kit::Rect& frame,
                                            std::optional<std::string> title = std::nullopt) {
        auto view = std::make_shared<T>(frame);
        view->setUp(std::move(title));
        return view;
    }
    explicit TitleView(const kit::Rect& frame);
    std::string className() const override { return "TitleView"; }

    virtual void setTitleViewWithSubStr(const std::optional<std::string>& subStr, bool animation);

    const std::shared_ptr<kit::Label>& mainLabel() const { return mainLabel_; }
    const std::shared_ptr<kit::Label>& subLabel() const { return subLabel_; }
    const std::string& mainStr() const { return mainStr_; }

protected:
    void setUp(std::optional<std::string> title);

private:
    std::shared_ptr<kit::Label> mainLabel_;
    std::shared_ptr<kit::Label> subLabel_;
    std::string mainStr_;
};
