// Everything kept for one rendered tile: its texture (or the pixels it is made from on first
// drawing), its labels and its 3-D building geometry with the GL buffers it is drawn from.
// Releasing the record releases its GL objects.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/tiles/geo_tile.h"
#include "render/base/geo_xy.h"
#include "render/overlays/qx_building.h"

class qxLabel;

class qxTileInfo {
public:
    // 16-bit indices: one tile holds at most this many building vertices.
    static constexpr int32_t kMaxVertices = 65536;

    static std::shared_ptr<qxTileInfo> qxTileInfoWithLabel(
        std::vector<std::shared_ptr<qxLabel>> labels, GLuint textureRef);
    qxTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, GLuint textureRef);
    // A record made off the GL thread: its RGB565 pixels (side x side) become its texture in
    // the drawing thread's context when it is first drawn.
    qxTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, std::unique_ptr<uint16_t[]> pixels,
               int32_t side);
    // Deletes the texture and gives the buffers back to the pool; a GL context of the share
    // group must be current on the releasing thread when it holdsGLObjects.
    ~qxTileInfo();
    qxTileInfo(const qxTileInfo&) = delete;
    qxTileInfo& operator=(const qxTileInfo&) = delete;

    // Only the first non-empty set is kept. Buildings that would take the tile past
    // kMaxVertices are left out (logged) so that no index wraps.
    void addBuildings(const std::vector<std::shared_ptr<qxBuilding>>& buildings,
                      const GeoTile& tile);
    // Draws the buildings translated to their place around the centre tile; 0.
    int drawBuildingsAtCenter(GeoXYDouble center, GeoXYZ realCenter, GeoXYFloat delta,
                              float percent);
    void initVBORef();
    void deleteVBO();
    void freeAllBuffersForBuildings();

    const GeoXYZ& xyz() const { return xyz_; }
    const std::vector<std::shared_ptr<qxLabel>>& labels() const { return labels_; }
    GLuint texRef() const { return texRef_; }
    // The texture to draw with, made from the waiting pixels in the current context on the
    // first call (into `spare`, a texture of the same side no longer drawn, when not 0); the
    // pixels then go to `used`. 0 when there is none.
    GLuint textureForDrawing(GLuint spare, std::unique_ptr<uint16_t[]>& used);
    bool hasPixels() const { return pixels_ != nullptr; }
    // Side of the pixels the record was made from; 0 for a record made with its texture.
    int32_t pixelSide() const { return pixelSide_; }
    // Hands a texture made from pixels over to the caller (to be made again for another tile);
    // 0 when there is none. The record keeps no texture then.
    GLuint takeTileTexture();
    bool holdsGLObjects() const;
    int32_t buildingPointNum() const { return buildingPointNum_; }
    const qxSegmentNum& segmentNum() const { return segmentNum_; }
    const std::vector<float>& vertexBuffer() const { return vertexBuffer_; }
    const std::vector<uint16_t>& topFaceIdxBuffer() const { return topFaceIdx_; }
    const std::vector<uint16_t>& sideFaceIdxBuffer() const { return sideFaceIdx_; }
    const std::vector<uint16_t>& frontFaceIdxBuffer() const { return frontFaceIdx_; }
    const std::vector<uint16_t>& topStrokeIdxBuffer() const { return topStrokeIdx_; }
    GLuint vboRef() const { return vboRef_; }

private:
    GeoXYZ xyz_{0, 0, 0};
    bool hasXyz_ = false;
    std::vector<std::shared_ptr<qxLabel>> labels_;
    GLuint texRef_ = 0;
    std::unique_ptr<uint16_t[]> pixels_;  // until the texture is made
    int32_t pixelSide_ = 0;
    int32_t buildingPointNum_ = 0;
    qxSegmentNum segmentNum_;
    GLuint vboRef_ = 0, topFaceIbo_ = 0, sideFaceIbo_ = 0, frontFaceIbo_ = 0, topStrokeIbo_ = 0;
    std::vector<float> vertexBuffer_;
    std::vector<uint16_t> topFaceIdx_, sideFaceIdx_, frontFaceIdx_, topStrokeIdx_;
};
