/*
 * Builds the dish cells and the data that chooses their picture: the cached picture, a waiting
 * placeholder, or an add-dish picture for a dish without one. A cell adds its picture first, then
 * its name, then the favourite mark, then the price, because the price's width ends where the mark
 * begins. Taps on the picture and on the mark go to a weak delegate with the dish id. The
 * recommendation cell re-reads its data in refreshCellView, so the picture, count and heart follow
 * a change to the dish.
 */
#include "channels/screens/dishes/dish_cells.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"

namespace {

// Every picture named here is a skin image of the current context.
std::shared_ptr<kit::Image> skinImage(const char* name) { return Context::current().image(name); }

}  // namespace

// ---- cell data ----

DishCellDataSource::DishCellDataSource(std::shared_ptr<SignatureDish> dish) : dish(std::move(dish)) {
    // hasDishImage_ is fixed here: a default picture with a non-empty address. A later change to
    // the dish's picture does not update it.
    const auto& picture = this->dish->defaultPicture;
    hasDishImage_ = picture && picture->url() && !picture->url()->empty();
}

// isDefaultImage_ is set as a side effect, so callers must call dishImage before reading
// isDefaultImage.
std::shared_ptr<kit::Image> DishCellDataSource::dishImage() {
    if (!hasDishImage_) {
        isDefaultImage_ = true;
        return skinImage("addDishesImage");
    }
    const auto& cache = Context::current().imgCache();
    // Without an image cache, a dish with a picture stays on the waiting placeholder.
    if (auto cached = cache ? cache->getImageWithName(dish->defaultPicture->url()) : nullptr) {
        isDefaultImage_ = false;
        return cached;
    }
    isDefaultImage_ = true;
    return skinImage("loadBgSmallImage");
}

// ---- the favourite mark ----

std::shared_ptr<FavouriteView> FavouriteView::initWithFrame(const kit::Rect& frame,
                                                            std::weak_ptr<LabelImgViewDelegate> delegate,
                                                            bool hasFavourite, const std::string& text) {
    // The same image is kept in favouriteImage, which setFavourite replaces later.
    auto image = skinImage(hasFavourite ? "redFavouriteImage" : "emptyFavouriteImage");
    auto view = LabelImgView::create<FavouriteView>(frame, std::move(delegate), text, "", image,
                                                    kImageLeftTextRight, true, 8);
    view->hasFavourite = hasFavourite;
    view->favouriteImage = image;
    view->setBgButtonImageName("zanBgImage", "");
    if (auto* title = view->titleLabel()) {
        title->font = kit::Font::system(13);
        title->textColor = channelSkinColor(&SkinConfigManage::favouriteTextColor);
    }
    // resetSelfFrame runs last, so the width fitted to the count is the one kept.
    view->setContentEdgeInset(kit::EdgeInsets{0, 8, 2, 8});
    view->resetFrameForSubView();
    view->resetSelfFrame();
    return view;
}

// Besides returning the image, this records the new state in hasFavourite.
std::shared_ptr<kit::Image> FavouriteView::getImageWithFavouriteState(bool favourite) {
    hasFavourite = favourite;
    return skinImage(favourite ? "redFavouriteImage" : "emptyFavouriteImage");
}

void FavouriteView::setFavourite(bool favourite) {
    favouriteImage = getImageWithFavouriteState(favourite);
    setContentImage(favouriteImage);
}

// The mark is re-fitted because a longer or shorter count changes its width.
void FavouriteView::setTiTleText(const std::string& text) {
    LabelImgView::setTiTleText(text);
    resetSelfFrame();
}

// Only the width moves, and by the same amount as the label. For example, a label 20 wide whose
// text fits in 28 becomes 28 wide and the mark grows by 8 to the right. The owner must place the
// mark again to keep it in its corner.
void FavouriteView::resetSelfFrame() {
    kit::Label* title = titleLabel();
    if (!title) return;
    const kit::Rect old = title->frame();
    const float fitted = title->sizeThatFits({1e6f, old.size.height}).width;
    title->setFrame(kit::Rect(old.origin.x, old.origin.y, fitted, old.size.height));
    kit::Rect own = frame();
    own.size.width += fitted - old.size.width;
    setFrame(own);
}

