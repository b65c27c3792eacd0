/*
 * Builds the scrolling group-purchase screen: a top picture with a dark text strip over its
 * bottom, a bar that pins to the top once scrolled past, then blocks stacked one below another
 * (refund row, shop, set meal, picture-and-text link, purchase notice, service telephone). Each
 * block is placed under the previous one through lastViewRect_, so the get* calls in build must
 * keep their order. Blocks whose height can change later (the refund row opening, the set-meal
 * picture arriving) keep lists of the blocks built after them, and a height change moves every
 * block in that list and the content size by the same amount. update() fills in pictures that were
 * not ready when the view was built.
 */
#include "channels/screens/detail/group_purchase_view.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_helper.h"
#include "ui/images/image_view_animation.h"
#include "ui/lists/table_cell_view_data_source.h"

namespace {

// kGap is the usual space between blocks, kRowHeight the height of one-line rows, and
// kPendingPictureHeight the placeholder height of the set-meal picture until the real picture
// gives its scaled height.
constexpr float kGap = 7, kRowHeight = 40, kPendingPictureHeight = 10;

// The y of a rect's lower edge, used to stack each block under the previous one.
float bottomOf(const kit::Rect& r) { return r.origin.y + r.size.height; }

// The returned label already has the size of its text, so callers only set its origin from
// frame().size.
std::shared_ptr<kit::Label> label(const std::string& text, const kit::Font& font, kit::Color color) {
    auto l = std::make_shared<kit::Label>();
    l->text = text;
    l->font = font;
    l->textColor = color;
    l->backgroundColor = kit::Color::clear();
    l->sizeToFit();
    return l;
}

// Changes only the height and keeps the origin and width.
void setHeight(kit::View& view, float height) {
    kit::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

// Shifts the frame vertically by dy and keeps its size.
void moveBy(kit::View& view, float dy) {
    kit::Rect f = view.frame();
    f.origin.y += dy;
    view.setFrame(f);
}

}  // namespace

// build calls shared_from_this, which needs the object to be owned by a shared_ptr already. For
// that reason build runs here after make_shared and not in the constructor, and a view made by the
// constructor alone stays empty.
std::shared_ptr<GroupPurchaseView> GroupPurchaseView::initWithFrame(const kit::Rect& frame,
                                                                    std::weak_ptr<GroupPurchaseViewDataSource> dataSource,
                                                                    std::weak_ptr<GroupPurchaseViewDelegate> delegate) {
    auto view = std::make_shared<GroupPurchaseView>(frame, std::move(dataSource), std::move(delegate));
    view->build();
    return view;
}

GroupPurchaseView::GroupPurchaseView(const kit::Rect& frame, std::weak_ptr<GroupPurchaseViewDataSource> dataSource,
                                     std::weak_ptr<GroupPurchaseViewDelegate> delegate)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {}

// Wraps content in the helper's bordered view with the given insets; the wrapper, not the content,
// is what gets placed and moved.
std::shared_ptr<kit::View> GroupPurchaseView::frame3(const std::shared_ptr<kit::View>& content, kit::EdgeInsets insets) {
    return ViewHelper::getBorderedViewOf(content, insets);
}

// The x is pulled left by the border's left inset, so the content inside the border lines up with
// kMargin. The y is the previous block's bottom plus gap: with lastViewRect_ ending at 300 and gap
// kGap (7), the block starts at 307. lastViewRect_ then becomes this block's frame, so the next
// block stacks below it.
std::shared_ptr<kit::View> GroupPurchaseView::placeBlock(const std::shared_ptr<kit::View>& block, float gap) {
    kit::Rect f = block->frame();
    f.origin.x = kMargin - ViewHelper::getCommonEdgeInsets().left;
    f.origin.y = bottomOf(lastViewRect_) + gap;
    block->setFrame(f);
    scrollView_->addSubview(block);
    lastViewRect_ = block->frame();
    return block;
}

void GroupPurchaseView::build() {
    Context& context = Context::current();
    const float W = context.screenWidth();
    commonWidth_ = W - 2 * kMargin;
    tableHeightOffset_ = context.isIpad() ? 8 : 0;
    backgroundColor = channelSkinColor(&SkinConfigManage::bgColor);
    // The scroll view covers the screen width and the screen height less 45; everything else is
    // added inside it.
    scrollView_ = FindViewHelper::getCommonBgScrollViewWithRect(kit::Rect(0, 0, W, context.screenHeight() - 45), "");
    auto self = std::static_pointer_cast<GroupPurchaseView>(shared_from_this());
    // The view is its own scroll delegate, so scrollViewDidScroll can pin the bar. The pointer is
    // cast through its table-delegate base.
    scrollView_->delegate = std::static_pointer_cast<kit::ScrollViewDelegate>(std::static_pointer_cast<kit::TableViewDelegate>(self));
    scrollView_->backgroundColor = channelSkinColor(&SkinConfigManage::bgColor);
    addSubview(scrollView_);

    // The order matters. hasSetMealImageBlock_ is set in getSetMealDetailView, so only blocks
    // built after it join viewsBelowSetMealImage_, and each block stacks on the one placed before
    // it.
    getTopImageView();
    getRefundAndPurchaseCountView();
    getShopView();
    getSetMealDetailView();
    getTuWenXiangQingView();
    // The purchase-notice block appears only when the data source has a notice and is still alive.
    if (auto ds = dataSource_.lock())
        if (auto notice = ds->purchaseNotice()) getTextBlock("购买须知", *notice);
    getServiceTelView();
    // The content ends kMargin below the last block placed.
    scrollView_->setContentSize({W, bottomOf(lastViewRect_) + kMargin});
    // The bar and its shadow lie over the blocks that scroll under them.
    scrollView_->bringSubviewToFront(rushPurchaseShadowView_.get());
    scrollView_->bringSubviewToFront(rushPurchaseView_.get());
}

void GroupPurchaseView::getTopImageView() {
    Context& context = Context::current();
    const float W = context.screenWidth();
    // The picture keeps a fixed aspect ratio for the device: 234/384 of the width on iPad, 195/320
    // elsewhere. For example, a width of 320 gives a height of 195.
    const kit::Rect picture = context.isIpad() ? kit::Rect(0, 0, W, 234 * W / 384) : kit::Rect(0, 0, W, 195 * W / 320);
    imageBgView_ = FindViewHelper::addBgViewOfFrame(picture, scrollView_);
    topImageView_ = std::make_shared<kit::ImageView>(picture);
    if (auto ds = dataSource_.lock()) topImageView_->image = ds->topImage();
    scrollView_->addSubview(topImageView_);
    // Both calls take the picture's bottom. The strip is drawn over the picture's lower part, and
    // the bar starts right under the picture.
    getGroupPurchaseDetailView(bottomOf(picture));
    getRushPurchaseView(bottomOf(picture));
}

// Returns without a strip when the data source is gone.
void GroupPurchaseView::getGroupPurchaseDetailView(float pictureBottom) {
    auto ds = dataSource_.lock();
    if (!ds) return;
    const float W = Context::current().screenWidth();
    auto text = std::make_shared<kit::Label>();
    text->text = ds->groupPurchaseDetail().value_or("");
    text->font = kit::Font::boldSystem(15);
    text->textColor = kit::Color::whiteColor();
    text->backgroundColor = kit::Color::clear();
    text->numberOfLines = 6;
    text->lineBreakMode = kit::LineBreakMode::TruncateTail;
    // The text may use up to six lines and 114 points; the min caps what sizeThatFits returns.
    kit::Size size = text->sizeThatFits({W - 2 * kMargin, 114});
    size.height = std::min(size.height, 114.f);
    auto strip = std::make_shared<kit::View>(
        kit::Rect(0, pictureBottom - (size.height + 2 * kMargin), W, size.height + 2 * kMargin));
    strip->backgroundColor = kit::Color{0, 0, 0, 0.6f};
    text->setFrame(kit::Rect((W - size.width) / 2, kMargin, size.width, size.height));
    strip->addSubview(text);
    scrollView_->addSubview(strip);
    if (auto mark = ds->gpWebSitImage()) {
        const kit::Size s = mark->size();
        // The mark sits at the right edge, right on top of the strip.
        auto markView = std::make_shared<kit::ImageView>(kit::Rect(W - s.width, strip->frame().origin.y - s.height, s.width, s.height));
        markView->image = mark;
        scrollView_->addSubview(markView);
    }
}

void GroupPurchaseView::getRushPurchaseView(float y) {
    const float W = Context::current().screenWidth();
    // The starting frames are kept so scrollViewDidScroll can put the bar and its shadow back when
    // scrolling up again.
    rushPurchaseViewInitRect_ = kit::Rect(0, y, W, RushPurchaseView::kHeight);
    rushPurchaseView_ = RushPurchaseView::initWithFrame(rushPurchaseViewInitRect_, dataSource_.lock(), delegate_);
    scrollView_->addSubview(rushPurchaseView_);
    rushPurchaseShadowViewInitRect_ = kit::Rect(0, bottomOf(rushPurchaseViewInitRect_), W, 5);
    rushPurchaseShadowView_ = ViewHelper::getShadowImageView(rushPurchaseShadowViewInitRect_);
    scrollView_->addSubview(rushPurchaseShadowView_);
    // lastViewRect_ is set to the bar, not the shadow, so the first block is spaced from the bar's
    // bottom.
    lastViewRect_ = rushPurchaseViewInitRect_;
}

void GroupPurchaseView::getRefundAndPurchaseCountView() {
    auto ds = dataSource_.lock();
    if (!ds) return;
    Context& context = Context::current();
    const float C = commonWidth_;
    const auto method = ds->methodOfRefund();
    // Only a refund method makes the row openable. Without one, the tap button and arrow are left
    // out and showOrHideRefundBottomView does nothing.
    canOpenRefund_ = method.has_value();

    refundContentView_ = std::make_shared<kit::View>(kit::Rect(0, 0, C, kRowHeight));
    refundContentView_->backgroundColor = kit::Color::whiteColor();
    refundContentView_->clipsToBounds = true;
    auto top = std::make_shared<kit::View>(kit::Rect(0, 0, C, kRowHeight));
    top->backgroundColor = kit::Color::whiteColor();
    if (method) {
        // The closure holds the view weakly, so the button it sits in does not keep the view
        // alive.
        std::weak_ptr<GroupPurchaseView> weak = std::static_pointer_cast<GroupPurchaseView>(shared_from_this());
        top->addSubview(ViewHelper::getCellClickEffectButtonWithFrame(kit::Rect(0, 0, C, kRowHeight), [weak](kit::Button&) {
            if (auto v = weak.lock()) v->showOrHideRefundBottomView();
        }));
    }
    float x = kMargin;
    if (auto icon = context.image(ds->canRefund() ? "refundImage" : "noRefundImage")) {
        auto iconView = std::make_shared<kit::ImageView>(
            kit::Rect(x, (kRowHeight - icon->size().height) / 2, icon->size().width, icon->size().height));
        iconView->image = icon;
        top->addSubview(iconView);
        // The description starts 8 points past the icon. With no icon, it starts at kMargin.
        x += icon->size().width + 8;
    }
    if (auto description = ds->refundDescription()) {
        auto text = label(*description, kit::Font::system(13), channelSkinColor(&SkinConfigManage::contentFontColor));
        const kit::Size s = text->frame().size;
        text->setFrame(kit::Rect(x, (kRowHeight - s.height) / 2, s.width, s.height));
        top->addSubview(text);
    }
    // The purchase count is right-aligned at C − 8. When the arrow takes the right edge, it moves
    // left to C − 18 − kMargin.
    float countRight = C - 8;
    if (method) {
        auto down = context.image("downDragImage"), up = context.image("upDragImage");
        // The arrow is drawn at 70% of its picture's size, and at 10×6 when the picture is
        // missing.
        const kit::Size s = down ? kit::Size{down->size().width * 0.7f, down->size().height * 0.7f} : kit::Size{10, 6};
        refunImageView_ = std::make_shared<kit::ImageView>(kit::Rect(C - 3 - s.width, (kRowHeight - s.height) / 2, s.width, s.height));
        refunImageView_->image = down;
        refunImageView_->animationImages = {down, up};
        top->addSubview(refunImageView_);
        countRight = C - 18 - kMargin;
    }
    if (auto count = ds->purchaseCountText()) {
        auto text = label(*count, kit::Font::system(13), channelSkinColor(&SkinConfigManage::findOrangeColor));
        const kit::Size s = text->frame().size;
        text->setFrame(kit::Rect(countRight - s.width, (kRowHeight - s.height) / 2, s.width, s.height));
        top->addSubview(text);
    }
    refundMiddleLine_ = ViewHelper::addHLineImageViewToBottom(*top, C);
    // The line between the row and its opened part shows only while the part is open.
    if (refundMiddleLine_) refundMiddleLine_->hidden = true;
    refundContentView_->addSubview(top);

    // The opened part starts with zero height one point under the row. refundBottomViewFrame_
    // keeps its full height for opening. The content view clips and stays kRowHeight tall, so
    // nothing shows until it is opened.
    refundBottomView_ = std::make_shared<kit::View>(kit::Rect(0, kRowHeight + 1, C, 0));
    if (method) {
        auto color = channelSkinColor(&SkinConfigManage::boldContentFontColor);
        auto heading = label("退款方式", kit::Font::system(13), color);
        heading->setFrame(kit::Rect(9, 8, heading->frame().size.width, heading->frame().size.height));
        auto text = std::make_shared<kit::Label>();
        text->text = *method;
        text->font = kit::Font::system(13);
        text->textColor = color;
        text->numberOfLines = 0;
        const kit::Size s = text->sizeThatFits({C - 18, 6000});
        text->setFrame(kit::Rect(9, bottomOf(heading->frame()) + 8, s.width, s.height));
        refundBottomView_->addSubview(heading);
        refundBottomView_->addSubview(text);
        refundBottomViewFrame_ = kit::Rect(0, kRowHeight + 1, C, bottomOf(text->frame()) + 12);
        // The list starts empty here; every later block adds itself, so opening moves all of them.
        viewsBelowRefundView_.clear();
    }
    refundBottomView_->clipsToBounds = true;
    refundContentView_->addSubview(refundBottomView_);
    refundBorderView_ = frame3(refundContentView_, ViewHelper::getCommonEdgeInsets());
    placeBlock(refundBorderView_, kGap);
}

void GroupPurchaseView::getShopView() {
    auto ds = dataSource_.lock();
    auto merchant = ds ? ds->merchantDataSource() : nullptr;
    // The shop block is left out when there is no merchant data or no shop name.
    if (!merchant || !merchant->shopName()) return;
    auto shop = std::make_shared<MerchantInfoView>(kit::Rect(0, 0, commonWidth_, 0), merchant, delegate_, true);
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    // The bottom inset is dropped only for the shop block.
    insets.bottom = 0;
    viewsBelowRefundView_.push_back(placeBlock(frame3(shop, insets), kGap));
}

void GroupPurchaseView::getSetMealDetailView() {
    auto ds = dataSource_.lock();
    if (!ds) return;
    const kit::EdgeInsets B = ViewHelper::getCommonEdgeInsets();
    // Text takes precedence: when there is text, the picture version is never built, and the block
    // does not set hasSetMealImageBlock_.
    if (auto text = ds->setMealDetail()) {
        auto block = FindViewHelper::getFindTitleAndTextViewWithWidth(commonWidth_ + B.left + B.right, "套餐详情", *text, B);
        viewsBelowRefundView_.push_back(placeBlock(block, kGap));
        return;
    }
    if (!ds->hasMealDeatailImage()) return;
    const float C = commonWidth_;
    // The content starts as the title row plus the placeholder. updateSetMealImageView later grows
    // it to the picture's scaled height.
    setMealContentView_ = std::make_shared<kit::View>(kit::Rect(0, 0, C, kRowHeight + kPendingPictureHeight));
    setMealContentView_->backgroundColor = kit::Color::whiteColor();
    auto title = std::make_shared<kit::View>(kit::Rect(0, 0, C, kRowHeight));
    title->backgroundColor = channelSkinColor(&SkinConfigManage::findTitleBgColor);
    auto titleText = label("套餐详情", kit::Font::boldSystem(15), channelSkinColor(&SkinConfigManage::titleFontColor));
    titleText->setFrame(kit::Rect(8, (kRowHeight - titleText->frame().size.height) / 2, titleText->frame().size.width,
                                  titleText->frame().size.height));
    title->addSubview(titleText);
    setMealContentView_->addSubview(title);
    setMealImageView_ = std::make_shared<kit::ImageView>(kit::Rect(0, kRowHeight, C, kPendingPictureHeight));
    setMealContentView_->addSubview(setMealImageView_);
    setMealImgeTitieBorderView_ =
        ImageBorderDecorateView::create(Context::current().image("transparentBorderImage"), setMealContentView_, B);
    viewsBelowRefundView_.push_back(placeBlock(setMealImgeTitieBorderView_, kGap));
    // From here on, later blocks also add themselves to viewsBelowSetMealImage_, which starts
    // empty on the next line.
    hasSetMealImageBlock_ = true;
    viewsBelowSetMealImage_.clear();
    // A picture that is already available is applied now. The list is still empty, so nothing else
    // moves, and the next line resets lastViewRect_ to the grown frame so later blocks stack below
    // it.
    updateSetMealImageView();
    lastViewRect_ = setMealImgeTitieBorderView_->frame();
}

void GroupPurchaseView::getTuWenXiangQingView() {
    auto ds = dataSource_.lock();
    // The row exists only when there is a picture-and-text link, and tapping it only tells the
    // delegate.
    if (!ds || !ds->graphicDetailUrl()) return;
    const float C = commonWidth_;
    auto row = std::make_shared<kit::View>(kit::Rect(0, 0, C, kRowHeight));
    row->backgroundColor = kit::Color::whiteColor();
    std::weak_ptr<GroupPurchaseViewDelegate> delegate = delegate_;
    row->addSubview(ViewHelper::getCellClickEffectButtonWithFrame(kit::Rect(0, 0, C, kRowHeight), [delegate](kit::Button&) {
        if (auto d = delegate.lock()) d->tuWenXiangQingClicked();
    }));
    auto title = label("图文详情", kit::Font::boldSystem(15), channelSkinColor(&SkinConfigManage::titleFontColor));
    title->setFrame(kit::Rect(9, 10, title->frame().size.width, title->frame().size.height));
    row->addSubview(title);
    if (auto chevron = Context::current().image("rightChevronImage")) {
        const kit::Size s = chevron->size();
        auto view = std::make_shared<kit::ImageView>(kit::Rect(C - 8 - s.width, (kRowHeight - s.height) / 2, s.width, s.height));
        view->image = chevron;
        row->addSubview(view);
    }
    auto block = placeBlock(frame3(row, ViewHelper::getCommonEdgeInsets()), kGap);
    viewsBelowRefundView_.push_back(block);
    // The block joins the set-meal list only when a set-meal picture block was built above it.
    if (hasSetMealImageBlock_) viewsBelowSetMealImage_.push_back(block);
}

void GroupPurchaseView::getTextBlock(const std::string& title, const std::string& text) {
    const kit::EdgeInsets B = ViewHelper::getCommonEdgeInsets();
    auto block = placeBlock(
        FindViewHelper::getFindTitleAndTextViewWithWidth(commonWidth_ + B.left + B.right, title, text, B), kMargin);
    if (hasSetMealImageBlock_) viewsBelowSetMealImage_.push_back(block);
    viewsBelowRefundView_.push_back(block);
}

void GroupPurchaseView::getServiceTelView() {
    auto ds = dataSource_.lock();
    // The table exists only when the data source supplies its data source for this cell width.
    serviceTelDataSource_ = ds ? ds->getServiceTelTableDataSourceWithCellWidth(commonWidth_) : nullptr;
    if (!serviceTelDataSource_) return;
    // The starting height is a guess. After reload and layout, the table is resized to its content
    // height, at least 1.
    serviceTelTable_ = std::make_shared<kit::TableView>(kit::Rect(0, 0, commonWidth_, tableHeightOffset_ + 70));
    serviceTelTable_->dataSource = serviceTelDataSource_;
    serviceTelTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(
        std::static_pointer_cast<GroupPurchaseView>(shared_from_this())));
    // Scrolling is turned off because the table is sized to its full content inside the page
    // scroll.
    serviceTelTable_->setScrollEnabled(false);
    serviceTelTable_->backgroundColor = kit::Color::clear();
    serviceTelTable_->reloadData();
    serviceTelTable_->layoutIfNeeded();
    setHeight(*serviceTelTable_, std::max(serviceTelTable_->contentSize().height, 1.f));
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 2;
    serviceTelTableBorderView_ = placeBlock(frame3(serviceTelTable_, insets), kMargin);
    if (hasSetMealImageBlock_) viewsBelowSetMealImage_.push_back(serviceTelTableBorderView_);
    viewsBelowRefundView_.push_back(serviceTelTableBorderView_);
}

