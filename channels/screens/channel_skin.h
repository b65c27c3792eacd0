// The skin's colours as the channel screens read them: black while there is no skin.
#pragma once

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/base/geometry.h"

inline kit::Color channelSkinColor(const kit::Color& (SkinConfigManage::*getter)() const) {
    const auto& skin = Context::current().skin();
    return skin ? ((*skin).*getter)() : kit::Color::black();
}
