/*
 * Turns engine building records into outline points split into pieces and a height, then emits the
 * index lists that draw each building as an extruded prism. addToVertexBuffer writes two vertices
 * per point (the top at -height, then the base at 0), so vertex s + 2j is the top of point j and s
 * + 2j + 1 its base, where s is the building's first vertex in the shared buffer. getSegmentNum
 * counts the same triangles and strokes that saveIndexesInfo emits, and both walk pieces through
 * forEachPiece. A mutex-guarded process-wide pool keeps GL buffer names, moving each between
 * in-use and free lists.
 */
#include "render/overlays/qx_building.h"

#include <cstdlib>

#include "render/base/geo_config.h"

std::vector<std::shared_ptr<qxBuilding>> qxBuilding::convertEngineBuildings(_qx_building* records,
                                                                            int count) {
    std::vector<std::shared_ptr<qxBuilding>> out;
    // Records that fail initWithQXBuildingT are skipped, so the result can be shorter than count.
    if (!records || count <= 0) return out;
    if (count > 500) GeoLogger::info(geoFormat("building_num: %i", count));
    for (int i = 0; i < count; ++i) {
        if (auto b = initWithQXBuildingT(records[i])) out.push_back(std::move(b));
    }
    return out;
}

std::shared_ptr<qxBuilding> qxBuilding::initWithQXBuildingT(_qx_building& r) {
    // Outlines with fewer than four points give no building.
    if (!r.points || r.point_count < 4) return nullptr;
    if (r.point_count > 512) {
        GeoLogger::info(geoFormat("piece_num: %i, point_num: %i", r.piece_marks, r.point_count));
    }
    std::vector<qxOutlinePoint> pts;
    pts.reserve(static_cast<size_t>(r.point_count));
    std::vector<int32_t> pieces(r.piece_marks, 0);
    size_t k = 0;
    for (int32_t j = 0; j < r.point_count; ++j) {
        _qx_point& p = r.points[j];
        if (p.z >= 100) {
            // The piece mark is removed from the engine's own record, so converting the same
            // record again finds no marks. With z values 0, 0, 100, 0, 103 and piece_marks 2,
            // pieces becomes {2, 4} and z becomes 0, 0, 0, 0, 3. Marks beyond piece_marks are
            // dropped, and unfilled slots stay 0.
            p.z -= 100;
            if (k < pieces.size()) pieces[k++] = j;
        }
        pts.push_back({p.x, p.y, p.z});
    }
    return std::make_shared<qxBuilding>(std::move(pts), std::move(pieces),
                                        static_cast<float>(r.height));
}

qxBuilding::qxBuilding(std::vector<qxOutlinePoint> xys, std::vector<int32_t> pieceIndexes,
                       float h)
    : height(h), pieceIdxes(std::move(pieceIndexes)), outlinePoints(std::move(xys)) {
    // Written as a negated test so that a NaN height is also replaced by kMaxHeight.
    if (!(height <= kMaxHeight)) {
        GeoLogger::info(geoFormat("qxBuilding height: %d", static_cast<int>(height)));
        height = kMaxHeight;
    }
}

template <class F>
void qxBuilding::forEachPiece(F fn) const {
    // Piece k begins at entry k - 1 (the first at point 0) and ends before entry k; entries out
    // of order or out of range are held to the point count so no range runs backwards.
    const int32_t n = getPointNum();
    // With 10 points and entries {4, 12, 2}, the pieces are (0,4), (4,10), (10,10) and (10,10);
    // the empty ranges produce nothing.
    int32_t begin = 0;
    for (int32_t entry : pieceIdxes) {
        const int32_t end = std::min(std::max(entry, begin), n);
        fn(begin, end);
        begin = end;
    }
    fn(begin, n);
}