// ---- the cells ----

AllDishCellView::AllDishCellView(const kit::Rect& frame, std::shared_ptr<DishCellDataSource> dataSource,
                                 std::weak_ptr<DishCellViewDelegate> delegate)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {}

AllDishCellView::~AllDishCellView() {
    if (imageView_) imageView_->image = nullptr;
    dataSource_.reset();
}

// The description is added after the picture. It adds the mark before the price, because the price
// is sized from the mark's position.
void AllDishCellView::build() {
    addDishesImageView();
    addDescriptionLabelWithOriginPoint(getDescriptionLableOriginPoint());
    backgroundColor = kit::Color::whiteColor();
    layer.cornerRadius = 5;
}

void AllDishCellView::addDishesImageView() {
    imageView_ = std::make_shared<kit::ImageView>(getImageViewRect());
    imageView_->backgroundColor = kit::Color::rgb(0xF1F1F1);
    // A placeholder is centred at its own size; only a cached real picture is stretched over the
    // box. Without data, the waiting placeholder is shown with the view's default mode.
    if (auto image = dataSource_ ? dataSource_->dishImage() : nullptr) {
        const bool placeholder = !dataSource_->hasDishImage() || dataSource_->isDefaultImage();
        imageView_->contentMode = placeholder ? kit::ContentMode::Center : kit::ContentMode::ScaleToFill;
        imageView_->image = image;
    } else {
        imageView_->image = skinImage("loadBgSmallImage");
    }
    imageView_->userInteractionEnabled = true;
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    AllDishCellView* self = this;  // the recogniser lives in this cell's picture
    tap->addAction([self](kit::GestureRecognizer&) { self->imageViewTap(); });
    imageView_->addGestureRecognizer(tap);
    addSubview(imageView_);
}

// The name runs from 8 past the origin to 8 from the right edge. For example, a 300-wide cell with
// origin x 64 gives nameX 72 and width 220. Its height is that of one line of its text.
void AllDishCellView::addDescriptionLabelWithOriginPoint(kit::Point origin) {
    const float width = frame().size.width;
    nameLabel_ = std::make_shared<kit::Label>();
    nameLabel_->text = dataSource_ ? dataSource_->dishName() : "";
    nameLabel_->font = kit::Font::system(15);
    nameLabel_->numberOfLines = 1;
    nameLabel_->lineBreakMode = kit::LineBreakMode::TruncateTail;
    const float nameX = origin.x + 8;
    const float nameHeight = nameLabel_->sizeThatFits({1e6f, 1e6f}).height;
    nameLabel_->setFrame(kit::Rect(nameX, origin.y + 8, width - nameX - 8, nameHeight));
    const float markX = addFavouriteView();
    priceLabel_ = std::make_shared<kit::Label>();
    priceLabel_->text = dataSource_ ? dataSource_->dishPrice() : "";
    priceLabel_->font = kit::Font::system(kPriceFontSize);
    const float priceHeight = priceLabel_->sizeThatFits({1e6f, 1e6f}).height;
    // The price sits 8 under the name, and its first width ends 8 before the mark.
    priceLabel_->setFrame(kit::Rect(nameX, nameLabel_->frame().maxY() + 8, markX - 8 - nameX, priceHeight));
    fitPriceToMark();
    addSubview(nameLabel_);
    addSubview(priceLabel_);
}

// shared_from_this needs the cell to be owned by a shared pointer already. That is why
// initWithFrame runs build after make_shared, not the constructor. The mark reports its taps to
// this cell.
float AllDishCellView::addFavouriteView() {
    auto self = std::static_pointer_cast<AllDishCellView>(shared_from_this());
    favouriteView_ = FavouriteView::initWithFrame(kit::Rect(0, 0, 55, 25), std::weak_ptr<LabelImgViewDelegate>(self),
                                                  dataSource_ && dataSource_->isFavourite(),
                                                  dataSource_ ? dataSource_->hitCount() : "0");
    addSubview(favouriteView_);
    placeFavouriteView();
    return favouriteView_->frame().origin.x;
}

