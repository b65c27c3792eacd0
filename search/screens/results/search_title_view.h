// The search box in the place list's navigation bar: the words and a grey subtitle.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/base/view.h"

class SearchTitleDelegate {
public:
    virtual ~SearchTitleDelegate() = default;
    virtual void onSearchTitleClicked() = 0;
};

class SearchTitleView : public kit::View {
public:
    static std::shared_ptr<SearchTitleView> initWithFrame(const kit::Rect& frame,
                                                          std::weak_ptr<SearchTitleDelegate> delegate = {});
    explicit SearchTitleView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "SearchTitleView"; }

    // An empty text leaves its label as it was; the words are cut so the subtitle fits.
    void setTitle(const std::string& title, const std::string& subTitle);
    void tapGestureRecognizer();

    std::shared_ptr<kit::Button> titleButton;
    std::weak_ptr<SearchTitleDelegate> searchTitleDelegate;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> subTitleLabel;
    kit::Size labelSize;

private:
    void addLabelViewWithFrame(const kit::Rect& frame);
};
