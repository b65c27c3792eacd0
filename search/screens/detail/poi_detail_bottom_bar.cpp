// The bar of bottom buttons of the place detail view, the WeChat button over it, the menu
// button, the bar's hiding on scroll and the loading indicator above it.
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "ui/labels/label_img_view.h"
#include "ui/lists/floating_clearance.h"
#include "ui/waiting/loading_view.h"
#include "ui/base/view_helper.h"

std::shared_ptr<kit::View> PoiDetailBaseView::getBottomButtonsView() {
    auto src = source();
    std::weak_ptr<ButtonsViewDelegate> buttonsDelegate = delegate_;
    // The bar sits two bar heights above the screen's bottom and takes its buttons from the data
    // source, or gets none without one; the delegate is handed over as a weak reference.
    auto bar = ButtonsView::create({0, screenHeight() - 2 * kBarHeight, screenWidth(), kBarHeight}, buttonsDelegate,
                                   src ? src->bottomButtonPropertyArray() : std::vector<std::shared_ptr<ButtonProperty>>{},
                                   kit::Color::whiteColor());
    // The WeChat button spans the whole bar and is then shown or hidden according to the current
    // open method.
    addWXShareButtonToView(*bar);
    showOrHideWXShareButton();
    return bar;
}

void PoiDetailBaseView::addBottomToolView() {
    bottomToolBtnsView_ = getBottomToolBtnView();
    if (!bottomToolBtnsView_) return;
    kit::Rect f = bottomToolBtnsView_->frame();
    // Placed one point below flush with the view's bottom edge, so the bar runs a point past it.
    f.origin = {0, frame().size.height - f.size.height + 1};
    bottomToolBtnsView_->setFrame(f);
    addSubview(bottomToolBtnsView_);
}

void PoiDetailBaseView::addWXShareButtonToView(kit::View& bar) {
    weiXinShareButton_ = kit::Button::create(kit::ButtonType::Custom, {0, 0, screenWidth(), kBarHeight});
    weiXinShareButton_->setTitle("发送微信好友");
    weiXinShareButton_->setTitleFont(kit::Font::boldSystem(20));
    // The shadow colour is set only when a skin is present; the shadow offset is set either way.
    if (auto* skin = Context::current().skin().get()) weiXinShareButton_->titleLabel()->shadowColor = skin->stringShadowColor();
    weiXinShareButton_->titleLabel()->shadowOffset = {0, -1};
    if (auto image = skinImage("wxShareImage")) weiXinShareButton_->setBackgroundImage(image->stretchable(0, 0));
    std::weak_ptr<PoiDetailBaseViewDelegate> weak = delegate_;
    // The action holds the delegate weakly and does nothing once the delegate is gone.
    weiXinShareButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
        if (auto d = weak.lock()) d->weiXinShareButtonClicked(dynamic_cast<kit::Button*>(&sender));
    });
    bar.addSubview(weiXinShareButton_);
}

void PoiDetailBaseView::showOrHideWXShareButton() {
    if (!weiXinShareButton_) return;
    // Shown only when the context's open method equals 2; any other value hides it.
    weiXinShareButton_->hidden = !(Context::current().getOpenMethods() == 2);
}

void PoiDetailBaseView::addButtonView() {
    auto src = source();
    // Only places with food get a menu button.
    if (!src || !src->poiHasFood()) return;
    std::weak_ptr<PoiDetailBaseViewDelegate> weak = delegate_;
    menuButton_ = ViewHelper::getButtonWithImageName("menuButtonImage", [weak](kit::Button& button) {
        if (auto d = weak.lock()) d->menuButtonClicked(&button);
    });
    kit::Size size = menuButton_->frame().size;
    float barY = bottomToolBtnsView_ ? bottomToolBtnsView_->frame().origin.y : frame().size.height;
    // Right-aligned to the screen and 30 points above the bottom bar's top, or above the view's
    // bottom when there is no bar.
    menuButton_->setFrame({screenWidth() - size.width, barY - 30 - size.height, size.width, size.height});
    addSubview(menuButton_);
    // The last block's prices and chevrons scroll up clear of the button; the content already
    // ends with the bottom space and the bar's height.
    if (scrollView_) {
        const float bar = bottomToolBtnsView_ ? bottomToolBtnsView_->frame().size.height : 0;
        FloatingClearance::keepEndClear(*scrollView_, *menuButton_, kBottomSpace + bar);
    }
}

void PoiDetailBaseView::reloadBookmarkImage(LabelImgView& view) {
    auto src = source();
    auto property = src ? src->bookmarkImageTitle() : nullptr;
    if (!property) return;
    view.setContentImage(skinImage(property->imageName));
    view.setSubTiTleText(property->title);
    view.resetFrameForSubView();
}

void PoiDetailBaseView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get()) return;
    // Only the main scroll view counts; the bar moves only when barHiding_ yields a value, and
    // that value is used as the hide flag.
    if (auto hide = barHiding_.scrolled(scrollView)) moveFilterViewToHide(*hide);
}

void PoiDetailBaseView::moveFilterViewToHide(bool hide) {
    if (!bottomToolBtnsView_) return;
    kit::Rect f = bottomToolBtnsView_->frame();
    // With bar height H and screen height S, showing sets y = S - kBarHeight - H + 2 and hiding
    // sets y = S - kBarHeight + 2, so hiding pushes the bar down by its own height.
    f.origin.y = screenHeight() - kBarHeight - (hide ? 0 : f.size.height) + 2;
    auto bar = bottomToolBtnsView_;
    // The bar is captured by shared pointer, so the animation closure holds its own reference to
    // it.
    kit::Animator::animate(0.3, [bar, f] { bar->setFrame(f); });
}

void PoiDetailBaseView::showBottomLoadingView() {
    auto loading = Context::current().loadingView();
    if (!loading) return;
    float bar = bottomToolBtnsView_ ? bottomToolBtnsView_->frame().size.height : 0;
    // A view 600 high with a 49 high bar and a 40 high loader gives y = 600 - 49 - 5 - 40 = 506,
    // five points above the bar.
    float y = frame().size.height - bar - 5 - loading->frame().size.height;
    loading->showBlackBgLoadingViewWithFrameOriginY(y, AuxiliaryFunc::languageText("isLoading"),
                                                    std::static_pointer_cast<kit::View>(shared_from_this()));
}

void PoiDetailBaseView::hideBottomLoadingView() {
    // Hides whatever the shared loading view is showing; does nothing when the context has no
    // loading view.
    if (auto loading = Context::current().loadingView()) loading->hideLoadingView();
}
