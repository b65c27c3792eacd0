// What a screen shows in the navigation bar: title or title view, left and right bar items.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/gfx/image.h"
#include "kit/ui/base/view.h"

namespace kit {

class NavigationBar;

enum class BarButtonKind { Custom, Title, Image, FixedSpace, FlexibleSpace };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, Action action = {});
    // A gap of `width` points; negative widths pull the neighbouring item outwards.
    static std::shared_ptr<BarButtonItem> fixedSpace(float width = 0);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    BarButtonKind kind() const { return kind_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    std::string title;
    std::shared_ptr<Image> image;
    float width = 0;
    int tag = 0;
    Action action;

    // Disabling an item also disables a control used as its custom view.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The view the bar shows for this item (made on first use for title and image items).
    std::shared_ptr<View> barView();

private:
    BarButtonKind kind_ = BarButtonKind::Custom;
    std::shared_ptr<View> customView_;
    std::shared_ptr<View> madeView_;
    bool enabled_ = true;
};

using BarItems = std::vector<std::shared_ptr<BarButtonItem>>;

class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v);

    const BarItems& leftBarButtonItems() const { return left_; }
    const BarItems& rightBarButtonItems() const { return right_; }
    void setLeftBarButtonItems(BarItems items);
    void setRightBarButtonItems(BarItems items);
    // The single-item forms: the first item, or set exactly one (none for nullptr).
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    bool hidesBackButton = false;
    std::string backButtonTitle;  // shown on the next screen's back button when set

    // The bar that shows this item now; it is re-laid out on each change.
    void attach(const std::shared_ptr<NavigationBar>& bar) { bar_ = bar; }

private:
    void changed();
    std::string title_;
    std::shared_ptr<View> titleView_;
    BarItems left_, right_;
    std::weak_ptr<NavigationBar> bar_;
};

}  // namespace kit
