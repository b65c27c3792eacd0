// The map screen's bottom bar: nearby search, routes and more, the new-version badge, and the
// notices it fetches for the "more" screen's banner with their pictures, one at a time.
#pragma once

#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit
class Notice;
class NoticeRequest;
class NoticeResult;
class FindImageRequest;

class NavigationBarView : public kit::View {
public:
    // Builds the bar and decides the badge; the requests are made when first needed.
    NavigationBarView();
    std::string className() const override { return "NavigationBarView"; }

    // Shows the badge when the setting "openUpgradePrompt" is missing or "YES" and the bootstrap
    // offers an upgrade URL, tells the "more" screen the same, and removes the badge otherwise.
    void setBannerImageView();

    void localSearchButtonClicked();
    void trafficButtonClicked();
    void moreButtonClicked();

    void noticeRequestFinished(const std::shared_ptr<NoticeResult>& result);
    void downloadNoticeImageWithNoticeArray(const std::vector<std::shared_ptr<Notice>>& notices);
    void sendImageRequest();
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& bytes);

    const std::shared_ptr<kit::Button>& localSearchButton() const { return localSearchButton_; }
    const std::shared_ptr<kit::Button>& trafficButton() const { return trafficButton_; }
    const std::shared_ptr<kit::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<kit::ImageView>& bannerImageView() const { return bannerImageView_; }
    // Kept for the old name of the badge.
    const std::shared_ptr<kit::ImageView>& newVersionMark() const { return bannerImageView_; }
    const std::shared_ptr<NoticeRequest>& noticeRequest() const { return noticeRequest_; }
    const std::shared_ptr<FindImageRequest>& imageRequest() const { return imageRequest_; }
    size_t queuedImages() const { return noticeImgArray_.size(); }
    bool imgRequestIsLoading() const { return imgRequestIsLoading_; }

private:
    void build();
    NoticeRequest& ensureNoticeRequest();
    static bool imageCached(const std::string& url);

    std::shared_ptr<NoticeRequest> noticeRequest_;
    std::deque<std::shared_ptr<Notice>> noticeImgArray_;
    std::shared_ptr<FindImageRequest> imageRequest_;
    bool imgRequestIsLoading_ = false;
    std::shared_ptr<kit::Button> localSearchButton_, trafficButton_, moreButton_;
    std::shared_ptr<kit::ImageView> bannerImageView_;
};
