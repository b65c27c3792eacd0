/*
 * These functions build and run the error report on a bus route plan. From every leg of the plan
 * that is a bus and not a subway, they lay out check boxes for the stops where people board and
 * leave, then one box for each stop-and-line pair to flag a line that does not serve that stop,
 * followed by a free text view and a phone field. Every box carries its report value in its
 * invisible title. Ticking a box moves it into the stop or line list in tick order, and
 * getDebugContent joins those titles into the report text. initWithType must create the object in
 * a shared_ptr before setUp, because setUp, the boxes and the request all take shared_from_this.
 * On a 200 answer the page pops, and the success message waits in alertMessage until
 * viewDidDisappear shows it.
 */
#include "feedback/screens/debug_view.h"

#include <algorithm>
#include <charconv>

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "feedback/screens/errors/debug_item_base_view.h"
#include "feedback/screens/report_waiting.h"
#include "kit/base/utf16.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_generator.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/masks/auto_dismiss_alert.h"

namespace {

// Each row is 24 points high, and the step leaves an 8-point gap below it.
constexpr float kRowStep = 32;

// "-" and the coordinate with six decimals, whatever the locale.
std::string coordinatePiece(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    if (error != std::errc()) return {};
    return "-" + std::string(buffer, end);
}

bool isBusLeg(const TrafficStep& step) { return step.trafficStepType == TrafficStep::kBus && step.isNotSubway; }

// A part longer than one character loses its last one.
std::string trimmedLinePart(const std::string& text) {
    // The length is measured in UTF-16 units, so a part of one such unit, for example one Chinese
    // character, is kept whole.
    return kit::utf16Length(text) <= 1 ? text : ContactPhone::withoutLastCharacter(text);
}

// An empty separator returns the whole text as one part. Adjacent separators give empty parts:
// "a,,b" split at "," gives "a", "", "b" (start 0 finds 1, start 2 finds 2, and the rest is "b").
// An empty text gives one empty part.
std::vector<std::string> splitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; !separator.empty() && (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The titles are joined with "-", so boxes titled "X" and "Y" give "X-Y". A box without a title
// adds an empty piece but still gets its "-".
std::string joined(const std::vector<std::shared_ptr<kit::Button>>& boxes) {
    std::string out;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i) out += "-";
        out += boxes[i]->titleForState(kit::ControlStateNormal).value_or("");
    }
    return out;
}

// When the context has no skin, the fallback colour is used, so every label gets a colour either
// way.
kit::Color skinColor(kit::Color (*pick)(const SkinConfigManage&), kit::Color fallback) {
    SkinConfigManage* skin = Context::current().skin().get();
    return skin ? pick(*skin) : fallback;
}

}  // namespace

// make_shared has to come before setUp, because setUp calls shared_from_this, which needs an
// owning shared_ptr to exist already.
std::shared_ptr<DebugView> DebugView::initWithType(int type) {
    auto screen = std::make_shared<DebugView>();
    screen->debugType = type;
    screen->setUp();
    return screen;
}

void DebugView::setUp() {
    auto self = std::static_pointer_cast<DebugView>(shared_from_this());
    contentTextView_ = std::make_shared<kit::TextView>();
    scrollBgView_ = std::make_shared<kit::ScrollView>();
    debugRequest_ = std::make_shared<FeedbackRequest>(self, requestAction(self, &DebugView::debugRequestFinished));
    tipDelegateObject_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
}

// A null name gives no lines. When the localised "or" text occurs, only the first and last parts
// are trimmed with trimmedLinePart, and every part is then split at ","; a name without it is
// split at "," alone.
std::vector<std::string> DebugView::getBuslineArrayFromBuslineName(const std::optional<std::string>& buslineName) {
    std::vector<std::string> lines;
    if (!buslineName) return lines;
    const std::string separator = Context::current().text("or");
    const bool found = !separator.empty() && buslineName->find(separator) != std::string::npos;
    std::vector<std::string> parts = found ? splitText(*buslineName, separator) : std::vector<std::string>{*buslineName};
    if (found) {
        parts.front() = trimmedLinePart(parts.front());
        parts.back() = trimmedLinePart(parts.back());
    }
    for (const std::string& part : parts)
        for (std::string& piece : splitText(part, ",")) lines.push_back(std::move(piece));
    return lines;
}