// ---- behaviour ----

void GroupPurchaseView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only this page's own scroll view moves the bar.
    if (&scrollView != scrollView_.get()) return;
    const float y = scrollView.contentOffset().y;
    // Once the offset passes the bar's starting y, the bar is pinned one point above the visible
    // top and its shadow under it. With the bar starting at 195 and an offset of 250, the bar goes
    // to y 249. Otherwise both return to their starting frames.
    if (y - rushPurchaseViewInitRect_.origin.y > 0) {
        kit::Rect bar = rushPurchaseViewInitRect_;
        bar.origin.y = y - 1;
        rushPurchaseView_->setFrame(bar);
        kit::Rect shadow = rushPurchaseShadowViewInitRect_;
        shadow.origin.y = bottomOf(bar);
        rushPurchaseShadowView_->setFrame(shadow);
    } else {
        rushPurchaseView_->setFrame(rushPurchaseViewInitRect_);
        rushPurchaseShadowView_->setFrame(rushPurchaseShadowViewInitRect_);
    }
    // Both go back to the front on every scroll so no block covers them.
    scrollView_->bringSubviewToFront(rushPurchaseShadowView_.get());
    scrollView_->bringSubviewToFront(rushPurchaseView_.get());
}

void GroupPurchaseView::moveViews(const std::vector<std::shared_ptr<kit::View>>& views, float dy) {
    for (const auto& view : views) moveBy(*view, dy);
}

