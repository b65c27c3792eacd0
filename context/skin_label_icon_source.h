// The skin as map labels see it: its map icons, the nine-patch label backgrounds and the pool of
// label icon textures.
#pragma once

#include <memory>

#include "context/skin_config_manage.h"
#include "render/labels/qx_label_icon_source.h"

class SkinLabelIconSource : public qxLabelIconSource {
public:
    explicit SkinLabelIconSource(SkinConfigManage& skin) : skin_(skin) {}

    int32_t mapIconCount() const override;
    std::shared_ptr<kit::Image> mapIcon(int32_t id) const override;
    qxNinePatchDrawable* ninePatch(int32_t index) const override;
    qxTexturePool& mapIconPool() override { return skin_.mapIconPool(); }

    // Makes a label background from a nine-patch icon (the skin environment's makeNinePatch).
    static std::shared_ptr<qxNinePatchDrawable> makeNinePatch(
        const std::shared_ptr<kit::Image>& image);

private:
    SkinConfigManage& skin_;
};
