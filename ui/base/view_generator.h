// Ready-made views: stretched pictures, bordered views, separators, a place's distance line.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"

namespace kit {
class Image;
class ImageView;
class TableView;
class View;
}  // namespace kit

class ViewGenerator {
public:
    ViewGenerator() = delete;
    // The picture stretched around its centre (caps at half its width and height).
    static std::shared_ptr<kit::ImageView> getStretchableImageViewWithRect(
        const kit::Rect& rect, const std::shared_ptr<kit::Image>& image);
    static std::shared_ptr<kit::ImageView> getStretchableImageViewWithRect(const kit::Rect& rect,
                                                                           const std::string& imageName);
    // The skin picture at its own size with its top-left corner at the point.
    static std::shared_ptr<kit::ImageView> getImageViewWithOriginPoint(kit::Point point, const std::string& imageName);
    // The tablet variant at its own size, vertically centred on the point.
    static std::shared_ptr<kit::ImageView> getBottomImageViewForDiffDevWithOriginPoint(kit::Point point,
                                                                                      const std::string& imageName);
    static std::shared_ptr<kit::ImageView> getVerticalSeperatorAtPoint(kit::Point point, float width, float height,
                                                                      const std::string& imageName);

    // A stretched border picture grown by the insets around the view, which becomes its
    // subview at (left, top); null for no view.
    static std::shared_ptr<kit::ImageView> getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                kit::EdgeInsets insets,
                                                                const std::string& borderImageName);
    static std::shared_ptr<kit::ImageView> getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                kit::EdgeInsets insets);
    // The border in the view's own frame, the view inside at (3, 4), 6 points narrower.
    static std::shared_ptr<kit::ImageView> getBorderViewForView(const std::shared_ptr<kit::View>& view);
    // The border in the rect, the view added unchanged.
    static std::shared_ptr<kit::ImageView> getBorderViewForView(const std::shared_ptr<kit::View>& view,
                                                                const kit::Rect& frame);
    // (4, 3, 3, 3): the insets of bordered embedded tables.
    static kit::EdgeInsets getCommonTableEdgeInsets() { return {4, 3, 3, 3}; }
    static void setAttributesForTableView(kit::TableView& table, bool hasSeparator);

    // "距", the landmark picture and the distance, right-aligned in the frame; null for no text.
    static std::shared_ptr<kit::View> getDistanceAddressView(const std::string* text, const kit::Rect& frame,
                                                             kit::Color labelColor);
};
