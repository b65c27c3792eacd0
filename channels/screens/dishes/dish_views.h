// The dish views of the dishes screen: the recommended-dish grid, the dish filter column with its
// classification lists, and the screen showing one dish's picture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/signature_dishes_result.h"
#include "channels/screens/dishes/dish_list_base.h"
#include "channels/screens/dishes/image_picker.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/scroll_view.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class Button;
class Image;
class ImageView;
}  // namespace kit

class RecommandDishesView : public BaseDishesView {
public:
    RecommandDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate);
    ~RecommandDishesView() override;
    std::string className() const override { return "RecommandDishesView"; }
    // Cells for dishes not shown yet; the others refresh.
    void showViewWithDishesArray(std::vector<std::shared_ptr<SignatureDish>> dishes) override;
    void reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) override;
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    std::vector<std::shared_ptr<RecommandDishCellView>> cellViewArray;

private:
    void layoutDishesView();
    std::shared_ptr<kit::ScrollView> scrollView_;
};

class DishesSiftViewDelegate {
public:
    virtual ~DishesSiftViewDelegate() = default;
    virtual void didSelectDishesSift(const std::shared_ptr<DishesSift>& sift) = 0;
    virtual void didSelectDishesClassfication(int classficationId) = 0;
};

// The narrow left column of the all-dishes list: a button per filter, the open one showing its
// classifications.
class DishesSiftView : public kit::ScrollView, public DishesClassficationDelegate {
public:
    static constexpr float kButtonHeight = 44;
    static constexpr float kChevronRightMargin = 8;
    static std::shared_ptr<DishesSiftView> initWithFrame(const kit::Rect& frame,
                                                         std::vector<std::shared_ptr<DishesSift>> sifts,
                                                         std::weak_ptr<DishesSiftViewDelegate> delegate);
    DishesSiftView(const kit::Rect& frame, std::vector<std::shared_ptr<DishesSift>> sifts,
                   std::weak_ptr<DishesSiftViewDelegate> delegate);
    std::string className() const override { return "DishesSiftView"; }
    void siftButtonClicked(int index);
    void didFocusSignatureDish(int classficationId);
    void didSelectDishesClassfication(const std::shared_ptr<DishesClassfication>& classfication) override;
    int selectedIndex() const { return selectedIndex_; }
    std::vector<std::shared_ptr<kit::Button>> siftButtonsArray;
    std::vector<std::shared_ptr<DishesClassficationView>> classficationCellsArray;
    // The open or closed chevron of each button, at the picture's own size at its right end.
    const std::vector<std::shared_ptr<kit::ImageView>>& siftChevrons() const { return chevrons_; }

private:
    void build();
    void layout();
    std::vector<std::shared_ptr<DishesSift>> siftDataSource_;
    int selectedIndex_ = 0;
    std::weak_ptr<DishesSiftViewDelegate> delegate_;
    std::shared_ptr<kit::Image> openImage_, closedImage_;
    std::vector<std::shared_ptr<kit::ImageView>> chevrons_;
};

// One dish's picture, fitted to the page.
class DishesImageViewController : public BaseViewController, public ImagePickerDelegate {
public:
    explicit DishesImageViewController(std::shared_ptr<SignatureDish> dish) : signatureDish(std::move(dish)) {}
    std::string className() const override { return "DishesImageViewController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // The photo choice: album or camera.
    void rightButtonItemClicked(kit::Control* sender) override;
    // A chosen photo opens its upload on the main stack.
    void didFinishPickingMediaWithImage(const std::shared_ptr<kit::Image>& image) override;
    // The frame the picture takes: wide ones fill the width, others the height under the bar;
    // nothing for a picture without width or height.
    static std::optional<kit::Rect> pictureFrame(kit::Size picture, float screenWidth, float screenHeight);

    std::shared_ptr<SignatureDish> signatureDish;
    std::shared_ptr<kit::ImageView> imageView;
    std::shared_ptr<ImagePicker> imagePicker;
};
