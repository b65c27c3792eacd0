// The skin colours the order screens draw with (each with a plain stand-in without a skin), and
// their one-line labels sized to their text.
#pragma once

#include "context/context.h"
#include "context/skin_config_manage.h"
#include <memory>
#include <string>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"
#include "kit/ui/controls/label.h"

namespace OrderSkin {

inline SkinConfigManage* skin() { return Context::current().skin().get(); }
inline kit::Color title() { return skin() ? skin()->titleFontColor() : kit::Color::black(); }
inline kit::Color content() { return skin() ? skin()->contentFontColor() : kit::Color::gray(); }
inline kit::Color boldContent() { return skin() ? skin()->boldContentFontColor() : kit::Color::black(); }
inline kit::Color orange() { return skin() ? skin()->findOrangeColor() : kit::Color::orange(); }
inline kit::Color vendorInfo() { return skin() ? skin()->vendorInfoColor() : kit::Color::orange(); }

// One line on a clear background, as large as its text.
inline std::shared_ptr<kit::Label> fittedLabel(const std::string& text, kit::Font font, kit::Color color) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = std::move(font);
    label->textColor = color;
    label->numberOfLines = 1;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

}  // namespace OrderSkin
