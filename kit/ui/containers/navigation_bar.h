// The bar at the top of a navigation stack: title (or title view) and the left and right items.
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_item.h"

namespace kit {

class NavigationBar : public View {
public:
    static constexpr float kHeight = 44;

    explicit NavigationBar(const Rect& frame = Rect());
    std::string className() const override { return "NavigationBar"; }
    std::string describe() const override;

    // Before system version 7 the tint colours the bar itself; from 7 on it colours the items
    // and the bar takes barTintColor.
    Color tintColor = Color::rgb(0x007AFF);
    Color barTintColor = Color::rgb(0xF7F7F7);
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::shared_ptr<Image> backgroundImage;

    // Shows a screen's item. With backTitle set (and no left items, back button not hidden) a
    // back button that calls onBack is shown at the left.
    void showItem(const std::shared_ptr<NavigationItem>& item, const std::string* backTitle,
                  std::function<void()> onBack);
    std::shared_ptr<NavigationItem> item() const { return item_; }
    Button* backButton() const { return back_ ? back_.get() : nullptr; }
    Label* titleLabel() const { return titleLabel_.get(); }

    // Places the item views: margins at both ends, a gap between neighbours, spaces as given.
    void layoutItems();
    void layoutSubviews() override { layoutItems(); }
    static float edgeMargin();
    static float itemGap();

private:
    std::shared_ptr<NavigationItem> item_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> back_;
    std::vector<std::shared_ptr<View>> shown_;
};

}  // namespace kit
