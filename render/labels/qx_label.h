// One map label made from an engine label record: its decoded name, points, font, size and
// fade state, and the text and icon textures it is drawn with.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"
#include "render/base/geo_position.h"
#include "render/base/geo_xy.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_label_icon_source.h"

struct _qx_label;
namespace kit {
class Image;
class TextMeasurer;
}

class qxLabel {
public:
    // Fade states.
    enum : int32_t { kNew = 0, kShown = 1, kFadingIn = 2, kFadingOut = 3, kHidden = 4, kWaiting = 6 };

    // Labels of num consecutive records, in record order; empty for num <= 0 or no records.
    static std::vector<std::shared_ptr<qxLabel>> convertEngineLabels(const _qx_label* labels,
                                                                     int32_t num, GeoXYZ xyz);
    static std::shared_ptr<qxLabel> labelWithEnginelabel(const _qx_label& label, GeoXYZ xyz);
    qxLabel(const _qx_label& label, GeoXYZ xyz);

    // The skin behind icons and backgrounds (may be null: no icons); set before labels are made.
    static void setIconSource(qxLabelIconSource* source);
    static qxLabelIconSource* iconSource();
    // The pool text textures live in; the label pass installs the map view's.
    static void setTextPool(qxTexturePool* pool);
    static qxTexturePool* textPool();
    // Measures text; defaults to the shared pango measurer.
    static void setTextMeasurer(kit::TextMeasurer* measurer);