// For example, a 284×73 cell and a 55×25 mark put the mark at (221, 40).
void AllDishCellView::placeFavouriteView() {
    const kit::Size mark = favouriteView_->frame().size;
    favouriteView_->setFrame(kit::Rect(frame().size.width - 8 - mark.width, frame().size.height - 8 - mark.height,
                                       mark.width, mark.height));
}

void AllDishCellView::fitPriceToMark() {
    if (!priceLabel_ || !favouriteView_) return;
    // The price ends 8 before the mark; a price wider than that (a count of two digits leaves
    // a narrow cell little room) is set smaller rather than cut, in the same box.
    kit::Rect box = priceLabel_->frame();
    // For example, a mark at x 221 and a price at x 72 leave a box 141 wide. A mark left of the
    // price gives 0, not a negative width.
    box.size.width = std::max(0.0f, favouriteView_->frame().origin.x - 8 - box.origin.x);
    // The font is reset first so a size shrunk for an earlier, longer count does not stick. The
    // box is set again after the adjustment, so the label keeps it whatever adjustLabelFont did to
    // its frame.
    priceLabel_->font = kit::Font::system(kPriceFontSize);
    priceLabel_->setFrame(box);
    LabelImgView::adjustLabelFont(*priceLabel_, kPriceFontSize, false);
    priceLabel_->setFrame(box);
}

void AllDishCellView::labelImgViewButtonClicked(kit::Button&, LabelImgView&) {
    auto delegate = delegate_.lock();
    // Nothing happens once the delegate is gone or the cell has no data.
    if (delegate && dataSource_) delegate->favouriteButtonClicked(dataSource_->dishId());
}

void AllDishCellView::imageViewTap() {
    if (!dataSource_) return;
    // dishImage is called again to refresh isDefaultImage_. A dish without a picture still passes,
    // and its hasImage of false goes to the delegate.
    auto image = dataSource_->dishImage();
    // A picture still on its way shows the waiting placeholder: nothing to open yet.
    if (!image || (dataSource_->hasDishImage() && dataSource_->isDefaultImage())) return;
    if (auto delegate = delegate_.lock()) delegate->dishImageClicked(dataSource_->dishId(), dataSource_->hasDishImage());
}

kit::Rect RecommandDishCellView::getImageViewRect() const {
    // The description's origin in the next method starts where this box ends: 8 + 88 = 96 on iPad,
    // 8 + 73 = 81 otherwise.
    return Context::current().isIpad() ? kit::Rect(8, 8, 160, 88) : kit::Rect(8, 8, 130, 73);
}

kit::Point RecommandDishCellView::getDescriptionLableOriginPoint() const {
    return Context::current().isIpad() ? kit::Point{8, 96} : kit::Point{8, 81};
}

void RecommandDishCellView::setImage(const std::shared_ptr<kit::Image>& image) {
    // A real picture needs both an address and a cache hit on the last dishImage call, so setImage
    // must follow that call.
    const bool real = dataSource_ && dataSource_->hasDishImage() && !dataSource_->isDefaultImage();
    imageView_->contentMode = real ? kit::ContentMode::ScaleToFill : kit::ContentMode::Center;
    imageView_->image = image;
}

void RecommandDishCellView::refreshCellView() {
    if (!dataSource_) return;
    // The order matters. dishImage runs before setImage reads its flag, and the new count resizes
    // the mark before it is placed again. The price is fitted last, against the mark's new
    // position.
    setImage(dataSource_->dishImage());
    favouriteView_->setTiTleText(dataSource_->hitCount());
    favouriteView_->setFavourite(dataSource_->isFavourite());
    placeFavouriteView();
    fitPriceToMark();
}
