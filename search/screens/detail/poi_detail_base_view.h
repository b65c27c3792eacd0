// The content view of a place's detail screen: bordered blocks stacked in one scroll view, a bar
// of bottom buttons, and the review stamps on the top block.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/controls/image_view.h"
#include "kit/ui/containers/scroll_view.h"
#include "search/screens/detail/poi_detail_base_view_protocols.h"
#include "ui/lists/scroll_hiding_bar.h"

namespace kit {
class Button;
class Image;
}  // namespace kit

class BusLineTableView;
class DynamicPoiBaseTable;
class FilmTableView;
class GroupPurchaseTableView;
class LabelImgView;
class RecommandPoiTableView;

// Made in two phases (constructor, then the build through create), so that the hooks below
// reach the subclass while the first part is built.
class PoiDetailBaseView : public kit::View, public kit::ScrollViewDelegate {
protected:
    struct Token {};

public:
    static constexpr float kBlockGap = 7, kBlockInset = 5, kBottomSpace = 8, kBarHeight = 45;

    template <class T = PoiDetailBaseView>
    static std::shared_ptr<T> initWithDataSource(std::weak_ptr<PoiDetailBaseViewDataSource> dataSource,
                                                 std::weak_ptr<PoiDetailBaseViewDelegate> delegate) {
        auto view = std::make_shared<T>(Token{});
        view->build(std::move(dataSource), std::move(delegate));
        return view;
    }
    explicit PoiDetailBaseView(Token);
    ~PoiDetailBaseView() override;
    std::string className() const override { return "PoiDetailBaseView"; }

    // ---- build and refresh ----
    // The second part once; later calls do nothing.
    void addSecondPartView();
    // Re-reads the sections that fill in late, the content size and the stamps.
    void refreshSubView();
    void scrollToTop();
    const std::optional<std::string>& variousCharacter() const { return variousCharacter_; }
    bool isGasStation() const { return isGasStation_; }

    // ---- hooks ----
    // The bar of bottom buttons; none in the base.
    virtual std::shared_ptr<kit::View> getBottomToolBtnView() { return nullptr; }
    // The ratings and price row of the top block.
    virtual bool showPriceField() { return false; }
    // Fills the description block and answers its height.
    virtual float addDescriptionViewToView(kit::View& /*block*/) { return 0; }
    // Builds the sections from y.
    virtual void addDetailViewWithY(float y);

    // ---- services for subclasses ----
    std::shared_ptr<kit::ImageView> getBorderViewWithY(float y);
    void addBorderView(const std::shared_ptr<kit::View>& block);
    // Every block after the given one moves down by the offset; nothing for 0 or a block that is
    // not in the list.
    void refreshBorderViews(const kit::View* block, float yOffset);
    void setScrollViewContentSize();
    // Takes every block below the top part off the scroll view and empties the block list, for
    // a subclass that builds them all again.
    void removeBorderViewsBelowTopView();
    std::shared_ptr<kit::View> getBottomButtonsView();
    float commonWidth() const { return commonWidth_; }
    float secondPartY() const { return secondPartY_; }
    std::shared_ptr<kit::View> descriptionView;

    // ---- sections ----
    void reloadFilmTable();
    void reloadBusLineTable();
    void reloadRuzaRaduTable();
    void reloadSignatureDishesTable();
    void reloadRecommandPoiTable();
    void resizeGroupPurchaseTable();
    void reloadCellForRow(int row);

    // ---- bottom bar ----
    void reloadBookmarkImage(LabelImgView& view);
    void showOrHideWXShareButton();
    void showBottomLoadingView();
    void hideBottomLoadingView();
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void moveFilterViewToHide(bool hide);

    // ---- review stamps ----
    void addStampImage();
    void setStampImage();
    void makeStampAction(const std::string& imageName);
    void removeAllAnimations() { shouldStopAnimation_ = true; }
    void removeAnimationStampImageAndAddStampImage();

