// The one speech bubble over the shared map: takes content, shows and hides it with a pop-up,
// follows the map and pans the map to bring the whole bubble on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/map_engine.h"
#include "kit/gfx/attributed_string.h"

class MapTipView;
namespace kit {
class View;
}

class MapTip : public std::enable_shared_from_this<MapTip> {
public:
    // State 1: a distance text (object) at a point; state 2: the device position's name.
    void setState(int state, std::shared_ptr<kit::AttributedString> object, std::function<void()> action,
                  MapPoint location, float offset);
    void setHidden(bool hide);
    // YES while no bubble has been placed yet.
    bool hidden() const;
    void resetBasePoint();
    void makeWholeMapTipViewVisible();
    void showWithAnimation();
    void stopAnimation();

    int state() const { return state_; }
    std::shared_ptr<kit::View> tipView() const;
    const std::shared_ptr<MapTipView>& mapTipView() const { return mapTipView_; }
    bool isShowAnimation() const { return isShowAnimation_; }

private:
    void setStateWithTipView(int state, const std::shared_ptr<MapTipView>& view);
    void setTipView(const std::shared_ptr<MapTipView>& view);
    void runStage(uint64_t generation, int stage);

    bool hidden_ = false;
    bool hasTipView_ = false;
    bool isShowAnimation_ = false;
    int state_ = 0;
    std::shared_ptr<MapTipView> mapTipView_;
    // Each pop-up carries a generation; a stage of a stopped one starts nothing further.
    uint64_t animationGeneration_ = 0;
};