qxSegmentNum qxBuilding::getSegmentNum() const {
    qxSegmentNum s;
    forEachPiece([&](int32_t b, int32_t e) {
        for (int32_t j = b; j + 1 < e; ++j) {
            ++s.topFaceNum;
            const qxOutlinePoint& p = outlinePoints[j];
            const qxOutlinePoint& q = outlinePoints[j + 1];
            // Every consecutive pair adds a top triangle, but a flagged first point adds no stroke
            // or wall. A wall is a side face when the pair runs more in y than in x, and a front
            // face otherwise.
            if (flagged(p.z)) continue;
            ++s.topLineNum;
            if (std::abs(p.x - q.x) < std::abs(p.y - q.y)) {
                ++s.sideFaceNum;
            } else {
                ++s.frontFaceNum;
            }
        }
    });
    return s;
}

void qxBuilding::addToVertexBuffer(std::vector<float>& out) const {
    for (const qxOutlinePoint& p : outlinePoints) {
        out.insert(out.end(), {static_cast<float>(p.x), static_cast<float>(p.y), -height,
                               static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
    }
}

void qxBuilding::saveIndexesInfo(std::vector<uint16_t>& topFace, std::vector<uint16_t>& frontFace,
                                 std::vector<uint16_t>& sideFace, std::vector<uint16_t>& topStroke,
                                 int32_t s) const {
    auto idx = [](int32_t v) { return static_cast<uint16_t>(v); };
    forEachPiece([&](int32_t b, int32_t e) {
        for (int32_t j = b; j + 1 < e; ++j) {
            // A fan from the piece's first top vertex; only even (top) vertices are used.
            topFace.insert(topFace.end(), {idx(s + 2 * b), idx(s + 2 * (j + 1)), idx(s + 2 * j)});
            const qxOutlinePoint& p = outlinePoints[j];
            const qxOutlinePoint& q = outlinePoints[j + 1];
            if (flagged(p.z)) continue;
            topStroke.insert(topStroke.end(), {idx(s + 2 * (j + 1)), idx(s + 2 * j)});
            auto& walls = std::abs(p.x - q.x) < std::abs(p.y - q.y) ? sideFace : frontFace;
            // Two triangles per wall quad: top j, top j+1, base j, then base j, top j+1, base j+1.
            walls.insert(walls.end(), {idx(s + 2 * j), idx(s + 2 * (j + 1)), idx(s + 2 * j + 1),
                                       idx(s + 2 * j + 1), idx(s + 2 * (j + 1)),
                                       idx(s + 2 * (j + 1) + 1)});
        }
    });
}

VboPool& VboPool::globalPool() {
    // Never destroyed, so no GL call is made from a static destructor at exit.
    static VboPool* pool = new VboPool();  // lives for the process, like the GL names it keeps
    return *pool;
}

GLuint VboPool::getAvailabelBuffer() {
    std::lock_guard<std::mutex> lock(mutex_);
    // 0 means no free buffer; putBuffer refuses 0, so 0 is never a pooled name.
    if (unused_.empty()) return 0;
    const GLuint name = unused_.front();
    used_.splice(used_.begin(), unused_, unused_.begin());
    // Storing the list iterator lets returnBuffer move the node back in constant time; splice
    // keeps the iterators valid.
    nodeMap_[name] = {false, used_.begin()};
    return name;
}

bool VboPool::putBuffer(GLuint name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A registered name is refused, so a buffer is never listed twice.
    if (name == 0 || nodeMap_.count(name)) return false;
    used_.push_front(name);
    nodeMap_[name] = {false, used_.begin()};
    return true;
}

bool VboPool::returnBuffer(GLuint name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodeMap_.find(name);
    if (it == nodeMap_.end()) return false;
    // Returning an already free buffer still answers true and changes nothing.
    if (!it->second.free) {
        unused_.splice(unused_.begin(), used_, it->second.it);
        it->second = {true, unused_.begin()};
    }
    return true;
}

void VboPool::clean() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Deletes every name, used or free, so the GL context must be current and any holders' names
    // become invalid.
    for (const auto& [name, where] : nodeMap_) glDeleteBuffers(1, &name);
    nodeMap_.clear();
    used_.clear();
    unused_.clear();
}

int32_t VboPool::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(nodeMap_.size());
}

int32_t VboPool::freeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(unused_.size());
}
