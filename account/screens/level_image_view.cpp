#include "account/screens/level_image_view.h"

#include <memory>

#include "context/context.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/controls/button.h"

LevelImageView::LevelImageView(int maxLevel, int defaultLevel, std::function<void(int)> action)
    : kit::View(kit::Rect{0, 0, kStarSize * static_cast<float>(maxLevel), kStarSize}), action_(std::move(action)) {
    Context& context = Context::current();
    for (int k = 1; k <= maxLevel; ++k) {
        auto button = kit::Button::create(kit::ButtonType::Custom, {kStarSize * static_cast<float>(k - 1), 0, kStarSize, kStarSize});
        button->tag = k;
        button->setBackgroundImage(context.image("ruzaRaduLevelImage"));
        button->setBackgroundImage(context.image("ruzaRaduLevelImage"), kit::ControlStateHighlighted);
        button->setBackgroundImage(context.image("ruzaRaduLevelSelectImage"), kit::ControlStateSelected);
        button->setSelected(k <= defaultLevel / 2);
        kit::View* self = this;
        button->addAction(kit::ControlEventTouchUpInside, [self, k](kit::Control&) {
            static_cast<LevelImageView*>(self)->levelButtonClicked(k);
        });
        addSubview(button);
        levelButtonArray.push_back(button);
    }
}

void LevelImageView::levelButtonClicked(int tag) {
    // Every tap, handled or not, schedules an unlock a second later.
    auto alive = std::static_pointer_cast<LevelImageView>(shared_from_this());
    std::weak_ptr<LevelImageView> weak = alive;
    kit::RunLoop::main().after(kLockSeconds, [weak] {
        if (auto self = weak.lock()) self->canNotResponsed_ = false;
    });
    if (canNotResponsed_) return;
    canNotResponsed_ = true;
    Context::current().addRecord("SGA-" + std::to_string(tag));
    for (auto& button : levelButtonArray) button->setSelected(button->tag <= tag);
    if (action_) action_(tag * 2);
}

int LevelImageView::selectedCount() const {
    int count = 0;
    for (const auto& button : levelButtonArray) count += button->selected() ? 1 : 0;
    return count;
}
