// The global context's pool of label text textures, sized from the application frame; labels
// use it until the first label pass hands them the map view's own pool.
#pragma once

#include <cstdint>
#include <memory>

#include "render/labels/qx_label_icon_source.h"

class qxMapObjectPool {
public:
    // A text pool of min(width x height / 2048, 1024) textures for a frame in points.
    qxMapObjectPool(float screenWidth, float screenHeight);
    static std::unique_ptr<qxMapObjectPool> init(float screenWidth, float screenHeight) {
        return std::make_unique<qxMapObjectPool>(screenWidth, screenHeight);
    }
    qxMapObjectPool(const qxMapObjectPool&) = delete;
    qxMapObjectPool& operator=(const qxMapObjectPool&) = delete;

    qxTexturePool* textPool() { return textPool_.get(); }

    // The context's pool, which the first label made takes as the current text pool while none
    // is set; the context registers it (null unregisters).
    static void setContextPool(qxMapObjectPool* pool);
    static qxMapObjectPool* contextPool();

private:
    std::unique_ptr<qxTexturePool> textPool_;
};
