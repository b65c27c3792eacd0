/*
 * Builds the main bottom bar: local search, traffic, and a narrow More button, plus an upgrade
 * badge shown when an upgrade is offered. Each tap logs a record and pushes its screen through
 * MapScreenNavigation. Opening More while it holds no notices fetches them. Fetched notices go to
 * the More view, and their images are downloaded one at a time from a first-in, first-out queue
 * that skips images already cached. Both requests reach the bar only through weak pointers, so
 * they need the bar to be owned by a shared pointer and their late results are dropped once it is
 * gone.
 */
#include "mapscreen/screens/navigation_bar_view.h"

#include <filesystem>

#include "search/stores/auxiliary_func_places.h"
#include "context/context.h"
#include "context/context_callbacks.h"
#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "mapscreen/mapview/map_screen_navigation.h"
#include "personal/screens/more_view.h"
#include "protocol/notice_request.h"
#include "protocol/notice_result.h"
#include "search/screens/local_search_controller.h"
#include "transit/screens/routes/traffic_search_controller.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"

namespace {
// Sets the stretch caps at half the width and height, so the picture stretches from its middle: a
// 20 by 48 image gets caps of 10 and 24. A missing picture gives null.
std::shared_ptr<kit::Image> stretchedHalf(const std::string& key) {
    auto image = Context::current().image(key);
    if (!image) return nullptr;
    return image->stretchable(static_cast<int>(image->size().width * 0.5f),
                              static_cast<int>(image->size().height * 0.5f));
}
}  // namespace

NavigationBarView::NavigationBarView() {
    // build must run first, because it creates the banner view that setBannerImageView uses.
    build();
    setBannerImageView();
}

namespace {
// The title and its style are set only when a title is given; the More button passes an empty one
// and shows only its image.
std::shared_ptr<kit::Button> barButton(kit::Rect frame, const std::string& title, const std::string& image) {
    auto button = kit::Button::create(kit::ButtonType::Custom, frame);
    button->setBackgroundImage(stretchedHalf("navigationBarBgImage"));
    button->setBackgroundImage(stretchedHalf("navigationBarBgPressImage"), kit::ControlStateHighlighted);
    if (!title.empty()) {
        button->setTitle(title);
        button->setTitleColor(kit::Color::black());
        button->setTitleFont(kit::Font::system(14));
    }
    button->setImage(Context::current().image(image));
    return button;
}
}  // namespace

void NavigationBarView::build() {
    const float w = Context::current().screenWidth();
    setFrame({0, 0, w, 48});
    Context& context = Context::current();
    backgroundColor = context.skin() ? context.skin()->bgColor() : kit::Color::rgb(0xEBEBEB);
    // The two text buttons share the width left after the 50-point More button: 135 each when w =
    // 320. Each next element starts at the previous one's right edge.
    localSearchButton_ = barButton({0, 0, (w - 50) * 0.5f, 48}, Context::current().text("local"), "searchLocalImage");
    addSubview(localSearchButton_);
    auto gap1 = std::make_shared<kit::ImageView>(Context::current().image("navigationBarGapLine1Image"));
    gap1->setFrame({localSearchButton_->frame().maxX(), 0, gap1->frame().width(), gap1->frame().height()});
    addSubview(gap1);
    trafficButton_ = barButton({gap1->frame().maxX(), 0, (w - 50) * 0.5f, 48}, Context::current().text("traffic"),
                               "searchLineImage");
    addSubview(trafficButton_);
    auto gap2 = std::make_shared<kit::ImageView>(Context::current().image("navigationBarGapLine2Image"));
    gap2->setFrame({trafficButton_->frame().maxX(), 0, gap2->frame().width(), gap2->frame().height()});
    addSubview(gap2);
    moreButton_ = barButton({gap2->frame().maxX(), 0, 50, 48}, "", "moreImage");
    addSubview(moreButton_);
    // The view is not shared yet: the buttons reach it through its address, which lives as
    // long as the buttons it owns.
    localSearchButton_->addAction(kit::ControlEventTouchUpInside,
                                  [this](kit::Control&) { localSearchButtonClicked(); });
    trafficButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { trafficButtonClicked(); });
    moreButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { moreButtonClicked(); });
    // This frame only gives the badge its origin; setBannerImageView resizes it to the picture.
    bannerImageView_ = std::make_shared<kit::ImageView>(kit::Rect{w - 24, 0, 28, 20.5f});
}

