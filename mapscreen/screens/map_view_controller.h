// The root map screen: the shared map view full-screen with the main bar in its bottom bar,
// the map positioned on the first appearance, and the first-launch education page followed by
// the main-page guidance.
#pragma once

#include <memory>

#include "mapscreen/mapview/map_view_handle.h"
#include "ui/base/base_view_controller.h"
#include "ui/masks/prompt_view.h"

namespace kit {
class ScrollView;
class View;
}  // namespace kit
class NavigationBarView;

class MapViewController : public BaseViewController, public PromptViewDelegate {
public:
    MapViewController();
    std::string className() const override { return "MapViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void addUserEducationView();
    void removeUserEducationView();
    void showPromptViewIfNeeded();
    void handlePromptViewEvent(PromptView& overlay) override;

    bool firstLoading() const { return firstLoading_; }
    void setFirstLoading(bool on) { firstLoading_ = on; }
    int userEducationNumber() const { return userEducationNumber_; }
    const std::shared_ptr<kit::View>& userEducationView() const { return userEducationView1_; }
    const std::shared_ptr<PromptView>& mainPagePromptView() const { return mainPagePromptView_; }

private:
    std::shared_ptr<NavigationBarView> navigationBarView_;
    std::shared_ptr<kit::ScrollView> userEducationScrollView_;
    std::shared_ptr<kit::View> userEducationView1_;
    int userEducationNumber_ = 0;
    std::shared_ptr<PromptView> mainPagePromptView_;
    bool firstLoading_ = true;
    // The root screen's loan of the shared map view: the navigation bar in the bottom bar.
    MapViewHandle mapHandle_;
};
