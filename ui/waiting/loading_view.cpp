/*
 * Shows a smaller waiting bar: a spinner and label side by side in a 45-point container, centred
 * on the screen, with an optional dark rounded background. The three-argument
 * showLoadingViewWithFrameOriginY does the shared work. The two-argument path clears the
 * background first for the plain look, while showBlackBgLoadingViewWithFrameOriginY sets a
 * stretchable background, white text and a white spinner and attaches the container to a given
 * view. The plain shows here never add the container themselves.
 */
#include "ui/waiting/loading_view.h"

#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/activity_indicator.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

namespace {

kit::Color loadingTextColor() {
    Context& context = Context::current();
    return context.skin() ? context.skin()->isLoadingTextColor() : kit::Color::rgb(0x6C6C6C);
}

}  // namespace

LoadingView::LoadingView() {
    aiv_ = std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 45});
    bgImageView_ = std::make_shared<kit::ImageView>();
    activityIndicatorView_ = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray);
    activityIndicatorView_->setFrame({0, 12.5f, 20, 20});
    activityIndicatorView_->backgroundColor = kit::Color::clear();
    loadLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 12.5f, 100, 20});
    loadLabel_->font = kit::Font::system(15);
    loadLabel_->backgroundColor = kit::Color::clear();
    aiv_->addSubview(bgImageView_);
    aiv_->addSubview(activityIndicatorView_);
    aiv_->addSubview(loadLabel_);
}

kit::Rect LoadingView::frame() const { return aiv_ ? aiv_->frame() : kit::Rect(); }

void LoadingView::alignLoadingViewHCenter() {
    // Sizes the label first so the row width follows the current text. On a 320 screen with a
    // 60-point label: spinner at (320 - 90) / 2 = 115, label at 145, background from 107 and 106
    // wide, 8 points past each end.
    loadLabel_->sizeToFit();
    kit::Rect spinner = activityIndicatorView_->frame();
    kit::Rect label = loadLabel_->frame();
    spinner.origin.x = (Context::current().screenWidth() - (spinner.size.width + 10 + label.size.width)) / 2;
    activityIndicatorView_->setFrame(spinner);
    label.origin.x = spinner.origin.x + spinner.size.width + 10;
    loadLabel_->setFrame(label);
    float right = label.origin.x + label.size.width;
    bgImageView_->setFrame({spinner.origin.x - 8, 0, right - spinner.origin.x + 16, 45});
}

void LoadingView::showLoadingViewWithFrameOriginY(float y, const std::string& text,
                                                  kit::Color textColor) {
    loadLabel_->text = text;
    loadLabel_->textColor = textColor;
    alignLoadingViewHCenter();
    kit::Rect frame = aiv_->frame();
    frame.origin.y = y;
    aiv_->setFrame(frame);
    // Resetting to gray on every show undoes an earlier black-background show's white style.
    activityIndicatorView_->setStyle(kit::ActivityIndicatorStyle::Gray);
    activityIndicatorView_->startAnimating();
    isLoading_ = true;
}

void LoadingView::showLoadingViewWithFrameOriginY(float y, const std::string& text) {
    // Clearing the image here makes the next black show load it again, since that path loads only
    // when none is set.
    bgImageView_->image = nullptr;
    showLoadingViewWithFrameOriginY(y, text, loadingTextColor());
}

void LoadingView::showLoadingView() { showLoadingViewWithText(Context::current().text("isLoading")); }

void LoadingView::showLoadingViewWithText(const std::string& text) {
    // Default position: on a 480-point screen, 480 / 2 - 55 = 185.
    showLoadingViewWithFrameOriginY(Context::current().screenHeight() / 2 - 55, text);
}

void LoadingView::showLoadingViewWithFrameOriginY(float y) {
    showLoadingViewWithFrameOriginY(y, Context::current().text("isLoading"));
}

void LoadingView::showBlackBgLoadingViewWithFrameOriginY(float y, const std::string& text,
                                                         const std::shared_ptr<kit::View>& toView) {
    // Loaded once and kept across black shows, stretched around its centre at half its width and
    // height.
    if (!bgImageView_->image) {
        if (auto image = Context::current().image("blackRoundRectImage"))
            bgImageView_->image = image->stretchable(static_cast<int>(image->size().width / 2),
                                                     static_cast<int>(image->size().height / 2));
    }
    showLoadingViewWithFrameOriginY(y, text, kit::Color::whiteColor());
    // The shared show has just reset the spinner to gray, so white must come after it, and the
    // layout runs again after the style change.
    activityIndicatorView_->setStyle(kit::ActivityIndicatorStyle::White);
    alignLoadingViewHCenter();
    // A null toView leaves the container wherever it already is.
    if (toView) toView->addSubview(aiv_);
}

void LoadingView::hideLoadingView() {
    activityIndicatorView_->stopAnimating();
    // Removes the container whoever added it, and leaves the background image for the next black
    // show.
    aiv_->removeFromSuperview();
    isLoading_ = false;
}
