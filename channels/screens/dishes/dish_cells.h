// The dish cells of the dishes screen: the cell data, the favourite mark (a heart beside the
// count) and the two cell views; taps go to the screen, which changes the dish and reloads.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/signature_dishes_result.h"
#include "kit/base/geometry.h"
#include "kit/ui/base/view.h"
#include "ui/labels/label_img_view.h"

namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class ViewController;
}  // namespace kit

class DishCellViewDelegate {
public:
    virtual ~DishCellViewDelegate() = default;
    virtual void favouriteButtonClicked(const std::string& dishId) = 0;
    virtual void dishImageClicked(const std::string& dishId, bool hasImage) = 0;
    virtual void presentModalViewController(const std::shared_ptr<kit::ViewController>&) {}
};

class BaseDishesViewDelegate : public DishCellViewDelegate {
public:
    virtual void viewMoreDishesPictures() {}
};

// What a cell shows of one dish; the cell never reads the record itself.
class DishCellDataSource {
public:
    explicit DishCellDataSource(std::shared_ptr<SignatureDish> dish);
    virtual ~DishCellDataSource() = default;

    std::string dishId() const { return dish->dishId.value_or(""); }
    std::string dishName() const { return dish->dishName.value_or(""); }
    std::string dishPrice() const { return dish->dishPrice.value_or(""); }
    std::string hitCount() const { return std::to_string(dish->hitCount); }
    bool isFavourite() const { return dish->isFavourite; }
    bool hasDishImage() const { return hasDishImage_; }
    bool isDefaultImage() const { return isDefaultImage_; }
    // The cached picture; "loadBgSmallImage" while it is still to come; "addDishesImage" for a
    // dish without a picture.
    std::shared_ptr<kit::Image> dishImage();

    std::shared_ptr<SignatureDish> dish;

private:
    bool hasDishImage_ = false;
    bool isDefaultImage_ = true;
};

// A row of the all-dishes table: the dish and the classification it is listed under.
class AllDishCellDataSource : public DishCellDataSource {
public:
    AllDishCellDataSource(std::shared_ptr<SignatureDish> dish, int classficationId)
        : DishCellDataSource(std::move(dish)), dishesClassficationId(classficationId) {}
    int dishesClassficationId;
};

// The heart with the favourite count; it widens and narrows with the count's text.
class FavouriteView : public LabelImgView {
public:
    static std::shared_ptr<FavouriteView> initWithFrame(const kit::Rect& frame,
                                                        std::weak_ptr<LabelImgViewDelegate> delegate,
                                                        bool hasFavourite, const std::string& text);
    explicit FavouriteView(const kit::Rect& frame) : LabelImgView(frame) {}
    std::string className() const override { return "FavouriteView"; }

    void setFavourite(bool favourite);
    void setTiTleText(const std::string& text);
    std::shared_ptr<kit::Image> getImageWithFavouriteState(bool favourite);
    // The title fits its text; the mark's width follows the label's.
    void resetSelfFrame();
    // Touches on the mark go no further.
    void touchesBegan(const kit::TouchSet&) override {}

    bool hasFavourite = false;
    std::shared_ptr<kit::Image> favouriteImage;
};

// One dish: picture, name, price and the favourite mark in the lower right corner.
class AllDishCellView : public kit::View, public LabelImgViewDelegate {
public:
    template <class T = AllDishCellView>
    static std::shared_ptr<T> initWithFrame(const kit::Rect& frame, std::shared_ptr<DishCellDataSource> dataSource,
                                            std::weak_ptr<DishCellViewDelegate> delegate) {
        auto cell = std::make_shared<T>(frame, std::move(dataSource), std::move(delegate));
        cell->build();
        return cell;
    }
    AllDishCellView(const kit::Rect& frame, std::shared_ptr<DishCellDataSource> dataSource,
                    std::weak_ptr<DishCellViewDelegate> delegate);
    ~AllDishCellView() override;
    std::string className() const override { return "AllDishCellView"; }

    virtual kit::Rect getImageViewRect() const { return {8, 8, 56, 56}; }
    virtual kit::Point getDescriptionLableOriginPoint() const { return {64, 0}; }

    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;
    void imageViewTap();

    const std::shared_ptr<DishCellDataSource>& dataSource() const { return dataSource_; }
    std::weak_ptr<DishCellViewDelegate> dishCellViewDelegate() const { return delegate_; }
    void setDishCellViewDelegate(std::weak_ptr<DishCellViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<FavouriteView>& favouriteView() const { return favouriteView_; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }

protected:
    void build();
    void addDishesImageView();
    void addDescriptionLabelWithOriginPoint(kit::Point origin);
    // Returns the mark's x.
    float addFavouriteView();
    // Lower right corner, 8 from both edges.
    void placeFavouriteView();
    // The price in the room left of the mark, its font made smaller where it would be cut.
    void fitPriceToMark();
    static constexpr float kPriceFontSize = 13;

    std::shared_ptr<DishCellDataSource> dataSource_;
    std::weak_ptr<DishCellViewDelegate> delegate_;
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<FavouriteView> favouriteView_;
    std::shared_ptr<kit::Label> nameLabel_, priceLabel_;
};

// A dish of the recommendation grid: the picture on top, the text under it.
class RecommandDishCellView : public AllDishCellView {
public:
    using AllDishCellView::AllDishCellView;
    std::string className() const override { return "RecommandDishCellView"; }
    kit::Rect getImageViewRect() const override;
    kit::Point getDescriptionLableOriginPoint() const override;
    void setImage(const std::shared_ptr<kit::Image>& image);
    // The picture, count and heart again, the mark placed again.
    void refreshCellView();
};
