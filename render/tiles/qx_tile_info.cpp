/*
 * Holds one tile's record: its labels, its texture (or RGB565 pixels waiting to become one), and
 * its buildings merged into a single vertex buffer with four index lists. textureForDrawing
 * uploads the pixels the first time a frame draws the record and hands the pixel buffer back to
 * the caller. drawBuildingsAtCenter uploads the building buffers once, then draws them offset from
 * the view centre. The destructor and deleteVBO release every GL name the record holds, returning
 * buffers to the global pool where possible.
 */
#include "render/tiles/qx_tile_info.h"

#include "render/base/geo_config.h"
#include "render/tiles/geo_image_util.h"

std::shared_ptr<qxTileInfo> qxTileInfo::qxTileInfoWithLabel(
    std::vector<std::shared_ptr<qxLabel>> labels, GLuint textureRef) {
    return std::make_shared<qxTileInfo>(std::move(labels), textureRef);
}

qxTileInfo::qxTileInfo(std::vector<std::shared_ptr<qxLabel>> labels, GLuint textureRef)
    : labels_(std::move(labels)), texRef_(textureRef) {}

qxTileInfo::qxTileInfo(std::vector<std::shared_ptr<qxLabel>> labels,
                       std::unique_ptr<uint16_t[]> pixels, int32_t side)
    : labels_(std::move(labels)), pixels_(std::move(pixels)), pixelSide_(pixels_ ? side : 0) {}

// The texture is only made when a frame draws the record in a GL context. The used pixel buffer is
// moved out to the caller so it can be reused.
GLuint qxTileInfo::textureForDrawing(GLuint spare, std::unique_ptr<uint16_t[]>& used) {
    if (texRef_ == 0 && pixels_) {
        texRef_ = GeoImageUtil::tileTexture(pixels_.get(), pixelSide_, spare);
        // Made or failed, the pixels are not tried again: a failed upload would fail each frame.
        used = std::move(pixels_);
    } else if (spare != 0) {
        glDeleteTextures(1, &spare);
    }
    return texRef_;
}

GLuint qxTileInfo::takeTileTexture() {
    // Only records built from pixels give their texture away; pixelSide_ is 0 for records built
    // around a texture. After this call the destructor no longer deletes the texture, and the
    // pixels are already gone, so it is not made again.
    if (pixelSide_ <= 0) return 0;
    const GLuint tex = texRef_;
    texRef_ = 0;
    return tex;
}

bool qxTileInfo::holdsGLObjects() const {
    // Pixels still waiting to be uploaded do not count as held GL objects.
    return texRef_ != 0 || vboRef_ != 0 || topFaceIbo_ != 0 || sideFaceIbo_ != 0 ||
           frontFaceIbo_ != 0 || topStrokeIbo_ != 0;
}

qxTileInfo::~qxTileInfo() {
    if (texRef_ != 0) glDeleteTextures(1, &texRef_);
    deleteVBO();
}

void qxTileInfo::addBuildings(const std::vector<std::shared_ptr<qxBuilding>>& buildings,
                              const GeoTile& tile) {
    if (!hasXyz_) {
        xyz_ = tile.xyz();
        hasXyz_ = true;
    }
    // Buildings are merged only once. An empty list, or a first building that alone passes the
    // cap, leaves buildingPointNum_ at 0, so a later call may still add buildings.
    if (buildingPointNum_ != 0 || buildings.empty()) return;
    size_t taken = 0;
    int32_t points = 0;
    for (const auto& b : buildings) {
        // Each point yields two vertices. The first building that would push the total past
        // kMaxVertices ends the merge, and that building and all later ones are dropped.
        if (2 * (static_cast<int64_t>(points) + b->getPointNum()) > kMaxVertices) {
            GeoLogger::warn(geoFormat("qxTileInfo buildings cut at %d points of tile %s", points,
                                      tile.description().c_str()));
            break;
        }
        points += b->getPointNum();
        const qxSegmentNum s = b->getSegmentNum();
        segmentNum_.topFaceNum += s.topFaceNum;
        segmentNum_.sideFaceNum += s.sideFaceNum;
        segmentNum_.frontFaceNum += s.frontFaceNum;
        segmentNum_.topLineNum += s.topLineNum;
        ++taken;
    }
    buildingPointNum_ = points;
    // Six floats per point: two vertices of three floats each, matching glVertexPointer(3,
    // GL_FLOAT, …).
    vertexBuffer_.reserve(static_cast<size_t>(points) * 6);
    int32_t before = 0;
    for (size_t i = 0; i < taken; ++i) {
        buildings[i]->addToVertexBuffer(vertexBuffer_);
        // Each building's indices start after the vertices of the buildings before it. With
        // buildings of 10 and 20 points, the second building's indices start at 20.
        buildings[i]->saveIndexesInfo(topFaceIdx_, frontFaceIdx_, sideFaceIdx_, topStrokeIdx_,
                                      2 * before);
        before += buildings[i]->getPointNum();
    }
}

