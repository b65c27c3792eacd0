#include "ui/lists/floating_clearance.h"

#include <algorithm>

namespace FloatingClearance {

namespace {

// The view's box in its root's coordinates (its frame when it has no superview yet).
kit::Rect rootFrame(const kit::View& view) {
    const kit::View* parent = view.superview();
    return parent ? parent->convertRectTo(view.frame(), nullptr) : view.frame();
}

}  // namespace

float clearance(const kit::View& list, const kit::View& floating, float freeTail) {
    const float listBottom = rootFrame(list).maxY();
    const float floatingTop = rootFrame(floating).origin.y;
    return std::max(0.0f, listBottom - floatingTop + kGap - freeTail);
}

void keepEndClear(kit::ScrollView& list, const kit::View& floating, float freeTail) {
    kit::EdgeInsets inset = list.contentInset();
    inset.bottom = std::max(inset.bottom, clearance(list, floating, freeTail));
    list.setContentInset(inset);
}

void keepEndClear(kit::TableView& list, const kit::View& floating) {
    const float room = clearance(list, floating);
    auto footer = list.tableFooterView();
    if (!footer) {
        footer = std::make_shared<kit::View>(kit::Rect(0, 0, list.frame().size.width, 0));
        footer->userInteractionEnabled = false;
    }
    kit::Rect f = footer->frame();
    f.size.height = std::max(f.size.height, room);
    footer->setFrame(f);
    list.setTableFooterView(footer);
}

}  // namespace FloatingClearance
