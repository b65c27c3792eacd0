// Gesture recognisers on a small base that other views (the map view) extend with their own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/base/touch.h"

namespace kit {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

enum class SwipeDirection : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };

// The window feeds a recogniser the touches of its view's subtree before the hit view sees them.
// A recogniser that reaches Began or Ended runs its actions; with cancelsTouchesInView the hit
// view's touches are cancelled at that moment.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    virtual ~GestureRecognizer() = default;

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool enabled = true;
    bool cancelsTouchesInView = true;

    // Where the gesture is (the centroid of its touches), in a view's coordinates.
    Point locationIn(const View* view) const;

    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);
    // Back to Possible, after the last finger lifted.
    virtual void reset();

    // For the window and subclasses.
    void setState(GestureState state);
    void setView(View* view) { view_ = view; }
    bool isActive() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    bool isFinished() const {
        return state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
    }

protected:
    void remember(const TouchSet& touches);
    Point lastWindowLocation_;

private:
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
};

// One or more quick taps that do not move far.
class TapGestureRecognizer : public GestureRecognizer {
public:
    int numberOfTapsRequired = 1;
    float allowableMovement = 10;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void reset() override;

private:
    Point start_;
    int taps_ = 0;
};

// A quick straight move of at least minimumDistance along one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    unsigned direction = static_cast<unsigned>(SwipeDirection::Right);
    float minimumDistance = 50;
    double maximumDuration = 0.5;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;

private:
    void check(const Touch& t);
    Point start_;
    double startTime_ = 0;
};

// A finger held still for minimumPressDuration; begins while the finger is down.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    double minimumPressDuration = 0.5;
    float allowableMovement = 10;
    ~LongPressGestureRecognizer() override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void reset() override;

private:
    void cancelTimer();
    Point start_;
    double startTime_ = 0;
    std::shared_ptr<bool> timerAlive_;
};

// A finger that moves more than a few points; reports translation since it began.
class PanGestureRecognizer : public GestureRecognizer {
public:
    float threshold = 10;
    // Asked once the finger has moved past the threshold; false makes the pan fail.
    std::function<bool(Point translation)> shouldBegin;
    Point translationIn(const View* view) const;
    Point velocity() const { return velocity_; }  // points per second, window space
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

private:
    Point start_;
    Point velocity_;
    double lastTime_ = 0;
};

}  // namespace kit
