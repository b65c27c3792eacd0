/*
 * Builds and runs a form for submitting a new merchant: name, type, city and address, phone,
 * position, opening days and hours, a photo area, and the user's own number. build() lays out the
 * fields in stacked boxes inside a scroll view and registers each one in fields_, which fieldOf()
 * later searches by pointer. Fields that pick rather than type (type, city, days, hours) refuse
 * the keyboard in shouldBeginEditing() and open a picker, city controller, mask or full-screen
 * panel. Those pickers report back through callbacks that fill the field, mark it in everHeldText_
 * and clear isEditing. isControllerPushed stops a second city controller or hours mask from
 * opening while one is already open.
 */
#include "feedback/screens/add_merchant_view.h"

#include <algorithm>

#include "context/auxiliary_func.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/base/utf16.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_input.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/pickers/filter_data_source.h"
#include "ui/waiting/loading_animation_view.h"

namespace {

// Height of every field row; separators and later rows are placed at multiples of it plus 1-pt
// steps.
constexpr float kRow = 50;

// YES when the text is a main or a sub title of the tree.
bool isCategory(FilterDataSource& tree, const std::string& text) {
    for (int main = 0; main < tree.getNumberOfRowsMainComponent(); ++main) {
        if (tree.getMainTitleForRow(main, 1) == text) return true;
        for (const auto& sub : tree.getSubArrayWithMainIndex(main))
            if (sub == text) return true;
    }
    return false;
}

// characterBefore at the end offset gives the range of the last character, which may span two
// UTF-16 units, so taking the prefix up to its start drops a whole character, e.g. "12a" becomes
// "12".
std::string withoutLastCharacter(const std::string& text) {
    const kit::Range last = kit::characterBefore(text, kit::utf16Length(text));
    return kit::utf16Prefix(text, last.location);
}

// A 1-pt high image strip used as the separator between rows.
std::shared_ptr<kit::View> line(float x, float y, float width) {
    auto view = std::make_shared<kit::ImageView>(kit::Rect{x, y, width, 1});
    view->image = Context::current().image("lineImage");
    return view;
}

}  // namespace

// Opening days start as every entry of kWeekdays; initCityId keeps the city the form opened with
// while merchantCityId follows later picks.
AddMerchantView::AddMerchantView(int cityId, std::optional<std::string> merchantName)
    : merchantCityId(cityId),
      initCityId(cityId),
      merchantName(std::move(merchantName)),
      selectedServiceDateArray(std::begin(kWeekdays), std::end(kWeekdays)) {
    setEnableSwipeRightReturn(false);
}

// Pending requests hold callbacks into this form, so they are cancelled before it goes away.
AddMerchantView::~AddMerchantView() { cancelRequests(); }

void AddMerchantView::cancelRequests() {
    if (addMerchantRequest_) addMerchantRequest_->cancelRequest();
    if (uploadMerchantPhotoRequest_) uploadMerchantPhotoRequest_->cancelRequest();
}

// Gives e.g. "12-" when the city's area code is "12", and an empty string when there is no area
// code table or no code for the city.
std::string AddMerchantView::areaCodePrefix(int cityId) const {
    auto code = areaCode_ ? areaCode_->getAreaCodeWithCityId(cityId) : std::nullopt;
    return code ? *code + "-" : std::string();
}

