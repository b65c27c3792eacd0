#include "personal/screens/app_recommend_list.h"

#include <algorithm>

#include "context/context.h"
#include "kit/net/http_client.h"
#include "kit/runloop/operation_queue.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "personal/screens/app_recommend_item.h"
#include "protocol/images/img_cache.h"
#include "protocol/log_in_server.h"

namespace {
constexpr double kIconTimeoutSeconds = 30;
}  // namespace

std::vector<uint8_t> downloadRecommendIcon(const std::string& url, kit::HttpSendCanceller* canceller) {
    kit::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = size_t{4} << 20;
    auto result = kit::HttpClient::shared().send(request, kIconTimeoutSeconds, canceller);
    if (!result.ok() || result.response.status != 200) return {};
    return std::move(result.response.body);
}

AppRecommendList::AppRecommendList(const kit::Rect& frame)
    : kit::View(frame),
      canceller_(std::make_shared<kit::HttpSendCanceller>()),
      operationQueue_(std::make_unique<kit::OperationQueue>("AppRecommendIcons", 2)) {}

AppRecommendList::~AppRecommendList() {
    canceller_->cancel();
    operationQueue_->cancelAll();
    operationQueue_.reset();
}

std::shared_ptr<AppRecommendList> AppRecommendList::initWithFrame(const kit::Rect& frame, const std::string& title,
                                                                  std::weak_ptr<AppRecommendListDelegate> delegate) {
    auto list = std::make_shared<AppRecommendList>(frame);
    list->delegate_ = std::move(delegate);
    list->addTitleView(title);
    list->addScrollView();
    list->addRefreshView();
    return list;
}

void AppRecommendList::addTitleView(const std::string& title) {
    auto label = std::make_shared<kit::Label>(kit::Rect{8, 0, bounds().size.width, 40});
    label->text = title;
    label->font = kit::Font::system(15);
    addSubview(label);
}

void AppRecommendList::addScrollView() {
    const kit::Size size = bounds().size;
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 40, size.width, size.height - 40});
    maxItemCount_ = Context::current().isIpad() ? static_cast<int>((size.width - 8) / kItemPitch) : 5;
    const float height = scrollView_->bounds().size.height;
    std::weak_ptr<AppRecommendList> weak = std::static_pointer_cast<AppRecommendList>(shared_from_this());
    for (int i = 0; i < maxItemCount_; ++i) {
        auto item = AppRecommendItem::initWithFrame({}, Context::current().image("appRecommendLoadImage"), kLoadingTitle);
        item->setFrame({static_cast<float>(i) * kItemPitch + 8, 0, 50, height});
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addAction([weak](kit::GestureRecognizer& recognizer) {
            if (auto list = weak.lock()) list->itemTapped(recognizer);
        });
        item->addGestureRecognizer(tap);
        appRecommendItems_.push_back(item);
        scrollView_->addSubview(item);
    }
    scrollView_->setContentSize({static_cast<float>(maxItemCount_) * kItemPitch + 8, height});
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    addSubview(scrollView_);
}

void AppRecommendList::addRefreshView() {
    const kit::Size size = bounds().size;
    refreshView_ = std::make_shared<kit::View>(kit::Rect{0, 40, size.width, size.height - 40});
    refreshView_->backgroundColor = kit::Color::whiteColor();
    const kit::Size viewSize = refreshView_->bounds().size;

    auto label = std::make_shared<kit::Label>();
    label->text = kRefreshText;
    label->font = kit::Font::system(15);
    label->sizeToFit();
    const kit::Size labelSize = label->frame().size;

    refreshButton_ = kit::Button::create(kit::ButtonType::Custom);
    refreshButton_->setTitle(kRefreshButtonTitle);
    refreshButton_->setTitleColor(kit::Color::rgb(0xFF8000));
    refreshButton_->setTitleFont(kit::Font::system(15));
    const kit::Size titleSize = kit::Application::shared().textMeasurer().measure(
        kRefreshButtonTitle, kit::Font::system(15), viewSize.width - labelSize.width);
    const float buttonWidth = std::min(titleSize.width, viewSize.width - labelSize.width);

    const float x = (viewSize.width - labelSize.width - buttonWidth) / 2;
    const float y = (viewSize.height - labelSize.height) / 2;
    label->setFrame({x, y, labelSize.width, labelSize.height});
    refreshButton_->setFrame({x + labelSize.width, y, buttonWidth, labelSize.height});
    std::weak_ptr<AppRecommendList> weak = std::static_pointer_cast<AppRecommendList>(shared_from_this());
    refreshButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto list = weak.lock()) list->reloadApps();
    });
    refreshView_->addSubview(label);
    refreshView_->addSubview(refreshButton_);
    refreshView_->hidden = true;
    addSubview(refreshView_);
}