void NavigationBarView::setBannerImageView() {
    Context& context = Context::current();
    auto prompt = Context::current().setting("openUpgradePrompt");
    // The offer counts when openUpgradePrompt is unset or "YES" and the callback exists and
    // returns true.
    const bool offered = (!prompt || *prompt == "YES") && context.callbacks().upgradeUrlOffered &&
                         context.callbacks().upgradeUrlOffered();
    // The More view's new-version flag is updated whether or not the badge is shown.
    if (context.moreView()) {
        context.moreView()->setHasNewVersion(offered);
        context.moreView()->reloadScrollView();
    }
    if (!offered) {
        bannerImageView_->removeFromSuperview();
        return;
    }
    auto image = Context::current().image("tabItem2UpgradeUnselectedImage");
    bannerImageView_->image = image;
    kit::Rect f = bannerImageView_->frame();
    // The badge keeps its origin; without a picture it also keeps its previous size.
    if (image) f.size = image->size();
    bannerImageView_->setFrame(f);
    addSubview(bannerImageView_);
}

void NavigationBarView::localSearchButtonClicked() {
    Context::current().addRecord("DAC");
    MapScreenNavigation::push(
        std::make_shared<LocalSearchController>(AuxiliaryFunc::getCurrentSearchPlaceObject(), true),
        Context::current().setting("showLocalSearchPagePrompt") != "YES");
}

void NavigationBarView::trafficButtonClicked() {
    Context::current().addRecord("DAD");
    MapScreenNavigation::push(std::make_shared<TrafficSearchController>(0), true);
}

NoticeRequest& NavigationBarView::ensureNoticeRequest() {
    if (!noticeRequest_) {
        // Built once and reused for every later More tap. The result is cast to NoticeResult, so a
        // result of any other type arrives as null.
        std::weak_ptr<NavigationBarView> weak = std::static_pointer_cast<NavigationBarView>(shared_from_this());
        noticeRequest_ = std::make_shared<NoticeRequest>(
            weak, [weak](const std::shared_ptr<RequestResult>& result) {
                if (auto bar = weak.lock()) bar->noticeRequestFinished(std::dynamic_pointer_cast<NoticeResult>(result));
            });
    }
    return *noticeRequest_;
}

void NavigationBarView::moreButtonClicked() {
    Context::current().addRecord("DAE");
    auto more = Context::current().moreView();
    // Notices are fetched only when the More view exists and holds none, so they are not fetched
    // again once some are stored.
    if (more && more->noticeArray().empty()) ensureNoticeRequest().sendRequest();
    MapScreenNavigation::push(more, true);
}

void NavigationBarView::noticeRequestFinished(const std::shared_ptr<NoticeResult>& result) {
    // A null or empty result leaves the More view's notices as they were.
    if (!result || result->noticeArray.empty()) return;
    downloadNoticeImageWithNoticeArray(result->noticeArray);
    Context& context = Context::current();
    if (context.moreView()) {
        context.moreView()->setNoticeArray(result->noticeArray);
        context.moreView()->reloadScrollView();
    }
}

bool NavigationBarView::imageCached(const std::string& url) {
    Context& context = Context::current();
    return context.imgCache() && context.imgCache()->imageIsExist(url);
}

void NavigationBarView::downloadNoticeImageWithNoticeArray(const std::vector<std::shared_ptr<Notice>>& notices) {
    for (const auto& notice : notices)
        if (notice && !notice->imageUrl.empty() && !imageCached(notice->imageUrl)) noticeImgArray_.push_back(notice);
    sendImageRequest();
}

void NavigationBarView::sendImageRequest() {
    // Only one image request runs at a time. A call made while one is loading does nothing, and
    // the finish handler starts the next.
    if (imgRequestIsLoading_ || noticeImgArray_.empty()) return;
    if (!imageRequest_) {
        std::weak_ptr<NavigationBarView> weak = std::static_pointer_cast<NavigationBarView>(shared_from_this());
        imageRequest_ = FindImageRequest::initWithDelegate(
            weak, [weak](FindImageRequest&, const std::optional<std::vector<uint8_t>>& bytes) {
                if (auto bar = weak.lock()) bar->imageRequestFinishedAction(bytes);
            });
    }
    imgRequestIsLoading_ = true;
    // The front notice stays queued while its image loads, so the finish handler can mark and then
    // remove it.
    imageRequest_->setRequestUrl(noticeImgArray_.front()->imageUrl);
    imageRequest_->sendRequest();
}

void NavigationBarView::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& bytes) {
    // The flag is cleared first, or the sendImageRequest call at the end would return without
    // starting the next image.
    imgRequestIsLoading_ = false;
    if (!noticeImgArray_.empty()) {
        if (bytes && !bytes->empty()) noticeImgArray_.front()->setDataReceived(true);
        // The front is removed whether the download worked or not, so a failed image is not tried
        // again. Only non-empty bytes mark it as received.
        noticeImgArray_.pop_front();
    }
    while (!noticeImgArray_.empty() && imageCached(noticeImgArray_.front()->imageUrl)) noticeImgArray_.pop_front();
    sendImageRequest();
}
