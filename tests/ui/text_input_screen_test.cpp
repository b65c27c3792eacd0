// Input screens with a search field in the bar, left only through their right button.
#include <gtest/gtest.h>

#include "kit/ui/containers/navigation_controller.h"
#include "tests/support/loopback_hosts.h"
#include "tests/ui/driven_context_fixture.h"
#include "ui/inputs/text_field_input_controller.h"

namespace {

// A screen whose placeholder the test chooses and which records the field's text after each
// change.
class PlaceInput : public TextFieldInputController {
public:
    // Returns nullopt until a test sets it, and the field then gets an empty placeholder.
    std::optional<std::string> getPlaceholder() override { return placeholder; }
    void textFieldDidChange(kit::TextField& field) override { typed.push_back(field.text()); }
    std::optional<std::string> placeholder;
    std::vector<std::string> typed;
};

class TextInputScreenTest : public DrivenContextTest {
protected:
    // Releases the old context, sets the device's system version and builds a new context, so the
    // new one reads that version.
    void useSystemVersion(const std::string& version) {
        context.reset();
        kit::DeviceProfile profile;
        profile.systemVersion = version;
        kit::Application::shared().setDevice(profile);
        KovraMapInit::Options options;
        options.withMap = false;
        options.withScreens = false;
        options.settings = testing_support::withLoopbackHosts(std::move(options.settings));
        context = std::make_unique<KovraMapInit>(options);
    }
    // Puts a fresh navigation controller with a plain root into the window, pushes the screen
    // without animation and settles, so the screen sits second on the stack.
    std::shared_ptr<PlaceInput> push(std::shared_ptr<PlaceInput> input) {
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<BaseViewController>());
        ui.setRoot(navigation);
        navigation->pushViewController(input, false);
        ui.settle();
        return input;
    }
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(TextInputScreenTest, TheFieldFillsTheBarBySystemVersionWithoutAPlaceholderByDefault) {
    struct Case {
        std::string version;
        float width;
    };
    // Only the system version varies: the field is 240 wide for 6.1 and 290 for 7.0, always 6 down
    // and 40 high.
    for (const Case& c : {Case{"6.1", 240}, Case{"7.0", 290}}) {
        useSystemVersion(c.version);
        // Off any bar, the field keeps the frame it was made with.
        auto input = std::make_shared<PlaceInput>();
        input->view();
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(input->textField());
        EXPECT_EQ(input->textField()->frame(), (kit::Rect{0, 6, c.width, 40}));
        EXPECT_EQ(input->navigationItem().titleView(), input->textField());
        EXPECT_EQ(input->textField()->placeholder, "");
        EXPECT_TRUE(input->textField()->leftView()) << "the magnifier";
        EXPECT_EQ(input->textField()->clearButtonMode, kit::TextFieldViewMode::WhileEditing);
        EXPECT_EQ(input->textField()->returnKeyType, kit::ReturnKeyType::Search);
        auto pushed = push(std::make_shared<PlaceInput>());
        ASSERT_TRUE(pushed->navigationItem().leftBarButtonItem());
        // The last left bar item carries a zero-sized custom view.
        EXPECT_EQ(pushed->navigationItem().leftBarButtonItems().back()->customView()->frame().size, (kit::Size{0, 0}));
        // Converts a view's bounds into window coordinates so the cancel title and the field can
        // be compared.
        auto onScreen = [](const kit::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
        EXPECT_FALSE(onScreen(*ui.findText("取消")).intersects(onScreen(*pushed->textField())))
            << "the bar fits the field between its buttons";
    }
}

TEST_F(TextInputScreenTest, TypingReachesTheHookSwipingDoesNothingAndCancelLeaves) {
    auto input = std::make_shared<PlaceInput>();
    input->placeholder = "搜索地点";
    push(input);
    EXPECT_EQ(input->textField()->placeholder, "搜索地点");
    input->textField()->becomeFirstResponder();
    ui.type("ab");
    // The change hook runs once per typed character, with the whole text so far.
    EXPECT_EQ(input->typed, (std::vector<std::string>{"a", "ab"}));

    // A right swipe does not pop the screen, and the stack stays at two.
    ui.swipe(*input->view(), kit::SwipeDirection::Right);
    ui.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    auto first = input->textField();
    // addTextField builds a new field and makes it the title view; the old field's text is not
    // copied over.
    input->addTextField();
    EXPECT_NE(input->textField(), first);
    EXPECT_EQ(input->navigationItem().titleView(), input->textField());
    EXPECT_EQ(input->textField()->text(), "") << "the text is the subclass's to carry over";

    ASSERT_TRUE(ui.tapText("取消"));
    ui.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Only the cancel tap records an action code, TBH, once.
    EXPECT_EQ(actions->codes, std::vector<std::string>{"TBH"});
}

}  // namespace
