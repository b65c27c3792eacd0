/*
 * Sets the WeChat share-button flag from the shared context's open method, again on each call.
 */
#include "search/poi_detail_base_controller.h"

#include "app/kovra_map_init.h"

void PoiDetailBaseController::showOrHideWXShareButton() {
    KovraMapInit* context = KovraMapInit::shared();
    wxShareButtonShown_ = context && context->openMethods == 2;
}