// Name and address go to tipDelegateObject_, so build() must create it before any field; every
// other field uses this form as delegate plus an editing-changed action that filters its text.
std::shared_ptr<TextField_Tip> AddMerchantView::makeField(Field which, const kit::Rect& frame,
                                                          const std::string& placeholder, bool marker, bool triangle) {
    auto field = TextField_Tip::create(frame, 0);
    field->font = kit::Font::system(15);
    field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    field->placeholder = placeholder;
    if (marker) {
        auto star = std::make_shared<kit::Label>();
        star->text = " *";
        star->font = kit::Font::system(16);
        star->textAlignment = kit::TextAlignment::Center;
        star->textColor = ViewHelper::getUIColorOfRed(235, 127, 126, 1);
        star->sizeToFit();
        // The star view is as tall as the field and 2 pt wider than its text, so it sits centred
        // at the field's left edge.
        star->setFrame({0, 0, star->frame().size.width + 2, frame.size.height});
        field->setLeftView(star, kit::TextFieldViewMode::Always);
    }
    if (triangle) {
        auto image = Context::current().image("merchantTriangleImage");
        auto mark = std::make_shared<kit::ImageView>(image);
        field->setRightView(mark, kit::TextFieldViewMode::Always);
    }
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    if (which == kName || which == kAddress) {
        field->delegate = tipDelegateObject_;
    } else {
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(
            std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));
        // The action is stored in the field, which fields_ keeps alive, so a strong capture of the
        // form would keep the form alive through its own field.
        std::weak_ptr<AddMerchantView> weak = self;
        field->addAction(kit::ControlEventEditingChanged, [weak](kit::Control& changed) {
            if (auto form = weak.lock())
                if (auto* text = dynamic_cast<kit::TextField*>(&changed)) form->textFieldDidChange(*text);
        });
    }
    // Registering here is what lets fieldOf() map a delegate callback back to its Field.
    fields_[which] = field;
    return field;
}

void AddMerchantView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    setTitle(context.text("addMerchant"));
    setRightButtonItemWithTick();
    build();
}

