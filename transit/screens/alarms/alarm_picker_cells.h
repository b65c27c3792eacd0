// The row look the bus-alarm pickers share: the text left aligned in the clear-data colour.
#pragma once

#include <string>

#include "context/skin_config_manage.h"
#include "kit/base/value.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "context/context.h"

inline void setAlarmPickerCellText(kit::TableViewCell& cell, const std::string& text) {
    kit::Label* label = cell.textLabel();
    label->text = text;
    label->textAlignment = kit::TextAlignment::Left;
    if (SkinConfigManage* skin = Context::current().skin().get()) label->textColor = skin->clearDataColor();
    label->font = kit::Font::system(15);
}

// The text a picker row holds; empty for a row of another kind.
inline std::string valueText(const kit::Value& value) {
    const std::string* text = value.string();
    return text ? *text : std::string();
}
