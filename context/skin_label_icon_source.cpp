/*
 * Lets map labels read the skin: icon count and icons come straight from SkinConfigManage, and
 * label backgrounds are looked up by nine-patch index.
 */
#include "context/skin_label_icon_source.h"

#include "render/labels/nine_patch_drawable.h"

int32_t SkinLabelIconSource::mapIconCount() const { return kMapIconCount; }

std::shared_ptr<kit::Image> SkinLabelIconSource::mapIcon(int32_t id) const {
    return skin_.mapIcon(id);
}

qxNinePatchDrawable* SkinLabelIconSource::ninePatch(int32_t index) const {
    const auto& patches = skin_.ninePatchArray();
    // Negative or too-large indices give null instead of indexing out of the vector.
    return index >= 0 && size_t(index) < patches.size() ? patches[size_t(index)].get() : nullptr;
}

std::shared_ptr<qxNinePatchDrawable> SkinLabelIconSource::makeNinePatch(
    const std::shared_ptr<kit::Image>& image) {
    // A null image, such as a lost icon, gets no background.
    if (!image) return nullptr;
    return qxNinePatchDrawable::ninePatchDrawable(*image);
}
