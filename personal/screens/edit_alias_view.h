// The rename overlay of the bookmark screens: a field over two buttons on a dimmed screen.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "kit/ui/base/view.h"
#include "kit/ui/controls/text_field.h"

class BusLine;
class CustomTextField;
class Poi;
class TrafficPlan;
namespace kit {
class Button;
class Control;
}

// The record being renamed.
using AliasObject = std::variant<std::shared_ptr<Poi>, std::shared_ptr<TrafficPlan>, std::shared_ptr<BusLine>>;

class EditAliasViewTarget {
public:
    virtual ~EditAliasViewTarget() = default;
    virtual void okButtonClicked(const std::string& text, const AliasObject& object) = 0;
    virtual void cancelButtonClicked() = 0;
};

class EditAliasView : public kit::View, public kit::TextFieldDelegate {
public:
    static constexpr const char* kEmptyNameMessage = "名字不能为空";

    // The target is held weakly: the screen owns its editor.
    static std::shared_ptr<EditAliasView> initWithTarget(std::weak_ptr<EditAliasViewTarget> target);
    explicit EditAliasView(std::weak_ptr<EditAliasViewTarget> target);
    std::string className() const override { return "EditAliasView"; }

    void setTextFieldText(const std::string& text);
    void setObject(AliasObject object) { object_ = std::move(object); }
    const AliasObject& object() const { return object_; }
    void beginEdit();

    void okBtnClicked();
    void cancelButtonClicked();
    // Escape is the cancel button.
    bool dismissByEscape() override {
        if (!superview()) return false;
        cancelButtonClicked();
        return true;
    }

    const std::shared_ptr<CustomTextField>& aliasField() const { return aliasField_; }
    const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

    // The view in the common bordered frame.
    static std::shared_ptr<kit::View> getCustomBorderedEdit(const std::shared_ptr<kit::View>& view);

    std::optional<bool> shouldBeginEditing(kit::TextField&) override { return true; }

    // The three characters that cannot stand in a stored name are dropped.
    static std::string withoutMarkup(const std::string& text);

private:
    void build();
    void close();

    std::weak_ptr<EditAliasViewTarget> target_;
    AliasObject object_;
    std::shared_ptr<CustomTextField> aliasField_;
    std::shared_ptr<kit::Button> okButton_, cancelButton_;
};
