// The load-more footer of a paged list: "pull up for more", loading and error states.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class ImageView;
class Label;
class ScrollView;
}  // namespace kit
class EGORefreshTableFooterView;

class EGORefreshTableDelegate {
public:
    virtual ~EGORefreshTableDelegate() = default;
    virtual void egoRefreshTableDidTriggerRefresh(int direction) = 0;
    virtual bool egoRefreshTableDataSourceIsLoading(EGORefreshTableFooterView& footer) = 0;
};

class EGORefreshTableFooterView : public kit::View {
public:
    enum State { Pulling = 0, Normal = 1, Loading = 2 };
    // How far past the end a drag must reach to load the next page.
    static constexpr float kTriggerDistance = 65;
    static constexpr const char* kPullText = "加油上拉，加载更多…";

    explicit EGORefreshTableFooterView(const kit::Rect& frame);
    // The picture name is not used.
    EGORefreshTableFooterView(const kit::Rect& frame, const std::string& arrowImageName, kit::Color textColor);
    std::string className() const override { return "EGORefreshTableFooterView"; }

    std::weak_ptr<EGORefreshTableDelegate> delegate;
    void setDelegate(std::weak_ptr<EGORefreshTableDelegate> d) { delegate = std::move(d); }

    int state() const { return state_; }
    void setState(int state);
    // Shows the text and the failure picture; the state stays.
    void setNetErrorStatusWithText(const std::string& text);
    void egoRefreshScrollViewDidScroll(kit::ScrollView& scrollView);
    void egoRefreshScrollViewDidEndDragging(kit::ScrollView& scrollView);
    void egoRefreshScrollViewDataSourceDidFinishedLoading(kit::ScrollView& scrollView);
    // Picture and text centred together across the screen.
    void resetStatueLabelAndKOvraImageViewFrame();

    const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<kit::ImageView>& kovraImageView() const { return kovraImageView_; }

private:
    bool delegateIsLoading();
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::ImageView> kovraImageView_;
    int state_ = Normal;
};
