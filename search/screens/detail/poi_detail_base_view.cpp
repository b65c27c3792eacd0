/*
 * Lays out a place's detail content in a scroll view, in two parts. build, run by
 * initWithDataSource after construction, sizes the view to the screen minus the bar, makes the
 * scroll view and builds the first part. addSecondPartView stacks the sections below it only once.
 * Blocks passed to addBorderView are kept in top-to-bottom order; refreshBorderViews shifts them,
 * and setScrollViewContentSize reads the last one for the bottom. The data source and delegate are
 * held weakly, and source() locks the data source for each use.
 */
#include "search/screens/detail/poi_detail_base_view.h"

#include <algorithm>

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "search/records/description.h"

PoiDetailBaseView::PoiDetailBaseView(Token) {}

PoiDetailBaseView::~PoiDetailBaseView() = default;

float PoiDetailBaseView::screenWidth() {
    return Context::current().screenWidth();
}

float PoiDetailBaseView::screenHeight() {
    return Context::current().screenHeight();
}

std::shared_ptr<kit::Image> PoiDetailBaseView::skinImage(const std::string& name) {
    Context& context = Context::current();
    return context.skin() ? context.skin()->getImage(name) : nullptr;
}

void PoiDetailBaseView::build(std::weak_ptr<PoiDetailBaseViewDataSource> dataSource,
                              std::weak_ptr<PoiDetailBaseViewDelegate> delegate) {
    // The height leaves kBarHeight (45) for the bar.
    setFrame({0, 0, screenWidth(), screenHeight() - kBarHeight});
    dataSource_ = std::move(dataSource);
    delegate_ = std::move(delegate);
    stampImageView_ = kit::make<kit::ImageView>();
    scrollView_ = kit::make<kit::ScrollView>(kit::Rect{0, 0, frame().size.width, frame().size.height});
    // shared_from_this needs the view to be owned by a shared_ptr already, which is why this runs
    // in build after make_shared and not in the constructor.
    scrollView_->delegate = std::static_pointer_cast<PoiDetailBaseView>(shared_from_this());
    scrollView_->directionalLockEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    addSubview(scrollView_);
    // Blocks get an 8-point margin on each side.
    commonWidth_ = frame().size.width - 16;
    isGasStation_ = false;
    variousCharacter_ = getVariousCharacter();
    borderImage_ = skinImage("borderImage");
    kit::Rect firstPart = addInitView();
    // The second part starts kBlockGap (7) below the first; a first part ending at 200 gives 207.
    secondPartY_ = firstPart.origin.y + firstPart.size.height + kBlockGap;
    // The list is cleared after the first part is built, so it holds only the blocks added below
    // it.
    borderViewsBelowTopView_.clear();
}

void PoiDetailBaseView::addSecondPartView() {
    if (secondPartViewAdded_) return;
    addDetailViewWithY(secondPartY_);
    addBottomToolView();
    addButtonView();
    // The content size is set after the bar is built, because it includes the bar's height.
    setScrollViewContentSize();
    secondPartViewAdded_ = true;
}

void PoiDetailBaseView::addDetailViewWithY(float y) {
    auto src = source();
    // With the data source gone, no sections are added.
    if (!src) return;
    // This call returns the new y itself; the calls after it return heights that are added to y.
    y = addDynamicPoiBorderViewWithY(y);
    y += addSubwayViewWithY(y);
    y += addNearbyStationWithY(y);
    y += addRuzaRaduWithY(y);
    y += addSignatureDishesViewWithY(y);
    // Gas stations skip the description. Recommendations need both showRecommandPoi and a
    // variousCharacter value.
    if (!isGasStation_) y += addDescriptionViewWithY(y);
    y += addHotelSummaryViewWithY(y);
    if (src->showRecommandPoi() && variousCharacter_) y += addRecommandPoiViewWithY(y);
}

std::shared_ptr<kit::ImageView> PoiDetailBaseView::getBorderViewWithY(float y) {
    auto block = kit::make<kit::ImageView>(kit::Rect{kBlockInset, y, screenWidth() - 2 * kBlockInset, 0});
    block->image = borderImage_ ? borderImage_->stretchable(18, 18) : nullptr;
    block->contentMode = kit::ContentMode::ScaleToFill;
    block->userInteractionEnabled = true;
    return block;
}

void PoiDetailBaseView::addBorderView(const std::shared_ptr<kit::View>& block) {
    if (!block) return;
    scrollView_->addSubview(block);
    borderViewsBelowTopView_.push_back(block);
}

void PoiDetailBaseView::refreshBorderViews(const kit::View* block, float yOffset) {
    // A zero offset moves nothing, so the search is skipped.
    if (yOffset == 0) return;
    auto it = std::find_if(borderViewsBelowTopView_.begin(), borderViewsBelowTopView_.end(),
                           [block](const std::shared_ptr<kit::View>& v) { return v.get() == block; });
    if (it == borderViewsBelowTopView_.end()) return;
    for (++it; it != borderViewsBelowTopView_.end(); ++it) {
        kit::Rect f = (*it)->frame();
        f.origin.y += yOffset;
        (*it)->setFrame(f);
    }
}

void PoiDetailBaseView::removeBorderViewsBelowTopView() {
    for (const auto& block : borderViewsBelowTopView_) block->removeFromSuperview();
    borderViewsBelowTopView_.clear();
}

// The content height is the last block's bottom plus 8 plus the bar height. For example, a block
// at 500 that is 120 high, with a 45 bar, gives 673; an empty list gives 8 plus the bar.
void PoiDetailBaseView::setScrollViewContentSize() {
    float bottom = 0;
    if (!borderViewsBelowTopView_.empty()) {
        kit::Rect last = borderViewsBelowTopView_.back()->frame();
        bottom = last.origin.y + last.size.height;
    }
    float bar = bottomToolBtnsView_ ? bottomToolBtnsView_->frame().size.height : 0;
    scrollView_->setContentSize({screenWidth(), bottom + kBottomSpace + bar});
}

void PoiDetailBaseView::refreshSubView() {
    if (filmBorderView) reloadFilmTable();
    if (nearbyStationBorderView) reloadBusLineTable();
    if (ruzaRaduBorderView) reloadRuzaRaduTable();
    if (dishesBorderView) reloadSignatureDishesTable();
    setScrollViewContentSize();
    // Stamp state 0 means no stamp, so both small stamps are taken off.
    if (stampState() == 0) {
        if (leftSmallStampImageView_) leftSmallStampImageView_->removeFromSuperview();
        if (rightSmallStampImageView_) rightSmallStampImageView_->removeFromSuperview();
    }
}

void PoiDetailBaseView::scrollToTop() {
    scrollView_->setContentOffset({0, 0}, false);
}
