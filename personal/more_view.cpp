/*
 * Small actions of the more screen: the user-centre item shows only with a nonempty session id,
 * and reloading the applications adds a usage record, then logs in again.
 */
#include "personal/more_view.h"

#include "account/user_info.h"
#include "app/context_services.h"
#include "app/kovra_map_init.h"
#include "kit/ui/navigation_controller.h"

void MoreView::resetUserCenterItem() {
    KovraMapInit* context = KovraMapInit::shared();
    // A missing context, missing user info or missing session id all count as logged out, and so
    // does an empty id.
    auto session = context && context->userInfo() ? context->userInfo()->sessionId : std::nullopt;
    userCenterItem_ = session && !session->empty();
}

void MoreView::downloadMapView() {
    // The offline map screen joins the context with its own folder.
}

void MoreView::reloadApps() {
    ContextServices::shared().addRecord("MAQ");
    ContextServices::shared().logIn();
}