// value is stored as the button's title and later read by joined into the report, while text is
// what the label beside the box shows. stop decides whether a tap lands in the stop list or the
// line list.
void DebugView::addCheckBoxRow(float y, const std::string& value, const std::string& text, bool stop) {
    Context& context = Context::current();
    auto box = kit::Button::create(kit::ButtonType::Custom, {8, y, 24, 24});
    box->setTitle(value);
    // A clear title colour keeps the report value in the title from showing on the box.
    box->setTitleColor(kit::Color::clear());
    // Both states get the unchecked image here. checkBoxClicked swaps both of them on each tap, so
    // the picture follows the box's own selected flag.
    box->setImage(context.image("checkBoxImage"), kit::ControlStateNormal);
    box->setImage(context.image("checkBoxImage"), kit::ControlStateSelected);
    auto self = std::static_pointer_cast<DebugView>(shared_from_this());
    box->addTarget(self, stop ? &DebugView::stopCheckBoxClicked : &DebugView::lineCheckBoxClicked,
                   kit::ControlEventTouchUpInside);
    scrollBgView_->addSubview(box);
    allCheckBoxes_.push_back(box);

    const float width = context.screenWidth();
    auto label = std::make_shared<kit::Label>(kit::Rect{40, y, width - 40 - 10, 24});
    label->numberOfLines = 0;
    label->font = kit::Font::system(13);
    label->textColor = skinColor([](const SkinConfigManage& s) { return s.boldContentFontColor(); }, kit::Color::black());
    label->text = text;
    scrollBgView_->addSubview(label);
}

// The method returns the y at which the text view starts. With no bus legs it draws no headers and
// returns 8. All stop rows come first, under one header, and then all line rows under a second
// header.
float DebugView::addTrafficPlanDebugView() {
    std::vector<TrafficStep*> legs;
    if (trafficPlan)
        for (const auto& step : trafficPlan->trafficStepArray)
            if (step && isBusLeg(*step)) legs.push_back(step.get());
    if (legs.empty()) return 8;

    Context& context = Context::current();
    const float width = context.screenWidth();
    auto header = [&](float y, const std::string& key) {
        auto label = std::make_shared<kit::Label>(kit::Rect{8, y, width - 18, 24});
        label->font = kit::Font::system(15);
        label->textColor = skinColor([](const SkinConfigManage& s) { return s.titleFontColor(); }, kit::Color::black());
        label->text = context.text(key);
        scrollBgView_->addSubview(label);
    };
    header(8, "stopLocationError");
    float y = 40;
    // remembered is the last leg's alighting stop. For legs A→B and B→C the rows are A, B, C, with
    // B listed only once.
    std::optional<std::string> remembered;
    for (TrafficStep* leg : legs) {
        // A transfer at the stop the last leg ended at is listed once.
        if (leg->upStop && leg->upStop != remembered) {
            std::string value = *leg->upStop;
            // A boarding stop takes the leg's first coordinates, and an alighting stop (further
            // down) takes the last ones.
            if (!leg->lonArray.empty()) value += coordinatePiece(leg->lonArray.front());
            if (!leg->latArray.empty()) value += coordinatePiece(leg->latArray.front());
            addCheckBoxRow(y, value, *leg->upStop, true);
            y += kRowStep;
        }
        if (leg->downStop) {
            remembered = leg->downStop;
            std::string value = *leg->downStop;
            if (!leg->lonArray.empty()) value += coordinatePiece(leg->lonArray.back());
            if (!leg->latArray.empty()) value += coordinatePiece(leg->latArray.back());
            addCheckBoxRow(y, value, *leg->downStop, true);
            y += kRowStep;
        }
    }
    header(y, "lineError");
    y += kRowStep;
    const std::string hasNo = context.text("hasNo");
    for (TrafficStep* leg : legs) {
        const std::vector<std::string> lines = getBuslineArrayFromBuslineName(leg->buslineName);
        if (lines.empty()) continue;
        // Each present stop gets one row per line, reading stop, the "hasNo" text, then the line.
        // Two stops with three lines give six rows.
        for (const auto& stop : {leg->upStop, leg->downStop}) {
            if (!stop) continue;
            for (const std::string& line : lines) {
                const std::string text = *stop + hasNo + line;
                addCheckBoxRow(y, text, text, false);
                y += kRowStep;
            }
        }
    }
    return y;
}