    // Zero-terminated GB18030 as UTF-8; empty when it does not decode or is too long.
    static std::string decodeName(const char* gb18030);
    // The characters of UTF-8 text, each as its own string.
    static std::vector<std::string> characters(std::string_view utf8);

    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    const std::string& labelName() const { return labelName_; }
    int32_t type() const { return type_; }
    int32_t priority() const { return priority_; }
    int32_t pointNum() const { return pointNum_; }
    int32_t style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }
    int32_t iconId() const { return iconId_; }
    uint32_t color() const { return color_; }
    int32_t fontSize() const { return fontSize_; }
    GeoXYZ xyz() const { return xyz_; }
    const std::vector<GeoXYInteger>& points() const { return points_; }
    bool showFadeAnimation() const { return showFadeAnimation_; }
    void setShowFadeAnimation(bool show) { showFadeAnimation_ = show; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    double fadingStartTime() const { return fadingStartTime_; }
    void setFadingStartTime(double t) { fadingStartTime_ = t; }

    // Font and text size, made on first use.
    void initFontAndSize();
    const kit::Font& font() { initFontAndSize(); return font_; }
    kit::Size size() { initFontAndSize(); return size_; }
    float halfWidth() { initFontAndSize(); return halfWidth_; }
    // The text as drawn: one line below 8 characters, else ceil(n/2) + floor(n/2).
    std::vector<std::string> textLines() const;
    bool isBold() const;
    // White halo around the text, except for text on a nine-patch background.
    bool hasHalo() const;
    bool hasNinePatchBackground() const { return style_ == 1 && iconId_ >= 101 && iconId_ <= 108; }

    // Global pixel of the first point at the label's zoom; none without points.
    std::optional<GeoXYInteger> getPointMercPix() const;
    const GeoPosition& position();
    bool isSameLabel(const qxLabel& other) const;

    // Text texture key: everything that changes the picture (text, size, colour, weight, halo).
    std::string textKey(std::string_view text) const;
    uint32_t getTextTextureRef(std::string_view text) const;
    void putTextTextureRef(std::string_view text, uint32_t textureRef) const;
    // Renders the text (whole or one character) into premultiplied R, G, B, A bytes of a
    // power-of-two bitmap, using buf when it is large enough. Empty size on failure.
    GeoXYInteger renderText(std::string_view text, std::vector<uint8_t>& scratch, uint8_t* buf,
                            size_t bufLen, const uint8_t** pixels);
    // A new texture with the text; 0 on failure. Needs a current GL context.
    uint32_t labelToTextureRefWithName(std::string_view text, uint8_t* imgBuf, size_t bufLen);

    // Sizes the nine-patch background to the text once (icon ids above 100).
    void getImgIcon();
    const std::shared_ptr<kit::Image>& iconImage() const { return iconImage_; }
    GeoXYInteger iconSize() const { return iconSize_; }
    kit::Point textOffset() const { return textOffset_; }
    bool iconSizeFit() const { return iconSizeFit_; }
    // Icon pool key: the id up to 100, else (id - 100) * 25000000 + width * 5000 + height.
    int32_t iconKey() const;
    // The icon texture, made on demand and kept in the skin's pool; 0 when there is none.
    uint32_t getIconTextureRef();

    // --- Drawing: main thread, GL context current, inside the frame's label pass ---
    // Places, fades and draws the label for this frame. center: half the display size; XYZ:
    // the tile at the map centre and delta the centre's offset in it; rotation (degrees) with
    // its sine and cosine; scale: the zoom scale within the level; vertexBuffer: 12 floats;
    // needDrawNewLabel: whether text textures may be made; maxLabelLeft: the pass's remaining
    // texture budget; now: seconds on the frame's clock. The outcome is in state().
    void drawWithCenter(GeoXYInteger center, GeoXYZ XYZ, GeoXYFloat delta, float rotation,
                        float sinRot, float cosRot, float scale, qxGrid& grid,
                        qxTexturePool* textPool, float* vertexBuffer, bool needDrawNewLabel,
                        uint8_t* imgBuf, size_t bufLen, int32_t* maxLabelLeft, double now);
    // Four vertices (x, y, 0) of a w x h quad at (x, y), in triangle-strip order.
    static void setVertextBuffer(float* buffer, float x, float y, float w, float h);

    // Layout and placement state kept between frames.
    std::vector<std::shared_ptr<qxRectInteger>> rectArray;
    std::vector<GeoXYFloat> centerPointArray;
    std::vector<float> rotationArray;
    std::vector<uint32_t> texRefs;
    GeoXYFloat startPoint;
    int32_t startIndex = 0;
    // The pass that last listed the label, so a label stays listed once per pass.
    uint64_t listedPass = 0;

private:
    struct DrawArgs;
    void drawMultiLabel(const DrawArgs& a);
    void drawSingleLabel(const DrawArgs& a);
    int32_t drawLabelWithIcon(const DrawArgs& a, GeoXYFloat screen, int32_t style);
    void drawOnlyIcon(const DrawArgs& a, GeoXYFloat screen);
    // The anchor of tile pixel p in the frame's tile space (before the map transform).
    GeoXYFloat tileSpacePoint(const DrawArgs& a, GeoXYFloat p) const;
    void drawAtPoint(const DrawArgs& a, GeoXYFloat anchor, int32_t style, uint32_t iconTexture,
                     uint32_t textTexture);
    void drawSubLabel(const DrawArgs& a, GeoXYFloat at, float degrees, uint32_t textTexture);

    std::string labelName_;
    size_t charCount_ = 0;
    std::vector<GeoXYInteger> points_;
    int32_t pointNum_ = 0;
    int32_t type_ = 0;
    int32_t priority_ = 0;
    uint32_t color_ = 0;
    uint32_t haloColor_ = 0xFFFFFF;  // the style's font stroke colour
    int32_t iconId_ = -1;
    int32_t fontSize_ = 0;
    bool fontReady_ = false;
    kit::Font font_;
    kit::Size size_;
    int32_t style_ = 0;
    float halfWidth_ = 0;
    std::shared_ptr<kit::Image> iconImage_;
    GeoXYInteger iconSize_;
    double fadingStartTime_ = 0;
    float opacity_ = 0;
    int32_t state_ = kNew;
    std::optional<GeoPosition> position_;
    bool iconSizeFit_ = false;
    kit::Point textOffset_;
    bool showFadeAnimation_ = true;
    // A text texture that could not be made is not tried again every frame: the label hides.
    bool textFailed_ = false;
    GeoXYZ xyz_;
};
