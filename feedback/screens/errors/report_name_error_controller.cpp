/*
 * Builds and runs the name-error report form. buildPage is registered as a ViewFactory layout;
 * loading it with the controller fills the controller's raw view pointers and wires the control
 * targets. initializeView then sets delegates and images and fills in the place's current name and
 * type. Confirm turns on only when the trimmed name is non-empty and differs from the place's
 * name. The merchant type comes from a picker made by the context's screen openers, with its data
 * source loaded once and cached. Submitting checks the phone, shows a waiting overlay and sends
 * the name, type label and phone through one lazily created request.
 */
#include "feedback/screens/errors/report_name_error_controller.h"

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "feedback/screens/report_waiting.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view_factory.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_text_field.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/pickers/filter_data_source.h"

namespace {

// Row height shared by the name, type and phone rows.
constexpr float kRowHeight = 45;
// Every row's text starts this far into its row, as the phone field's does.
constexpr float kTextGap = 8;

kit::Color placeholderGrey() { return kit::Color::white(0.7f); }

// The page: an upper group (name, merchant-type row) and a contact group (phone), each framed.
std::vector<std::shared_ptr<kit::View>> buildPage(void* ownerPointer) {
    // The owner is the controller passed through loadFirst; with null, the views are built but
    // nothing is wired or handed over.
    auto* owner = static_cast<ReportNameErrorController*>(ownerPointer);
    const float width = Context::current().screenWidth();
    // The 400-point height is replaced by the common page frame in initializeView.
    auto page = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, 400});

    // Frames both upper rows plus the divider: 2 × 45 + 1 = 91 points.
    auto top = std::make_shared<kit::ImageView>(kit::Rect{8, 8, width - 16, 2 * kRowHeight + 1});
    page->addSubview(top);
    auto name = std::make_shared<CustomTextField>(kit::Rect{12, 10, width - 24, kRowHeight - 2});
    name->setLeftGap(kTextGap);
    name->tag = 1;
    name->font = kit::Font::system(15);
    name->placeholder = "请输入商户名称";
    name->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    name->returnKeyType = kit::ReturnKeyType::Next;
    name->backgroundColor = kit::Color::whiteColor();
    page->addSubview(name);
    // Divider between name and type, at y = 8 + 45 = 53.
    auto line = std::make_shared<kit::ImageView>(kit::Rect{12, 8 + kRowHeight, width - 24, 1});
    page->addSubview(line);

    // Type row at y = 54, 43 points tall, directly under the divider.
    const kit::Rect row{12, 9 + kRowHeight, width - 24, kRowHeight - 2};
    auto typeButton = kit::Button::create(kit::ButtonType::Custom, row);
    typeButton->backgroundColor = kit::Color::whiteColor();
    page->addSubview(typeButton);
    // The placeholder and the type label share one frame; showMerchantType hides the placeholder
    // while a type is shown. Both ignore touches so taps reach the button underneath.
    auto placeholder = std::make_shared<kit::Label>(kit::Rect{row.origin.x + kTextGap, row.origin.y, width - 60, kRowHeight});
    placeholder->font = kit::Font::system(15);
    placeholder->textColor = placeholderGrey();
    placeholder->text = "请选择商户类型";
    placeholder->userInteractionEnabled = false;
    page->addSubview(placeholder);
    auto type = std::make_shared<kit::Label>(kit::Rect{row.origin.x + kTextGap, row.origin.y, width - 60, kRowHeight});
    type->font = kit::Font::system(15);
    type->userInteractionEnabled = false;
    page->addSubview(type);
    auto triangle = std::make_shared<kit::ImageView>(kit::Rect{width - 32, row.origin.y + 17, 11, 11});
    page->addSubview(triangle);

    // 54 + 43 + 16 = 113, the top of the contact group.
    const float contactY = row.maxY() + 16;
    auto contact = std::make_shared<kit::ImageView>(kit::Rect{8, contactY, width - 16, kRowHeight + 2});
    page->addSubview(contact);
    auto phone = TextField_Tip::create({12, contactY + 1, width - 24, kRowHeight}, 0);
    // shouldChangeCharacters filters only the field with this tag. The name has tag 1, so
    // shouldReturn looks for tag 2 as the next field.
    phone->tag = ReportNameErrorController::kPhoneFieldTag;
    phone->keyboardType = kit::KeyboardType::NumberPad;
    phone->returnKeyType = kit::ReturnKeyType::Done;
    phone->placeholder = "手机号(选填)";
    phone->backgroundColor = kit::Color::whiteColor();
    page->addSubview(phone);

    // The controller keeps the page in nameErrorView and its parts as raw pointers, which point
    // into this page's subviews.
    if (owner) {
        // shared_from_this works because initWithPoi creates the controller with make_shared.
        auto self = std::static_pointer_cast<ReportNameErrorController>(owner->shared_from_this());
        owner->nameErrorView = page;
        owner->nameTF = name.get();
        owner->phoneNumTF = phone.get();
        owner->merchantTypeBtn = typeButton.get();
        owner->merchantTypeContentLabel = type.get();
        owner->merchantTypePlaceholderLabel = placeholder.get();
        owner->topBorderImageView = top.get();
        owner->contactBorderImageView = contact.get();
        owner->lineImageView = line.get();
        owner->triangleImageView = triangle.get();
        name->addTarget(self, &ReportNameErrorController::textFieldDidChanged, kit::ControlEventEditingChanged);
        phone->addTarget(self, &ReportNameErrorController::textFieldDidChanged, kit::ControlEventEditingChanged);
        typeButton->addTarget(self, &ReportNameErrorController::merchantTypeTouchDown, kit::ControlEventTouchDown);
        typeButton->addTarget(self, &ReportNameErrorController::merchantTypeTouchUpInside,
                              kit::ControlEventTouchUpInside);
        typeButton->addTarget(self, &ReportNameErrorController::merchantTypeTouchUpOutSide,
                              kit::ControlEventTouchUpOutside);
    }
    return {page};
}

}  // namespace

