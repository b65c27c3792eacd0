// The skin colours the order screens draw with, each with a plain stand-in without a skin.
#pragma once

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/base/geometry.h"

namespace OrderSkin {

inline SkinConfigManage* skin() { return Context::current().skin().get(); }
inline kit::Color title() { return skin() ? skin()->titleFontColor() : kit::Color::black(); }
inline kit::Color content() { return skin() ? skin()->contentFontColor() : kit::Color::gray(); }
inline kit::Color boldContent() { return skin() ? skin()->boldContentFontColor() : kit::Color::black(); }
inline kit::Color orange() { return skin() ? skin()->findOrangeColor() : kit::Color::orange(); }
inline kit::Color vendorInfo() { return skin() ? skin()->vendorInfoColor() : kit::Color::orange(); }

}  // namespace OrderSkin