// Each call flips between open and closed. With an opened part 60 high, opening moves every later
// block, the border and the content down by 60, and closing moves them up by 60.
void GroupPurchaseView::showOrHideRefundBottomView() {
    if (!canOpenRefund_) return;
    Context::current().addRecord("FEL");
    const float h = refundBottomViewFrame_.size.height;
    // dy is computed from the state before the flip.
    const float dy = refundViewExpanded_ ? -h : h;
    const bool opening = !refundViewExpanded_;
    refundViewExpanded_ = opening;
    std::weak_ptr<GroupPurchaseView> weak = std::static_pointer_cast<GroupPurchaseView>(shared_from_this());
    // The new frames are set at once (the animation only shows them), so a picture arriving
    // meanwhile adds its own move to this one.
    kit::Animator::animate(0.5, [weak, dy, opening] {
        auto v = weak.lock();
        if (!v) return;
        kit::Rect part = v->refundBottomViewFrame_;
        // Closing sets the part back to zero height, and the content view's clipping hides it.
        if (!opening) part.size.height = 0;
        v->refundBottomView_->setFrame(part);
        setHeight(*v->refundContentView_, v->refundContentView_->frame().size.height + dy);
        setHeight(*v->refundBorderView_, v->refundBorderView_->frame().size.height + dy);
        v->moveViews(v->viewsBelowRefundView_, dy);
    });
    if (refundMiddleLine_) refundMiddleLine_->hidden = !opening;
    // The arrow's picture is swapped directly, showing up when open and down when closed.
    if (refunImageView_) refunImageView_->image = Context::current().image(opening ? "upDragImage" : "downDragImage");
    kit::Size content = scrollView_->contentSize();
    content.height += dy;
    scrollView_->setContentSize(content);
}

