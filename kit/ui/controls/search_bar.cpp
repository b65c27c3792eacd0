#include "kit/ui/controls/search_bar.h"

#include <algorithm>

namespace kit {

namespace {
constexpr float kInsetX = 6, kInsetY = 7;
}

// The field's search key asks the bar's delegate about a "\n" edit, then reports the button.
class SearchBar::Field : public TextField {
public:
    explicit Field(SearchBar* bar) : bar_(bar) {}
    void returnKey() override {
        auto keep = weak_from_this().lock();
        if (auto d = bar_->delegate.lock()) {
            d->searchBarShouldChangeTextInRange(*bar_, selectedRange(), "\n");
            d->searchBarSearchButtonClicked(*bar_);
        }
    }

private:
    SearchBar* bar_;
};

// Turns the field's questions into the bar's; the bar owns it, so the bar outlives every call.
class SearchBar::Relay : public TextFieldDelegate {
public:
    explicit Relay(SearchBar* bar) : bar_(bar) {}
    std::optional<bool> shouldBeginEditing(TextField&) override {
        if (auto d = bar_->delegate.lock()) return d->searchBarShouldBeginEditing(*bar_);
        return std::nullopt;
    }
    void didBeginEditing(TextField&) override {
        if (auto d = bar_->delegate.lock()) d->searchBarTextDidBeginEditing(*bar_);
    }
    void didEndEditing(TextField&) override {
        if (auto d = bar_->delegate.lock()) d->searchBarTextDidEndEditing(*bar_);
    }
    std::optional<bool> shouldChangeCharacters(TextField&, Range range, const std::string& text) override {
        if (auto d = bar_->delegate.lock()) return d->searchBarShouldChangeTextInRange(*bar_, range, text);
        return std::nullopt;
    }
    void changed() {
        if (auto d = bar_->delegate.lock()) d->searchBarTextDidChange(*bar_, bar_->field_->text());
    }

private:
    SearchBar* bar_;
};

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    backgroundColor = Color::rgb(0xC9C9CE);
    field_ = std::make_shared<Field>(this);
    field_->borderStyle = TextBorderStyle::RoundedRect;
    field_->backgroundColor = Color::whiteColor();
    field_->font = Font::system(14);
    field_->clearButtonMode = TextFieldViewMode::WhileEditing;
    field_->returnKeyType = ReturnKeyType::Search;
    relay_ = std::make_shared<Relay>(this);
    field_->delegate = relay_;
    Relay* relay = relay_.get();
    field_->addAction(ControlEventEditingChanged, [relay](Control&) { relay->changed(); });
    addSubview(field_);
    layoutSubviews();
}

std::shared_ptr<SearchBar> SearchBar::create(const Rect& frame) { return std::make_shared<SearchBar>(frame); }

const std::string& SearchBar::text() const { return field_->text(); }
void SearchBar::setText(const std::string& text) { field_->setText(text); }
void SearchBar::setPlaceholder(const std::string& placeholder) { field_->placeholder = placeholder; }
const std::string& SearchBar::placeholder() const { return field_->placeholder; }

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }
bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return field_->isEditing(); }

void SearchBar::layoutSubviews() {
    Rect b = bounds();
    field_->setFrame({kInsetX, kInsetY, std::max(0.f, b.size.width - 2 * kInsetX),
                      std::max(0.f, b.size.height - 2 * kInsetY)});
}

}  // namespace kit
