// 3-D buildings: one extruded footprint with its vertices and indices, and the process-wide pool
// that recycles GL buffer names between tile records.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/draw/qx_render.h"

struct qxSegmentNum {
    int32_t topFaceNum = 0;
    int32_t sideFaceNum = 0;
    int32_t frontFaceNum = 0;
    int32_t topLineNum = 0;
};

struct qxOutlinePoint {
    int32_t x, y, z;  // z: the edge flag of the edge starting here
};

class qxBuilding {
public:
    static constexpr float kMaxHeight = 500;

    // Records in order; those that yield no building are skipped.
    static std::vector<std::shared_ptr<qxBuilding>> convertEngineBuildings(_qx_building* records,
                                                                           int count);
    // Null for fewer than 4 points. Removes the new-piece marks from the record's points.
    static std::shared_ptr<qxBuilding> initWithQXBuildingT(_qx_building& record);

    qxBuilding(std::vector<qxOutlinePoint> xys, std::vector<int32_t> pieceIndexes, float height);

    int32_t getPointNum() const { return static_cast<int32_t>(outlinePoints.size()); }
    qxSegmentNum getSegmentNum() const;
    // Per point the top vertex (x, y, -height) and the bottom vertex (x, y, 0).
    void addToVertexBuffer(std::vector<float>& out) const;
    void saveIndexesInfo(std::vector<uint16_t>& topFace, std::vector<uint16_t>& frontFace,
                         std::vector<uint16_t>& sideFace, std::vector<uint16_t>& topStroke,
                         int32_t startIndexAtBuffer) const;

    float height;
    std::vector<int32_t> pieceIdxes;
    std::vector<qxOutlinePoint> outlinePoints;

private:
    // Calls fn(begin, end) for each piece's point range.
    template <class F>
    void forEachPiece(F fn) const;
    static bool flagged(int32_t z) { return z == 2 || z == 4; }
};

// Buffer names in use and free; names are deleted only by clean(). Main thread in the frame; a
// mutex keeps a record released elsewhere from corrupting the lists.
class VboPool {
public:
    static VboPool& globalPool();

    GLuint getAvailabelBuffer();
    bool putBuffer(GLuint name);
    bool returnBuffer(GLuint name);
    // Deletes every registered buffer (a GL context of the share group must be current).
    void clean();
    int32_t size() const;
    int32_t freeCount() const;

private:
    mutable std::mutex mutex_;
    std::list<GLuint> used_;
    std::list<GLuint> unused_;
    struct Where {
        bool free;
        std::list<GLuint>::iterator it;
    };
    std::unordered_map<GLuint, Where> nodeMap_;
};
