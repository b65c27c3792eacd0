/*
 * Looks up a skin image through the shared context; an empty key, or no context or skin, gives
 * null without a lookup.
 */
#include "ui/skin_image.h"

#include "app/kovra_map_init.h"
#include "app/skin_config_manage.h"

std::shared_ptr<kit::Image> skinImage(const std::string& key) {
    KovraMapInit* context = KovraMapInit::shared();
    return context && context->skin() && !key.empty() ? context->skin()->getImage(key) : nullptr;
}
