#include "channels/screens/dishes/dish_views.h"

#include <algorithm>
#include <cmath>

#include "channels/screens/channel_skin.h"
#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "ui/base/screen_openers.h"

namespace {

std::shared_ptr<kit::Image> cachedPicture(const std::shared_ptr<Picture>& picture) {
    const auto& cache = Context::current().imgCache();
    if (!cache || !picture || !picture->url()) return nullptr;
    return cache->getImageWithName(picture->url());
}

}  // namespace

RecommandDishesView::RecommandDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate)
    : BaseDishesView(frame, std::move(delegate)) {
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, frame.size.width, frame.size.height));
    addSubview(scrollView_);
}

RecommandDishesView::~RecommandDishesView() {
    for (const auto& cell : cellViewArray) cell->removeFromSuperview();
    cellViewArray.clear();
}

void RecommandDishesView::showViewWithDishesArray(std::vector<std::shared_ptr<SignatureDish>> dishes) {
    dishesDataExist = true;
    dishesDataSource = std::move(dishes);
    layoutDishesView();
}

void RecommandDishesView::layoutDishesView() {
    const bool tablet = Context::current().isIpad();
    const int columns = tablet ? 4 : 2;
    const float cellW = tablet ? 176 : 146, cellH = tablet ? 161 : 146;
    const float width = frame().size.width;
    const float gap = (width - columns * cellW) / (columns + 1);
    const int rows = (static_cast<int>(dishesDataSource.size()) + columns - 1) / columns;
    scrollView_->setContentSize({width, gap + rows * (gap + cellH)});
    for (const auto& cell : cellViewArray) cell->refreshCellView();
    for (size_t i = cellViewArray.size(); i < dishesDataSource.size(); ++i) {
        if (!dishesDataSource[i]) continue;
        const float x = gap + static_cast<float>(i % columns) * (gap + cellW);
        const float y = gap + static_cast<float>(i / columns) * (gap + cellH);
        auto cell = AllDishCellView::initWithFrame<RecommandDishCellView>(
            kit::Rect(x, y, cellW, cellH), std::make_shared<DishCellDataSource>(dishesDataSource[i]),
            std::weak_ptr<DishCellViewDelegate>(dishesViewDelegate));
        scrollView_->addSubview(cell);
        cellViewArray.push_back(cell);
    }
}

void RecommandDishesView::reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) {
    for (const auto& cell : cellViewArray) {
        if (cell->dataSource()->dish == dish) {
            cell->refreshCellView();
            return;
        }
    }
}

// ---- the filter column ----

std::shared_ptr<DishesSiftView> DishesSiftView::initWithFrame(const kit::Rect& frame,
                                                              std::vector<std::shared_ptr<DishesSift>> sifts,
                                                              std::weak_ptr<DishesSiftViewDelegate> delegate) {
    auto view = std::make_shared<DishesSiftView>(frame, std::move(sifts), std::move(delegate));
    view->build();
    return view;
}

DishesSiftView::DishesSiftView(const kit::Rect& frame, std::vector<std::shared_ptr<DishesSift>> sifts,
                               std::weak_ptr<DishesSiftViewDelegate> delegate)
    : kit::ScrollView(frame), siftDataSource_(std::move(sifts)), delegate_(std::move(delegate)) {}

void DishesSiftView::build() {
    Context& context = Context::current();
    openImage_ = context.image("dishSiftOpenImage");
    closedImage_ = context.image("dishSiftClosedImage");
    backgroundColor = kit::Color::clear();
    std::weak_ptr<DishesSiftView> weak = std::static_pointer_cast<DishesSiftView>(shared_from_this());
    const float w = frame().size.width;
    for (size_t i = 0; i < siftDataSource_.size(); ++i) {
        auto button = kit::Button::create(kit::ButtonType::Custom, kit::Rect(0, 0, w, kButtonHeight));
        button->tag = static_cast<int>(i);
        button->setTitle(siftDataSource_[i] ? siftDataSource_[i]->siftName.value_or("") : "");
        button->setTitleFont(kit::Font::system(15));
        button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
        button->setTitleEdgeInsets(kit::EdgeInsets{0, 10, 0, 10});
        // The chevron pictures are drawn at their own size: as the button's background they
        // were stretched over its whole width.
        auto chevron = std::make_shared<kit::ImageView>(kit::Rect(0, 0, std::max(0.f, w - kChevronRightMargin), kButtonHeight));
        chevron->contentMode = kit::ContentMode::Right;
        button->addSubview(chevron);
        chevrons_.push_back(chevron);
        const int index = static_cast<int>(i);
        button->addAction(kit::ControlEventTouchUpInside, [weak, index](kit::Control&) {
            if (auto v = weak.lock()) v->siftButtonClicked(index);
        });
        addSubview(button);
        siftButtonsArray.push_back(button);
        auto classfications = DishesClassficationView::initWithFrame(
            kit::Rect(0, 0, w, 0), siftDataSource_[i], std::weak_ptr<DishesClassficationDelegate>(weak));
        addSubview(classfications);
        classficationCellsArray.push_back(classfications);
    }
    layout();
}