namespace {

GLuint takeBuffer() {
    // Takes a free name from the global pool, or generates a fresh one and registers it with the
    // pool.
    GLuint name = VboPool::globalPool().getAvailabelBuffer();
    if (name == 0) {
        glGenBuffers(1, &name);
        VboPool::globalPool().putBuffer(name);
    }
    return name;
}

template <class T>
void upload(GLuint& name, GLenum target, const std::vector<T>& data) {
    // A nonzero name means the buffer was already uploaded, so later changes to the data are not
    // sent again.
    if (name != 0) return;
    name = takeBuffer();
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
}

void drawIndexed(GLuint ibo, size_t count, GLenum mode, float grey) {
    // An empty index list draws nothing; every pass uses its own grey at alpha 0.7.
    if (count == 0) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glColor4f(grey, grey, grey, 0.7f);
    glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace

void qxTileInfo::initVBORef() {
    upload(vboRef_, GL_ARRAY_BUFFER, vertexBuffer_);
    upload(topFaceIbo_, GL_ELEMENT_ARRAY_BUFFER, topFaceIdx_);
    upload(sideFaceIbo_, GL_ELEMENT_ARRAY_BUFFER, sideFaceIdx_);
    upload(frontFaceIbo_, GL_ELEMENT_ARRAY_BUFFER, frontFaceIdx_);
    upload(topStrokeIbo_, GL_ELEMENT_ARRAY_BUFFER, topStrokeIdx_);
}

int qxTileInfo::drawBuildingsAtCenter(GeoXYDouble center, GeoXYZ realCenter, GeoXYFloat delta,
                                      float) {
    if (buildingPointNum_ == 0) return 0;
    // One tile step is 512 units. With center.x 100, delta.x 0 and a tile one column right of
    // realCenter, tx = 100 - 256 + 512 = 356. Rows grow the other way, so a tile one row greater
    // in y moves down by 512.
    const double tx = center.x + delta.x - 256 + 512.0 * (xyz_.x - realCenter.x);
    const double ty = center.y + delta.y - 256 + 512.0 * (realCenter.y - xyz_.y);
    initVBORef();
    glBindBuffer(GL_ARRAY_BUFFER, vboRef_);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glPushMatrix();
    glTranslatef(static_cast<float>(tx), static_cast<float>(ty), 0);
    drawIndexed(sideFaceIbo_, sideFaceIdx_.size(), GL_TRIANGLES, 199 / 255.0f);
    drawIndexed(frontFaceIbo_, frontFaceIdx_.size(), GL_TRIANGLES, 215 / 255.0f);
    drawIndexed(topStrokeIbo_, topStrokeIdx_.size(), GL_LINES, 187 / 255.0f);
    // Top faces are drawn last, after sides, fronts and outlines.
    drawIndexed(topFaceIbo_, topFaceIdx_.size(), GL_TRIANGLES, 231 / 255.0f);
    glPopMatrix();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return 0;
}

void qxTileInfo::deleteVBO() {
    for (GLuint* name : {&vboRef_, &topFaceIbo_, &sideFaceIbo_, &frontFaceIbo_, &topStrokeIbo_}) {
        if (*name == 0) continue;
        const GLenum target = name == &vboRef_ ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
        glBindBuffer(target, *name);
        // The buffer's storage is shrunk to zero before its name goes back to the pool, or is
        // deleted if the pool does not take it back. The name is then zeroed, so a second call
        // skips it.
        glBufferData(target, 0, nullptr, GL_STATIC_DRAW);
        glBindBuffer(target, 0);
        if (!VboPool::globalPool().returnBuffer(*name)) glDeleteBuffers(1, name);
        *name = 0;
    }
}

void qxTileInfo::freeAllBuffersForBuildings() {
    // Swapping with an empty vector frees the memory, which clear would keep. Buffers already
    // uploaded stay in GL and can still be drawn.
    std::vector<float>().swap(vertexBuffer_);
    std::vector<uint16_t>().swap(topFaceIdx_);
    std::vector<uint16_t>().swap(sideFaceIdx_);
    std::vector<uint16_t>().swap(frontFaceIdx_);
    std::vector<uint16_t>().swap(topStrokeIdx_);
}
