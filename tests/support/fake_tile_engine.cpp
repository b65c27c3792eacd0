/*
 * Implements the fake engine's projection and bookkeeping. Frame points come from a linear map
 * around center scaled by pointsPerDegree, with y flipped. "Actual" points are frame points
 * doubled, matching displaySizeToFrameSizeFactor. Moves, pans, zooms, pins and lines only update
 * the public record fields. Timed pans run their end callback later on the main run loop.
 * scopeLevel picks the highest whole level from 18 down at which a box fits the view minus its
 * margins.
 */
#include "tests/support/fake_tile_engine.h"

#include <algorithm>
#include <cmath>

#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view.h"

namespace testing_support {

FakeTileEngine::FakeTileEngine(kit::Rect rect) : rect_(rect), view_(std::make_shared<kit::View>(rect)) {}

// 256 points span 360 degrees at level 0. At level 14 this is 256 · 16384 / 360 ≈ 11650.8 points
// per degree.
float FakeTileEngine::pointsPerDegree() const { return 256.0f * std::pow(2.0f, zoom) / 360.0f; }

MapPoint FakeTileEngine::getFramePointFromLatlon(MapPoint l) {
    const float k = pointsPerDegree();
    // The centre maps to the middle of the rect, and y is flipped because latitude grows upward.
    // In a 320x480 rect at level 14, a point 0.001° east of centre lands about 11.65 points right
    // of x = 160.
    return {(l.x - center.x) * k + rect_.size.width / 2, (center.y - l.y) * k + rect_.size.height / 2};
}

MapPoint FakeTileEngine::getLatlonFromFramePoint(MapPoint p) {
    const float k = pointsPerDegree();
    // Exact inverse of getFramePointFromLatlon at the same center and zoom.
    return {center.x + (p.x - rect_.size.width / 2) / k, center.y - (p.y - rect_.size.height / 2) / k};
}

MapPoint FakeTileEngine::getActualPointFromLatlon(MapPoint l) {
    MapPoint p = getFramePointFromLatlon(l);
    return {p.x * 2, p.y * 2};
}

MapPoint FakeTileEngine::getLatlonFromActualPoint(MapPoint p) {
    return getLatlonFromFramePoint({p.x / 2, p.y / 2});
}

void FakeTileEngine::moveMapToLocation(MapPoint location) {
    center = location;
    moves.push_back(location);
}

void FakeTileEngine::moveMapToLocation(MapPoint location, float level) {
    zoom = level;
    moveMapToLocation(location);
}

void FakeTileEngine::panToLocation(MapPoint location) {
    center = location;
    pans.push_back({location, 0});
}

void FakeTileEngine::panToLocation(MapPoint location, std::shared_ptr<Command> moveEndCmd) {
    // An untimed Command pan is recorded with a 0.5 second duration.
    panToLocation(location, 0.5, moveEndCmd);
}

void FakeTileEngine::panToLocation(MapPoint location, double panDuration,
                                   std::function<void()> moveEndFunction) {
    center = location;
    pans.push_back({location, panDuration});
    // The pan is recorded immediately, but the callback fires from the run loop only after
    // panDuration, never during this call. An empty function schedules nothing.
    if (moveEndFunction) kit::RunLoop::main().after(panDuration, std::move(moveEndFunction));
}

void FakeTileEngine::panToLocation(MapPoint location, double panDuration,
                                   std::shared_ptr<Command> moveEndCmd) {
    // A null command is allowed; the wrapper checks it when the pan ends.
    panToLocation(location, panDuration, [moveEndCmd] {
        if (moveEndCmd) moveEndCmd->execute();
    });
}

void FakeTileEngine::panMapWithFrameX(float dx, float dy) {
    // The new centre is the latlon under the point opposite the drag from the middle. Dragging
    // right (positive dx) therefore moves the centre west, and the handler hears a refresh
    // afterwards.
    const MapPoint target =
        getLatlonFromFramePoint({rect_.size.width / 2 - dx, rect_.size.height / 2 - dy});
    panToLocation(target);
    if (auto h = handler()) h->handleMapRefreshed();
}

void FakeTileEngine::zoomIn() {
    // Steps snap to whole levels. A zoom of 14.6 becomes 15 on zoomIn and 13 on zoomOut; 17.5 can
    // still step to 18.
    if (canZoomIn()) zoom = std::floor(zoom) + 1;
}

void FakeTileEngine::zoomOut() {
    if (canZoomOut()) zoom = std::floor(zoom) - 1;
}

void FakeTileEngine::zoomToLevel(float level) {
    // Asking for the current level does nothing: it is neither counted nor passed to the handler.
    if (level == zoom) return;
    zoom = level;
    ++programZooms;
    if (auto h = handler()) h->handleProgramZoom();
}

bool FakeTileEngine::pinPoiLabelWithPoint(MapPoint location) {
    for (const auto& label : labels) {
        // A label matches within 1e-3 degrees on each axis; the first match in labels order wins.
        if (std::fabs(label.location.x - location.x) < 1e-3f &&
            std::fabs(label.location.y - location.y) < 1e-3f) {
            pickedLabel = label;
            return true;
        }
    }
    return false;
}

MapPoint FakeTileEngine::getPinLabelLatlon() const {
    // Returns the zero point when no label is picked.
    return pickedLabel ? pickedLabel->location : MapPoint{};
}

std::optional<std::string> FakeTileEngine::getPinLabelName() const {
    if (!pickedLabel) return std::nullopt;
    return pickedLabel->name;
}

void FakeTileEngine::addPin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) {
    // Null pins and pins without an image are not recorded.
    if (!pin || !pin->image) return;
    overlays[overlayName].push_back(pin);
}