void AddMerchantView::build() {
    // Guards against building the form twice if viewDidLoad runs again.
    if (built_) return;
    built_ = true;
    Context& context = Context::current();
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    // The area code table, type tree, hours source, service-time view, requests and tip delegate
    // are all made before any field, since makeField and the initial texts depend on them.
    areaCode_ = AreaCode::init();
    if (const auto& openers = context.screenOpeners(); openers && openers->loadMerchantTypes)
        merchantTypeDataSource_ = openers->loadMerchantTypes("catagory_graph.xml");
    serviceTimeFilterDataSource_ = MerchantServiceTimeView::makeHoursDataSource();
    serviceTimeView_ = MerchantServiceTimeView::initWithDelegate(
        std::static_pointer_cast<MerchantServiceTimeViewDelegate>(self), serviceTimeFilterDataSource_);
    addMerchantRequest_ =
        std::make_shared<FeedbackRequest>(self, requestAction(self, &AddMerchantView::RequestFinished));
    uploadMerchantPhotoRequest_ =
        std::make_shared<UploadImageRequest>(self, requestAction(self, &AddMerchantView::UploadPhotoRequestFinished));
    tipDelegateObject_ =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self));

    const float width = context.screenWidth();
    const float height = context.screenHeight();
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, height - 50});
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->delegate = std::static_pointer_cast<kit::TableViewDelegate>(self);
    view()->addSubview(scrollView_);
    // A full-size transparent button behind the boxes: tapping empty space ends typing and hides
    // the type field's red border.
    auto background = kit::Button::create(kit::ButtonType::Custom, {0, 0, width, height});
    std::weak_ptr<AddMerchantView> weak = self;
    background->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto form = weak.lock()) {
            form->hideKeyBoard();
            form->showCategoryBorder(false);
        }
    });
    scrollView_->addSubview(background);

    // The basic box: name, category, city and address, phone.
    const float boxWidth = width - 10;
    // Four 50-pt rows at y 1, 52, 103 and 154 with 1-pt lines between them end at 204, the box
    // height.
    basicBox_ = ViewGenerator::getStretchableImageViewWithRect({5, 8, boxWidth, 204}, "borderImage");
    basicBox_->userInteractionEnabled = true;
    scrollView_->addSubview(basicBox_);
    auto name = makeField(kName, {0, 1, boxWidth, kRow}, "商户名称", true, false);
    name->setRightGap(15);
    basicBox_->addSubview(name);
    basicBox_->addSubview(line(0, kRow + 1, boxWidth));
    typeHolder_ = std::make_shared<kit::View>(kit::Rect{0, kRow + 2, boxWidth, kRow});
    typeHolder_->addSubview(makeField(kType, {0, 0, boxWidth, kRow}, "商户类型", true, true));
    basicBox_->addSubview(typeHolder_);
    basicBox_->addSubview(line(0, 2 * kRow + 2, boxWidth));
    // The city field starts 72 pt wide and the address field starts right after it at 74;
    // layOutCityRow resizes both once the city name is known.
    basicBox_->addSubview(makeField(kCity, {0, 2 * kRow + 3, 72, kRow}, "", true, true));
    auto address = makeField(kAddress, {74, 2 * kRow + 3, boxWidth - 74, kRow}, "如中关村北大街116号", false, false);
    address->setLeftGap(12);
    address->setRightGap(15);
    basicBox_->addSubview(address);
    basicBox_->addSubview(line(0, 3 * kRow + 3, boxWidth));
    auto phone = makeField(kPhone, {13, 3 * kRow + 4, boxWidth - 13, kRow}, "请输入座机或手机号", false, false);
    phone->keyboardType = kit::KeyboardType::NumberPad;
    basicBox_->addSubview(phone);

    // The other box: position, opening days, opening hours.
    otherBox_ =
        ViewGenerator::getStretchableImageViewWithRect({5, basicBox_->frame().maxY() + 6, boxWidth, 154}, "borderImage");
    otherBox_->userInteractionEnabled = true;
    scrollView_->addSubview(otherBox_);
    auto position = makeField(kPosition, {0, 1, boxWidth, kRow}, "位置描述，如北大东门向北200米路东", false, false);
    position->setLeftGap(11);
    position->setRightGap(15);
    otherBox_->addSubview(position);
    otherBox_->addSubview(line(0, kRow + 1, boxWidth));
    auto days = makeField(kDays, {0, kRow + 2, boxWidth, kRow}, "营业日期", false, true);
    days->setLeftGap(11);
    otherBox_->addSubview(days);
    otherBox_->addSubview(line(0, 2 * kRow + 2, boxWidth));
    auto hours = makeField(kHours, {0, 2 * kRow + 3, boxWidth, kRow}, "营业时段", false, true);
    hours->setLeftGap(11);
    otherBox_->addSubview(hours);

    // The photo area, the thank-you line and the user's own number.
    photoArea_ = std::make_shared<kit::View>(kit::Rect{8, otherBox_->frame().maxY() + 10, width - 16, 90});
    buildPhotoArea(*photoArea_);
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 2;
    photoFrame_ = ViewGenerator::getBorderViewForView(photoArea_, insets);
    photoFrame_->userInteractionEnabled = true;
    scrollView_->addSubview(photoFrame_);
    tipLabel_ = std::make_shared<kit::Label>(kit::Rect{11, photoFrame_->frame().maxY() + 2, width - 22, 50});
    tipLabel_->numberOfLines = 2;
    tipLabel_->font = kit::Font::system(13);
    if (SkinConfigManage* skin = context.skin().get()) tipLabel_->textColor = skin->contentFontColor();
    tipLabel_->text = context.text("thxImproveMerchantInfo");
    scrollView_->addSubview(tipLabel_);
    yourNumberRow_ = std::make_shared<kit::View>(kit::Rect{8, tipLabel_->frame().maxY() + 2, width - 16, kRow});
    auto yourNumber = makeField(kYourNumber, {0, 0, width - 16, kRow}, context.text("inputTel"), false, false);
    yourNumber->keyboardType = kit::KeyboardType::NumberPad;
    yourNumberRow_->addSubview(yourNumber);
    auto numberFrame = ViewGenerator::getBorderViewForView(yourNumberRow_, insets);
    numberFrame->userInteractionEnabled = true;
    scrollView_->addSubview(numberFrame);
    // The extra 70 pt below the tip label covers the 50-pt number row placed 2 pt below it plus a
    // margin.
    scrollView_->setContentSize({width, tipLabel_->frame().maxY() + 70});

    // What the form starts with.
    if (merchantName && !(merchantTypeDataSource_ && isCategory(*merchantTypeDataSource_, *merchantName)))
        name->setText(*merchantName);
    if (const auto& engine = context.mapEngine())
        fields_[kCity]->setText(engine->getCityNameFromCityId(merchantCityId).value_or(""));
    layOutCityRow(false);
    phone->setText(areaCodePrefix(merchantCityId));
    // Marks which fields start with text; later setters and edits only ever turn these flags on.
    for (size_t i = 0; i < fields_.size(); ++i) everHeldText_[i] = !fields_[i]->text().empty();

    buildServiceDateView();
    buildUploadFailedView();
}