// Both updates are no-ops for a picture already shown, so this can be called each time new data
// arrives.
void GroupPurchaseView::update() {
    updateTopImageView();
    updateSetMealImageView();
}

void GroupPurchaseView::updateTopImageView() {
    auto ds = dataSource_.lock();
    // A picture that is already set is never replaced; only an empty view gets one.
    if (!ds || !topImageView_ || topImageView_->image) return;
    if (auto image = ds->topImage()) setImageWithCurveEaseInAnimation(*topImageView_, image);
}

void GroupPurchaseView::updateSetMealImageView() {
    auto ds = dataSource_.lock();
    if (!ds || !setMealImageView_ || setMealImageView_->image) return;
    auto image = ds->setMealDetailImage();
    // A picture without width or height counts as none: no division by zero.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    setImageWithCurveEaseInAnimation(*setMealImageView_, image);
    // The picture is scaled to the block width. For example, a 600×300 picture with commonWidth_
    // 300 gets a height of 150, so d = 150 − 10 = 140, and the border, the later blocks and the
    // content all grow or move by 140.
    const float newHeight = commonWidth_ / image->size().width * image->size().height;
    const float d = newHeight - setMealImageView_->frame().size.height;
    setHeight(*setMealImageView_, newHeight);
    setHeight(*setMealContentView_, setMealContentView_->frame().size.height + d);
    setHeight(*setMealImgeTitieBorderView_, setMealImgeTitieBorderView_->frame().size.height + d);
    moveViews(viewsBelowSetMealImage_, d);
    kit::Size content = scrollView_->contentSize();
    content.height += d;
    scrollView_->setContentSize(content);
}

void GroupPurchaseView::setLoadFailBgImage() {
    // The failure background goes on the view behind the top picture, and only if that view
    // exists.
    if (imageBgView_) FindViewHelper::setFailBgViewImage(*imageBgView_);
}

void GroupPurchaseView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // Every row is deselected at once and reports the same delegate call, whichever row was
    // tapped.
    table.deselectRow(path, false);
    if (auto d = delegate_.lock()) d->serviceTelTableItemClicked();
}
