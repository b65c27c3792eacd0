// A validating field inside the skin's border picture, set up from a data source.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view.h"

class TextField_Tip;

// The values a BorderTextFieldView reads once in its constructor; later changes to a source do not
// reach an existing view.
class BorderTextFieldDataSource {
public:
    virtual ~BorderTextFieldDataSource() = default;
    virtual std::string text() const = 0;
    virtual std::string placeHolder() const = 0;
    virtual kit::KeyboardType editKeyboardType() const = 0;
    virtual kit::ReturnKeyType returnKeyType() const = 0;
};

// A source that simply returns its four public fields, for callers that have the values at hand.
class BorderTextFieldDataSourceImp : public BorderTextFieldDataSource {
public:
    std::string textValue;
    std::string placeHolderValue;
    kit::KeyboardType keyboardType = kit::KeyboardType::Default;
    kit::ReturnKeyType returnKey = kit::ReturnKeyType::Default;

    std::string text() const override { return textValue; }
    std::string placeHolder() const override { return placeHolderValue; }
    kit::KeyboardType editKeyboardType() const override { return keyboardType; }
    kit::ReturnKeyType returnKeyType() const override { return returnKey; }
};

class BorderTextFieldView : public kit::View {
public:
    // Points of free space before the text, applied to the inner field.
    static constexpr float kLeftGap = 11;

    // The inner field holds the delegate weakly; the tag lets one delegate tell several fields
    // apart.
    BorderTextFieldView(const kit::Rect& frame, std::weak_ptr<kit::TextFieldDelegate> delegate,
                        const BorderTextFieldDataSource& dataSource, int textFieldTag);
    std::string className() const override { return "BorderTextFieldView"; }
    // The inner field, for reading the text and showing tips.
    const std::shared_ptr<TextField_Tip>& textFieldTip() const { return textFieldTip_; }

private:
    std::shared_ptr<TextField_Tip> textFieldTip_;
};