// City width is 19 pt per UTF-16 unit, at least 72: a 3-unit name gives 57, so 72; a 5-unit name
// gives 95, so 103. The address then starts 2 pt after the city on first layout (74 for a 72-pt
// city) or 10 pt after it once a city has been picked.
void AddMerchantView::layOutCityRow(bool chosen) {
    TextField_Tip& city = *fields_[kCity];
    TextField_Tip& address = *fields_[kAddress];
    const float product = 19.0f * static_cast<float>(kit::utf16Length(city.text()));
    const float cityWidth = product < 72 ? 72 : product + 8;
    kit::Rect cityFrame = city.frame();
    cityFrame.size.width = cityWidth;
    city.setFrame(cityFrame);
    kit::Rect addressFrame = address.frame();
    if (chosen) {
        addressFrame.origin.x = cityFrame.maxX() + 10;
        addressFrame.size.width = fields_[kType]->frame().size.width - cityFrame.maxX() - 1;
    } else {
        addressFrame.origin.x = cityFrame.maxX() + 2;
        addressFrame.size.width = fields_[kName]->frame().size.width - cityFrame.maxX() + 1;
    }
    address.setFrame(addressFrame);
}

void AddMerchantView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Registered here and removed in viewWillDisappear, so the form only hears city changes while
    // on screen.
    LocationManager::addChangeCityObserver(
        std::static_pointer_cast<LocationEventHandleProtocol>(std::static_pointer_cast<AddMerchantView>(shared_from_this())));
}

void AddMerchantView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MF");
}

void AddMerchantView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    LocationManager::removeChangeCityObserver(this);
    // Requests are cancelled whenever the screen leaves, not only when it is destroyed.
    cancelRequests();
}

void AddMerchantView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("MFI");
    // Reset here because pushing the city or type picker makes this screen disappear; on return
    // every field can be tapped again.
    isControllerPushed = false;
    isEditing = false;
}

void AddMerchantView::hideKeyBoard() {
    // Only the fields that accept typing are listed; the picker fields never become first
    // responder.
    for (Field which : {kName, kAddress, kPhone, kPosition, kYourNumber})
        if (fields_[which] && fields_[which]->isEditing()) fields_[which]->resignFirstResponder();
}

void AddMerchantView::showCategoryBorder(bool show) {
    if (typeHolder_) ViewHelper::showRedBorderOfView(*typeHolder_, show);
}

AddMerchantView::Field AddMerchantView::fieldOf(const kit::TextField& field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].get() == &field) return static_cast<Field>(i);
    // kFieldCount means the field is not one of this form's fields; callers test for it.
    return kFieldCount;
}

// estimate is a rough y of the field and target the scroll offset to use. With a 480-pt screen,
// position gives estimate 8 + 204 + 50 = 262 and target 100; phone gives estimate 208 and target
// 20.
std::optional<AddMerchantView::KeyboardLift> AddMerchantView::keyboardLiftFor(const kit::TextField& field) const {
    const float height = Context::current().screenHeight();
    switch (fieldOf(field)) {
        case kPhone: return KeyboardLift{basicBox_->frame().origin.y + 200, 20};
        case kPosition: return KeyboardLift{basicBox_->frame().maxY() + 50, 580 - height};
        case kYourNumber:
            return KeyboardLift{photoArea_->frame().origin.y + photoArea_->frame().size.height +
                                    otherBox_->frame().size.height + photoArea_->frame().size.height +
                                    yourNumberRow_->frame().size.height + 12,
                                850 - height};
        default: return std::nullopt;
    }
}