// Maps kLayoutName to buildPage for ViewFactory.
void ReportNameErrorController::registerLayout() { kit::ViewFactory::registerLayout(kLayoutName, buildPage); }

// Only the place is stored; the page is loaded in viewDidLoad.
std::shared_ptr<ReportNameErrorController> ReportNameErrorController::initWithPoi(std::shared_ptr<Poi> poi) {
    auto form = std::make_shared<ReportNameErrorController>();
    form->poi_ = std::move(poi);
    form->setEnableSwipeRightReturn(false);
    return form;
}

// Cancels any request still in flight when the controller is destroyed.
ReportNameErrorController::~ReportNameErrorController() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

void ReportNameErrorController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("名称错误");
    addBgImageView("findBgImage");
    initializeView();
    // Added only if the layout produced a page.
    if (nameErrorView) view()->addSubview(nameErrorView);
}

void ReportNameErrorController::initializeView() {
    // Registers on first use; loadFirst passes this pointer to buildPage as its owner. If the page
    // or either field is missing, none of the setup below runs.
    if (!kit::ViewFactory::hasLayout(kLayoutName)) registerLayout();
    nameErrorView = kit::ViewFactory::loadFirst<kit::ScrollView>(kLayoutName, this);
    if (!nameErrorView || !nameTF || !phoneNumTF) return;
    Context& context = Context::current();
    auto self = std::static_pointer_cast<ReportNameErrorController>(shared_from_this());
    nameErrorView->delegate = std::static_pointer_cast<kit::TableViewDelegate>(self);
    nameErrorView->showsVerticalScrollIndicator = false;
    nameErrorView->setFrame(ViewHelper::getCommonPageFrame());
    tipDelegateObject_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
    // The phone field goes through the tip adapter so its validity can be shown; the name field
    // gets the controller as a plain text field delegate.
    phoneNumTF->delegate = tipDelegateObject_;
    phoneNumTF->setLeftGap(kTextGap);
    nameTF->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
    const kit::Rect bounds = nameErrorView->frame();
    // One point taller than the frame so the page can be dragged, and dragging ends editing.
    nameErrorView->setContentSize({bounds.size.width, bounds.size.height + 1});
    for (kit::ImageView* frame : {topBorderImageView, contactBorderImageView})
        if (frame) frame->image = BaseViewController::getStrechableImageWithName("transparentBorderImage");
    // Shows the place's first type, or the placeholder when there is none.
    showMerchantType(poi_ ? poi_->firstType().value_or("") : "");
    if (poi_) nameTF->setText(poi_->name);
    // Starts disabled even though the place's name is filled in, because an unchanged name is not
    // worth sending.
    setRightConfirmBtnEnabled(false);
    if (lineImageView) lineImageView->image = context.image("lineImage");
    if (triangleImageView) triangleImageView->image = context.image("merchantTriangleImage");
}

