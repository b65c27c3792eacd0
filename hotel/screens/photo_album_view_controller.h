// The photo album of a hotel: one photo per page, swiped sideways; photos that arrive while it
// is open replace their placeholders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/scroll_view.h"
#include "ui/base/base_view_controller.h"

namespace kit {
class Image;
class ImageView;
struct Notification;
}  // namespace kit

class PhotoAlbumImage {
public:
    static std::shared_ptr<PhotoAlbumImage> albumImageWithUIImage(std::shared_ptr<kit::Image> image, std::string name);

    std::shared_ptr<kit::Image> image;
    std::string name;
};

class PhotoAlbumView : public kit::View, public kit::ScrollViewDelegate {
public:
    // Screen wide and (screen height - 44) high, black; one page per photo.
    static std::shared_ptr<PhotoAlbumView> initWithPhotoAlbumImageArray(
        std::vector<std::shared_ptr<PhotoAlbumImage>> albumImageArray);
    std::string className() const override { return "PhotoAlbumView"; }

    // Jumps to the page without animation.
    void setCenterPhotoIndex(unsigned index);
    // The list's current image of that page, faded in.
    void reloadImageWithIndex(unsigned index);
    // A later page logs "HHB", an earlier one "HHA", once per settled swipe.
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // "%@ %d/%d": the name, the page's number and the count.
    static std::string captionText(const std::string& name, size_t index, size_t count);

    std::shared_ptr<kit::ScrollView> pagingScrollView;
    std::vector<std::shared_ptr<PhotoAlbumImage>> albumImageArray;
    std::vector<std::shared_ptr<kit::ImageView>> photoImageViewArray;
    unsigned centerPhotoIndex = 0;

private:
    void build();
};

class PhotoAlbumViewController : public BaseViewController {
public:
    static std::shared_ptr<PhotoAlbumViewController> initWithTitle(std::string title,
                                                                   std::vector<std::shared_ptr<PhotoAlbumImage>> images,
                                                                   int initPhotoIndex);
    ~PhotoAlbumViewController() override;
    std::string className() const override { return "PhotoAlbumViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // "index" and "image" of a photo that arrived: its page shows it.
    void photoImageChanged(const kit::Notification& notification);

    std::vector<std::shared_ptr<PhotoAlbumImage>> albumImageArray;
    std::shared_ptr<PhotoAlbumView> albumView;

private:
    std::string title_;
    int initPhotoIndex_ = 0;
};