std::optional<bool> AddMerchantView::shouldBeginEditing(kit::TextField& field) {
    // While a picker is open, any other field refuses focus, so only one picker can be active at a
    // time.
    if (isEditing) return false;
    const Field which = fieldOf(field);
    Context& context = Context::current();
    // Picker fields take the isEditing lock; each picker's callback, or a failed open, releases
    // it.
    if (which == kType || which == kCity || which == kDays || which == kHours) isEditing = true;
    if (which != kName && which != kAddress) showCategoryBorder(false);
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    switch (which) {
        case kType: {
            context.addRecord("MFA");
            hideKeyBoard();
            const auto& openers = context.screenOpeners();
            std::weak_ptr<AddMerchantView> weak = self;
            auto picker = openers && openers->makeMerchantTypePicker && merchantTypeDataSource_
                              ? openers->makeMerchantTypePicker(merchantTypeDataSource_,
                                                                [weak](int mainIndex, int subIndex) {
                                                                    if (auto form = weak.lock())
                                                                        form->filterFinishedWithMainIndex(mainIndex, subIndex);
                                                                })
                              : nullptr;
            // If no picker can be made or there is no navigation controller, the lock is released
            // at once so the field stays tappable.
            if (picker && navigationController())
                navigationController()->pushViewController(picker, true);
            else
                isEditing = false;
            // Returning false keeps the keyboard from showing for a field filled only by the
            // picker.
            return false;
        }
        case kCity:
            context.addRecord("MFH");
            hideKeyBoard();
            if (!isControllerPushed && navigationController()) {
                isControllerPushed = true;
                navigationController()->pushViewController(
                    SelectCityController::initWithDelegate(std::static_pointer_cast<SelectCityDelegate>(self)), true);
            }
            return false;
        case kName: context.addRecord("MFB"); return true;
        case kAddress: context.addRecord("MFC"); return true;
        case kHours:
            context.addRecord("MFE");
            hideKeyBoard();
            if (!isControllerPushed) {
                isControllerPushed = true;
                serviceTimeMask_ = MaskView::initWithContentView(serviceTimeView_, 1, 0);
                serviceTimeMask_->setDelegate(std::static_pointer_cast<MaskViewDelegate>(self));
                serviceTimeMask_->show();
            }
            return false;
        case kDays:
            context.addRecord("MFM");
            hideKeyBoard();
            showServiceDateView();
            return false;
        case kPhone:
        case kPosition:
        case kYourNumber: {
            context.addRecord(which == kPhone ? "MFD" : which == kPosition ? "MFJ" : "MFF");
            const auto lift = keyboardLiftFor(field);
            // Scrolls only when the field plus about 255 pt of keyboard would pass the screen
            // height minus 45. E.g. phone on a 480-pt screen: 208 + 255 = 463 > 435, so the offset
            // becomes 20; on a 568-pt screen 463 is under 523 and nothing moves.
            if (lift && lift->estimate + 255 > context.screenHeight() - 45) {
                const float width = context.screenWidth();
                const float contentHeight = tipLabel_->frame().maxY() + 70;
                kit::Animator::animate(0.3, [&] {
                    scrollView_->setContentSize({width, contentHeight});
                    scrollView_->setContentOffset({0, lift->target}, false);
                });
            }
            return true;
        }
        default: return true;
    }
}

void AddMerchantView::didBeginEditing(kit::TextField& field) {
    // Typing needs the field's window to be the key window, so it is promoted when it is not.
    if (kit::Window* window = field.window(); window && !window->isKeyWindow()) window->makeKeyAndVisible();
}

void AddMerchantView::didEndEditing(kit::TextField&) { isEditing = false; }

void AddMerchantView::textFieldDidChange(kit::TextField& field) {
    const Field which = fieldOf(field);
    // Only phone and your-number text is rewritten below; other fields just get their flag
    // updated.
    if (which < kFieldCount && !field.text().empty()) everHeldText_[which] = true;
    std::string text = field.text();
    if (which == kPhone) {
        // The UTF-16 length cap is applied before filtering, so the result can be shorter than the
        // cap.
        if (kit::utf16Length(text) > kPhoneLength) text = kit::utf16Prefix(text, kPhoneLength);
        // Only digits, "-" and spaces: anything else goes wherever it stands.
        std::string kept;
        for (char ch : text)
            if ((ch >= '0' && ch <= '9') || ch == '-' || ch == ' ') kept += ch;
        text = kept;
    } else if (which == kYourNumber) {
        if (kit::utf16Length(text) > kYourNumberLength) text = kit::utf16Prefix(text, kYourNumberLength);
        while (!text.empty() && !AuxiliaryFunc::isNumberStr(text)) text = withoutLastCharacter(text);
    } else {
        return;
    }
    // Setting only on a difference leaves already valid text and its caret alone.
    if (text != field.text()) field.setText(text);
}