    // ---- what the view holds ----
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::View>& topView() const { return topView_; }
    const std::shared_ptr<kit::ImageView>& merchantBorderView() const { return merchantBorderView_; }
    const std::vector<std::shared_ptr<kit::View>>& borderViewsBelowTopView() const { return borderViewsBelowTopView_; }
    bool secondPartViewAdded() const { return secondPartViewAdded_; }
    std::shared_ptr<kit::ImageView> grouponBorderView, filmBorderView, dynamicPoiBorderView, ruzaRaduBorderView,
        dishesBorderView, descriptionBorderView, hotelSummaryBorderView, recommandPoiBorderView,
        nearbyStationBorderView;
    std::shared_ptr<kit::View> subwayView;
    std::shared_ptr<GroupPurchaseTableView> groupPurchaseTable;
    std::shared_ptr<FilmTableView> filmTable;
    std::shared_ptr<BusLineTableView> busLineTable;
    std::shared_ptr<RuzaRaduTable> ruzaRaduTable;
    std::shared_ptr<SignatureDishesTable> signatureDishesTable;
    std::shared_ptr<RecommandPoiTableView> recommandPoiTable;
    const std::shared_ptr<kit::View>& bottomToolBtnsView() const { return bottomToolBtnsView_; }
    const std::shared_ptr<kit::Button>& menuButton() const { return menuButton_; }
    const std::shared_ptr<kit::Button>& weiXinShareButton() const { return weiXinShareButton_; }
    const std::shared_ptr<kit::ImageView>& stampImageView() const { return stampImageView_; }
    const std::shared_ptr<kit::ImageView>& leftSmallStampImageView() const { return leftSmallStampImageView_; }
    const std::shared_ptr<kit::ImageView>& rightSmallStampImageView() const { return rightSmallStampImageView_; }

protected:
    void build(std::weak_ptr<PoiDetailBaseViewDataSource> dataSource,
               std::weak_ptr<PoiDetailBaseViewDelegate> delegate);
    std::shared_ptr<PoiDetailBaseViewDataSource> source() const { return dataSource_.lock(); }
    const std::weak_ptr<PoiDetailBaseViewDelegate>& delegate() const { return delegate_; }
    static float screenWidth();
    static float screenHeight();
    static std::shared_ptr<kit::Image> skinImage(const std::string& name);

private:
    // Top block and merchant block.
    std::optional<std::string> getVariousCharacter();
    kit::Rect addInitView();
    kit::Rect addTopInfoView();
    kit::Rect addMerchantInfoViewWithY(float y);
    float addPoiNameLabelWithY(float y);
    kit::Rect addPoiScoreImageWithY(float y);
    kit::Rect addDistanceLabelWithRect(const kit::Rect& starRect);
    float addFontLabelWithY(float y);
    float addPercapitaLabelWithY(float y, bool textLeftAlignment);

    // Sections.
    float addDynamicPoiBorderViewWithY(float y);
    float addDynamicPoiInfoViewWithY(float y, int dty);
    float addDynamicPoiTitleView();
    float getGroupPurchaseTableWithDataSource(kit::View& block);
    float getFilmTableWithDataSource(kit::View& block);
    float getBusLineTableWithDataSource(kit::View& block);
    float getRecommandPoiTableWithDataSource(kit::View& block);
    float setGroupPurchaseBorderFrame();
    float setFilmBorderFrame();
    float setNearbyStationBorderFrame();
    float setRecommandPoiBorderFrame();
    float addSubwayViewWithY(float y);
    float addNearbyStationWithY(float y);
    float addRuzaRaduWithY(float y);
    float addRuzaRaduTableToView(kit::View& block);
    float addSignatureDishesViewWithY(float y);
    bool needAddSignatureDishesView();
    float addSignatureDishesTableToView(kit::View& block);
    float addDescriptionViewWithY(float y);
    float addHotelSummaryViewWithY(float y);
    float addHotelSummaryViewToView(kit::View& block);
    std::shared_ptr<kit::View> addTitle(const std::string& title, const std::string& content);
    float addRecommandPoiViewWithY(float y);
    // An own-block table: the block at y, the table, its difference; the height the section took.
    float addOwnBlockTable(float y, std::shared_ptr<kit::ImageView>& block, float (PoiDetailBaseView::*makeTable)(kit::View&),
                           float (PoiDetailBaseView::*difference)());

    // Bottom bar.
    void addBottomToolView();
    void addButtonView();
    void addWXShareButtonToView(kit::View& bar);

    // Stamps: 0 none, 1 red, 2 grey.
    int stampState();
    void runStampStep(int step);

    std::weak_ptr<PoiDetailBaseViewDataSource> dataSource_;
    std::weak_ptr<PoiDetailBaseViewDelegate> delegate_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    float commonWidth_ = 0, secondPartY_ = 0;
    bool secondPartViewAdded_ = false;
    std::vector<std::shared_ptr<kit::View>> borderViewsBelowTopView_;
    std::shared_ptr<kit::View> topView_;
    std::shared_ptr<kit::ImageView> merchantBorderView_;
    std::optional<std::string> variousCharacter_;
    bool isGasStation_ = false;
    std::shared_ptr<kit::Image> borderImage_;
    std::shared_ptr<kit::View> bottomToolBtnsView_;
    std::shared_ptr<kit::Button> menuButton_, weiXinShareButton_;
    ScrollHidingBar barHiding_;
    std::shared_ptr<kit::ImageView> stampImageView_, leftSmallStampImageView_, rightSmallStampImageView_;
    bool shouldStopAnimation_ = false;
};