void AppRecommendList::reloadItems(std::vector<std::shared_ptr<PromotionItem>> items) {
    promotionItems_ = std::move(items);
    cancelImageRequest();
    itemCount_ = std::min(maxItemCount_, static_cast<int>(promotionItems_.size()));
    const auto& cache = Context::current().imgCache();
    for (int j = 0; j < itemCount_; ++j) {
        const auto& item = promotionItems_[static_cast<size_t>(j)];
        std::shared_ptr<kit::Image> icon = cache && item ? cache->getImageWithName(item->imageUrl) : nullptr;
        if (!icon) addImageRequest(j);
        const auto& view = appRecommendItems_[static_cast<size_t>(j)];
        view->hidden = false;
        view->reloadItemData(item, icon);
    }
    for (int j = itemCount_; j < maxItemCount_; ++j) appRecommendItems_[static_cast<size_t>(j)]->hidden = true;
}

void AppRecommendList::showRefreshView() { refreshView_->hidden = false; }

void AppRecommendList::reloadApps() {
    refreshView_->hidden = true;
    if (auto delegate = delegate_.lock()) delegate->reloadApps();
}

void AppRecommendList::addImageRequest(int index) {
    if (index < 0 || index >= static_cast<int>(promotionItems_.size())) return;
    const auto& item = promotionItems_[static_cast<size_t>(index)];
    // The worker gets its own copy of the address: the list may be replaced while it reads.
    if (!item || !item->imageUrl || item->imageUrl->empty()) return;
    const std::string url = *item->imageUrl;
    std::weak_ptr<AppRecommendList> weak = std::static_pointer_cast<AppRecommendList>(shared_from_this());
    std::shared_ptr<ImgCache> cache = Context::current().imgCache();
    std::shared_ptr<kit::HttpSendCanceller> canceller = canceller_;
    operationQueue_->add([weak, url, index, cache, canceller](kit::Operation& operation) {
        auto bytes = downloadRecommendIcon(url, canceller.get());
        if (bytes.empty() || operation.isCancelled() || !cache) return;
        cache->writeToFileWithName(url, bytes);
        operation.runOnMainAndWait([weak, index] {
            if (auto list = weak.lock()) list->reloadAppRecommendItemWithIndex(index);
        });
    });
}

void AppRecommendList::cancelImageRequest() { operationQueue_->cancelAll(); }

void AppRecommendList::reloadAppRecommendItemWithIndex(int index) {
    if (index < 0 || index >= itemCount_ || index >= static_cast<int>(promotionItems_.size())) return;
    const auto& cache = Context::current().imgCache();
    const auto& item = promotionItems_[static_cast<size_t>(index)];
    if (!cache || !item) return;
    appRecommendItems_[static_cast<size_t>(index)]->setImageWithCurveEaseInAnimation(cache->getImageWithName(item->imageUrl));
}

void AppRecommendList::itemTapped(kit::GestureRecognizer& recognizer) {
    auto delegate = delegate_.lock();
    if (delegate) delegate->didSelectItem(dynamic_cast<AppRecommendItem*>(recognizer.view()));
}
