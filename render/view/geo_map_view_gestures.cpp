// Touch gestures of the map view: one-finger drag with inertia, pinch zoom about the fingers'
// midpoint, two-finger rotation and tilt, tap, double tap, the one-finger zoom after a tap,
// long press, and taps on pins. Each changes the camera under drawingLock, resumes the frame
// loop and reports map events.
#include <algorithm>
#include <cmath>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/gesture_recognizer.h"
#include "render/base/geo_config.h"
#include "render/view/geo_info_window.h"
#include "render/view/geo_map_view.h"

namespace {

// Touch callbacks keep fingers_ in step with the platform, then hand one finger to drag, tap and
// long-press logic, and two fingers to a step that classifies the motion as pinch, rotation or
// tilt. tapState_ runs a small machine for the one-finger zoom: 0 waits for a tap, 1 waits for a
// second touch with a pan recognizer attached, and 2 lets handlePanEvent zoom while touchesMoved
// stands aside. touchRecord1 holds timed drag samples for the fling. touchRecord2 holds finger
// pairs for classification. The long press runs on a timer whose firing sets longClicked under
// longTouchLock, and later callbacks read that flag. The first constant is the longest press, in
// seconds, that still counts as a tap.
constexpr double kTapTime = 0.3;
// Longest gap in seconds between two tap-ups that still makes a double tap.
constexpr double kDoubleTapTime = 0.5;
// A second touch must start within this many seconds of the first tap to enter the one-finger
// zoom.
constexpr double kMoveToZoomWindow = 0.5;
constexpr double kLongPressTime = 1.0;
// Cosine of 30 degrees. Motions whose cosine exceeds it lie within 30 degrees of each other.
constexpr float kCos30 = 0.8660254f;
// Background colours of the info window while pressed and at rest, compared by value in
// touchesMoved.
constexpr uint32_t kInfoWindowPressed = 0xFFF5F5DC;
constexpr uint32_t kInfoWindowNormal = 0xFFE6E6E6;

float manhattan(GeoXYFloat a, GeoXYFloat b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }
float length(GeoXYFloat v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float dot(GeoXYFloat a, GeoXYFloat b) { return a.x * b.x + a.y * b.y; }
GeoXYFloat minus(GeoXYFloat a, GeoXYFloat b) { return {a.x - b.x, a.y - b.y}; }

// How two fingers moved between the oldest and the newest pair of samples: 0 pinch zoom,
// 1 rotation, 2 tilt.
int32_t classifyTwoFingers(const TouchRecord& r) {
    // touchRecord2 is written in pairs, first finger then second, so index is the newest
    // second-finger slot and the slot before it is the newest first finger. oldest() starts the
    // oldest pair.
    const int32_t cap = r.capacity;
    const int32_t o = r.oldest();
    const GeoXYFloat oldest1 = r.screenXYs[static_cast<size_t>(o)];
    const GeoXYFloat oldest2 = r.screenXYs[static_cast<size_t>((o + 1) % cap)];
    const GeoXYFloat newest1 = r.screenXYs[static_cast<size_t>((r.index - 1 + cap) % cap)];
    const GeoXYFloat newest2 = r.screenXYs[static_cast<size_t>(r.index)];
    const GeoXYFloat a = minus(newest1, oldest1), b = minus(newest2, oldest2);
    // s spans the two fingers at the oldest sample. Rotation is told from pinch by how square each
    // motion stands to it.
    const GeoXYFloat s = minus(oldest2, oldest1);
    const float la = length(a), lb = length(b), ls = length(s);
    // Negated so that a NaN length also falls back to pinch.
    if (!(ls > 0)) return 0;
    if (la > 0 && lb > 0) {
        const float k = dot(a, b) / (la * lb);
        // Both fingers moving the same way means tilt only if each path lies within 30 degrees of
        // vertical. Otherwise it counts as pinch.
        if (k > kCos30) {
            return std::fabs(a.y) / la > kCos30 && std::fabs(b.y) / lb > kCos30 ? 2 : 0;
        }
        // Opposite motions are a rotation only if each makes more than 60 degrees with s. For
        // fingers at (0,0) and (100,0) moving (0,10) and (0,-10), both dot products are 0, which
        // gives rotation. Moving (-10,0) and (10,0) instead gives a cosine of 1, which gives
        // pinch.
        if (k < -kCos30 && std::fabs(dot(a, s)) / (la * ls) < 0.5f) {
            return std::fabs(dot(b, s)) / (lb * ls) < 0.5f ? 1 : 0;
        }
        return 0;
    }
    if (la > 0 || lb > 0) {
        // With one finger still, the moving finger's path must stand nearly square to s to count
        // as rotation.
        return std::fabs(dot(a, s) + dot(b, s)) / ((la + lb) * ls) < 0.5f ? 1 : 0;
    }
    return 0;
}

}  // namespace

GeoMapView::TimerSlot::~TimerSlot() {
    // Invalidates a timer that is still pending so its task cannot run once the slot is gone.
    if (timer) timer->invalidate();
}

GeoXYFloat GeoMapView::fingerPixel(size_t i) const {
    // The i-th finger's location in this view, passed through convPoint.
    const kit::Point p = fingers_[i].locationIn(this);
    return convPoint({p.x, p.y});
}

bool GeoMapView::meetSwithToZoomStateCondition() const {
    // True while the second touch starts within kMoveToZoomWindow of the tap that entered state 1.
    return now() - firstTapTime_ < kMoveToZoomWindow;
}

void GeoMapView::swithToWaitFirstTapState() {
    tapState_ = 0;
    // Detaching the recognizer keeps later drags from reaching handlePanEvent.
    if (panRecognizer_) removeGestureRecognizer(panRecognizer_.get());
}

void GeoMapView::swithToWaitSecondTouchStateWithTapPoint() {
    firstTapTime_ = now();
    if (!panRecognizer_) {
        // Created lazily, once. cancelsTouchesInView is false so the touch callbacks still see the
        // same touches.
        panRecognizer_ = std::make_shared<kit::PanGestureRecognizer>();
        panRecognizer_->cancelsTouchesInView = false;
        panRecognizer_->addAction([this](kit::GestureRecognizer& r) {
            handlePanEvent(static_cast<kit::PanGestureRecognizer&>(r));
        });
    }
    // Removing before adding leaves the recognizer registered only once, however often a tap arms
    // this state.
    removeGestureRecognizer(panRecognizer_.get());
    addGestureRecognizer(panRecognizer_);
    tapState_ = 1;
}

void GeoMapView::swithToMoveToZoomState() { tapState_ = 2; }

void GeoMapView::resetTwoFingerState() {
    // A zero distance and empty baselines make the next pinch, rotation or tilt step seed itself
    // rather than apply a delta.
    lastDistConv = 0;
    lastDirection.reset();
    lastTouchY.reset();
}

void GeoMapView::endTouching() {
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    touching = false;
}

void GeoMapView::touchesBegan(const kit::TouchSet& touches) {
    // A step posted before this finger arrived runs first, against the old finger set.
    flushMultiTouchStep();
    for (const kit::Touch& t : touches) {
        // Erasing by id before pushing keeps one entry per touch id.
        std::erase_if(fingers_, [&](const kit::Touch& f) { return f.id == t.id; });
        fingers_.push_back(t);
    }
    // Finger bookkeeping happens even before the map has a centre, so later callbacks find
    // consistent ids.
    if (!centerXY || fingers_.empty()) return;
    const size_t n = fingers_.size();
    const GeoXYFloat p = fingerPixel(0);
    // n counts every finger down, including earlier ones. Only a lone second touch can enter or
    // leave the one-finger zoom.
    if (tapState_ == 1 && n == 1) {
        if (meetSwithToZoomStateCondition()) {
            swithToMoveToZoomState();
        } else {
            swithToWaitFirstTapState();
        }
    }
    const GeoXYFloat cv = screenXYToScreenXYConv(p.x, p.y);
    const double t = now();
    touchRecord1.clear();
    touchRecord2.clear();
    {
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        // Any easing, fling or zoom animation stops as soon as a finger lands.
        mapMode.resetXEasing();
        mapMode.resetZEasing();
        resetEasingRecord();
        zoomingRecord = ZoomingRecord{};
    }
    infoWindowClicked = false;
    resetLongTouchTimer();
    {
        std::lock_guard<std::recursive_mutex> lock(longTouchLock);
        longClicked = false;
    }
    multiTouch = false;
    resetTwoFingerState();
    touchMode = 0;
    // These snapshots are compared in touchesEnded to decide whether rotation and tilt end events
    // are due.
    lastZoomLevel = zoomLevel;
    lastXRotation = mapMode.xRotation();
    lastZRotation = mapMode.zRotation();
    if (n == 1) {
        touch_record_add(touchRecord1, t, cv.x, cv.y);
        lastTouchDownTime = t;
        lastTouchDown = p;
        maxMoveFromTouchDown = 0;
        lastTouchConv = cv;
        lastTouch = p;
        if (infoWindow && infoWindow->visible() && infoWindow->position() &&
            snapToInfoWindowAtX(p.x, p.y)) {
            infoWindowClicked = true;
            infoWindow->setBackgroundColor(kInfoWindowPressed);
            refreshMap();
        }
        // setupLongTouchTimer does nothing outside tapState_ 0, so no long press is armed during a
        // double-tap sequence.
        if (!infoWindowClicked) setupLongTouchTimer(cv);
    } else {
        multiTouch = true;
    }
    touchBegin = true;
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    touching = true;
}

void GeoMapView::touchesMoved(const kit::TouchSet& touches) {
    for (const kit::Touch& t : touches) {
        for (kit::Touch& f : fingers_) {
            if (f.id == t.id) f = t;
        }
    }
    // In state 2 the pan recognizer owns the motion.
    if (tapState_ == 2 || !centerXY || fingers_.empty()) return;
    const size_t n = fingers_.size();
    if (n >= 2) {
        multiTouch = true;
        resetLongTouchTimer();
        // Coalesces moves: only one step is posted at a time, and it reads the latest finger
        // positions when it runs. The weak_ptr to alive_ skips the step if the view has been
        // destroyed.
        if (!multiTouchStepPending_) {
            multiTouchStepPending_ = true;
            kit::RunLoop::main().post([this, alive = std::weak_ptr<int>(alive_)] {
                if (!alive.expired()) flushMultiTouchStep();
            });
        }
        return;
    }
    // Runs any step still pending before one-finger handling takes over.
    flushMultiTouchStep();
    const GeoXYFloat p = fingerPixel(0);
    const GeoXYFloat cv = screenXYToScreenXYConv(p.x, p.y);
    const double t = now();

    if (!multiTouch) {
        bool pressed;
        {
            std::lock_guard<std::recursive_mutex> lock(longTouchLock);
            pressed = longClicked;
        }
        if (pressed) {
            // A long press owns the rest of this touch.
        } else if (infoWindowClicked) {
            // The colour follows the finger in and out of the window, and the map is refreshed
            // only when the colour changes.
            const uint32_t colour =
                snapToInfoWindowAtX(p.x, p.y) ? kInfoWindowPressed : kInfoWindowNormal;
            if (infoWindow && infoWindow->backgroundColor() != colour) {
                infoWindow->setBackgroundColor(colour);
                refreshMap();
            }
        } else {
            const float dx = p.x - lastTouchDown.x, dy = p.y - lastTouchDown.y;
            // Tracks the largest squared distance from touch-down. With g_scale 2 the limit is 40
            // squared, 1600, so a move of (30,30), squared 1800, cancels the long press.
            maxMoveFromTouchDown = std::max(maxMoveFromTouchDown, dx * dx + dy * dy);
            const float cancel = 20 * g_scale;
            if (maxMoveFromTouchDown > cancel * cancel) resetLongTouchTimer();
            const GeoXYFloat delta = minus(cv, lastTouchConv);
            // A jump this large is only logged. The drag still applies it.
            if (manhattan(p, lastTouch) > 533.3333f * g_scale) {
                GeoLogger::debug("MapView touchesMoved dragging abruptly:" + delta.description());
            }
            touch_record_add(touchRecord1, t, cv.x, cv.y);
            lastTouchConv = cv;
            lastTouch = p;
            std::lock_guard<std::recursive_mutex> lock(drawingLock);
            // MoveBegin is sent once per drag and re-armed by sendMoveEndMsgWithParam.
            if (!moveBeginMsgSent) {
                executeEventListeners(kEventMoveBegin, std::any());
                moveBeginMsgSent = true;
            }
            // The delta is in converted screen units and is applied at the current zoom level.
            moveViewX(delta.x, delta.y, zoomLevel);
            if (recordUserAction) recordUserAction("EBH");
            executeEventListeners(kEventMoveStep, delta);
            if (touchBegin) {
                beginMoving = true;
                touchBegin = false;
            }
            lastMoveTime = t;
            resumeView();
        }
        // Cleared on every one-finger move so the beginMoving flag is raised only on the first.
        touchBegin = false;
        return;
    }
    // One finger left of a two-finger gesture.
    resetTwoFingerState();
    touchRecord2.clear();
    touchBegin = false;
}

void GeoMapView::flushMultiTouchStep() {
    if (!multiTouchStepPending_) return;
    // Cleared before the checks so the next move can post again. Fingers may have lifted after the
    // step was posted, so the conditions are checked again.
    multiTouchStepPending_ = false;
    if (tapState_ == 2 || !centerXY || fingers_.size() < 2) return;
    multiTouchStep();
}

void GeoMapView::multiTouchStep() {
    const GeoXYFloat p = fingerPixel(0);
    const GeoXYFloat cv = screenXYToScreenXYConv(p.x, p.y);
    const GeoXYFloat q = fingerPixel(1);
    // Pairs are stored without time, because only their positions are classified.
    touch_record_add(touchRecord2, 0, p.x, p.y);
    touch_record_add(touchRecord2, 0, q.x, q.y);
    // More than three entries means at least two pairs, the fewest that show a motion. Until then
    // touchMode stays at the 0 set in touchesBegan, which is pinch.
    if (touchRecord2.size > 3) {
        const int32_t mode = classifyTwoFingers(touchRecord2);
        if (mode != touchMode) {
            // Baselines from the previous mode would give a wrong first delta in the new one.
            resetTwoFingerState();
            touchMode = mode;
        }
    }
    // -1 falls through to the default case, so the step does nothing.
    if (!enableRotating && touchMode == 1) touchMode = -1;

    switch (touchMode) {
        case 2: {  // tilt: both fingers up or down together
            if (lastTouchY) {
                const float d1 = p.y - lastTouchY->x, d2 = q.y - lastTouchY->y;
                // lastTouchY stores the two fingers' previous y values in its x and y fields.
                lastTouchY = GeoXYFloat{p.y, q.y};
                // The tilt applies only when both fingers moved the same way. With g_scale 1 and
                // both fingers rising 20 pixels, rotateX receives 4.5.
                if (d1 * d2 > 0) {
                    std::lock_guard<std::recursive_mutex> lock(drawingLock);
                    rotateX((d1 + d2) / 2 * -45 / (200 * g_scale));
                    resumeView();
                }
            } else {
                lastTouchY = GeoXYFloat{p.y, q.y};
            }
            break;
        }
        case 1: {  // rotation about the screen normal
            // Fingers this close give an unsteady direction, so the baseline is dropped.
            if (length(minus(p, q)) < 53.333332f * g_scale) {
                lastDirection.reset();
            } else if (lastDirection) {
                std::lock_guard<std::recursive_mutex> lock(drawingLock);
                const GeoXYFloat v = unit_vector_between(p.x, p.y, q.x, q.y);
                // The camera turns by the change between the old and new unit vectors joining the
                // fingers.
                rotateZFromOld(*lastDirection, v);
                lastDirection = v;
                resumeView();
            } else {
                lastDirection = unit_vector_between(p.x, p.y, q.x, q.y);
            }
            break;
        }
        case 0:
            pinchStep(cv, q);
            break;
        default:
            break;
    }
}

void GeoMapView::pinchStep(GeoXYFloat cv, GeoXYFloat q) {
    const GeoXYFloat c2 = screenXYToScreenXYConv(q.x, q.y);
    const float L = length(minus(cv, c2));
    const GeoXYFloat m{(cv.x + c2.x) / 2, (cv.y + c2.y) / 2};
    // Both finger positions and their midpoint are in converted screen units.
    if (L < 100 * g_scale) {
        lastDistConv = 0;  // fingers too close for a steady ratio
        return;
    }
    if (lastDistConv == 0) {
        lastCenterConv = m;
        lastDistConv = L;
        return;
    }
    // An unchanged distance would give a zero zoom change.
    if (L == lastDistConv) return;
    const float jump = manhattan(m, lastCenterConv);
    // A midpoint that jumped this far means unreliable samples, so the next step seeds again.
    if (jump > 200 * g_scale) {
        lastDistConv = 0;
        GeoLogger::warn(geoFormat("MapView touchesMoved pinch abnormal center dist:%f:",
                                  static_cast<double>(jump)));
        return;
    }
    lastCenterConv = m;
    // Each doubling of the finger distance adds one level. 300 to 600 gives +1, and 400 to 200
    // gives -1.
    const float zl = zoomLevel + std::log2(L / lastDistConv);
    lastDistConv = L;
    std::lock_guard<std::recursive_mutex> lock(drawingLock);
    try {
        if (auto centre = getCenterPosition()) executeEventListeners(kEventZoomStep, *centre);
    } catch (const std::exception&) {
        // A listener's failure does not stop the gesture.
    }
    // Recorded as zooming in or out by comparing against the level before this step.
    if (recordUserAction) recordUserAction(zl > zoomLevel ? "EBD" : "EBE");
    try {
        if (std::lround(zl) != 9) {
            zoomViewTo(zl, lastCenterConv);
            resumeView();
        } else {
            // setZoomLevel throws GeoException out of range, and the catch below logs it.
            setZoomLevel(zl > zoomLevel ? 10 : 8);  // tile level 9 is never shown
        }
    } catch (const GeoException& e) {
        GeoLogger::warn(geoFormat("MapView touchesMoved zoomView e.name:%s,e.reason:%s",
                                  e.name.c_str(), e.reason.c_str()));
    }
}

void GeoMapView::touchesEnded(const kit::TouchSet& touches) {
    flushMultiTouchStep();
    const size_t n = fingers_.size();
    // The position is read before the ended touches are erased. It is the first finger's last
    // position from touchesMoved.
    const GeoXYFloat p = n > 0 ? fingerPixel(0) : GeoXYFloat{0, 0};
    for (const kit::Touch& t : touches) {
        std::erase_if(fingers_, [&](const kit::Touch& f) { return f.id == t.id; });
    }
    touchBegin = false;
    if (!centerXY || n == 0) return;
    const double t = now();
    resetLongTouchTimer();
    if (n >= 2 && touches.size() < n) return;  // the gesture ends with its last finger

    // A two-finger gesture sends no tap or fling. Rotation and tilt ends carry the angles
    // truncated to int.
    if (multiTouch) {
        if (mapMode.zRotation() != lastZRotation) {
            executeEventListeners(kEventRotationEnd, static_cast<int>(mapMode.zRotation()));
        }
        if (mapMode.xRotation() != lastXRotation) {
            executeEventListeners(kEventTiltEnd, static_cast<int>(mapMode.xRotation()));
        }
        endTouching();
        return;
    }

    const GeoXYFloat cv = screenXYToScreenXYConv(p.x, p.y);
    {
        std::lock_guard<std::recursive_mutex> lock(longTouchLock);
        if (longClicked) {  // a long press is no tap
            endTouching();
            return;
        }
    }
    const GeoPosition pos = screenXYConvToPos(cv.x, cv.y);
    // Every one-finger release returns the window to its resting colour.
    if (infoWindow) infoWindow->setBackgroundColor(kInfoWindowNormal);
    // A tap is shorter than kTapTime and ends within 20·g_scale pixels, Manhattan distance, of
    // touch-down.
    const bool isTap = lastTouchDownTime > 0 && t - lastTouchDownTime < kTapTime &&
                       manhattan(p, lastTouchDown) < 20 * g_scale;
    if (infoWindowClicked) {
        // The window's listeners fire only if the finger lifts inside it, whether or not the press
        // was short.
        if (snapToInfoWindowAtX(p.x, p.y) && infoWindow) {
            infoWindow->executeEventListeners(0, std::any());
            infoWindowClicked = false;
        }
        refreshMap();
        endTouching();
        return;
    }
    if (!isTap) {
        // A drag that ended while the one-finger zoom waited never started that zoom; waiting
        // on would leave every later drag ignored.
        if (tapState_ == 2) swithToWaitFirstTapState();
        flingOrEnd(t);
        endTouching();
        return;
    }
    // The tap is converted to Mercator coordinates at the centre's z so overlays can hit-test
    // their pins. A pin that takes the tap suppresses the map's tap events.
    const GeoXYDouble mc = screenXYConvToMercXY(cv.x, cv.y, static_cast<float>(centerXYZ.z));
    const bool pinTook = !overlays.empty() && tapOnOverlays(mc, p);
    if (pinTook) {
        refreshMap();
        endTouching();
        return;
    }
    if (infoWindow) infoWindow->setVisible(false);
    executeEventListeners(kEventTap, pos);
    // The second tap-up must come within kDoubleTapTime and 20·g_scale pixels of the first.
    // Clearing lastTouchUp makes a third tap start a new pair.
    if (lastTouchUpTime > 0 && t - lastTouchUpTime < kDoubleTapTime &&
        manhattan(p, lastTouchUp) < 20 * g_scale) {
        lastTouchUp = {0, 0};
        lastTouchUpTime = 0;
        if (tapState_ == 2) swithToWaitFirstTapState();
        executeEventListeners(kEventDoubleTap, pos);
    } else {
        lastTouchUp = p;
        lastTouchUpTime = t;
        // A quick second tap ends the sequence. A first tap from state 0 arms the one-finger zoom
        // window.
        if (tapState_ == 2) {
            swithToWaitFirstTapState();
        } else if (tapState_ == 0) {
            swithToWaitSecondTouchStateWithTapPoint();
        }
    }
    refreshMap();
    endTouching();
}

void GeoMapView::flingOrEnd(double t) {
    // Speed comes from the oldest and newest samples in touchRecord1. Samples 120 units apart over
    // 0.1 seconds give 1200, capped at MAXIMUM_SPEED·g_scale.
    if (DECELERATE_RATE > 0 && touchRecord1.size > 1) {
        const auto newest = static_cast<size_t>(touchRecord1.index);
        const auto oldest = static_cast<size_t>(touchRecord1.oldest());
        const GeoXYFloat d = minus(touchRecord1.screenXYs[newest], touchRecord1.screenXYs[oldest]);
        const double dist = length(d);
        const double dt = touchRecord1.times[newest] - touchRecord1.times[oldest];
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        double speed = dist / dt;
        if (!(speed > 0)) speed = 0;  // at rest, or samples without time between them
        easingRecord.speed = std::min(speed, easingRecord.MAXIMUM_SPEED * g_scale);
        easingRecord.startMoveTime = t;
        if (speed > 0) {
            // The direction is set only when there is a speed to divide by. At speed 0 the old
            // direction is unused.
            easingRecord.direction = {static_cast<float>(d.x / dist),
                                      static_cast<float>(d.y / dist)};
        }
        easingRecord.movedDistance = 0;
        easingRecord.isPanning = false;
        easingRecord.listener.reset();
        resumeView();
    }
    // With no fling, the move ends now at the current centre. Otherwise this method sends no move
    // end and leaves the easing to run.
    if (DECELERATE_RATE <= 0 || !(easingRecord.speed > 0)) {
        std::optional<GeoPosition> pos;
        {
            std::lock_guard<std::recursive_mutex> lock(drawingLock);
            resetEasingRecord();
            pos = getCenterPosition();
            resumeView();
        }
        if (pos) sendMoveEndMsgWithParam(*pos);
    }
}

// A cancelled touch sends no tap, fling or end events. It only drops the fingers, the timer and
// the touching flag.
void GeoMapView::touchesCancelled(const kit::TouchSet& touches) {
    flushMultiTouchStep();
    for (const kit::Touch& t : touches) {
        std::erase_if(fingers_, [&](const kit::Touch& f) { return f.id == t.id; });
    }
    touchBegin = false;
    if (!centerXY) return;
    resetLongTouchTimer();
    endTouching();
}

void GeoMapView::handlePanEvent(kit::PanGestureRecognizer& recognizer) {
    if (tapState_ != 2) return;
    if (centerXY && displaySize.y > 0) {
        const kit::Point v = recognizer.velocity();
        // Vertical velocity is turned into a level change on each callback. A height of 800 and a
        // velocity of 1600 give +0.5.
        const float zl = zoomLevel + v.y / (4.0f * static_cast<float>(displaySize.y));
        std::lock_guard<std::recursive_mutex> lock(drawingLock);
        try {
            if (auto centre = getCenterPosition()) executeEventListeners(kEventZoomStep, *centre);
        } catch (const std::exception&) {
            // A listener's failure does not stop the gesture.
        }
        try {
            if (std::lround(zl) != 9) {
                const float W2 = static_cast<float>(displaySize.x) / 2;
                const float H2 = static_cast<float>(displaySize.y) / 2;
                // The one-finger zoom is centred on the screen, not on the finger.
                zoomViewTo(zl, screenXYToScreenXYConv(W2, H2));
                resumeView();
            } else {
                setZoomLevel(zl > zoomLevel ? 10 : 8);
            }
        } catch (const GeoException& e) {
            GeoLogger::warn(geoFormat("MapView touchesMoved zoomView e.name:%s,e.reason:%s",
                                      e.name.c_str(), e.reason.c_str()));
        }
    }
    const kit::GestureState s = recognizer.state();
    if (s == kit::GestureState::Ended || s == kit::GestureState::Cancelled) {
        // Returning to state 0 also detaches the recognizer.
        swithToWaitFirstTapState();
    }
}

void GeoMapView::setupLongTouchTimer(GeoXYFloat conv) {
    // Only in tapState_ 0, so touches that belong to a double tap never become long presses.
    if (tapState_ != 0) return;
    std::lock_guard<std::recursive_mutex> lock(longTouchLock);
    if (longTouchTimer_.timer) longTouchTimer_.timer->invalidate();
    // The converted touch-down point is captured so the event reports where the press began.
    longTouchTimer_.timer = kit::Timer::schedule(kLongPressTime, false,
                                                 [this, conv](kit::Timer&) { longTouchTask(conv); });
}

void GeoMapView::resetLongTouchTimer() {
    std::lock_guard<std::recursive_mutex> lock(longTouchLock);
    if (longTouchTimer_.timer) longTouchTimer_.timer->invalidate();
    longTouchTimer_.timer.reset();
}

void GeoMapView::longTouchTask(GeoXYFloat conv) {
    {
        std::lock_guard<std::recursive_mutex> lock(longTouchLock);
        // A reset between the firing and this lock leaves timer empty, so a press cancelled by
        // movement sends nothing.
        if (!longTouchTimer_.timer) return;
        // From here touchesMoved ignores the touch and touchesEnded treats it as no tap.
        longClicked = true;
    }
    if (centerXY) executeEventListeners(kEventLongPress, screenXYConvToPos(conv.x, conv.y));
    resetLongTouchTimer();
}

bool GeoMapView::snapToInfoWindowAtX(float px, float py) const {
    if (!infoWindow || !infoWindow->visible() || !infoWindow->mercXY()) return false;
    const double W = displaySize.x, H = displaySize.y;
    // Projects the window's anchor at level 13. o and v are its offsets from the screen centre,
    // which the camera scale and Z rotation turn into B and C.
    const GeoXYFloat conv = mercXYToScreenXYConv(*infoWindow->mercXY(), 13);
    const double o = conv.x - W / 2, v = conv.y - H / 2;
    const double s = mapMode.scale(), nearZ = mapMode.nearZ, middleZ = mapMode.middleZ;
    const double cX = mapMode.cosX(), sX = mapMode.sinX(), cZ = mapMode.cosZ(),
                 sZ = mapMode.sinZ();
    const double Zr = middleZ / nearZ;
    const double B = s * (sZ * o + cZ * v), C = s * (cZ * o - sZ * v);
    // Bz is the anchor's depth after the tilt, and E is its vertical offset.
    const double Bz = middleZ + sX * B, E = cX * B;
    // The window keeps absolute angles: its own rotation and tilt, not added to the camera's.
    const double r = infoWindow->offsetRotation() * M_PI / 180;
    const double a = infoWindow->offsetTilt() * M_PI / 180;
    const double cr = std::cos(r), sr = std::sin(r), ct = std::cos(a), st = std::sin(a);
    const GeoXYFloat off = infoWindow->offset();
    const double fx = Zr * (sr * off.y - cr * off.x), fy = Zr * (-sr * off.x - cr * off.y);
    // The touch's offset from the centre is scaled by depth over nearZ, which undoes the
    // perspective divide. Then the window's projected position is subtracted and the result
    // divided by Zr, giving window-local coordinates.
    const double x = ((px - W / 2) * (Bz + st * fy) / nearZ - (C + fx)) / Zr;
    const double y = ((py - H / 2) * (Bz + st * fy) / nearZ - (E + ct * fy)) / Zr;
    const float* rect = infoWindow->rect();
    // rect is read as x, y, width and height. The bounds are strict, so a touch exactly on an edge
    // misses.
    return x > rect[0] && x < rect[0] + rect[2] && y > rect[1] && y < rect[1] + rect[3];
}
