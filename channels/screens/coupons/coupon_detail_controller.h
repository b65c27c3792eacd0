// One coupon: its full record is asked for once, then its supplier logo and tip picture, and the
// page shows title, offer, users, the large picture (which can be reloaded), the details, the
// supplier and the usage notes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "channels/records/coupon.h"
#include "kit/base/geometry.h"
#include "kit/ui/base/view.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class ScrollView;
}  // namespace kit
class FindImageRequest;
class LoadingView;
class RequestResult;
class RetrieveCouponRequest;

class CouponDetailViewDelegate {
public:
    virtual ~CouponDetailViewDelegate() = default;
    virtual void refreshImageButtonClicked() = 0;
};

class CouponDetailView : public kit::View {
public:
    static constexpr const char* kFromText = "本优惠来自";
    static constexpr const char* kNotesTitle = "使用须知";

    CouponDetailView(const kit::Rect& frame, std::weak_ptr<CouponDetailViewDelegate> delegate,
                     std::weak_ptr<Coupon> dataSource);
    std::string className() const override { return "CouponDetailView"; }

    void refreshDetailImageView(const std::shared_ptr<kit::Image>& image);
    void detailImageLoadFail();
    void reloadButtonClicked();

    std::weak_ptr<CouponDetailViewDelegate> delegate;
    std::weak_ptr<Coupon> dataSource;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::ImageView> topBgImageView, topDetailBgImageView, tipImageView, detailImageView,
        supplierLogoView;
    std::shared_ptr<kit::Button> reloadButton;
    std::shared_ptr<kit::View> commentView;
    float yOff = 0, detailLabelYvalue = 0, contentsizeH = 0;

private:
    void build(const Coupon& coupon);
    void addTopTitleView(const Coupon& coupon);
    void addTopDetailView(const Coupon& coupon);
    void addSupplierCommentView(const Coupon& coupon);
    std::shared_ptr<kit::Label> addLabelWithText(const std::string& text, float fontSize,
                                                 const std::optional<kit::Color>& textColor, float maxWidth,
                                                 kit::View& toView, float x = 16);
};

class CouponDetailController : public BaseViewController, public CouponDetailViewDelegate {
public:
    static constexpr const char* kFields = "01020304050607080910";

    explicit CouponDetailController(std::shared_ptr<Coupon> coupon);
    ~CouponDetailController() override;
    std::string className() const override { return "CouponDetailController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void retrieveCouponRequestFinished(const std::shared_ptr<RequestResult>& result);
    void showViewIfNeeded();
    void requestFail();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void downloadCouponImage();
    void sendImageRequestWithUrl(const std::optional<std::string>& url);
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data);
    void handleDetailImageRequest(const std::optional<std::vector<uint8_t>>& data);
    void refreshImageButtonClicked() override;

    std::shared_ptr<Coupon> coupon;
    std::shared_ptr<LoadingView> loadingView;
    std::shared_ptr<RetrieveCouponRequest> retrieveCouponRequest;
    std::shared_ptr<FindImageRequest> imageRequest;
    std::shared_ptr<CouponDetailView> couponDetailView;

private:
    void showAlert(const std::string& message);
    // Not empty, not cached and not yet arrived for this page.
    bool missing(const std::optional<std::string>& url) const;
    // Logo and tip addresses whose download arrived: they count as present for this page even
    // when the image cache could not keep them.
    std::set<std::string> arrived_;
};
