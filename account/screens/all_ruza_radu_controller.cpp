#include "account/screens/all_ruza_radu_controller.h"

#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "search/records/poi.h"

std::shared_ptr<RuzaRadu> AllRuzaRaduController::pushPublishRuzaRaduViewWithPoi(const Poi& poi, bool& success) {
    Context& context = Context::current();
    bool loggedIn = context.userInfo() && context.userInfo()->isLoggedIn();
    bool ownFirst = (poi.property & 1 && loggedIn) || (poi.property & 2 && !loggedIn);
    std::shared_ptr<RuzaRadu> first;
    if (poi.ruzaRaduResult && !poi.ruzaRaduResult->ruzaRaduArray.empty()) first = poi.ruzaRaduResult->ruzaRaduArray.front();
    if (poi.status < 0) {
        AuxiliaryFunc::showOkAlertViewWithMessage(
            AuxiliaryFunc::languageText(ownFirst ? "invalidatePoiCannotEdit" : "invalidatePoiCannotRuzaRadu"));
        success = false;
        return nullptr;
    }
    if (ownFirst && first) {
        int type = first->getRuzaRaduType();
        if ((loggedIn && type == 1) || (!loggedIn && type == 2)) {
            success = true;
            return first;
        }
        AuxiliaryFunc::showOkAlertViewWithMessage(AuxiliaryFunc::languageText("cannotModifyRuzaRadu"));
        success = false;
        return nullptr;
    }
    success = true;
    return nullptr;
}