void DebugView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("debug"));
    const kit::Color background = skinColor([](const SkinConfigManage& s) { return s.bgColor(); }, kit::Color::whiteColor());
    view()->backgroundColor = background;
    setRightButtonItemWithTick();

    const float width = context.screenWidth();
    const float height = context.screenHeight() - 45;
    auto self = std::static_pointer_cast<DebugView>(shared_from_this());
    scrollBgView_->setFrame({0, 0, width, height});
    scrollBgView_->backgroundColor = background;
    scrollBgView_->showsVerticalScrollIndicator = true;
    scrollBgView_->showsHorizontalScrollIndicator = false;
    scrollBgView_->delegate = std::static_pointer_cast<kit::TextViewDelegate>(self);
    view()->addSubview(scrollBgView_);

    const float y = addTrafficPlanDebugView();
    contentTextView_->setFrame({11, y, width - 22, 100});
    contentTextView_->font = kit::Font::system(15);
    contentTextView_->placeholderColor = kit::Color::white(2.0f / 3);
    contentTextView_->placeholder = context.text("inputDetailError");
    contentTextView_->setTextViewDelegate(std::static_pointer_cast<kit::TextViewDelegate>(self));

    // The phone field sits directly under the 100-high text view, and the divider line below is
    // drawn at the same y.
    phoneNumberTextField_ = TextField_Tip::create({11, y + 100, width - 22, 40}, 0);
    phoneNumberTextField_->setLeftGap(8);
    phoneNumberTextField_->keyboardType = kit::KeyboardType::NumberPad;
    phoneNumberTextField_->placeholder = context.text("inputTel");
    phoneNumberTextField_->delegate = tipDelegateObject_;

    const float phoneBottom = phoneNumberTextField_->frame().maxY();
    // The content is kept at least one point taller than the visible area, so the page can always
    // scroll. That scroll is what lets scrollViewDidScroll close the keyboard. The size is saved
    // so the same callback can restore it.
    contentSizeHideKeyBoard_ = {width, std::max(phoneBottom + 20, height + 1)};
    scrollBgView_->setContentSize(contentSizeHideKeyBoard_);

    // The border runs from 4 above the text view to phoneBottom + 2, since (y - 4) + (phoneBottom
    // - y + 6) = phoneBottom + 2.
    scrollBgView_->addSubview(
        ViewGenerator::getStretchableImageViewWithRect({8, y - 4, width - 16, phoneBottom - y + 6}, "borderImage"));
    auto line = std::make_shared<kit::ImageView>(kit::Rect{11, y + 100, width - 22, 1});
    line->image = context.image("lineImage");
    scrollBgView_->addSubview(line);
    scrollBgView_->addSubview(contentTextView_);
    scrollBgView_->addSubview(phoneNumberTextField_);
}

void DebugView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("TR");
}

void DebugView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving the page cancels a report still in flight, so no answer arrives at a page that is
    // gone.
    debugRequest_->cancelRequest();
}

void DebugView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context& context = Context::current();
    context.addRecord("TRD");
    // The message is shown only after the page is gone and is then cleared, so it appears once.
    if (alertMessage && context.autoDismissAlert()) context.autoDismissAlert()->showAlertViewWithMsg(*alertMessage);
    alertMessage.reset();
}

// Each tap toggles the box and both of its images. The list keeps boxes in tick order, and the
// find check keeps a box from entering twice.
void DebugView::checkBoxClicked(kit::Button& box, std::vector<std::shared_ptr<kit::Button>>& list) {
    Context& context = Context::current();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == &box; });
    if (!box.selected()) {
        box.setImage(context.image("checkBoxSelectedImage"), kit::ControlStateNormal);
        box.setImage(context.image("checkBoxSelectedImage"), kit::ControlStateSelected);
        box.setSelected(true);
        if (found == list.end())
            list.push_back(std::static_pointer_cast<kit::Button>(box.shared_from_this()));
    } else {
        box.setImage(context.image("checkBoxImage"), kit::ControlStateNormal);
        box.setImage(context.image("checkBoxImage"), kit::ControlStateSelected);
        box.setSelected(false);
        if (found != list.end()) list.erase(found);
    }
}

void DebugView::stopCheckBoxClicked(kit::Control& box) {
    // A control that is not a Button is ignored.
    if (auto* button = dynamic_cast<kit::Button*>(&box)) checkBoxClicked(*button, stopCheckBoxArray_);
}

void DebugView::lineCheckBoxClicked(kit::Control& box) {
    if (auto* button = dynamic_cast<kit::Button*>(&box)) checkBoxClicked(*button, lineCheckBoxArray_);
}

