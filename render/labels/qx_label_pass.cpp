/*
 * Runs the map view's label pass once per frame. install wires the view's callbacks to this object
 * and has the tile threads convert and measure engine labels. Each pass empties the grid and
 * reserves the scale bar's area. It sets GL state for premultiplied textured quads, redraws last
 * frame's shown labels so they keep their places, then, when asked, tries new labels bucket by
 * bucket and swaps the shown lists. A label's listedPass stamp keeps it listed at most once per
 * pass, and one budget caps how many new text textures all labels together may make in a pass.
 */
#include "render/labels/qx_label_pass.h"

#include <GLES/gl.h>

#include <cmath>

#include "render/view/geo_map_view.h"
#include "render/tiles/geo_tile_thread_pool.h"
#include "render/labels/qx_grid.h"
#include "render/labels/qx_label.h"
#include "render/labels/qx_label_placement.h"
#include "render/labels/qx_scale_view.h"

namespace {

// Corner order matches the vertices setVertextBuffer writes.
const GLbyte kTexCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};

// States that need further frames; kWaiting counts so passes keep coming until a later budget lets
// its texture be made.
bool animates(const qxLabel& l) {
    const int32_t s = l.state();
    return s == qxLabel::kFadingIn || s == qxLabel::kFadingOut || s == qxLabel::kWaiting;
}

}  // namespace

// A negative maxPriority still gives one bucket.
qxLabelPass::qxLabelPass(GeoMapView& view, int32_t maxPriority) : view_(view) {
    const size_t buckets = size_t(std::max(maxPriority, 0)) + 1;
    priorityLabels.resize(buckets);
    shownLabels.resize(buckets);
    lastShownLabels.resize(buckets);
}

// Clears the static pool only when it is this view's, leaving another view's pool in place.
qxLabelPass::~qxLabelPass() {
    if (view_.textPool && qxLabel::textPool() == view_.textPool.get()) qxLabel::setTextPool(nullptr);
}

void qxLabelPass::install() {
    // The view keeps a raw this in these callbacks, so the pass must outlive every call made
    // through them.
    view_.labelPass = [this](float scale, bool getNew, bool drawNew) {
        return shownLabelsWithScale(scale, getNew, drawNew);
    };
    view_.clearPriorityLabels = [this] { clearPriorityLabels(); };
    view_.addLabelsToPriorityLabels = [this](const std::vector<std::shared_ptr<qxLabel>>& l) {
        addLabelsToPriorityLabels(l);
    };
    if (view_.tileThreadPool) {
        view_.tileThreadPool->labelConverter = [](_qx_label* labels, int count, const GeoXYZ& xyz) {
            auto converted = qxLabel::convertEngineLabels(labels, count, xyz);
            // Measured here, on the render thread, before the tile is stored: the frame that
            // first shows the tile only draws the texts (measuring was half of that frame's work).
            for (const auto& label : converted) label->initFontAndSize();
            return converted;
        };
    }
}

bool qxLabelPass::drawOne(qxLabel& label, float scale, bool drawNew, int32_t* budget, double now) {
    const GeoXYInteger center{view_.displaySize.x / 2, view_.displaySize.y / 2};
    const float rotation = view_.zRotation();
    // Degrees to radians for the sin and cos the placement code rotates with.
    const double rad = double(rotation) * M_PI / 180;
    label.drawWithCenter(center, view_.centerXYZ, view_.centerDelta, rotation,
                         float(std::sin(rad)), float(std::cos(rad)), scale, *view_.grid,
                         view_.textPool.get(), vertexBuffer_, drawNew, view_.labelBuf.data(),
                         view_.labelBuf.size(), budget, now);
    return animates(label);
}

