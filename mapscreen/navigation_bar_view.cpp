/*
 * Draws the map screen's 44-point top bar across the screen width, using 320 when the app context
 * is missing. It also keeps the bar's new-version mark in step with the upgrade offer; without a
 * context, setBannerImageView changes nothing.
 */
#include "mapscreen/navigation_bar_view.h"

#include "app/context_services.h"
#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"
#include "app/soft_setting_config.h"
#include "kit/ui/image_view.h"
#include "personal/more_view.h"

NavigationBarView::NavigationBarView() {
    KovraMapInit* context = KovraMapInit::shared();
    float width = context ? context->screenWidth() : 320;
    setFrame({0, 0, width, 44});
    backgroundColor = kit::Color::rgb(0x31343B);
}

void NavigationBarView::setBannerImageView() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context) return;
    auto prompt = context->softSettingConfig()
                      ? context->softSettingConfig()->getConfigStringValueFromKey("openUpgradePrompt")
                      : std::nullopt;
    bool offered = (!prompt || *prompt == "YES") && ContextServices::shared().upgradeUrlOffered();
    if (context->moreView()) context->moreView()->setHasNewVersion(offered);
    // Any earlier mark is removed first, so repeated calls leave at most one.
    if (newVersionMark_) {
        newVersionMark_->removeFromSuperview();
        newVersionMark_.reset();
    }
    if (!offered) return;
    auto image = context->skin() ? context->skin()->getImage("tabItem2UpgradeUnselectedImage") : nullptr;
    // The 12 x 12 mark sits 30 points in from the right edge, for example x = 290 on a 320-wide
    // bar.
    newVersionMark_ = std::make_shared<kit::ImageView>(kit::Rect{bounds().size.width - 30, 6, 12, 12});
    newVersionMark_->image = image;
    addSubview(newVersionMark_);
}