void AddMerchantView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // The form is delegate of its own scroll view only; any scroll ends typing and hides the type
    // border.
    if (&scrollView != scrollView_.get()) return;
    hideKeyBoard();
    showCategoryBorder(false);
}

void AddMerchantView::filterFinishedWithMainIndex(int mainIndex, int subIndex) {
    std::string text;
    if (merchantTypeDataSource_) {
        if (auto main = merchantTypeDataSource_->getMainTitleForRow(mainIndex, 1)) {
            text = *main;
            // Builds "main-sub", e.g. "A-B"; with no main title the type field is cleared.
            if (auto sub = merchantTypeDataSource_->getSubTitleWithMainIndex(mainIndex, subIndex)) text += "-" + *sub;
        }
    }
    fields_[kType]->setText(text);
    if (!text.empty()) everHeldText_[kType] = true;
    isEditing = false;
}

void AddMerchantView::selectCityWithCityId(int cityId) {
    merchantCityId = cityId;
    if (const auto& engine = Context::current().mapEngine())
        fields_[kCity]->setText(engine->getCityNameFromCityId(cityId).value_or(""));
    layOutCityRow(true);
    const std::string prefix = areaCodePrefix(cityId);
    // The phone is replaced by the new area code only when the city has one; otherwise whatever
    // was typed stays.
    if (!prefix.empty()) {
        fields_[kPhone]->setText(prefix);
        everHeldText_[kPhone] = true;
    }
    isEditing = false;
}

void AddMerchantView::okButtonClickedWithServiceStartTime(const std::string& start, const std::string& end) {
    // Shows the picked hours as "start-end".
    fields_[kHours]->setText(start + "-" + end);
    everHeldText_[kHours] = true;
    isEditing = false;
}

void AddMerchantView::cancelButtonClickedOfServiceTime() { isEditing = false; }

void AddMerchantView::maskViewHide() {
    isControllerPushed = false;
    isEditing = false;
    // The service-time view puts back its last committed selection when its flag asks for it, then
    // the flag is set again so the next hide does the same unless something clears it in between.
    if (serviceTimeView_->needRecoverLastSelected()) serviceTimeView_->recoverLastTimeSelected();
    serviceTimeView_->reloadAllCustomPickerView();
    serviceTimeView_->setNeedRecoverLastSelected(true);
}

// ---- opening days ----

std::string AddMerchantView::serviceDateSummary(const std::vector<std::string>& days) {
    const std::vector<std::string> week(std::begin(kWeekdays), std::end(kWeekdays));
    if (days == std::vector<std::string>(week.begin(), week.begin() + 5)) return "工作日";
    if (days == std::vector<std::string>(week.begin() + 5, week.end())) return "周末";
    if (days == week) return "每天";
    std::string out;
    for (size_t i = 0; i < days.size(); ++i) out += (i ? "、" : "") + days[i];
    return out;
}

void AddMerchantView::showFullScreen(const std::shared_ptr<kit::View>& view) {
    Context& context = Context::current();
    context.attachFullScreenView(view);
    // Keeps the view's own height but stretches it to the host's width.
    if (auto host = context.fullScreenHost()) view->setFrame({0, 0, host->bounds().size.width, view->frame().size.height});
}

void AddMerchantView::hideFullScreen(const std::shared_ptr<kit::View>& view) {
    if (view) Context::current().detachFullScreenView(*view);
}