void DishesSiftView::layout() {
    const float w = frame().size.width;
    const float openHeight = frame().size.height - 45 * static_cast<float>(siftDataSource_.size());
    float y = 0;
    for (size_t i = 0; i < siftButtonsArray.size(); ++i) {
        const bool open = static_cast<int>(i) == selectedIndex_;
        auto& button = *siftButtonsArray[i];
        button.setFrame(kit::Rect(0, y, w, kButtonHeight));
        button.setTitleColor(open ? kit::Color{1, 0.5f, 0, 1} : kit::Color::black());
        chevrons_[i]->image = open ? openImage_ : closedImage_;
        const float viewHeight = open ? std::max(0.f, openHeight) : 0;
        classficationCellsArray[i]->setFrame(kit::Rect(0, y + kButtonHeight + 1, w, viewHeight));
        y += kButtonHeight + 1;
        if (open) y += viewHeight + (i + 1 < siftButtonsArray.size() ? 1 : 0);
    }
    setContentSize({w, y});
}

void DishesSiftView::siftButtonClicked(int index) {
    if (index == selectedIndex_ || index < 0 || static_cast<size_t>(index) >= siftDataSource_.size()) return;
    selectedIndex_ = index;
    layout();
    Context::current().addRecord("STBE-" + siftDataSource_[static_cast<size_t>(index)]->siftName.value_or(""));
    if (auto d = delegate_.lock()) d->didSelectDishesSift(siftDataSource_[static_cast<size_t>(index)]);
}

void DishesSiftView::didSelectDishesClassfication(const std::shared_ptr<DishesClassfication>& chosen) {
    if (auto d = delegate_.lock(); d && chosen) d->didSelectDishesClassfication(chosen->classficationId);
}

void DishesSiftView::didFocusSignatureDish(int classficationId) {
    if (selectedIndex_ >= 0 && static_cast<size_t>(selectedIndex_) < classficationCellsArray.size())
        classficationCellsArray[static_cast<size_t>(selectedIndex_)]->highlightClassficationCellWithClassficationId(classficationId);
}

// ---- one dish's picture ----

std::optional<kit::Rect> DishesImageViewController::pictureFrame(kit::Size picture, float screenWidth, float screenHeight) {
    // A picture without width or height has no frame: no division by zero.
    if (!(picture.width > 0) || !(picture.height > 0)) return std::nullopt;
    const float pageHeight = screenHeight - 45;
    kit::Size size;
    if (picture.width > picture.height) size = {screenWidth, picture.height * screenWidth / picture.width};
    else size = {picture.width * pageHeight / picture.height, pageHeight};
    return kit::Rect((screenWidth - size.width) / 2, (pageHeight - size.height) / 2, size.width, size.height);
}

void DishesImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle("图片详情");
    setRightButtonItemWithImage(context.image("addDishesButtonImage"));
    imagePicker = ImagePicker::initWithDelegate(
        std::static_pointer_cast<ImagePickerDelegate>(std::static_pointer_cast<DishesImageViewController>(shared_from_this())),
        view().get());
    imageView = std::make_shared<kit::ImageView>();
    view()->addSubview(imageView);
    auto picture = signatureDish ? cachedPicture(signatureDish->defaultPicture) : nullptr;
    if (!picture) return;
    auto frame = pictureFrame(picture->size(), context.screenWidth(), context.screenHeight());
    if (!frame) return;
    kit::ImageContext redrawn(frame->size, picture->scale());
    if (redrawn.valid()) {
        redrawn.context().drawImage(*picture, kit::Rect(0, 0, frame->size.width, frame->size.height));
        imageView->image = redrawn.image();
    }
    imageView->setFrame(*frame);
}

void DishesImageViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SU");
}

void DishesImageViewController::rightButtonItemClicked(kit::Control* sender) {
    Context::current().addRecord("SUA");
    BaseViewController::rightButtonItemClicked(sender);
    if (imagePicker) imagePicker->presentAcctionSheet();
}

void DishesImageViewController::didFinishPickingMediaWithImage(const std::shared_ptr<kit::Image>& image) {
    auto upload = std::make_shared<UploadDishesPictureViewController>(
        image, signatureDish ? signatureDish->dishId : std::nullopt);
    const auto& openers = Context::current().screenOpeners();
    kit::NavigationController* main = openers && openers->mapScreenNavigation ? openers->mapScreenNavigation() : nullptr;
    if (!main) main = navigationController();
    if (main) main->pushViewController(upload, true);
}