std::string DebugView::getDebugContent() const {
    // For example, with one stop box titled "X" ticked, no line boxes, the text "late" and an
    // empty phone, the result is "T_SX_L_Dlate_P".
    return "T_S" + joined(stopCheckBoxArray_) + "_L" + joined(lineCheckBoxArray_) + "_D" + contentTextView_->text() +
           "_P" + (phoneNumberTextField_ ? phoneNumberTextField_->text() : std::string());
}

bool DebugView::isValidContent() const {
    // The phone plays no part here; it is checked separately in rightButtonItemClicked.
    return !AuxiliaryFunc::isEmptyAfterTrim(contentTextView_->text()) || !stopCheckBoxArray_.empty() ||
           !lineCheckBoxArray_.empty();
}

void DebugView::endEditing() {
    if (contentTextView_->isEditing()) contentTextView_->resignFirstResponder();
    if (phoneNumberTextField_) phoneNumberTextField_->endEditing(true);
}

void DebugView::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord("TRA");
    if (!isValidContent()) {
        const std::string ok = context.text("ok");
        AuxiliaryFunc::showAndRegisterAlertView(kit::AlertView::create("", "你忘记输入意见或建议了！", {}, &ok));
        return;
    }
    endEditing();
    // An invalid phone stops the submission without an alert, after editing has ended.
    if (!ContactPhone::isValid(phoneNumberTextField_->text())) return;
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(
        std::static_pointer_cast<DebugView>(shared_from_this())));
    // The fe part is sent empty; the whole report rides in md.
    debugRequest_->setFe(std::string());
    debugRequest_->setMd(getDebugContent());
    debugRequest_->sendFeedbackRequest();
}

void DebugView::debugRequestFinished(const std::shared_ptr<FeedbackResult>& result) {
    ReportWaiting::hide();
    Context& context = Context::current();
    // Only a non-null result with code 200 counts as success. showFailure is told whether any
    // result arrived at all.
    if (result && result->responseCode == 200) {
        context.addRecord("TRB");
        alertMessage = context.text("successToSubmitFeedback");
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
        return;
    }
    context.addRecord("TRC");
    ReportWaiting::showFailure(result != nullptr);
}

void DebugView::modalBlackBackGroundViewClosed() { debugRequest_->cancelRequest(); }

void DebugView::leftButtonItemClicked(kit::Control* sender) {
    debugRequest_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

std::optional<bool> DebugView::textFieldTextIsValidate(kit::TextField& field) {
    return ContactPhone::isValid(field.text());
}

void DebugView::textFieldDidChange(kit::TextField& field) {
    const std::string filtered = ContactPhone::filtered(field.text());
    // The text is set only when the filter changed it, so an unchanged field is not rewritten.
    if (filtered != field.text()) field.setText(filtered);
}

void DebugView::moveForKeyboard() {
    // The page scrolls so that the text view sits 10 points from the top. The content grows to
    // that offset plus a full screen, so the offset can be reached.
    const float top = contentTextView_->frame().origin.y - 10;
    const float width = Context::current().screenWidth();
    const float height = Context::current().screenHeight();
    // Set at once (so the page's scroll callback sees it before editing begins), drawn over 0.3 s.
    kit::Animator::animate(0.3, [&] {
        scrollBgView_->setContentSize({width, top + height});
        scrollBgView_->setContentOffset({0, top}, false);
    });
}

std::optional<bool> DebugView::shouldBeginEditing(kit::TextField&) {
    moveForKeyboard();
    return true;
}

std::optional<bool> DebugView::shouldBeginEditing(kit::TextView&) {
    moveForKeyboard();
    return true;
}

void DebugView::didBeginEditing(kit::TextField& field) {
    // The field's window is made key when it is not already, so the field can take typing.
    if (kit::Window* window = field.window(); window && !window->isKeyWindow()) window->makeKeyAndVisible();
}

// The offset change from moveForKeyboard lands here before editing starts and returns early, so it
// cannot undo the lift. Any later scroll while editing ends the editing and restores the saved
// size.
void DebugView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != scrollBgView_.get()) return;
    if (!contentTextView_->isEditing() && !(phoneNumberTextField_ && phoneNumberTextField_->isEditing())) return;
    endEditing();
    scrollBgView_->setContentSize(contentSizeHideKeyBoard_);
}
