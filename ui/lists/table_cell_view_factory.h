// Table cells of the default style and cells that host a prepared content view.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"

namespace kit {
class TableViewCell;
class View;
}  // namespace kit
class FitSizeTableViewCell;
class Text;

class TableCellViewFactory {
public:
    TableCellViewFactory() = delete;
    // No reuse identifier; the title in the system font of that size, a selected background in
    // the skin's selection colour, no indentation.
    static std::shared_ptr<kit::TableViewCell> createDefaultCellViewWithFontSize(float size);
    static std::shared_ptr<kit::TableViewCell> createDefaultCellView() { return createDefaultCellViewWithFontSize(16); }
    static std::shared_ptr<kit::TableViewCell> createCellViewWithTitle(const std::string& title, float titleFontSize,
                                                                       std::shared_ptr<kit::View> accessoryView);
    static std::shared_ptr<kit::TableViewCell> createCellViewWithTitle(const std::string& title,
                                                                       std::shared_ptr<kit::View> accessoryView) {
        return createCellViewWithTitle(title, 16, std::move(accessoryView));
    }
    static std::shared_ptr<kit::TableViewCell> createCellViewWithTitleText(const Text& text,
                                                                           std::shared_ptr<kit::View> accessoryView);
    // The cell and its content view take the view's frame; the cell's height follows the view.
    static std::shared_ptr<FitSizeTableViewCell> createCellViewWithContentView(const std::shared_ptr<kit::View>& view);
    static std::shared_ptr<FitSizeTableViewCell> createCellViewWithContentView(const std::shared_ptr<kit::View>& view,
                                                                              const kit::Rect& contentViewFrame);
};
