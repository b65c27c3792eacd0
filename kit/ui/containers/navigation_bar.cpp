/*
 * Implements bar items, navigation items and the navigation bar that shows them. BarButtonItem
 * factories set only the kind and its data; barView builds a button for title and image items on
 * first use and caches it. NavigationItem setters call changed, which re-lays out the attached bar
 * only while that bar still shows this item. NavigationBar::showItem stores the item, builds an
 * optional back button and attaches the item, then calls layoutItems. layoutItems removes the
 * previously placed views and places the left items, the right items and the title. draw fills the
 * background, reaching under the status strip from version 7 on.
 */
#include "kit/ui/containers/navigation_bar.h"

#include <algorithm>

#include "kit/gfx/graphics_context.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"

namespace kit {

// ---- BarButtonItem ----

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->kind_ = BarButtonKind::Custom;
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->kind_ = BarButtonKind::Title;
    item->title = title;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->kind_ = BarButtonKind::Image;
    item->image = std::move(image);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(float width) {
    auto item = std::make_shared<BarButtonItem>();
    item->kind_ = BarButtonKind::FixedSpace;
    item->width = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    auto item = std::make_shared<BarButtonItem>();
    item->kind_ = BarButtonKind::FlexibleSpace;
    return item;
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // For space kinds barView returns null, so the cast yields null and only enabled_ is stored; a
    // title or image item may get its button built by this call.
    if (auto c = std::dynamic_pointer_cast<Control>(barView())) c->setEnabled(enabled);
}

std::shared_ptr<View> BarButtonItem::barView() {
    // A custom view is returned as given: it is never sized, enabled or wired to action here.
    if (kind_ == BarButtonKind::Custom) return customView_;
    // Space kinds have no view; layoutItems handles fixed spaces by width and skips any null view.
    if (kind_ != BarButtonKind::Title && kind_ != BarButtonKind::Image) return nullptr;
    // Built once; later changes to title, image or width do not reach the cached button.
    if (!madeView_) {
        auto b = Button::create(ButtonType::Custom);
        b->setTitleFont(Font::boldSystem(12));
        if (kind_ == BarButtonKind::Title) b->setTitle(title);
        if (image) b->setImage(image);
        b->setTitleColor(Color::rgb(0x007AFF));
        b->setTitleColor(Color::rgb(0x007AFF, 0.3f), ControlStateDisabled);
        Size s = b->sizeThatFits(Size{});
        // A positive width overrides the fitted size; otherwise the button is 10 points wider than
        // its content. For example, content 40 wide gives a 50x30 button.
        float w = width > 0 ? width : s.width + 10;
        b->setFrame(Rect(0, 0, w, 30));
        b->setEnabled(enabled_);
        // The item owns the button and the button owns this closure, so capturing the item weakly
        // avoids a reference cycle.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        b->addAction(ControlEventTouchUpInside, [weak](Control&) {
            auto self = weak.lock();
            if (self && self->action) self->action(*self);
        });
        madeView_ = b;
    }
    return madeView_;
}

// ---- NavigationItem ----

void NavigationItem::setTitle(const std::string& t) {
    title_ = t;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
}

void NavigationItem::setLeftBarButtonItems(BarItems items) {
    left_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(BarItems items) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    // A null item clears that side instead of storing a null entry.
    setLeftBarButtonItems(item ? BarItems{std::move(item)} : BarItems{});
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(item ? BarItems{std::move(item)} : BarItems{});
}

void NavigationItem::changed() {
    auto bar = bar_.lock();
    // A bar that has since moved on to another item is left alone.
    if (bar && bar->item().get() == this) bar->layoutItems();
}

// ---- NavigationBar ----

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->font = Font::boldSystem(17);
    titleLabel_->textAlignment = TextAlignment::Center;
    autoresizingMask = AutoresizingFlexibleWidth;
}

std::string NavigationBar::describe() const { return item_ ? "title=\"" + item_->title() + "\"" : ""; }

// 16 points from version 7 on, 5 before; itemGap likewise returns 8 or 10.
float NavigationBar::edgeMargin() { return Application::shared().device().systemVersionNumber() >= 7 ? 16 : 5; }

float NavigationBar::itemGap() { return Application::shared().device().systemVersionNumber() >= 7 ? 8 : 10; }

void NavigationBar::showItem(const std::shared_ptr<NavigationItem>& item, const std::string* backTitle,
                             std::function<void()> onBack) {
    item_ = item;
    // The back button is rebuilt on every call, so the previous one is dropped even when the same
    // item is shown again.
    back_.reset();
    if (item && backTitle && item->leftBarButtonItems().empty() && !item->hidesBackButton) {
        back_ = Button::create(ButtonType::Custom);
        back_->setTitleFont(Font::system(17));
        back_->setTitleColor(Color::rgb(0x007AFF));
        // An empty back title falls back to "Back".
        back_->setTitle(backTitle->empty() ? "Back" : *backTitle);
        Size s = back_->sizeThatFits(Size{});
        back_->setFrame(Rect(0, 0, s.width + 10, 30));
        back_->addAction(ControlEventTouchUpInside, [onBack](Control&) {
            if (onBack) onBack();
        });
    }
    // Hands the item this bar, because changed() relays layout only to the bar whose current item
    // is this one.
    if (item) item->attach(std::static_pointer_cast<NavigationBar>(shared_from_this()));
    layoutItems();
}

