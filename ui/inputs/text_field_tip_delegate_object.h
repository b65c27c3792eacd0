// The delegate of validating fields: asks the screen whether a field is valid, marks it, and
// passes the other field events on to the screen.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/controls/text_field.h"

// What a form screen answers about its fields; every answer is optional.
class TextFieldTipDelegateProtocol : public kit::TextFieldDelegate {
public:
    // Not answered: the field is never marked.
    virtual std::optional<bool> textFieldTextIsValidate(kit::TextField&) { return std::nullopt; }
    // No message: the cross shows instead.
    virtual std::optional<std::string> getTipMessage(kit::TextField&) { return std::nullopt; }
    virtual void textFieldDidChange(kit::TextField&) {}
};

class TextFieldTipDelegateObject : public kit::TextFieldDelegate {
public:
    explicit TextFieldTipDelegateObject(std::weak_ptr<TextFieldTipDelegateProtocol> screen)
        : delegate(std::move(screen)) {}

    std::weak_ptr<TextFieldTipDelegateProtocol> delegate;

    // Marks the field as the screen judges it.
    void setState(kit::TextField& field);

    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                               const std::string& text) override;
    // NO when the screen does not answer.
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    void textFieldDidChange(kit::TextField& field);
};
