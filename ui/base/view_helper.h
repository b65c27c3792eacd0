// Class-level view helpers the screens build their layouts from: rectangles, colours, skin
// pictures and lines, cells, buttons, voice input, labels, text-input guards and the keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/base/utf16.h"
#include "kit/gfx/attributed_string.h"
#include "kit/gfx/font.h"

namespace kit {
class Button;
class DictationKit;
class DictationSession;
class Image;
class ImagePicker;
class ImageView;
class Label;
class ScrollView;
class TableViewCell;
class TextField;
class View;
}  // namespace kit
class FitSizeTableViewCell;
class ImageBorderDecorateView;
class Text;

class ViewHelper {
public:
    ViewHelper() = delete;

    // The keyboard is taken as this high, not measured.
    static constexpr float kKeyboardHeight = 250;
    static constexpr float kTabletKeyboardHeight = 330;
    // The speech service's application id: a setting, with this default.
    static constexpr const char* kDictationAppIdKey = "dictationAppId";
    static constexpr const char* kDictationAppIdDefault = "53a1c2e4";

    // ---- rectangles and colours ----
    // The content area under the 45-point navigation bar.
    static kit::Rect getCommonPageFrame();
    static float getBottomY(const kit::Rect& r) { return r.origin.y + r.size.height; }
    static float getRightX(const kit::Rect& r) { return r.origin.x + r.size.width; }
    // The first rect moved to the target's vertical centre.
    static kit::Rect getHCenterAlignRectWithOriginRect(const kit::Rect& rect, const kit::Rect& target);
    static kit::EdgeInsets getCommonEdgeInsets() { return {3, 3, 3, 3}; }
    static void addContentSizeHight(kit::ScrollView& scrollView, float height);
    // 0xRRGGBB as an opaque colour; bits above 24 are ignored.
    static kit::Color getUIColorOfRGBColor(uint32_t rgb) {
        return kit::Color{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
    }
    static void getRedGreenBlueOfRGBColor(float& red, float& green, float& blue, uint32_t rgb);
    static kit::Color getUIColorOfRed(unsigned red, unsigned green, unsigned blue, float alpha);

    // ---- pictures and lines ----
    static std::shared_ptr<kit::ImageView> getImageViewWithName(const std::string& name, const kit::Rect& rect);
    static std::shared_ptr<kit::ImageView> getHLineImageViewWithRect(const kit::Rect& rect);
    static std::shared_ptr<kit::ImageView> getShadowImageView(const kit::Rect& rect);
    static std::shared_ptr<kit::Image> imageWithImage(const std::shared_ptr<kit::Image>& image, kit::Size size);
    static std::shared_ptr<kit::Image> overlyImageWithBackImg(const std::shared_ptr<kit::Image>& back,
                                                             const std::shared_ptr<kit::Image>& front,
                                                             kit::Point point);
    static std::shared_ptr<kit::Image> getImageOfView(kit::View& view);
    static std::shared_ptr<kit::ImageView> addHLineImageViewToBottom(kit::View& view, float lineWidth);
    static std::shared_ptr<kit::ImageView> addXuXianImageViewToBottom(kit::View& view, float lineWidth);
    static void addTopSeparatorLineToView(kit::View& view, float lineWidth);
    static std::shared_ptr<kit::ImageView> addImage(const std::shared_ptr<kit::Image>& image, float margin,
                                                    float totalWidth, float imgHeight, kit::View& toBottomOfView);
    static std::shared_ptr<kit::ImageView> addImage(const std::shared_ptr<kit::Image>& image, kit::View& toBottomOfView);
    static std::shared_ptr<kit::ImageView> addImageToView(kit::View& view, float yValue, const std::string& imageName);
    static kit::Rect addSawtoothHLineImageViewToBottom(kit::View& view, kit::Point originPoint);
    static kit::Rect addSawtoothHLineImageViewToBottom(kit::View& view);

    // ---- bordered views ----
    static std::shared_ptr<ImageBorderDecorateView> getBorderedViewOf(const std::shared_ptr<kit::View>& view,
                                                                      kit::EdgeInsets borderEdgeInset);

    // ---- table cells ----
    static std::shared_ptr<kit::TableViewCell> createDefaultCellView();
    static void setBgView(kit::TableViewCell& cell, kit::Color color);
    static void setBgView(kit::TableViewCell& cell);
    static void setSelectedView(kit::TableViewCell& cell);
    static void setAccessoryView(kit::TableViewCell& cell);
    // Text in system 13 between optional side views, the row as high as the text + 16 + 2 margins.
    static std::shared_ptr<FitSizeTableViewCell> getCellViewWithWidth(float width, const std::string& text,
                                                                      std::shared_ptr<kit::View> leftView,
                                                                      std::shared_ptr<kit::View> rightView,
                                                                      float verticalMargin);
    static std::shared_ptr<FitSizeTableViewCell> getMultiLineCellViewWithWidth(
        float width, const Text& text, const std::shared_ptr<kit::Image>& image, kit::Color bgColor);
    static std::shared_ptr<FitSizeTableViewCell> getMultiLineCellViewWithWidth(
        float width, const Text& text, const std::shared_ptr<kit::Image>& image);
    static std::shared_ptr<FitSizeTableViewCell> getTitleCellViewTitleText(const Text& title, const Text* accessoryText,
                                                                           const std::shared_ptr<kit::Image>& accessoryImg,
                                                                           float cellWidth);

    // ---- buttons and voice input ----
    using Action = std::function<void(kit::Button&)>;
    static std::shared_ptr<kit::Button> getButtonWithImageName(const std::string& name, Action action);
    // Looks like a pressed table cell; the action runs on lifting inside and outside alike.
    static std::shared_ptr<kit::Button> getCellClickEffectButtonWithFrame(const kit::Rect& frame, Action action);
    // A pressed-cell button that is a row of text: the text dark, from the left, 15 pt.
    static std::shared_ptr<kit::Button> getCellClickEffectTextRow(const kit::Rect& frame, const std::string& text,
                                                                  Action action);
    static void transBtnShowColor(kit::Button& button);
    static void transBtnDelayShowClearColor(const std::shared_ptr<kit::Button>& button);
    static void transBtnShowClearColor(kit::Button& button);
    static std::shared_ptr<kit::Button> getMicrophoneButtonWithTarget(Action action);
    // A dictation session centred on the point that keeps no recordings; the caller sets its
    // delegate and starts it.
    static std::shared_ptr<kit::DictationSession> getIflyRecognizerViewWithCenter(kit::Point center);
    // Restyles a search bar's direct subviews: below version 7 the platform background goes; a
    // segmented control gets (0, 0, 200, 30); the first text field loses its magnifier and takes
    // a white background with the skin's search-field picture.
    static void decorateSearchBar(kit::View& searchBar);
    static std::shared_ptr<kit::DictationKit> dictationKit();
    // The photo library and camera of the outside kits in use.
    static std::shared_ptr<kit::ImagePicker> imagePicker();

    // ---- labels and texts ----
    static std::shared_ptr<kit::Label> getRedTipLabelWithX(float x, float y, const std::string& text);
    static std::shared_ptr<kit::Label> getSizedLabelWithOrigin(kit::Point origin, float maxWidth, const Text& text);
    static void showRedBorderOfView(kit::View& view, bool showFlag);
    // Each listed part coloured at its first occurrence after the previous coloured part.
    static kit::AttributedString getStepStringWithWholeText(const std::string& wholeText,
                                                            const std::vector<std::string>* attributeStrArray);

    // ---- text input ----
    // Cuts the text to its first n UTF-16 units, never inside a surrogate pair.
    static void setTextField(kit::TextField& field, unsigned maxLength);
    // Chinese characters count 2, ASCII 1, characters outside the basic plane 3.
    static unsigned totalLengthForYiLongGuestName(const std::string& text);
    // Type 0 measures the guest-name length, other types UTF-8 bytes; a maximum of 0 allows all.
    // A range outside the text is refused.
    static bool textField(const kit::TextField& field, kit::Range range, const std::string* replacementString,
                          unsigned maxLength, int inputType = 1);
    // Scrolls so that the field sits 5 points above the keyboard, unless it already stands
    // less than 90 points above it.
    static void scrollUIView(kit::View& field, kit::ScrollView& scrollView);
};