void NavigationBar::draw(GraphicsContext& ctx, const Rect& rect) {
    bool modern = Application::shared().device().systemVersionNumber() >= 7;
    // From version 7 on, a bar right under the status strip draws its background behind the
    // strip as well, so the strip takes the bar's colour (a 64-point picture fills both).
    Rect area = rect;
    // The bar's top in window coordinates. A bar at y 20 under a 20-point strip gives 20, so the
    // fill starts 20 points higher and a 44-point bar paints 64 points.
    const float strip = convertRectTo(bounds(), nullptr).minY();
    if (modern && !Application::shared().statusBarHidden && strip > 0 && strip <= Window::kStatusBarHeight)
        area = Rect(rect.minX(), rect.minY() - strip, rect.size.width, rect.size.height + strip);
    if (backgroundImage) {
        ctx.drawImage(*backgroundImage, area);
        return;
    }
    // Before version 7 the bar fills with tintColor; from 7 on it uses barTintColor.
    ctx.setFillColor(modern ? barTintColor : tintColor);
    ctx.fillRect(area);
    ctx.setFillColor(Color::white(0.7f));
    // Half-point separator line along the bottom edge; it is skipped when a background image is
    // drawn.
    ctx.fillRect(Rect(rect.minX(), rect.maxY() - 0.5f, rect.size.width, 0.5f));
}

void NavigationBar::layoutItems() {
    // Each layout first removes the views placed last time, so repeated calls do not pile them up.
    for (auto& v : shown_) v->removeFromSuperview();
    shown_.clear();
    if (!item_) return;
    float w = bounds().size.width, h = bounds().size.height;
    // Keeps the view's own size and centres it vertically in the bar.
    auto place = [&](const std::shared_ptr<View>& v, float x) {
        Rect f = v->frame();
        v->setFrame(Rect(x, (h - f.size.height) / 2, f.size.width, f.size.height));
        addSubview(v);
        shown_.push_back(v);
    };

    // Left side, left to right.
    float x = edgeMargin();
    float leftEnd = 0;
    bool first = true;
    BarItems left = item_->leftBarButtonItems();
    if (left.empty() && back_) {
        // The back button sits 8 points left of the margin: at x 8 from version 7 on, and at x -3
        // before.
        place(back_, x - 8);
        leftEnd = back_->frame().maxX();
    }
    for (auto& it : left) {
        // A fixed space moves x by its width without adding a gap, and it does not count as the
        // first view.
        if (it->kind() == BarButtonKind::FixedSpace) {
            x += it->width;
            continue;
        }
        auto v = it->barView();
        if (!v) continue;
        if (!first) x += itemGap();
        place(v, x);
        x += v->frame().size.width;
        leftEnd = x;
        first = false;
    }

    // Right side, the first item outermost.
    float r = w - edgeMargin();
    // rightStart stays at the full width when no right item is shown, so the title may extend up
    // to the trailing gap.
    float rightStart = w;
    first = true;
    for (auto& it : item_->rightBarButtonItems()) {
        if (it->kind() == BarButtonKind::FixedSpace) {
            r -= it->width;
            continue;
        }
        auto v = it->barView();
        if (!v) continue;
        if (!first) r -= itemGap();
        float vw = v->frame().size.width;
        // The view's right edge lands at r. Example: width 320 and items 50 and 40 wide. The first
        // spans 254 to 304, the second 206 to 246, and rightStart becomes 206.
        place(v, r - vw);
        r -= vw;
        rightStart = r;
        first = false;
    }

    // Title: centred in the bar when it fits between the sides, else in the room left.
    std::shared_ptr<View> title = item_->titleView();
    // A title view wins over the text title; the label is resized to fit its text.
    if (!title && !item_->title().empty()) {
        titleLabel_->text = item_->title();
        titleLabel_->sizeToFit();
        title = titleLabel_;
    }
    if (title) {
        Rect f = title->frame();
        float lo = leftEnd + itemGap(), hi = rightStart - itemGap();
        // A title view wider than the room between the sides is narrowed to it, as the platform's is.
        if (title == item_->titleView() && hi > lo && f.size.width > hi - lo) {
            f.size.width = hi - lo;
            title->setFrame(f);
        }
        // Example: width 320, lo 74 and hi 198, with a title 100 wide. Centring gives 110, which
        // ends at 210, past hi, so tx becomes max(74, 98) = 98.
        float tx = (w - f.size.width) / 2;
        if (tx < lo) tx = lo;
        if (tx + f.size.width > hi) tx = std::max(lo, hi - f.size.width);
        place(title, tx);
    }
}

}  // namespace kit