void ReportNameErrorController::showMerchantType(const std::string& type) {
    if (!merchantTypeContentLabel) return;
    merchantTypeContentLabel->text = type;
    merchantTypeContentLabel->textColor = kit::Color::black();
    merchantTypeContentLabel->setNeedsDisplay();
    if (merchantTypePlaceholderLabel) merchantTypePlaceholderLabel->hidden = !type.empty();
}

void ReportNameErrorController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The name takes the keyboard once the page is on a window, the first time only.
    if (!focused_ && nameTF) nameTF->becomeFirstResponder();
    // Set after the first appearance, so returning from the type picker does not focus the name
    // again.
    focused_ = true;
    Context::current().addRecord("SM");
}

void ReportNameErrorController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SMD");
}

void ReportNameErrorController::textFieldDidChanged(kit::Control& field) {
    // Only name edits change the button. For example, with the place named "A Cafe", typing " A
    // Cafe " trims to the same name and keeps it off. An edit in any field marks the form changed.
    if (&field == nameTF) {
        const std::string trimmed = AuxiliaryFunc::strAfterTrim(nameTF->text());
        setRightConfirmBtnEnabled(!trimmed.empty() && (!poi_ || trimmed != poi_->name));
    }
    contentChanged_ = true;
}

bool ReportNameErrorController::validatePhoneNum() const {
    // A missing field counts as valid. Otherwise, same rule as the other-error form: empty or
    // exactly kPhoneLength UTF-16 units.
    if (!phoneNumTF) return true;
    const size_t length = kit::utf16Length(phoneNumTF->text());
    return length == 0 || length == kPhoneLength;
}

std::optional<bool> ReportNameErrorController::textFieldTextIsValidate(kit::TextField&) { return validatePhoneNum(); }

std::optional<bool> ReportNameErrorController::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                                      const std::string& text) {
    // Edits to the name are never filtered; the phone takes digits only, up to the cap.
    if (field.tag != kPhoneFieldTag) return true;
    return AuxiliaryFunc::isNumberStr(text) &&
           ViewHelper::textField(field, range, &text, static_cast<unsigned>(kPhoneLength));
}

void ReportNameErrorController::didBeginEditing(kit::TextField& field) {
    currEditingTF_ = &field;
    if (nameErrorView) ViewHelper::scrollUIView(field, *nameErrorView);
    // Records "SMA" for the name and "SMB" for any other field.
    Context::current().addRecord(&field == nameTF ? "SMA" : "SMB");
}

void ReportNameErrorController::didEndEditing(kit::TextField& field) {
    // Clears only when the ending field is the tracked one, so a pointer already set by another
    // field's begin is kept.
    if (currEditingTF_ == &field) currEditingTF_ = nullptr;
}

std::optional<bool> ReportNameErrorController::shouldReturn(kit::TextField& field) {
    // Moves to the field tagged one higher, so name (1) goes to tag 2. When no such text field
    // exists, editing simply ends.
    std::shared_ptr<kit::View> next = nameErrorView ? nameErrorView->viewWithTag(field.tag + 1) : nullptr;
    if (auto nextField = std::dynamic_pointer_cast<kit::TextField>(next))
        nextField->becomeFirstResponder();
    else
        endEditing();
    return true;
}

void ReportNameErrorController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView == nameErrorView.get()) endEditing();
}

void ReportNameErrorController::endEditing() {
    if (!currEditingTF_) return;
    // Tip fields end editing their own way; other fields resign first responder.
    if (auto* tip = dynamic_cast<TextField_Tip*>(currEditingTF_))
        tip->endEditing(true);
    else
        currEditingTF_->resignFirstResponder();
}

void ReportNameErrorController::merchantTypeTouchDown() {
    // Press highlight taken from the skin; without a skin the button stays as it is.
    if (SkinConfigManage* skin = Context::current().skin().get(); skin && merchantTypeBtn)
        merchantTypeBtn->backgroundColor = skin->cellSelectedColor();
}

void ReportNameErrorController::merchantTypeTouchUpOutSide() {
    if (merchantTypeBtn) merchantTypeBtn->backgroundColor = kit::Color::whiteColor();
}

