// The base of the channel item details (show, exhibition, film): it keeps the item record, sends
// once the retrieve that completes that very record, fetches the pictures one after the other,
// turns answers into the loading, content and failure states, and answers the merchant rows.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/channel_record.h"
#include "channels/screens/merchant_info_view.h"
#include "kit/ui/base/view.h"
#include "ui/base/base_view_controller.h"

class DataOperateRequest;
class FindImageRequest;
class LoadingAnimationView;
class PlaceObject;
class RequestResult;
class RetrieveFindRequest;
namespace kit {
class Image;
class ImageView;
class ScrollView;
}  // namespace kit

// What the default detail view shows besides the merchant rows.
class ResultDetailDataSourceProtocol {
public:
    virtual ~ResultDetailDataSourceProtocol() = default;
    virtual std::shared_ptr<kit::Image> image() { return nullptr; }
    virtual std::optional<std::string> name() { return std::nullopt; }
    // 0 to 10; -1 for no hot-level picture.
    virtual int hot() { return -1; }
    virtual std::optional<std::string> timeDesc() { return std::nullopt; }
    virtual std::optional<std::string> price() { return std::nullopt; }
    virtual std::optional<std::string> introduction() { return std::nullopt; }
};

class FindResultDetailDataSource : public MerchantInfoViewDataSourceImp, public ResultDetailDataSourceProtocol {
public:
    FindResultDetailDataSource() : MerchantInfoViewDataSourceImp(nullptr, std::nullopt, 0, 0) {}
};

// What the details' controller asks of its view.
class ResultDetailView : public kit::View {
public:
    using kit::View::View;
    virtual void setViewWithDataSource() = 0;
    void showLoadingView();
    void hideLoadingView();
    void showFailPrompt(const std::string& text);
    virtual void refreshTopImageView() = 0;
    virtual void setLoadFailBgImage() = 0;
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

protected:
    // The scroll view over the screen less the bar, and the shared loading indicator shown at once.
    void addScrollViewAndLoading();
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<LoadingAnimationView> loadingView_;
};

// The picture, name, hot level, time and price on top; the merchant block; the introduction.
class FindResultDetailView : public ResultDetailView {
public:
    static constexpr float kPictureX = 8, kPictureY = 10;

    FindResultDetailView(const kit::Rect& frame, std::shared_ptr<ResultDetailDataSourceProtocol> dataSource,
                         std::weak_ptr<MerchantInfoViewDelegate> delegate);
    std::string className() const override { return "FindResultDetailView"; }

    void setViewWithDataSource() override;
    void refreshTopImageView() override;
    void setLoadFailBgImage() override;

    const std::shared_ptr<kit::View>& topView() const { return topView_; }
    const std::shared_ptr<kit::ImageView>& topImageView() const { return topImageView_; }
    const std::shared_ptr<kit::View>& imageBgView() const { return imageBgView_; }
    const std::shared_ptr<MerchantInfoView>& merchantInfoView() const { return merchantInfoView_; }
    const std::shared_ptr<kit::View>& introductionView() const { return introductionView_; }

private:
    void addTopView();
    // A picture and a text beside it; the row's bottom.
    float addInfoRow(const std::string& imageName, const std::string& text, float y, float x, float right);

    std::shared_ptr<ResultDetailDataSourceProtocol> dataSource_;
    std::weak_ptr<MerchantInfoViewDelegate> delegate_;
    std::shared_ptr<kit::View> topView_;
    std::shared_ptr<kit::ImageView> topImageView_;
    std::shared_ptr<kit::View> imageBgView_;
    kit::Rect topBgImageViewFrame_;
    // The top block's bottom, its saw-tooth line included.
    float topBottom_ = 0;
    std::shared_ptr<MerchantInfoView> merchantInfoView_;
    std::shared_ptr<kit::View> introductionView_;
};

class FindResultDetailController : public BaseViewController, public MerchantInfoViewDelegate {
public:
    explicit FindResultDetailController(std::shared_ptr<CompletableChannelRecord> findResult);
    ~FindResultDetailController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // Hooks: the shop whose telephone is dialled, the route place, the pictures still to fetch,
    // sending the retrieve again.
    virtual void setShopInfo() {}
    void setShopInfo(std::shared_ptr<ShopInfoDataSourceDelegate> shopInfo) { shopInfo_ = std::move(shopInfo); }
    virtual std::shared_ptr<PlaceObject> getCurrentPlaceObject() { return nullptr; }
    virtual std::vector<std::string> getImageUrlArrayWithObject() { return {}; }
    virtual void sendNewRequest() {}

    // Shows a record that needed no retrieve.
    void setViewState(const std::shared_ptr<CompletableChannelRecord>& record);
    void addImageUrlToArrayWithResult();
    void sendImageRequest();
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data);
    void refreshImageView();
    // The retrieve's answer (null on a transport failure).
    virtual void dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& answer);
    void popViewAndSendNewRequest();

    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;

    const std::shared_ptr<CompletableChannelRecord>& result() const { return result_; }
    int cityId() const { return cityId_; }
    const std::shared_ptr<RetrieveFindRequest>& retrieveFindRequest() const { return retrieveFindRequest_; }
    const std::deque<std::string>& imageUrlArray() const { return imageUrlArray_; }
    bool imgRequestIsLoading() const { return imgRequestIsLoading_; }
    bool loadingViewHidden() const { return loadingViewHidden_; }
    const std::shared_ptr<ResultDetailView>& detailView() const { return findResultDetailView_; }
    const std::shared_ptr<MerchantInfoViewDataSourceImp>& dataSource() const { return dataSource_; }

    // Points a retrieve's answer at the record, so that the answer completes it in place.
    static void pointAnswerAt(DataOperateRequest& request, const std::shared_ptr<CompletableChannelRecord>& record);
    // The record an answer completed; null when it carried none.
    static std::shared_ptr<CompletableChannelRecord> answeredRecord(const std::shared_ptr<RequestResult>& answer);

protected:
    // The request answers this screen (made before the screen was shared).
    void bindToThis(DataOperateRequest& request);
    // The map button enabled or not.
    void setMapButtonEnabled(bool enabled) { setRightButtonItemEnabled(enabled); }
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::shared_ptr<CompletableChannelRecord> result_;
    int cityId_ = 0;
    std::shared_ptr<RetrieveFindRequest> retrieveFindRequest_;
    bool findRequstIsLoading_ = false;
    std::shared_ptr<FindImageRequest> imageRequest_;
    std::deque<std::string> imageUrlArray_;
    bool imgRequestIsLoading_ = false;
    std::shared_ptr<MerchantInfoViewDataSourceImp> dataSource_;
    std::shared_ptr<ResultDetailView> findResultDetailView_;
    bool loadingViewHidden_ = false;
    std::shared_ptr<ShopInfoDataSourceDelegate> shopInfo_;
};
