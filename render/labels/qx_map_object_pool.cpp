/*
 * Builds the text texture pool with a capacity from the screen area and a deleter that frees each
 * nonzero GL texture name, and keeps one process-wide atomic pointer to the context's pool.
 */
#include "render/labels/qx_map_object_pool.h"

#include <GLES/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<qxMapObjectPool*> g_contextPool{nullptr};

// At least one entry: a pool of none would delete each texture the moment it is stored.
int32_t capacityFor(float w, float h) {
    const double area = double(w) * double(h);
    if (!(area > 0)) return 1;
    return std::max(1, int32_t(std::min(area / 2048, 1024.0)));
}

}  // namespace

qxMapObjectPool::qxMapObjectPool(float screenWidth, float screenHeight)
    : textPool_(std::make_unique<qxTexturePool>(capacityFor(screenWidth, screenHeight),
                                                [](const uint32_t& name) {
                                                    if (name != 0) glDeleteTextures(1, &name);
                                                })) {}

void qxMapObjectPool::setContextPool(qxMapObjectPool* pool) { g_contextPool.store(pool); }
qxMapObjectPool* qxMapObjectPool::contextPool() { return g_contextPool.load(); }
