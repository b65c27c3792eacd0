// Builders for the channel, hotel and place list and detail screens: heat levels, partner
// logos, picture placeholders and scroll views with the common settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/base/geometry.h"

class CellTableView;

namespace kit {
class Image;
class ImageView;
class ScrollView;
class View;
}  // namespace kit

class FindViewHelper {
public:
    FindViewHelper() = delete;
    // Placeholders up to this width take the small pictures.
    static constexpr float kSmallPlaceholderWidth = 115;

    // Directional lock on, no scroll indicators; the image name is not used.
    static std::shared_ptr<kit::ScrollView> getCommonBgScrollViewWithRect(const kit::Rect& rect,
                                                                        const std::string& imageName);
    // The same settings on a self-sizing table.
    static std::shared_ptr<CellTableView> getCommonCellTableViewWithRect(const kit::Rect& rect,
                                                                        const std::string& imageName);
    // A white 40-pt bar with the bold title and a line along its bottom.
    static std::shared_ptr<kit::View> getFindTitleViewWithTitle(const std::string& title, float width);
    // The title bar over the wrapped text, inside the skin border; the border reaches one point
    // further above than the insets ask.
    static std::shared_ptr<kit::View> getFindTitleAndTextViewWithWidth(float width, const std::string& title,
                                                                       const std::string& text,
                                                                       kit::EdgeInsets borderInsets);
    // "hotLevel<n>Image" at its own size at the point, for levels 0 to 10; else null.
    static std::shared_ptr<kit::ImageView> getHotLevelImageWithHot(int64_t hot, kit::Point frameOrigin);
    // A grey placeholder with the loading picture centred, added to the parent.
    static std::shared_ptr<kit::View> addBgViewOfFrame(const kit::Rect& frame,
                                                       const std::shared_ptr<kit::View>& parentView);
    // The placeholder's picture becomes the failure picture, in the same place.
    static void setFailBgViewImage(kit::View& bgView);
};