void AddMerchantView::buildServiceDateView() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    const float height = context.screenHeight();
    // The dimmed layer is 20 pt taller than the screen height so it also covers the strip above.
    serviceDateView_ = std::make_shared<kit::View>(kit::Rect{0, 0, width, height + 20});
    auto dim = std::make_shared<kit::View>(kit::Rect{0, 0, width, height + 20});
    dim->backgroundColor = kit::Color{0, 0, 0, 0.5f};
    serviceDateView_->addSubview(dim);
    auto panel = ViewGenerator::getStretchableImageViewWithRect({(width - 296) / 2, (height - 280) / 2, 296, 280},
                                                                "fenWeiBgImage");
    panel->userInteractionEnabled = true;
    serviceDateView_->addSubview(panel);
    auto title = std::make_shared<kit::Label>(kit::Rect{89, 8, 128, 35});
    title->text = "营业日期（多选）";
    title->font = kit::Font::system(16);
    title->textColor = kit::Color::orange();
    panel->addSubview(title);
    panel->addSubview(ViewGenerator::getStretchableImageViewWithRect({4, 50, 288, 2}, "xianImage"));
    // Days 0 to 3 go in the column at x 110, the rest at x 255, each row 38 pt lower than the
    // last: day 5 sits at (255, 95) with its label 93 pt to its left.
    for (int day = 0; day < 7; ++day) {
        const float x = day < 4 ? 110 : 255;
        const float y = 57 + 38.0f * static_cast<float>(day < 4 ? day : day - 4);
        auto box = kit::Button::create(kit::ButtonType::Custom, {x, y, 36, 36});
        // The title is invisible but holds the day string, which showServiceDateView and
        // serviceDateOkClicked read back to know each box's day.
        box->setTitle(kWeekdays[day]);
        box->setTitleColor(kit::Color::clear());
        box->setImage(context.image("checkBoxImage"), kit::ControlStateNormal);
        box->setImage(context.image("checkBoxSelectedImage"), kit::ControlStateSelected);
        // A tap only toggles the box; nothing is saved until OK.
        box->addAction(kit::ControlEventTouchUpInside, [](kit::Control& tapped) { tapped.setSelected(!tapped.selected()); });
        panel->addSubview(box);
        auto label = std::make_shared<kit::Label>(kit::Rect{x - 93, y, 80, 36});
        label->text = kWeekdays[day];
        label->font = kit::Font::system(16);
        panel->addSubview(label);
        checkBoxButtonArray_.push_back(box);
    }
    auto self = std::static_pointer_cast<AddMerchantView>(shared_from_this());
    auto cancel = kit::Button::create(kit::ButtonType::Custom, {12, 225, 100, 38});
    cancel->setBackgroundImage(context.image("serviceDateCancelImage"));
    cancel->setTitle(context.text("cancel"));
    cancel->setTitleColor(kit::Color::black());
    cancel->setTitleFont(kit::Font::system(15));
    cancel->addTarget(self, &AddMerchantView::serviceDateCancelClicked, kit::ControlEventTouchUpInside);
    panel->addSubview(cancel);
    auto ok = kit::Button::create(kit::ButtonType::Custom, {122, 225, 160, 38});
    if (auto image = context.image("serviceDateOKImage")) ok->setBackgroundImage(image->stretchable(10, 10));
    ok->setTitle(context.text("ok"));
    ok->setTitleColor(kit::Color::whiteColor());
    ok->setTitleFont(kit::Font::system(15));
    ok->addTarget(self, &AddMerchantView::serviceDateOkClicked, kit::ControlEventTouchUpInside);
    panel->addSubview(ok);
}

void AddMerchantView::showServiceDateView() {
    // Boxes are reset from the saved days on each open, so toggles left by a cancel are discarded.
    for (auto& box : checkBoxButtonArray_) {
        const std::string day = box->titleForState(kit::ControlStateNormal).value_or("");
        box->setSelected(std::find(selectedServiceDateArray.begin(), selectedServiceDateArray.end(), day) !=
                         selectedServiceDateArray.end());
    }
    showFullScreen(serviceDateView_);
}

void AddMerchantView::serviceDateOkClicked() {
    // The saved list is rebuilt in box order, which is what serviceDateSummary compares against.
    selectedServiceDateArray.clear();
    for (auto& box : checkBoxButtonArray_)
        if (box->selected()) selectedServiceDateArray.push_back(box->titleForState(kit::ControlStateNormal).value_or(""));
    hideFullScreen(serviceDateView_);
    fields_[kDays]->setText(serviceDateSummary(selectedServiceDateArray));
    everHeldText_[kDays] = true;
    isEditing = false;
}

void AddMerchantView::serviceDateCancelClicked() {
    // Cancel keeps the previous days and field text; only the isEditing lock is released.
    hideFullScreen(serviceDateView_);
    isEditing = false;
}
