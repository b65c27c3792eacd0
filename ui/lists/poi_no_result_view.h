// What a result list shows instead of rows: the failure picture above a text; the whole view
// is one button, so that a tap can ask again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

class POINoResultView : public kit::View {
public:
    static constexpr const char* kNetProblemText = "网络连接出错,点击重新加载";

    explicit POINoResultView(const kit::Rect& frame);
    std::string className() const override { return "POINoResultView"; }

    // The target is not retained; the action runs on a tap anywhere on the view.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        setTapAction([weak, action] {
            if (auto t = weak.lock()) (t.get()->*action)();
        });
    }
    void setTapAction(std::function<void()> action);

    // The show operations only lay out; the owner adds, hides and removes the view.
    void showWithFrameY(float y, const std::string& text);
    void showWithText(const std::string& text);
    void showNoResultView();
    void showNetProblemView();
    void showNoResultViewWithTip(const std::string& text);
    // true: the no-result text; false: the network text.
    void showView(bool noResult);
    void refreshLabelFrame(const std::string& text);

    void setFrame(const kit::Rect& frame) override;

    const std::shared_ptr<kit::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<kit::Label>& noResultLabel() const { return noResultLabel_; }
    const std::shared_ptr<kit::Button>& refreshTransparentBtn() const { return refreshTransparentBtn_; }

private:
    std::shared_ptr<kit::ImageView> imgView_;
    std::shared_ptr<kit::Label> noResultLabel_;
    std::shared_ptr<kit::Button> refreshTransparentBtn_;
    std::function<void()> tapAction_;
};
