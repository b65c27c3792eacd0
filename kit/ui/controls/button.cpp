#include "kit/ui/controls/button.h"

#include <algorithm>

namespace kit {

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
    backgroundView_ = std::make_shared<ImageView>();
    imageView_ = std::make_shared<ImageView>();
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->textAlignment = TextAlignment::Center;
    titleLabel_->lineBreakMode = LineBreakMode::TruncateMiddle;
    if (type == ButtonType::RoundedRect) {
        titleLabel_->font = Font::boldSystem(15);
        titleColors_[ControlStateNormal] = Color{0.2f, 0.31f, 0.52f, 1};
        titleColors_[ControlStateHighlighted] = Color::whiteColor();
        backgroundColor = Color::whiteColor();
        layer.cornerRadius = 8;
        layer.borderWidth = 1;
        layer.borderColor = Color::white(0.7f);
    } else {
        titleLabel_->font = Font::system(15);
        titleColors_[ControlStateNormal] = Color::whiteColor();
    }
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

std::string Button::describe() const {
    std::string s = "\"" + currentTitle() + "\"";
    if (auto img = currentImage(); img && !img->name().empty()) s += " image=" + img->name();
    if (auto bg = currentBackgroundImage(); bg && !bg->name().empty()) s += " background=" + bg->name();
    if (!enabled()) s += " disabled";
    if (selected()) s += " selected";
    if (highlighted()) s += " highlighted";
    return s;
}

template <typename V>
const V* Button::lookup(const std::map<unsigned, V>& m) const {
    unsigned s = state();
    unsigned candidates[3] = {s, (s & ControlStateSelected) ? unsigned(ControlStateSelected) : s,
                              unsigned(ControlStateNormal)};
    for (unsigned c : candidates) {
        auto it = m.find(c);
        if (it != m.end()) return &it->second;
    }
    return nullptr;
}

void Button::setTitle(const std::string& title, unsigned st) {
    titles_[st] = title;
    refresh();
}
void Button::setTitleColor(Color color, unsigned st) {
    titleColors_[st] = color;
    refresh();
}
void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned st) {
    if (image) backgrounds_[st] = std::move(image);
    else backgrounds_.erase(st);
    refresh();
}
void Button::setImage(std::shared_ptr<Image> image, unsigned st) {
    if (image) images_[st] = std::move(image);
    else images_.erase(st);
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned st) const {
    auto it = titles_.find(st);
    if (it == titles_.end()) return std::nullopt;
    return it->second;
}
std::shared_ptr<Image> Button::backgroundImageForState(unsigned st) const {
    auto it = backgrounds_.find(st);
    return it == backgrounds_.end() ? nullptr : it->second;
}
std::shared_ptr<Image> Button::imageForState(unsigned st) const {
    auto it = images_.find(st);
    return it == images_.end() ? nullptr : it->second;
}

std::string Button::currentTitle() const {
    auto v = lookup(titles_);
    return v ? *v : std::string();
}
Color Button::currentTitleColor() const {
    auto v = lookup(titleColors_);
    return v ? *v : Color::whiteColor();
}
std::shared_ptr<Image> Button::currentBackgroundImage() const {
    auto v = lookup(backgrounds_);
    return v ? *v : nullptr;
}
std::shared_ptr<Image> Button::currentImage() const {
    auto v = lookup(images_);
    return v ? *v : nullptr;
}

void Button::setTitleFont(const Font& font) {
    titleLabel_->font = font;
    refresh();
}
void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    refresh();
}
void Button::setTitleEdgeInsets(EdgeInsets insets) {
    titleInsets_ = insets;
    refresh();
}
void Button::setImageEdgeInsets(EdgeInsets insets) {
    imageInsets_ = insets;
    refresh();
}
void Button::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    contentHorizontalAlignment = a;
    refresh();
}

void Button::boundsSizeChanged(Size oldSize) {
    Control::boundsSizeChanged(oldSize);
    refresh();
}

Size Button::sizeThatFits(Size) const {
    Size image = currentImage() ? currentImage()->size() : Size{};
    Size title = currentTitle().empty() ? Size{} : titleLabel_->sizeThatFits(Size{});
    Size bg = currentBackgroundImage() ? currentBackgroundImage()->size() : Size{};
    float w = image.width + title.width + contentInsets_.left + contentInsets_.right;
    float h = std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom;
    return {std::max(w, bg.width), std::max(h, bg.height)};
}

void Button::refresh() {
    if (!titleLabel_) return;  // still constructing
    Rect b = bounds();
    auto bg = currentBackgroundImage();
    backgroundView_->image = bg;
    backgroundView_->hidden = !bg;
    backgroundView_->setFrame(b);

    auto img = currentImage();
    imageView_->image = img;
    imageView_->hidden = !img;
    std::string title = currentTitle();
    titleLabel_->text = title;
    titleLabel_->textColor = currentTitleColor();
    titleLabel_->hidden = title.empty();

    // Image then title, side by side, placed as a group inside the content rect.
    Rect content = b.inset(contentInsets_);
    Size imageSize = img ? img->size() : Size{};
    Size titleSize = title.empty() ? Size{} : titleLabel_->sizeThatFits(Size{});
    // The title's side insets are margins around the title inside the content: they move it and
    // take room from it, never from a title that fits beside them.
    const float titleMargins = title.empty() ? 0 : titleInsets_.left + titleInsets_.right;
    float room = std::max(0.0f, content.size.width - imageSize.width - titleMargins);
    titleSize.width = std::min(titleSize.width, room);
    float total = imageSize.width + titleSize.width + titleMargins;
    float x = content.origin.x;
    switch (contentHorizontalAlignment) {
        case ContentHorizontalAlignment::Left: break;
        case ContentHorizontalAlignment::Right: x = content.maxX() - total; break;
        case ContentHorizontalAlignment::Center:
        case ContentHorizontalAlignment::Fill: x = content.origin.x + (content.size.width - total) / 2; break;
    }
    auto vertical = [&](float h) {
        switch (contentVerticalAlignment) {
            case ContentVerticalAlignment::Top: return content.origin.y;
            case ContentVerticalAlignment::Bottom: return content.maxY() - h;
            default: return content.origin.y + (content.size.height - h) / 2;
        }
    };
    Rect imageRect(x, vertical(imageSize.height), imageSize.width, imageSize.height);
    const float titleX = x + imageSize.width + (title.empty() ? 0 : titleInsets_.left);
    Rect titleRect(titleX, vertical(titleSize.height), titleSize.width, titleSize.height);
    imageView_->setFrame(imageRect.inset(imageInsets_));
    titleLabel_->setFrame(titleRect.inset(EdgeInsets{titleInsets_.top, 0, titleInsets_.bottom, 0}));
}

}  // namespace kit