bool qxLabelPass::shownLabelsWithScale(float scale, bool isGetNew, bool isDrawNew) {
    if (!view_.grid) return false;
    const double now = view_.now();
    // Budget for new text textures, shared by every label of this pass.
    int32_t budget = qxLabelPlacement::kTextureBudget;
    view_.grid->clean();
    // The scale bar stays legible: no label is placed under it.
    if (view_.scaleView) {
        auto keepOut = qxRectInteger::makeRect();
        if (view_.scaleView->drawnArea(*keepOut)) view_.grid->addRect(keepOut);
    }
    // A fresh pass number makes every label's listedPass stale, so listOnce admits each label
    // once.
    ++pass_;
    bool result = false;

    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Set once: each quad rewrites vertexBuffer_ before its draw call.
    glVertexPointer(3, GL_FLOAT, 0, vertexBuffer_);
    glTexCoordPointer(2, GL_BYTE, 0, kTexCoords);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // textures hold premultiplied colour
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Last frame's labels go first, so labels already on screen claim the grid before any new
    // label of any priority; one that ends hidden returns to kNew to be tried again.
    for (size_t p = 0; p < lastShownLabels.size(); ++p) {
        shownLabels[p].clear();
        for (const auto& label : lastShownLabels[p]) {
            if (!label) continue;
            if (drawOne(*label, scale, isDrawNew, &budget, now)) result = true;
            if (label->state() == qxLabel::kHidden) {
                label->setState(qxLabel::kNew);
            } else if (qxLabelPlacement::listOnce(*label, pass_)) {
                shownLabels[p].push_back(label);
            }
        }
    }
    if (isGetNew) {
        for (size_t p = 0; p < priorityLabels.size(); ++p) {
            for (const auto& label : priorityLabels[p]) {
                if (!label) continue;
                // A hidden label in the new lists is reset and skipped for this pass.
                if (label->state() == qxLabel::kHidden) {
                    label->setState(qxLabel::kNew);
                    continue;
                }
                // Already drawn this pass (an icon alone stays new while it shows).
                if (label->listedPass == pass_) continue;
                // Only new labels, and not one whose type and name already show in this pass's
                // bucket.
                if (label->state() != qxLabel::kNew || isLabelShown(*label)) continue;
                // The picked label shows without a fade; once shown, poiLabel becomes this
                // instance and the pin event fires with its position.
                const bool picked = poiLabel && label->isSameLabel(*poiLabel);
                if (picked) label->setShowFadeAnimation(false);
                if (drawOne(*label, scale, isDrawNew, &budget, now)) result = true;
                if (label->state() == qxLabel::kHidden) {
                    label->setState(qxLabel::kNew);
                    continue;
                }
                if (picked) {
                    poiLabel = label;
                    view_.executeEventListeners(GeoMapView::kEventLabelPinned, label->position());
                }
                if (qxLabelPlacement::listOnce(*label, pass_)) shownLabels[p].push_back(label);
            }
        }
    }
    // shownLabels now holds the older list, which the next pass clears before refilling.
    std::swap(lastShownLabels, shownLabels);

    // Restores non-premultiplied blending, GL_REPLACE and white for the drawing that follows.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    return result;
}

bool qxLabelPass::isLabelShown(const qxLabel& label) const {
    const int32_t p = label.priority();
    if (p < 0 || size_t(p) >= shownLabels.size()) return false;
    // Point labels of types other than 0 and 1 never count as duplicates; the rest match by type
    // and name within their own bucket only.
    if (label.pointNum() == 1 && label.type() != 0 && label.type() != 1) return false;
    for (const auto& shown : shownLabels[size_t(p)]) {
        if (shown && shown->type() == label.type() && shown->labelName() == label.labelName())
            return true;
    }
    return false;
}

void qxLabelPass::addLabelsToPriorityLabels(const std::vector<std::shared_ptr<qxLabel>>& labels) {
    for (const auto& label : labels) {
        if (!label) continue;
        const int32_t p = label->priority();
        if (p >= 0 && size_t(p) < priorityLabels.size()) priorityLabels[size_t(p)].push_back(label);
    }
}

void qxLabelPass::clearPriorityLabels() {
    for (auto& bucket : priorityLabels) bucket.clear();
}

void qxLabelPass::clearShownLabels() {
    for (auto& bucket : lastShownLabels) bucket.clear();
}

bool qxLabelPass::pinLabelWithPostion(const GeoPosition& position) {
    if (!view_.grid) return false;
    const auto rect = view_.grid->getRectWthPoint(view_.positionToScreenXY(position));
    // owner is the raw pointer the grid rectangle was tagged with when placed.
    const qxLabel* owner = rect ? rect->owner : nullptr;
    if (!owner || owner->pointNum() != 1 || owner->type() == 0 || owner->type() == 1) return false;
    // The grid does not own its labels; the shown lists hold the placed ones.
    for (const auto& bucket : lastShownLabels) {
        for (const auto& label : bucket) {
            if (label.get() == owner) {
                poiLabel = label;
                return true;
            }
        }
    }
    return false;
}
