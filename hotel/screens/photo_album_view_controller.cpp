#include "hotel/screens/photo_album_view_controller.h"

#include <cmath>
#include <cstdio>

#include "context/context.h"
#include "hotel/screens/photo_grid_view_controller.h"
#include "kit/gfx/image.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/images/image_view_animation.h"

std::shared_ptr<PhotoAlbumImage> PhotoAlbumImage::albumImageWithUIImage(std::shared_ptr<kit::Image> image,
                                                                        std::string name) {
    auto entry = std::make_shared<PhotoAlbumImage>();
    entry->image = std::move(image);
    entry->name = std::move(name);
    return entry;
}

std::string PhotoAlbumView::captionText(const std::string& name, size_t index, size_t count) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %zu/%zu", index + 1, count);
    return name + numbers;
}

std::shared_ptr<PhotoAlbumView> PhotoAlbumView::initWithPhotoAlbumImageArray(
    std::vector<std::shared_ptr<PhotoAlbumImage>> images) {
    Context& context = Context::current();
    auto view = kit::make<PhotoAlbumView>();
    view->setFrame(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 44));
    view->albumImageArray = std::move(images);
    view->build();
    return view;
}

// The photo's height at full width, its proportions kept.
static kit::Rect photoFrame(const std::shared_ptr<kit::Image>& image, float width, float height) {
    const kit::Size size = image ? image->size() : kit::Size{0, 0};
    const float h = size.width > 0 ? width * (size.height / size.width) : 0;
    return kit::Rect(0, (height - h) / 2, width, h);
}

void PhotoAlbumView::build() {
    backgroundColor = kit::Color::black();
    const float width = frame().size.width, height = frame().size.height;
    pagingScrollView = kit::make<kit::ScrollView>(bounds());
    pagingScrollView->pagingEnabled = true;
    pagingScrollView->backgroundColor = kit::Color::black();
    pagingScrollView->showsHorizontalScrollIndicator = false;
    pagingScrollView->showsVerticalScrollIndicator = false;
    pagingScrollView->setContentSize({width * albumImageArray.size(), height});
    pagingScrollView->delegate = std::static_pointer_cast<PhotoAlbumView>(shared_from_this());
    addSubview(pagingScrollView);
    const float screenWidth = Context::current().screenWidth();
    for (size_t j = 0; j < albumImageArray.size(); ++j) {
        auto page = kit::make<kit::View>(kit::Rect(width * j, 0, width, height));
        page->backgroundColor = kit::Color::black();
        const auto& entry = albumImageArray[j];
        auto photo = kit::make<kit::ImageView>(photoFrame(entry ? entry->image : nullptr, width, height));
        photo->image = entry ? entry->image : nullptr;
        page->addSubview(photo);
        photoImageViewArray.push_back(photo);
        auto caption = kit::make<kit::Label>(kit::Rect(0, pagingScrollView->frame().size.height - 40, screenWidth, 30));
        caption->text = captionText(entry ? entry->name : "", j, albumImageArray.size());
        caption->font = kit::Font::system(12);
        caption->textColor = kit::Color::whiteColor();
        caption->backgroundColor = kit::Color::black();
        caption->textAlignment = kit::TextAlignment::Center;
        page->addSubview(caption);
        pagingScrollView->addSubview(page);
    }
}

void PhotoAlbumView::setCenterPhotoIndex(unsigned index) {
    centerPhotoIndex = index;
    pagingScrollView->setContentOffset({frame().size.width * index, 0}, false);
}

void PhotoAlbumView::reloadImageWithIndex(unsigned index) {
    if (index >= photoImageViewArray.size() || index >= albumImageArray.size() || !albumImageArray[index]) return;
    setImageWithCurveEaseInAnimation(*photoImageViewArray[index], albumImageArray[index]->image);
}

void PhotoAlbumView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    const float width = frame().size.width;
    if (width <= 0) return;
    const double page = std::floor(scrollView.contentOffset().x / width);
    const unsigned index = page > 0 ? static_cast<unsigned>(page) : 0;
    if (index == centerPhotoIndex) return;
    Context::current().addRecord(index > centerPhotoIndex ? "HHB" : "HHA");
    centerPhotoIndex = index;
}

std::shared_ptr<PhotoAlbumViewController> PhotoAlbumViewController::initWithTitle(
    std::string title, std::vector<std::shared_ptr<PhotoAlbumImage>> images, int initPhotoIndex) {
    auto screen = std::make_shared<PhotoAlbumViewController>();
    screen->title_ = std::move(title);
    screen->albumImageArray = std::move(images);
    screen->initPhotoIndex_ = initPhotoIndex;
    std::weak_ptr<PhotoAlbumViewController> weak = screen;
    kit::NotificationCenter::defaultCenter().addObserver(
        screen, PhotoGridViewController::kImageChanged, [weak](const kit::Notification& notification) {
            if (auto album = weak.lock()) album->photoImageChanged(notification);
        });
    return screen;
}

PhotoAlbumViewController::~PhotoAlbumViewController() {
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void PhotoAlbumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(title_);
    albumView = PhotoAlbumView::initWithPhotoAlbumImageArray(albumImageArray);
    view()->addSubview(albumView);
    if (initPhotoIndex_ >= 0) albumView->setCenterPhotoIndex(static_cast<unsigned>(initPhotoIndex_));
}

void PhotoAlbumViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Context::current().addRecord("HH");
}

void PhotoAlbumViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("HHC");
}

void PhotoAlbumViewController::photoImageChanged(const kit::Notification& notification) {
    auto index = notification.userInfo.find("index");
    auto image = notification.userInfo.find("image");
    if (index == notification.userInfo.end() || image == notification.userInfo.end()) return;
    const int64_t i = index->second.toInt(-1);
    if (i < 0 || size_t(i) >= albumImageArray.size() || !albumImageArray[size_t(i)]) return;
    albumImageArray[size_t(i)]->image = image->second.object<kit::Image>();
    if (albumView) albumView->reloadImageWithIndex(static_cast<unsigned>(i));
}
