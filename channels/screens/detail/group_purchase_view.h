// The group-purchase detail page: the offer picture with its text, a buy bar that stays at the
// top while the page scrolls, refund terms and buyers, the shop, the set meal, the illustrated
// details, the purchase notice and the partner's service telephone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/screens/detail/rush_purchase_view.h"
#include "channels/screens/merchant_info_view.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"

namespace kit {
class Image;
class ImageView;
class ScrollView;
}  // namespace kit
class ImageBorderDecorateView;
class TableCellViewDataSource;

// Everything the page shows of one offer.
class GroupPurchaseViewDataSource : public RushPurchaseViewDataSource {
public:
    using Text = std::optional<std::string>;
    ~GroupPurchaseViewDataSource() override = default;
    virtual std::shared_ptr<TableCellViewDataSource> getServiceTelTableDataSourceWithCellWidth(float width) = 0;
    virtual std::shared_ptr<kit::Image> topImage() = 0;
    virtual std::shared_ptr<kit::Image> gpWebSitImage() = 0;
    virtual std::shared_ptr<kit::Image> setMealDetailImage() = 0;
    virtual Text groupPurchaseDetail() = 0;
    virtual Text refundDescription() = 0;
    virtual Text purchaseCountText() = 0;
    virtual Text setMealDetail() = 0;
    virtual Text purchaseNotice() = 0;
    virtual Text methodOfRefund() = 0;
    virtual Text graphicDetailUrl() = 0;
    virtual bool hasMealDeatailImage() = 0;
    virtual bool canRefund() = 0;
    virtual bool supportFastPurchase() = 0;
    virtual std::shared_ptr<MerchantInfoViewDataSource> merchantDataSource() = 0;
};

class GroupPurchaseViewDelegate : public MerchantInfoViewDelegate, public RushPurchaseViewDelegate {
public:
    virtual void serviceTelTableItemClicked() = 0;
    virtual void tuWenXiangQingClicked() = 0;
};

class GroupPurchaseView : public kit::View, public kit::TableViewDelegate {
public:
    static constexpr float kMargin = 8;

    // Builds the whole page at once.
    static std::shared_ptr<GroupPurchaseView> initWithFrame(const kit::Rect& frame,
                                                            std::weak_ptr<GroupPurchaseViewDataSource> dataSource,
                                                            std::weak_ptr<GroupPurchaseViewDelegate> delegate);
    GroupPurchaseView(const kit::Rect& frame, std::weak_ptr<GroupPurchaseViewDataSource> dataSource,
                      std::weak_ptr<GroupPurchaseViewDelegate> delegate);
    std::string className() const override { return "GroupPurchaseView"; }

    // After each downloaded picture.
    void update();
    void updateTopImageView();
    void updateSetMealImageView();
    // The record request failed: the placeholder shows its failure picture.
    void setLoadFailBgImage();
    // The refund method part opens or closes.
    void showOrHideRefundBottomView();

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::View>& rushPurchaseView() const { return rushPurchaseView_; }
    const std::shared_ptr<kit::View>& rushPurchaseShadowView() const { return rushPurchaseShadowView_; }
    kit::Rect rushPurchaseViewInitRect() const { return rushPurchaseViewInitRect_; }
    const std::shared_ptr<kit::ImageView>& topImageView() const { return topImageView_; }
    const std::shared_ptr<kit::ImageView>& setMealImageView() const { return setMealImageView_; }
    const std::shared_ptr<kit::View>& imageBgView() const { return imageBgView_; }
    const std::shared_ptr<kit::View>& refundBottomView() const { return refundBottomView_; }
    const std::shared_ptr<kit::ImageView>& refundArrow() const { return refunImageView_; }
    bool refundViewExpanded() const { return refundViewExpanded_; }
    // Blocks that move with the refund part and with the set-meal picture.
    const std::vector<std::shared_ptr<kit::View>>& viewsBelowRefundView() const { return viewsBelowRefundView_; }
    const std::vector<std::shared_ptr<kit::View>>& viewsBelowSetMealImage() const { return viewsBelowSetMealImage_; }
    const std::shared_ptr<kit::TableView>& serviceTelTable() const { return serviceTelTable_; }

private:
    void build();
    // Places a bordered block below the last one (gap 7, or M) and makes it the last.
    std::shared_ptr<kit::View> placeBlock(const std::shared_ptr<kit::View>& block, float gap);
    std::shared_ptr<kit::View> frame3(const std::shared_ptr<kit::View>& content, kit::EdgeInsets insets);
    void getTopImageView();
    void getGroupPurchaseDetailView(float pictureBottom);
    void getRushPurchaseView(float y);
    void getRefundAndPurchaseCountView();
    void getShopView();
    void getSetMealDetailView();
    void getTuWenXiangQingView();
    void getTextBlock(const std::string& title, const std::string& text);
    void getServiceTelView();
    void moveViews(const std::vector<std::shared_ptr<kit::View>>& views, float dy);

    kit::Rect lastViewRect_;
    std::weak_ptr<GroupPurchaseViewDataSource> dataSource_;
    std::weak_ptr<GroupPurchaseViewDelegate> delegate_;
    std::shared_ptr<kit::TableView> serviceTelTable_;
    std::shared_ptr<TableCellViewDataSource> serviceTelDataSource_;
    std::shared_ptr<kit::View> serviceTelTableBorderView_;
    kit::Rect rushPurchaseViewInitRect_;
    std::shared_ptr<kit::View> rushPurchaseView_;
    kit::Rect rushPurchaseShadowViewInitRect_;
    std::shared_ptr<kit::View> rushPurchaseShadowView_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::ImageView> topImageView_;
    std::shared_ptr<kit::ImageView> setMealImageView_;
    std::shared_ptr<kit::View> setMealContentView_;
    std::shared_ptr<ImageBorderDecorateView> setMealImgeTitieBorderView_;
    std::shared_ptr<kit::View> imageBgView_;
    std::vector<std::shared_ptr<kit::View>> viewsBelowSetMealImage_;
    bool hasSetMealImageBlock_ = false;
    std::vector<std::shared_ptr<kit::View>> viewsBelowRefundView_;
    bool canOpenRefund_ = false;
    float commonWidth_ = 0;
    float tableHeightOffset_ = 0;
    kit::Rect refundBottomViewFrame_;
    bool refundViewExpanded_ = false;
    std::shared_ptr<kit::View> refundBottomView_;
    std::shared_ptr<kit::View> refundContentView_;
    std::shared_ptr<kit::View> refundBorderView_;
    std::shared_ptr<kit::ImageView> refunImageView_;
    std::shared_ptr<kit::ImageView> refundMiddleLine_;
};
