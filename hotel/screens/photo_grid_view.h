// The thumbnails of a hotel's photos: square frames in rows, each a tap target for its photo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/scroll_view.h"

namespace kit {
class Image;
class ImageView;
}  // namespace kit

class PhotoGridViewDelegate {
public:
    virtual ~PhotoGridViewDelegate() = default;
    virtual void photoClickedWithIndex(int index) = 0;
};

class PhotoGridView : public kit::ScrollView {
public:
    // Where n cells of side `cell` stand in a row of width `width`: left to right from (gap, gap),
    // a new row once the next cell would cross width - gap.
    struct Geometry {
        int columns = 0;
        float gap = 0;
        std::vector<kit::Point> origins;
    };
    static Geometry layoutCells(float width, float cell, int count);

    using kit::ScrollView::ScrollView;

    // The view fills the screen width and the screen height minus 45.
    static std::shared_ptr<PhotoGridView> initWithPictureCount(int count, const std::string& bgImageName);
    std::string className() const override { return "PhotoGridView"; }

    // Faded in over 0.5 s when animated; an index outside the grid is ignored.
    void setImage(std::shared_ptr<kit::Image> image, int index, bool animated);

    float cellSide() const { return cellSide_; }
    float photoSide() const { return photoSide_; }

    std::weak_ptr<PhotoGridViewDelegate> photoGridViewDelegate;
    std::vector<std::shared_ptr<kit::ImageView>> imageViews;
    std::vector<std::shared_ptr<kit::ImageView>> bgImageViews;
    std::shared_ptr<kit::Image> picBgImage;
    std::shared_ptr<kit::Image> loadingImage;

private:
    void build(int count);

    float cellSide_ = 66, photoSide_ = 60;
};