void ReportNameErrorController::merchantTypeTouchUpInside() {
    Context& context = Context::current();
    context.addRecord("SMC");
    auto self = std::static_pointer_cast<ReportNameErrorController>(shared_from_this());
    std::weak_ptr<ReportNameErrorController> weak = self;
    // Restores the background 0.2 seconds later so the press shows briefly. The weak capture keeps
    // the pending task from holding the controller alive.
    kit::RunLoop::main().after(0.2, self, [weak] {
        if (auto form = weak.lock(); form && form->merchantTypeBtn)
            form->merchantTypeBtn->backgroundColor = kit::Color::whiteColor();
    });
    endEditing();
    const auto& openers = context.screenOpeners();
    if (!openers) return;
    // The type data source is loaded once and cached. If the loader is missing or returns nothing,
    // no picker opens.
    if (!merchantTypeDS_ && openers->loadMerchantTypes) merchantTypeDS_ = openers->loadMerchantTypes("catagory_graph.xml");
    if (!merchantTypeDS_ || !openers->makeMerchantTypePicker) return;
    // The picker reports back through a weak pointer, so it does not keep this form alive.
    auto picker = openers->makeMerchantTypePicker(merchantTypeDS_, [weak](int mainIndex, int subIndex) {
        if (auto form = weak.lock()) form->filterFinishedWithMainIndex(mainIndex, subIndex);
    });
    if (picker && navigationController()) navigationController()->pushViewController(picker, true);
}

// Stores the selection in the data source, then joins the titles; main "Food" with sub "Noodles"
// gives "Food-Noodles", and with no sub title only "Food" is shown.
void ReportNameErrorController::filterFinishedWithMainIndex(int mainIndex, int subIndex) {
    if (!merchantTypeDS_) return;
    merchantTypeDS_->setWithSubRow(subIndex, mainIndex);
    std::string type = merchantTypeDS_->getMainTitleForRow(mainIndex, 1).value_or("");
    if (auto sub = merchantTypeDS_->getSubTitleWithMainIndex(mainIndex, subIndex)) type += "-" + *sub;
    showMerchantType(type);
    contentChanged_ = true;
}

void ReportNameErrorController::rightButtonItemClicked(kit::Control*) {
    endEditing();
    Context& context = Context::current();
    context.addRecord("SJA");
    // An invalid phone stops the send without touching the field's state, unlike
    // OtherErrorViewController.
    if (!validatePhoneNum()) return;
    auto self = std::static_pointer_cast<ReportNameErrorController>(shared_from_this());
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(self), context.text("reportErrorPrompt"));
    const std::string name = nameTF ? nameTF->text() : "";
    // Sends the label's text: the picked type, the place's first type, or empty.
    const std::string type = merchantTypeContentLabel ? merchantTypeContentLabel->text : "";
    const std::string phone = phoneNumTF ? phoneNumTF->text() : "";
    // Created once and reused. A place without a uuid is reported with an empty id.
    if (!reportErrorRequest_)
        reportErrorRequest_ = ReportErrorRequest::initWithPoiUUid(
            poi_ && poi_->uuid ? *poi_->uuid : "", self,
            requestAction(self, &ReportNameErrorController::requestFinished));
    reportErrorRequest_->sendNameErrorWithName(name, type, phone);
}

void ReportNameErrorController::requestFinished(const std::shared_ptr<FeedbackResult>& result) {
    FeedbackRequest::commonHandleWithResult(result, navigationController());
}

// Closing the waiting overlay cancels the pending report.
void ReportNameErrorController::modalBlackBackGroundViewClosed() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

void ReportNameErrorController::leftButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    // "EAE" is recorded on every back tap, whether or not anything changed.
    context.addRecord("EAE");
    if (contentChanged_) {
        const std::string cancel = context.text("cancel");
        showRegisteredAlert(kit::AlertView::create("", context.text("confirmDontReportError"),
                                                   std::dynamic_pointer_cast<kit::AlertViewDelegate>(shared_from_this()),
                                                   &cancel, {context.text("ok")}));
        return;
    }
    // With no changes, this page pops directly instead of calling the base class.
    if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}

// The alert is unregistered first. Index 1 is the "ok" button, which pops the page.
void ReportNameErrorController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    AuxiliaryFunc::unregisterAlertView(&alert);
    if (index == 1)
        if (kit::NavigationController* stack = navigationController()) stack->popViewController(true);
}
