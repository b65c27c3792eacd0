// A string with its font and colour: the input of the cell and label builders.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/font.h"

class Text {
public:
    Text(std::string text, kit::Font font, kit::Color color)
        : text_(std::move(text)), font_(std::move(font)), color_(color) {}
    static std::shared_ptr<Text> getTextWithText(std::string text, kit::Font font, kit::Color color) {
        return std::make_shared<Text>(std::move(text), std::move(font), color);
    }
    const std::string& text() const { return text_; }
    const kit::Font& font() const { return font_; }
    kit::Color color() const { return color_; }

private:
    std::string text_;
    kit::Font font_;
    kit::Color color_;
};
