/*
 * Base screen controller. setTitle sets the title and mirrors it in a bold white centred label,
 * created on the first call and reused as the navigation title view. leftButtonItemClicked records
 * an event, then pops the screen.
 */
#include "ui/base_view_controller.h"

#include "app/context_services.h"
#include "app/kovra_map_init.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"

void BaseViewController::setTitle(const std::string& title) {
    kit::ViewController::setTitle(title);
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<kit::Label>(kit::Rect{0, 0, 180, 44});
        titleLabel_->backgroundColor = kit::Color::clear();
        titleLabel_->font = kit::Font::boldSystem(18);
        titleLabel_->textColor = kit::Color::whiteColor();
        titleLabel_->textAlignment = kit::TextAlignment::Center;
        navigationItem().setTitleView(titleLabel_);
    }
    titleLabel_->text = title;
    titleLabel_->setNeedsDisplay();
}

void BaseViewController::leftButtonItemClicked() {
    ContextServices::shared().addRecord("EAE");
    KovraMapInit* context = KovraMapInit::shared();
    // On version 7 and later, a tap while a push is still in progress does nothing, so no pop runs
    // during that push.
    if (context && context->iosVersion() >= 7 && context->isNavigationControllerIsPushing) return;
    kit::NavigationController* navigation = navigationController();
    if (!navigation) return;
    navigation->popViewController(true);
}
