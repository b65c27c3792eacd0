// The strip of recommended applications on the More screen: up to five icons (more on a
// tablet) downloaded in the background, or a reload offer when the bootstrap login failed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class GestureRecognizer;
class HttpSendCanceller;
class Label;
class OperationQueue;
class ScrollView;
}  // namespace kit
class AppRecommendItem;
class PromotionItem;

class AppRecommendListDelegate {
public:
    virtual ~AppRecommendListDelegate() = default;
    virtual void didSelectItem(AppRecommendItem* item) = 0;
    virtual void reloadApps() = 0;
};

class AppRecommendList : public kit::View {
public:
    static constexpr float kItemPitch = 58;
    static constexpr const char* kLoadingTitle = "加载中...";
    static constexpr const char* kRefreshText = "网络状态不好，点击此处";
    static constexpr const char* kRefreshButtonTitle = "重新加载";

    static std::shared_ptr<AppRecommendList> initWithFrame(const kit::Rect& frame, const std::string& title,
                                                           std::weak_ptr<AppRecommendListDelegate> delegate);
    explicit AppRecommendList(const kit::Rect& frame);
    // Stops the downloads: queued ones are dropped, a running one ends at once.
    ~AppRecommendList() override;
    std::string className() const override { return "AppRecommendList"; }

    // Shows the first applications of this list (kept as given: a bootstrap answer that
    // refills its own list later changes nothing here); queued icon downloads of the list
    // before are dropped.
    void reloadItems(std::vector<std::shared_ptr<PromotionItem>> items);
    void showRefreshView();
    // The reload button: hides the offer and asks the delegate.
    void reloadApps();

    void addImageRequest(int index);
    void cancelImageRequest();
    // On the main thread: item view index fades in the icon the image cache now has.
    void reloadAppRecommendItemWithIndex(int index);
    void itemTapped(kit::GestureRecognizer& recognizer);

    int maxItemCount() const { return maxItemCount_; }
    int itemCount() const { return itemCount_; }
    const std::vector<std::shared_ptr<AppRecommendItem>>& appRecommendItems() const { return appRecommendItems_; }
    const std::shared_ptr<kit::View>& refreshView() const { return refreshView_; }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::Button>& refreshButton() const { return refreshButton_; }
    // Tests wait on it for the downloads to end.
    kit::OperationQueue& operationQueue() const { return *operationQueue_; }

private:
    void addTitleView(const std::string& title);
    void addScrollView();
    void addRefreshView();

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::View> refreshView_;
    std::shared_ptr<kit::Button> refreshButton_;
    std::weak_ptr<AppRecommendListDelegate> delegate_;
    int maxItemCount_ = 5;
    int itemCount_ = 0;
    std::vector<std::shared_ptr<PromotionItem>> promotionItems_;
    std::vector<std::shared_ptr<AppRecommendItem>> appRecommendItems_;
    std::shared_ptr<kit::HttpSendCanceller> canceller_;
    std::unique_ptr<kit::OperationQueue> operationQueue_;
};

// Reads an icon on a queue thread: the bytes at the address, or none. Shared by the strip and
// the list screen.
std::vector<uint8_t> downloadRecommendIcon(const std::string& url, kit::HttpSendCanceller* canceller);
