// The map view's label pass: the labels of this frame's tiles by priority, the labels shown in
// the last frame, and the pass that places, fades and draws them once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class GeoMapView;
class GeoPosition;
class qxLabel;

class qxLabelPass {
public:
    using Buckets = std::vector<std::vector<std::shared_ptr<qxLabel>>>;

    // Lists of maxPriority + 1 buckets (at least one).
    qxLabelPass(GeoMapView& view, int32_t maxPriority);
    // Leaves no label pointing at the view's text pool.
    ~qxLabelPass();
    qxLabelPass(const qxLabelPass&) = delete;
    qxLabelPass& operator=(const qxLabelPass&) = delete;

    // Puts the pass into the frame loop's label joints of the view and has the render threads
    // make labels from the engine's records.
    void install();

    // One pass (main thread, under drawingLock, inside the frame with the GL context current):
    // true while some label fades or waits for its texture.
    bool shownLabelsWithScale(float scale, bool isGetNew, bool isDrawNew);
    bool isLabelShown(const qxLabel& label) const;
    void addLabelsToPriorityLabels(const std::vector<std::shared_ptr<qxLabel>>& labels);
    void clearPriorityLabels();
    void clearShownLabels();
    // Tap picking: the label placed under the position's screen point becomes poiLabel when it
    // is a point label of a type other than 0 and 1; true when one did.
    bool pinLabelWithPostion(const GeoPosition& position);

    Buckets priorityLabels;
    Buckets shownLabels;
    Buckets lastShownLabels;
    // The label the user picked; a label equal to it shows without a fade.
    std::shared_ptr<qxLabel> poiLabel;

private:
    bool drawOne(qxLabel& label, float scale, bool drawNew, int32_t* budget, double now);

    GeoMapView& view_;
    float vertexBuffer_[12] = {};
    uint64_t pass_ = 0;
};
