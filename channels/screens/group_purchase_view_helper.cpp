#include "channels/screens/group_purchase_view_helper.h"

#include <string>

#include "channels/requests/group_purchase_corp_list.h"
#include "kit/gfx/image.h"
#include "context/context.h"

std::shared_ptr<kit::Image> GroupPurchaseViewHelper::getGroupPurchaseTriImage(int64_t corpId) {
    if (corpId < 1) return nullptr;
    Context& context = Context::current();
    if (context.groupPurchaseCorpList()) {
        auto corp = context.groupPurchaseCorpList()->getGroupPurchaseCorpWithKey(std::to_string(corpId));
        if (corp && corp->logo)
            if (auto logo = kit::Image::fromBytes(*corp->logo, 2)) return logo;
    }
    return Context::current().image("corp" + std::to_string(corpId) + "Image");
}