void FakeTileEngine::removePin(const std::shared_ptr<TilePin>& pin, const std::string& overlayName) {
    // operator[] creates an empty entry for an unknown overlay name.
    auto& list = overlays[overlayName];
    list.erase(std::remove(list.begin(), list.end(), pin), list.end());
    // The pin's geo pin is cleared even when the pin was not in that overlay.
    if (pin) pin->setGeoPin(nullptr);
}

// Counted as a refresh, in the same counter as refreshMap.
void FakeTileEngine::syncronizeMapPin(const std::shared_ptr<TilePin>&, const std::string&) { ++refreshes; }

void FakeTileEngine::addLines(const PolyLine& line, const std::string& name) {
    // A second line with an existing name is ignored, so the first line keeps its data and its
    // drawing position.
    if (lines.count(name)) return;
    lines[name] = line;
    lineOrder.push_back(name);
}

void FakeTileEngine::removeLineByName(const std::string& name) {
    lines.erase(name);
    std::erase(lineOrder, name);
}

void FakeTileEngine::removeAllLines() {
    lines.clear();
    lineOrder.clear();
}

void FakeTileEngine::setLineColor(uint32_t rgbColor, const std::string& name) {
    if (auto it = lines.find(name); it != lines.end()) it->second.rgbColor = rgbColor;
}

std::shared_ptr<kit::Image> FakeTileEngine::captureView() {
    // A blank image the size of the rect, at scale 2.
    return kit::Image::blank(rect_.size, 2, true);
}

float FakeTileEngine::getScopeZoomLevelWithOffset(float offset, MapPoint leftTop, MapPoint rightBottom) {
    lastScopeOffset = offset;
    return scopeLevel({offset, offset}, leftTop, rightBottom);
}

float FakeTileEngine::getScopeZoomLevelWithOffsets(MapPoint offsets, MapPoint leftTop, MapPoint rightBottom) {
    lastScopeOffsets = offsets;
    return scopeLevel(offsets, leftTop, rightBottom);
}

float FakeTileEngine::scopeLevel(MapPoint offsets, MapPoint leftTop, MapPoint rightBottom) const {
    const float spanX = std::fabs(rightBottom.x - leftTop.x);
    const float spanY = std::fabs(leftTop.y - rightBottom.y);
    // Levels are tried from 18 down to 6 and the first that fits is returned. Example: a 0.02°
    // square in a 320x480 view with offset 10 leaves 300 by 460 points. Level 15 needs about 466
    // points and fails, while level 14 needs about 233 and fits, so 14 is returned.
    for (float level = 18; level > 5; level -= 1) {
        const float k = 256.0f * std::pow(2.0f, level) / 360.0f;
        if (spanX * k <= rect_.size.width - 2 * offsets.x && spanY * k <= rect_.size.height - 2 * offsets.y)
            return level;
    }
    // When nothing fits down to level 6, the result is the minimum level 5.
    return 5;
}

}  // namespace testing_support
