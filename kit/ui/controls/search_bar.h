// A search bar: one text field under the bar's own delegate questions (may begin editing,
// may change the text, did change, search button).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view.h"

namespace kit {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual std::optional<bool> searchBarShouldBeginEditing(SearchBar&) { return std::nullopt; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // Asked before a typed, deleted or pasted edit, and with "\n" for the search key.
    virtual std::optional<bool> searchBarShouldChangeTextInRange(SearchBar&, Range, const std::string&) {
        return std::nullopt;
    }
    // After a user edit; text set by code reports nothing.
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
};

class SearchBar : public View {
public:
    explicit SearchBar(const Rect& frame = Rect());
    static std::shared_ptr<SearchBar> create(const Rect& frame);
    std::string className() const override { return "SearchBar"; }

    std::weak_ptr<SearchBarDelegate> delegate;

    const std::string& text() const;
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    const std::string& placeholder() const;
    // The field the bar edits (a subview, so that the shared styling helpers find it).
    const std::shared_ptr<TextField>& textField() const { return field_; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    void layoutSubviews() override;

private:
    class Field;
    class Relay;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Relay> relay_;
};

}  // namespace kit
