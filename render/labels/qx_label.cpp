/*
 * Builds map labels from engine records and produces the textures they are drawn with. The
 * constructor decodes the GB18030 name, copies the points, picks the icon and sizes the
 * per-character slots. Font and text size are measured lazily by initFontAndSize, which renderText
 * and getImgIcon call first. Text is rendered with cairo into a power-of-two RGBA bitmap and its
 * texture cached in a shared pool under textKey. Icon textures come from the icon source, with
 * nine-patch backgrounds stretched once to the text size and cached under iconKey. The icon
 * source, text pool and measurer are module-wide, set through the static setters.
 */
#include "render/labels/qx_label.h"

#include <GLES/gl.h>
#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/draw/qx_render.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"
#include "render/base/geo_util.h"
#include "render/labels/qx_map_object_pool.h"
#include "render/labels/nine_patch_drawable.h"
#include "engine/base/qx_text_code.h"

namespace {

qxLabelIconSource* g_iconSource = nullptr;
// Set by render threads (the first label made) and by the label pass on the main thread.
std::atomic<qxTexturePool*> g_textPool{nullptr};
kit::TextMeasurer* g_measurer = nullptr;

// Longest record name taken; engine names are short, anything longer is damage.
constexpr size_t kMaxNameBytes = 4096;
// A decoded name with more characters than this is dropped by the constructor.
constexpr size_t kMaxNameChars = 1024;

kit::TextMeasurer& measurer() {
    return g_measurer ? *g_measurer : kit::PangoTextMeasurer::shared();
}

std::string joinChars(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string s;
    // Indices past the end are ignored, so to may exceed the character count.
    for (size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
    return s;
}

}  // namespace

void qxLabel::setIconSource(qxLabelIconSource* source) { g_iconSource = source; }
qxLabelIconSource* qxLabel::iconSource() { return g_iconSource; }
void qxLabel::setTextPool(qxTexturePool* pool) { g_textPool.store(pool); }
qxTexturePool* qxLabel::textPool() { return g_textPool.load(); }
void qxLabel::setTextMeasurer(kit::TextMeasurer* m) { g_measurer = m; }

std::string qxLabel::decodeName(const char* gb18030) {
    if (!gb18030) return {};
    // strnlen reads at most kMaxNameBytes + 1 bytes, so an unterminated or overlong record stops
    // there and is rejected as too long instead of being read further.
    const size_t len = strnlen(gb18030, kMaxNameBytes + 1);
    if (len == 0 || len > kMaxNameBytes) return {};
    std::string out;
    // A failed conversion gives an empty name rather than a partial one.
    return qx_gb18030_to_utf8(gb18030, len, &out) ? out : std::string();
}

std::vector<std::string> qxLabel::characters(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 110xxxxx two bytes, 1110xxxx three, 11110xxx
        // four. Continuation or invalid lead bytes are taken alone; a lead byte 0xE8, for example,
        // starts a 3-byte character.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the text keeps only the bytes that are left.
        if (i + n > s.size()) n = s.size() - i;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::shared_ptr<qxLabel>> qxLabel::convertEngineLabels(const _qx_label* labels,
                                                                   int32_t num, GeoXYZ xyz) {
    std::vector<std::shared_ptr<qxLabel>> out;
    if (!labels || num <= 0) return out;
    out.reserve(static_cast<size_t>(num));
    for (int32_t i = 0; i < num; ++i) out.push_back(labelWithEnginelabel(labels[i], xyz));
    return out;
}

std::shared_ptr<qxLabel> qxLabel::labelWithEnginelabel(const _qx_label& label, GeoXYZ xyz) {
    return std::make_shared<qxLabel>(label, xyz);
}

qxLabel::qxLabel(const _qx_label& label, GeoXYZ xyz) : xyz_(xyz) {
    if (auto* objects = qxMapObjectPool::contextPool()) {
        qxTexturePool* unset = nullptr;
        // Only a label made while a context pool exists installs that pool's text pool, and only
        // if none is set yet; compare_exchange keeps a pool already set by setTextPool or by
        // another thread.
        g_textPool.compare_exchange_strong(unset, objects->textPool());
    }
    iconId_ = label.icon;
    color_ = label.font_color;
    haloColor_ = label.font_stroke_color;
    style_ = label.style;
    labelName_ = decodeName(label.text);
    auto chars = characters(labelName_);
    // An overlong name is dropped entirely, leaving a label with no text and charCount_ 0.
    if (chars.size() > kMaxNameChars) {
        labelName_.clear();
        chars.clear();
    }
    charCount_ = chars.size();
    // Null points mean no points, and a negative count clamps to zero.
    pointNum_ = label.points ? std::max(0, label.point_count) : 0;
    points_.reserve(static_cast<size_t>(pointNum_));
    for (int32_t i = 0; i < pointNum_; ++i) points_.push_back({label.points[i].x, label.points[i].y});
    priority_ = label.priority;
    // Record font size scaled by g_scale and truncated toward zero.
    fontSize_ = static_cast<int32_t>(static_cast<float>(label.font_size) * g_scale);
    type_ = label.type;

    // An id outside the source's icon range leaves iconImage_ null; ids above 100 are sized later
    // by getImgIcon.
    if (g_iconSource && iconId_ >= 0 && iconId_ < g_iconSource->mapIconCount()) {
        iconImage_ = g_iconSource->mapIcon(iconId_);
        if (iconImage_) {
            iconSize_ = {static_cast<int32_t>(iconImage_->size().width),
                         static_cast<int32_t>(iconImage_->size().height)};
        }
    }
    // Line labels (two or more points) get one slot per character for centre, rectangle, rotation
    // and texture, so an empty name gives none; point labels get a single slot.
    const size_t slots = pointNum_ >= 2 ? charCount_ : 1;
    centerPointArray.assign(slots, GeoXYFloat{});
    rectArray.clear();
    // Each slot gets its own rectangle so the grid can list the characters of a line label
    // separately.
    for (size_t i = 0; i < slots; ++i) rectArray.push_back(qxRectInteger::makeRect());
    if (pointNum_ >= 2) {
        rotationArray.assign(charCount_, 0);
        texRefs.assign(charCount_, 0);
    }
}

bool qxLabel::isBold() const {
    switch (type_) {
        case 3: case 4: case 5: case 6: case 7: case 32: return true;
        default: return iconId_ == 35;
    }
}

bool qxLabel::hasHalo() const { return !hasNinePatchBackground(); }

std::vector<std::string> qxLabel::textLines() const {
    auto chars = characters(labelName_);
    // Eight or more characters split with the extra one on the first line: 9 characters become 5 +
    // 4.
    if (chars.size() < 8) return {labelName_};
    const size_t first = (chars.size() + 1) / 2;
    return {joinChars(chars, 0, first), joinChars(chars, first, chars.size())};
}

void qxLabel::initFontAndSize() {
    if (fontReady_) return;
    // Set before measuring, so a label with an empty name still counts as measured and is not
    // measured again.
    fontReady_ = true;
    font_ = kit::Font::named(isBold() ? "Helvetica-Bold" : "Helvetica", float(fontSize_));
    auto& m = measurer();
    if (pointNum_ == 1) {
        if (labelName_.empty()) {
            size_ = {};
            return;
        }
        auto lines = textLines();
        if (lines.size() == 1) {
            size_ = m.measure(lines[0], font_);
        } else {
            // Two-line text is measured by its first line, which is the longer or equal one, with
            // the height doubled; a wrap width equal to the line's own width keeps it on one line.
            kit::Size first = m.measure(lines[0], font_, m.width(lines[0], font_), 0,
                                        kit::LineBreakMode::CharWrap);
            size_ = {first.width, first.height * 2};
        }
    } else {
        // Line labels draw one character at a time, so every character is sized by one sample
        // glyph. halfWidth_ is half the diagonal of a square of that width (width × √2 / 2).
        size_ = m.measure("路", font_);
        halfWidth_ = size_.width * 0.707107f;
    }
}

std::optional<GeoXYInteger> qxLabel::getPointMercPix() const {
    if (points_.empty()) return std::nullopt;
    const GeoXYInteger p = points_[0];
    // Tile pixel to global pixel: x adds the tile's offset, and y is flipped because tile rows
    // count upward, so p.y 0 lands on global row TILE_SIZE * (y + 1) - 1.
    return GeoXYInteger{p.x + xyz_.x * TILE_SIZE, TILE_SIZE * (xyz_.y + 1) - p.y - 1};
}

const GeoPosition& qxLabel::position() {
    // Computed once and cached; a label without points gets a default position.
    if (!position_) {
        auto pix = getPointMercPix();
        position_ = pix ? GeoUtil::mercPixToPos({double(pix->x), double(pix->y)}, float(xyz_.z))
                        : GeoPosition();
    }
    return *position_;
}

bool qxLabel::isSameLabel(const qxLabel& other) const {
    if (this == &other) return true;
    if (labelName_ != other.labelName_ || type_ != other.type_) return false;
    auto a = getPointMercPix(), b = other.getPointMercPix();
    if (!a || !b) return false;
    // The point at the lower zoom is scaled up by 2^dz, and any pixel in the 2^dz block it covers
    // counts as the same place: at dz 2, l.x 10 maps to 40 and h.x 37 to 43 match. At dz 32 or
    // more every pair matches.
    const bool thisHigher = xyz_.z >= other.xyz_.z;
    GeoXYInteger h = thisHigher ? *a : *b, l = thisHigher ? *b : *a;
    const int64_t dz = int64_t(thisHigher ? xyz_.z - other.xyz_.z : other.xyz_.z - xyz_.z);
    const int64_t lx = dz >= 32 ? 0 : int64_t(l.x) * (int64_t(1) << dz);
    const int64_t ly = dz >= 32 ? 0 : int64_t(l.y) * (int64_t(1) << dz);
    const int64_t tolerance = dz >= 32 ? INT64_MAX : (int64_t(1) << dz) - 1;
    return std::llabs(int64_t(h.x) - lx) <= tolerance && std::llabs(int64_t(h.y) - ly) <= tolerance;
}

std::string qxLabel::textKey(std::string_view text) const {
    std::string key(text);
    // Text "A" at font size 24, colour 0, bold, with a white halo gives the key
    // "A|24|0|bh16777215".
    key += '|' + std::to_string(fontSize_) + '|' + std::to_string(color_) + '|' +
           (isBold() ? 'b' : 'r') + (hasHalo() ? 'h' + std::to_string(haloColor_) : std::string("n"));
    return key;
}

uint32_t qxLabel::getTextTextureRef(std::string_view text) const {
    qxTexturePool* pool = g_textPool.load();
    if (!pool) return 0;
    // A miss yields 0, which callers take as no texture.
    return pool->objectForKey(textKey(text)).value_or(0);
}

void qxLabel::putTextTextureRef(std::string_view text, uint32_t textureRef) const {
    qxTexturePool* pool = g_textPool.load();
    // 0 is never stored, since it means no texture.
    if (!pool || textureRef == 0) return;
    pool->setObject(textureRef, textKey(text));
}

GeoXYInteger qxLabel::renderText(std::string_view text, std::vector<uint8_t>& scratch, uint8_t* buf,
                                 size_t bufLen, const uint8_t** pixels) {
    *pixels = nullptr;
    initFontAndSize();
    if (text.empty()) return {};
    const float s = g_scale;
    // The extra 4 * s leaves room for the text drawn at x = 2s and for the halo copies shifted 2
    // pixels to either side.
    const int32_t tw = GeoUtil::getPower2(int32_t(size_.width + 4 * s));
    const int32_t th = GeoUtil::getPower2(int32_t(size_.height));
    if (tw <= 0 || th <= 0 || tw > GeoImageUtil::kMaxTextureSide || th > GeoImageUtil::kMaxTextureSide)
        return {};
    const size_t needed = size_t(tw) * 4 * size_t(th);
    uint8_t* data = buf;
    // The caller's buffer is used only when it is large enough; otherwise scratch is filled and
    // pixels then points into scratch, valid only as long as scratch is.
    if (!buf || bufLen < needed) {
        scratch.assign(needed, 0);
        data = scratch.data();
    } else {
        std::memset(data, 0, needed);
    }
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, tw, th, tw * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_t* cr = cairo_create(surface);
    {
        // Scoped so the graphics context is gone before cairo_destroy.
        kit::GraphicsContext gc(cr);
        // A point label's whole text may take two lines; a line label draws one character.
        std::vector<std::string> lines = pointNum_ == 1 && text == labelName_
                                             ? textLines()
                                             : std::vector<std::string>{std::string(text)};
        const kit::Color colour{float((color_ >> 16) & 0xFF) / 255.0f,
                                float((color_ >> 8) & 0xFF) / 255.0f, float(color_ & 0xFF) / 255.0f, 1};
        for (size_t i = 0; i < lines.size(); ++i) {
            // The second line starts one line height less s lower, since size_.height holds two
            // lines for two-line text.
            const float y = float(i) * (size_.height / 2 - s);
            auto draw = [&](float x, float yy, kit::Color c) {
                gc.drawText(lines[i], kit::Rect(x, yy, float(tw), float(th)), font_, c);
            };
            if (hasHalo()) {
                // The style's stroke colour: white round dark names, a line's colour round the
                // white names of subway lines.
                const kit::Color halo{float((haloColor_ >> 16) & 0xFF) / 255.0f,
                                      float((haloColor_ >> 8) & 0xFF) / 255.0f, float(haloColor_ & 0xFF) / 255.0f, 1};
                // Four copies shifted 2 pixels left, up, right and down form the halo; the text
                // itself is drawn over them last.
                draw(2 * s - 2, y, halo);
                draw(2 * s, y - 2, halo);
                draw(2 * s + 2, y, halo);
                draw(2 * s, y + 2, halo);
            }
            draw(2 * s, y, colour);
        }
    }
    cairo_destroy(cr);
    // Flushed before the bytes are read so all of cairo's drawing is in data.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // Native ARGB words to the R, G, B, A bytes a GL_RGBA texture takes, in place.
    for (size_t i = 0; i < needed; i += 4) {
        uint32_t w;
        // memcpy reads the word without an unaligned or aliasing access.
        std::memcpy(&w, data + i, 4);
        data[i] = uint8_t(w >> 16);
        data[i + 1] = uint8_t(w >> 8);
        data[i + 2] = uint8_t(w);
        data[i + 3] = uint8_t(w >> 24);
    }
    *pixels = data;
    // The size returned is the bitmap's power-of-two size, not the text's.
    return {tw, th};
}

uint32_t qxLabel::labelToTextureRefWithName(std::string_view text, uint8_t* imgBuf, size_t bufLen) {
    // Declared here so it outlives the upload, because pixels may point into it.
    std::vector<uint8_t> scratch;
    const uint8_t* pixels = nullptr;
    const GeoXYInteger size = renderText(text, scratch, imgBuf, bufLen, &pixels);
    if (!pixels) return 0;
    GLuint tex = GeoImageUtil::newLinearTexture();
    if (tex == 0) return 0;
    // The whole power-of-two bitmap is uploaded, as both image size and texture size; on failure
    // the new texture is deleted so no empty texture stays allocated.
    if (!GeoImageUtil::bmp565bufdata2Texture(pixels, size_t(size.x) * size_t(size.y) * 4, tex, 0,
                                             size, size)) {
        glDeleteTextures(1, &tex);
        return 0;
    }
    return tex;
}

void qxLabel::getImgIcon() {
    // Runs at most once per label: iconSizeFit_ is set before any failure, so a missing drawable
    // or image is not tried again. Ids from 101 index the nine-patches from 0.
    if (iconSizeFit_ || iconId_ <= 100 || !g_iconSource) return;
    iconSizeFit_ = true;
    qxNinePatchDrawable* drawable = g_iconSource->ninePatch(iconId_ - 101);
    if (!drawable) return;
    initFontAndSize();
    // The background is stretched so its content area fits the text size, and its padding origin
    // becomes the text's offset inside it.
    auto image = drawable->getImage(size_);
    if (!image) return;
    iconImage_ = image;
    iconSize_ = {int32_t(image->size().width), int32_t(image->size().height)};
    textOffset_ = drawable->getPaddingStartPoint();
}

int32_t qxLabel::iconKey() const {
    // Ids above 100 are keyed with their stretched size so backgrounds for different text sizes
    // get separate textures: id 103 at 120x40 gives 3 * 25000000 + 600000 + 40 = 75600040.
    if (iconId_ <= 100) return iconId_;
    // Wrapping 32-bit arithmetic, as the key has always been computed.
    const uint32_t k = uint32_t(iconId_ - 100) * 25000000u + uint32_t(iconSize_.x) * 5000u +
                       uint32_t(iconSize_.y);
    return static_cast<int32_t>(k);
}

uint32_t qxLabel::getIconTextureRef() {
    if (!g_iconSource) return 0;
    // Called first so nine-patch labels upload their stretched background, not the source's icon.
    getImgIcon();
    if (!iconImage_ || iconSize_.x <= 0 || iconSize_.y <= 0) return 0;
    auto& pool = g_iconSource->mapIconPool();
    const std::string key = std::to_string(iconKey());
    // A cached 0 counts as a miss.
    if (auto hit = pool.objectForKey(key); hit && *hit != 0) return *hit;
    GLuint tex = GeoImageUtil::newLinearTexture();
    if (tex == 0) return 0;
    // The icon is uploaded at its own size into a texture whose sides come from getPower2.
    const GeoXYInteger p2{GeoUtil::getPower2(iconSize_.x), GeoUtil::getPower2(iconSize_.y)};
    if (!GeoImageUtil::image2Texture(iconImage_.get(), tex, 0, iconSize_, p2)) {
        glDeleteTextures(1, &tex);
        return 0;
    }
    // Kept in the skin's pool under the key, so every label with the same key shares this texture.
    pool.setObject(tex, key);
    return tex;
}
