/*
 * Builds a credit card guarantee form: a scroll view holding a bordered table of six rows (bank
 * choice, card number, verification code, validity date, card owner, and certificate type with its
 * number), then a guarantee-amount notice, then a submit button. Each part is placed below the one
 * before it, so build must make them in that order. Each text field is registered by tag and
 * linked to the next field created, so Return walks the fields in row order. Typed text reaches
 * the data source only when editing ends. Bank, certificate-type and validity-date choices come
 * from radio views and a picker shown in masks. Submit checks every row against the data source,
 * then either calls the delegate or outlines the failed rows in red and scrolls to the first one.
 */
#include "hotel/screens/orders/credit_card_view.h"

#include <algorithm>
#include <regex>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/screens/orders/order_skin.h"
#include "hotel/records/identify.h"
#include "hotel/screens/orders/credit_card_view_data_source.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/labels/rt_label.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/masks/mask_view.h"

namespace {

// Treats an absent value and an empty string alike, for the card number and owner name checks.
bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

// shared_from_this needs the view to already be owned by a shared_ptr, which is why
// initWithDataSource calls build only after make_shared.
std::shared_ptr<CreditCardView> CreditCardView::self() { return std::static_pointer_cast<CreditCardView>(shared_from_this()); }

// Both links are weak. build reads the data source once, so the owner name, the certificate number
// and the certificate type shown at first are whatever it holds at this moment.
std::shared_ptr<CreditCardView> CreditCardView::initWithDataSource(std::weak_ptr<CreditCardViewDataSourceImp> dataSource,
                                                                   std::weak_ptr<CreditCardViewDelegate> delegate) {
    auto view = std::make_shared<CreditCardView>();
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    view->build();
    return view;
}

CreditCardView::~CreditCardView() {
    if (firstTable) firstTable->setAllAddedLayerDelegateToNil();
}

// Length limits handed to ViewHelper::textField by shouldChangeCharacters. The 30 for card numbers
// and certificates matches the upper bounds in validateCardNumber and
// validateCerNumberOfNonIdCard, and the 3 matches the exact length in validateVerificationNumber.
// Tags without a field get 0.
unsigned CreditCardView::getMaxLengthByTextFieldTag(int tag) {
    switch (tag) {
        case kCardNumberTag: return 30;
        case kVerificationTag: return 3;
        case kOwnerTag: return 50;
        case kCertificationTag: return 30;
        default: return 0;
    }
}

// The view is the screen height minus 45. The scroll view's content is at least one point taller
// than the view, so it can always scroll. For example, a submit bottom of 600 in a 700-high view
// gives a content height of 701.
void CreditCardView::build() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    setFrame({0, 0, width, context.screenHeight() - 45});
    // Must exist before any field is made, because makeField gives it to every field as the
    // field's delegate.
    tipDelegateObject =
        std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self()));
    scrollView = std::make_shared<kit::ScrollView>(bounds());
    scrollView->directionalLockEnabled = true;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    // scrollViewDidScroll compares addresses to tell this scroll view's events from the table's.
    scrollView->delegate = std::static_pointer_cast<kit::TableViewDelegate>(self());
    addSubview(scrollView);
    addFirstTableToScrollView();
    auto notice = getNoticeViewWithWidth(width - 16, ViewHelper::getBottomY(firstTableBorder->frame()) + 5);
    scrollView->addSubview(notice);
    addSubmitBtnToScrollViewWithY(ViewHelper::getBottomY(notice->frame()) + 10);
    const float height = std::max(ViewHelper::getBottomY(submitButton->frame()) + 5, frame().size.height + 1);
    scrollView->setContentSize({width, height});
}

// Registers the field under its tag, replacing any earlier field with that tag, and links the
// previously created field to this one. Creation order is card number, verification code, owner,
// then certificate, so that is the order the Return key follows.
std::shared_ptr<TextField_Tip> CreditCardView::makeField(int tag, const kit::Rect& frame,
                                                         const std::optional<std::string>& text,
                                                         const std::string& placeholder, kit::KeyboardType keyboard,
                                                         kit::ReturnKeyType returnKey) {
    auto field = TextField_Tip::create(frame);
    field->delegate = tipDelegateObject;
    field->showRedBorderFlag = false;
    field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    field->font = kit::Font::system(15);
    field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    field->keyboardType = keyboard;
    field->returnKeyType = returnKey;
    field->placeholder = placeholder;
    // An absent value shows as an empty field.
    field->setText(text.value_or(""));
    field->tag = tag;
    textFieldDictionary[tag] = field;
    if (lastAddedTextField) nextTextFieldDictionary[lastAddedTextField->tag] = field;
    lastAddedTextField = field;
    return field;
}

// The title is the field's left view, so the field spans the row from x 8. The title gets 4 extra
// points so the typed text doesn't touch it. The cell can't be selected, so taps go to the field,
// and didSelectRow ignores these rows anyway.
std::shared_ptr<kit::TableViewCell> CreditCardView::getTitleAndEditCellWithTitle(
    const std::string& title, int tag, const std::optional<std::string>& text, const std::string& placeholder,
    kit::KeyboardType keyboard, kit::ReturnKeyType returnKey, float rightGap) {
    const float width = firstTable->frame().size.width;
    auto row = std::make_shared<kit::View>(kit::Rect{0, 0, width, kFieldRowHeight});
    row->backgroundColor = kit::Color::whiteColor();
    auto field = makeField(tag, {8, 0, width - 8, kFieldRowHeight}, text, placeholder, keyboard, returnKey);
    field->setLeftGap(-4);
    field->setRightGap(rightGap);
    auto label = OrderSkin::fittedLabel(title, kit::Font::boldSystem(15), OrderSkin::title());
    label->setFrame({0, 0, label->frame().size.width + 4, kFieldRowHeight});
    field->setLeftView(label, kit::TextFieldViewMode::Always);
    row->addSubview(field);
    ViewHelper::addXuXianImageViewToBottom(*row, width);
    auto cell = TableCellViewFactory::createCellViewWithContentView(row);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    return cell;
}

// Builds a selectable row whose height follows its value text: the value wraps to valueWidth, and
// the row is its height plus 40, with 20 above and 20 below. The title and chevron are centred
// vertically. For example, with a row 304 wide, a title 80 wide and a 13-wide chevron on a phone,
// valueX is 88 and valueWidth is 304 − 88 − 16 − 13 − 4 = 183. With no value, the placeholder is
// shown in placeHolderColor.
std::shared_ptr<kit::TableViewCell> CreditCardView::choiceCell(const std::string& title,
                                                               const std::optional<std::string>& value,
                                                               const std::string& placeholder) {
    Context& context = Context::current();
    const float width = firstTable->frame().size.width;
    auto titleLabel = OrderSkin::fittedLabel(title, kit::Font::boldSystem(15), OrderSkin::title());
    auto chevron = context.image("downChevronImage");
    // Falls back to the right chevron image. If neither image exists, the space of a 13×8 image is
    // still reserved, but no image is shown.
    if (!chevron) chevron = context.image("rightChevronImage");
    const kit::Size chevronSize = chevron ? chevron->size() : kit::Size{13, 8};
    const float chevronRight = context.isIpad() ? 24 : 16;
    const float valueX = 8 + titleLabel->frame().size.width;
    const float valueWidth = width - valueX - chevronRight - chevronSize.width - 4;
    auto valueLabel = std::make_shared<kit::Label>();
    valueLabel->text = value.value_or(placeholder);
    valueLabel->font = kit::Font::system(15);
    valueLabel->textColor = value ? kit::Color::black() : placeHolderColor;
    valueLabel->numberOfLines = 0;
    valueLabel->backgroundColor = kit::Color::clear();
    const kit::Size valueSize = valueLabel->sizeThatFits({valueWidth, 1000});
    const float height = valueSize.height + 40;
    auto row = std::make_shared<kit::View>(kit::Rect{0, 0, width, height});
    row->backgroundColor = kit::Color::whiteColor();
    titleLabel->setFrame({8, (height - titleLabel->frame().size.height) / 2, titleLabel->frame().size.width,
                          titleLabel->frame().size.height});
    valueLabel->setFrame({valueX, 20, valueWidth, valueSize.height});
    auto image = std::make_shared<kit::ImageView>(kit::Rect{width - chevronRight - chevronSize.width,
                                                            (height - chevronSize.height) / 2, chevronSize.width,
                                                            chevronSize.height});
    image->image = chevron;
    row->addSubview(titleLabel);
    row->addSubview(valueLabel);
    row->addSubview(image);
    ViewHelper::addXuXianImageViewToBottom(*row, width);
    auto cell = TableCellViewFactory::createCellViewWithContentView(row);
    ViewHelper::setBgView(*cell, kit::Color::whiteColor());
    ViewHelper::setSelectedView(*cell);
    return cell;
}

// Row 0. It is built empty at first and rebuilt with the bank's text when RadioViewItemClicked
// reports a new choice.
std::shared_ptr<kit::TableViewCell> CreditCardView::getBankCellWithContentStr(const std::optional<std::string>& bank) {
    return choiceCell("发卡银行：", bank, "选择银行");
}

// Row 3. selectMainIndexSubIndex rebuilds it with text of the form "<year>年<month>月".
std::shared_ptr<kit::TableViewCell> CreditCardView::getValidDateWithContentStr(const std::optional<std::string>& text) {
    return choiceCell("有  效  期：", text, "选择有效期");
}

// Row 5. A button on the left shows the certificate type, a colon and an optional chevron. The
// field fills the rest of the row. Example: a label from 8 to 68, a colon 15 wide (ending at 83)
// and a 13-wide chevron (ending at 96) give a button 98 wide. The type label is kept so
// RadioViewItemClicked can change its text later.
std::shared_ptr<kit::TableViewCell> CreditCardView::getCardTypeAndCardNumCell() {
    auto data = dataSource.lock();
    Context& context = Context::current();
    const float width = firstTable->frame().size.width;
    auto row = std::make_shared<kit::View>(kit::Rect{0, 0, width, kFieldRowHeight});
    row->backgroundColor = kit::Color::whiteColor();
    // The type, "：" and a down chevron; the button is at least 70 wide and grows with its text.
    auto button = kit::Button::create(kit::ButtonType::Custom, {0, 0, 70, kFieldRowHeight});
    typeOfCerLabel = OrderSkin::fittedLabel(data ? data->typeOfCertification() : "身份证", kit::Font::boldSystem(15),
                                            OrderSkin::title());
    typeOfCerLabel->setFrame({8, 0, typeOfCerLabel->frame().size.width, kFieldRowHeight});
    // The button's subviews don't take touches, so a tap anywhere on them reaches the button.
    typeOfCerLabel->userInteractionEnabled = false;
    button->addSubview(typeOfCerLabel);
    auto colon = OrderSkin::fittedLabel("：", kit::Font::boldSystem(15), OrderSkin::title());
    colon->setFrame({ViewHelper::getRightX(typeOfCerLabel->frame()), 0, colon->frame().size.width, kFieldRowHeight});
    colon->userInteractionEnabled = false;
    button->addSubview(colon);
    float right = ViewHelper::getRightX(colon->frame());
    if (auto chevron = context.image("downChevronImage")) {
        const kit::Size size = chevron->size();
        auto image = std::make_shared<kit::ImageView>(kit::Rect{right, (kFieldRowHeight - size.height) / 2, size.width, size.height});
        image->image = chevron;
        image->userInteractionEnabled = false;
        button->addSubview(image);
        right += size.width;
    }
    const float buttonWidth = std::max(70.0f, right + 2);
    button->setFrame({0, 0, buttonWidth, kFieldRowHeight});
    // A weak capture, because the button is owned through this view's subviews: a strong capture
    // would keep the view alive through its own button.
    std::weak_ptr<CreditCardView> weak = self();
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto form = weak.lock()) form->cardTypeBtnClicked();
    });
    row->addSubview(button);
    // Made last of the four fields, so it ends the Return chain and its return key is Done.
    auto field = makeField(kCertificationTag, {buttonWidth, 0, width - buttonWidth, kFieldRowHeight}, data ? data->numberOfCertification : std::nullopt,
                           " 输入号码", kit::KeyboardType::NumbersAndPunctuation, kit::ReturnKeyType::Done);
    field->setLeftGap(10);
    field->setRightGap(20);
    row->addSubview(field);
    auto cell = TableCellViewFactory::createCellViewWithContentView(row);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    return cell;
}

// The row order set here (0 bank, 1 card number, 2 verification, 3 validity date, 4 owner, 5
// certificate) is the order that didSelectRow, validateInputContent, RadioViewItemClicked and
// selectMainIndexSubIndex address by index. The first height of 100 is replaced by sizeToFit.
void CreditCardView::addFirstTableToScrollView() {
    auto data = dataSource.lock();
    const float width = frame().size.width - 16;
    const kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    firstTable = std::make_shared<CellTableView>(kit::Rect{8, 10 + insets.top, width, 100});
    ViewGenerator::setAttributesForTableView(*firstTable, false);
    firstTable->setScrollEnabled(false);
    firstTableViewDataSource = std::make_shared<TableCellViewDataSource>();
    bankCell = getBankCellWithContentStr(std::nullopt);
    firstTableViewDataSource->addCellView(bankCell);
    firstTableViewDataSource->addCellView(getTitleAndEditCellWithTitle("信用卡号：", kCardNumberTag, std::nullopt, " 输入卡号",
                                                                      kit::KeyboardType::NumberPad,
                                                                      kit::ReturnKeyType::Next, 0));
    firstTableViewDataSource->addCellView(getTitleAndEditCellWithTitle("验  证  码：", kVerificationTag, std::nullopt,
                                                                      " 输入信用卡背后三位数", kit::KeyboardType::NumberPad,
                                                                      kit::ReturnKeyType::Next, 0));
    validDateCell = getValidDateWithContentStr(std::nullopt);
    firstTableViewDataSource->addCellView(validDateCell);
    // Only the owner field starts out filled from the data source. The card number and
    // verification code fields start empty.
    ownerCell = getTitleAndEditCellWithTitle("持  卡  人：", kOwnerTag, data ? data->ownerName : std::nullopt, " 输入姓名",
                                             kit::KeyboardType::Default, kit::ReturnKeyType::Next, 0);
    firstTableViewDataSource->addCellView(ownerCell);
    firstTableViewDataSource->addCellView(getCardTypeAndCardNumCell());
    firstTable->dataSource = firstTableViewDataSource;
    // This view also handles row selection, row heights and the empty section header and footer.
    firstTable->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self()));
    firstTable->reloadData();
    firstTable->sizeToFit();
    // Rows below the first height come into view only with a new layout.
    firstTable->reloadData();
    firstTableBorder = ViewGenerator::getBorderViewForView(firstTable, insets);
    // Turned on so that touches reach the table inside the border view.
    firstTableBorder->userInteractionEnabled = true;
    scrollView->addSubview(firstTableBorder);
}

// Shows the "担保金额" title with the price in orange 20 points to its right. Below them is the
// rich-text notice, with the cancellation deadline set as highlighted keyword text. The block's
// height ends at the notice's bottom. If the data source is gone, the texts are empty.
std::shared_ptr<kit::View> CreditCardView::getNoticeViewWithWidth(float width, float y) {
    auto data = dataSource.lock();
    auto block = std::make_shared<kit::View>(kit::Rect{8, y, width, 0});
    auto title = OrderSkin::fittedLabel("担保金额", kit::Font::boldSystem(15), OrderSkin::content());
    title->setFrame({5, 0, title->frame().size.width, title->frame().size.height});
    block->addSubview(title);
    auto amount = OrderSkin::fittedLabel(data ? data->price() : "", kit::Font::boldSystem(15), OrderSkin::orange());
    amount->setFrame({ViewHelper::getRightX(title->frame()) + 20, 0, amount->frame().size.width, amount->frame().size.height});
    block->addSubview(amount);
    auto notice = std::make_shared<RTLabel>(kit::Rect{5, ViewHelper::getBottomY(title->frame()) + 8, width - 10, 0});
    notice->numberOfLines = 0;
    notice->font = kit::Font::system(13);
    notice->setText(data ? data->noticeText() : "", kit::Font::system(13), OrderSkin::content());
    if (data) notice->setKeyWordText(data->cancelDeadLine(), kit::Font::system(13), OrderSkin::title());
    // The notice is never taller than 200, however long its text is.
    const float height = std::min(200.0f, notice->sizeThatFits({width - 10, 1000}).height);
    notice->setFrame({5, notice->frame().origin.y, width - 10, height});
    block->addSubview(notice);
    block->setFrame({8, y, width, ViewHelper::getBottomY(notice->frame())});
    return block;
}

void CreditCardView::addSubmitBtnToScrollViewWithY(float y) {
    Context& context = Context::current();
    // 8 points in from each side, matching the table's margins.
    submitButton = kit::Button::create(kit::ButtonType::Custom, {8, y, context.screenWidth() - 16, 44});
    if (auto image = context.image("serviceDateOKImage")) submitButton->setBackgroundImage(image->stretchable(10, 10));
    submitButton->setTitle("确认无误，提交");
    std::weak_ptr<CreditCardView> weak = self();
    submitButton->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto form = weak.lock()) form->submitBtnClicked();
    });
    scrollView->addSubview(submitButton);
}

std::shared_ptr<kit::View> CreditCardView::viewForHeader(kit::TableView&, int) { return std::make_shared<kit::View>(); }
std::shared_ptr<kit::View> CreditCardView::viewForFooter(kit::TableView&, int) { return std::make_shared<kit::View>(); }

// Row heights come from firstTable itself; this returns 0 only if the table doesn't exist yet.
std::optional<float> CreditCardView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return firstTable ? firstTable->heightOfCellAtIndexPath(path) : 0;
}

// ---- fields ----

void CreditCardView::endCurrentEditing() {
    // Ends editing of the field that most recently began editing. Scrolling, row selection, the
    // type button and submit all call this first.
    if (currEditingTextField) currEditingTextField->endEditing(true);
}

void CreditCardView::hideRedBorderByTextFieldTag(int tag) {
    firstTable->removeShowBorderRow(tag);
    firstTable->refreshBorders();
}

// Logs the field's record code and clears that row's red border. When the owner field starts
// editing, it also hides the owner-name tip. It then remembers the field and scrolls it into view.
void CreditCardView::didBeginEditing(kit::TextField& field) {
    static const std::map<int, const char*> codes = {
        {kCardNumberTag, "HJB"}, {kVerificationTag, "HJD"}, {kOwnerTag, "HJC"}, {kCertificationTag, "HJG"}};
    if (auto code = codes.find(field.tag); code != codes.end()) Context::current().addRecord(code->second);
    hideRedBorderByTextFieldTag(field.tag);
    if (field.tag == kOwnerTag && errorTipLabel) errorTipLabel->hidden = true;
    // Null if the field isn't a TextField_Tip, in which case endCurrentEditing has nothing to end.
    currEditingTextField = std::dynamic_pointer_cast<TextField_Tip>(field.shared_from_this());
    ViewHelper::scrollUIView(field, *scrollView);
}

// The only place typed text reaches the data source. All checks read these committed values, which
// is why submit ends editing before it validates.
void CreditCardView::didEndEditing(kit::TextField& field) {
    auto data = dataSource.lock();
    if (!data) return;
    switch (field.tag) {
        case kCardNumberTag: data->cardNumber = field.text(); break;
        case kVerificationTag: data->verificationNumber = field.text(); break;
        case kOwnerTag: data->ownerName = field.text(); break;
        case kCertificationTag: data->numberOfCertification = field.text(); break;
        default: break;
    }
}

// Moves to the next field in creation order. The certificate field has no next field, so it gives
// up focus instead.
std::optional<bool> CreditCardView::shouldReturn(kit::TextField& field) {
    auto next = nextTextFieldDictionary.find(field.tag);
    if (next != nextTextFieldDictionary.end() && next->second)
        next->second->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

// Deletions (an empty replacement) are always allowed. Card and verification fields accept ASCII
// digits only. The certificate field rebuilds its would-be text, converting the UTF-16 range to
// byte offsets, and rejects the change if the pattern fails. For example, typing "-" after "AB12"
// gives "AB12-", which fails, so a hyphen can only be inserted between characters that are already
// there.
std::optional<bool> CreditCardView::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                          const std::string& text) {
    if (text.empty()) return true;
    const int tag = field.tag;
    if (tag == kCardNumberTag || tag == kVerificationTag) {
        if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    } else if (tag == kCertificationTag) {
        const std::string& current = field.text();
        const size_t from = kit::utf16ByteOffset(current, range.location);
        const size_t to = kit::utf16ByteOffset(current, range.location + range.length);
        // Clamping keeps substr in range if the end of the range lies past the stored text.
        const std::string after = current.substr(0, from) + text + current.substr(std::min(to, current.size()));
        if (!validateCerNumberOfNonIdCard(after)) return false;
    }
    return ViewHelper::textField(field, range, &text, getMaxLengthByTextFieldTag(tag), tag == kOwnerTag ? 0 : 1);
}

void CreditCardView::scrollViewDidScroll(kit::ScrollView& view) {
    // Only scrolling of the outer scroll view ends editing; the table's own scroll events are
    // ignored.
    if (&view == scrollView.get()) endCurrentEditing();
}

// ---- checks ----

bool CreditCardView::validateCardNumber() const {
    // Example: 16 digits pass, 13 digits fail.
    auto data = dataSource.lock();
    if (!data || isEmpty(data->cardNumber)) return false;
    static const std::regex run("\\d{14,30}");
    // Only ASCII digits can be typed, so the run is the whole number at most 30 long.
    return std::regex_search(*data->cardNumber, run) && data->cardNumber->size() <= 30;
}

// Checks only the length, since the field accepts digits only.
bool CreditCardView::validateVerificationNumber() const {
    auto data = dataSource.lock();
    return data && data->verificationNumber && data->verificationNumber->size() == 3;
}

// Both values are set together only by selectMainIndexSubIndex.
bool CreditCardView::validateCreditCardValidDate() const {
    auto data = dataSource.lock();
    return data && data->validYear && data->validMonth;
}

bool CreditCardView::validateCerNumberOfNonIdCard(const std::optional<std::string>& text) {
    // Absent, empty, or longer than 30 bytes fails. Examples: "G1234-56" passes, while "-12",
    // "12--3" and "AB 1" fail.
    if (!text || text->empty() || text->size() > 30) return false;
    // Letters and digits, hyphens only between them: "&", "=", "%", "#", spaces and control
    // characters would change what the order request carries.
    static const std::regex pattern("^[A-Za-z0-9]+(-[A-Za-z0-9]+)*$");
    return std::regex_match(*text, pattern);
}

bool CreditCardView::validateNumberOfCertification() const {
    // The type "身份证" is checked by Identify::verify; every other type uses the character pattern.
    auto data = dataSource.lock();
    if (!data) return false;
    if (data->typeOfCertification() == "身份证") return Identify::verify(data->numberOfCertification);
    return validateCerNumberOfNonIdCard(data->numberOfCertification);
}

// The tip label is created once and then moved each time. It sits right-aligned above the owner
// row, whose frame is converted into scroll view coordinates, and is brought to the front so the
// table border doesn't cover it. If the field has no superview, the tip is placed at the origin.
void CreditCardView::showOwnerNameErrorTip() {
    if (!errorTipLabel) {
        errorTipLabel = ViewHelper::getRedTipLabelWithX(0, 0, Context::current().text("guestNameInvalidPrompt"));
        scrollView->addSubview(errorTipLabel);
    }
    auto field = textFieldDictionary[kOwnerTag];
    const kit::Rect row = field->superview() ? field->superview()->convertRectTo(field->superview()->bounds(), scrollView.get())
                                             : kit::Rect{};
    const kit::Size size = errorTipLabel->frame().size;
    errorTipLabel->setFrame({ViewHelper::getRightX(row) - size.width, row.origin.y - size.height, size.width, size.height});
    errorTipLabel->hidden = false;
    scrollView->bringSubviewToFront(errorTipLabel.get());
}

std::optional<bool> CreditCardView::textFieldTextIsValidate(kit::TextField& field) {
    const int tag = field.tag;
    bool valid = true;
    // isClickSubmitBtn is true only while submitBtnClicked runs. Outside a submit, an empty field
    // is never marked.
    if (!isClickSubmitBtn && field.text().empty()) {
        valid = true;
    } else if (tag == kCardNumberTag || tag == kVerificationTag || tag == kCertificationTag) {
        valid = tag == kCardNumberTag ? validateCardNumber()
                : tag == kVerificationTag ? validateVerificationNumber()
                                          : validateNumberOfCertification();
        if (!valid) firstTable->addShowBorderRow(tag);
    } else if (tag == kOwnerTag) {
        // Empty owner text gets a red cross and a border. A non-empty name that fails the
        // guest-name rule is marked by the tip and the border instead.
        auto* tip = dynamic_cast<TextField_Tip*>(&field);
        if (field.text().empty()) {
            if (tip) tip->showRedCrossFlag = true;
            firstTable->addShowBorderRow(kOwnerTag);
            valid = false;
        } else if (!AuxiliaryFunc::validateHotelGuestName(field.text())) {
            // Marked by border and tip, not by a cross.
            showOwnerNameErrorTip();
            if (tip) tip->showRedCrossFlag = false;
            firstTable->addShowBorderRow(kOwnerTag);
        }
    }
    // Redrawn on every call, so a border added above shows at once.
    firstTable->refreshBorders();
    return valid;
}

// Rows are checked top to bottom, so firstViewOfValidateFail is the highest failing row. The owner
// name rule runs only when rows 0 to 3 all passed. For example, with no bank chosen and a bad
// owner name, only row 0 fails, and no name tip appears. A bad name adds no row to the list; the
// tip marks it. Row 5 is always checked.
bool CreditCardView::validateInputContent() {
    auto data = dataSource.lock();
    if (!data) return false;
    firstTableValidateFailRows.clear();
    firstViewOfValidateFail.reset();
    bool valid = true;
    auto fail = [&](int row, const std::shared_ptr<kit::View>& view) {
        valid = false;
        firstTableValidateFailRows.push_back(row);
        if (!firstViewOfValidateFail) firstViewOfValidateFail = view;
    };
    // A negative checked index means no bank has been chosen.
    if (data->bankOfCardRadioViewDataSource()->checkedItemIndex() < 0) fail(0, bankCell);
    if (!validateCardNumber()) fail(1, textFieldDictionary[kCardNumberTag]);
    if (!validateVerificationNumber()) fail(2, textFieldDictionary[kVerificationTag]);
    if (!validateCreditCardValidDate()) fail(3, validDateCell);
    const bool earlierPassed = valid;
    auto owner = textFieldDictionary[kOwnerTag];
    if (isEmpty(data->ownerName)) {
        fail(4, owner);
        owner->showRedCrossFlag = true;
    } else if (earlierPassed && !AuxiliaryFunc::validateHotelGuestName(data->ownerName)) {
        valid = false;
        if (!firstViewOfValidateFail) firstViewOfValidateFail = owner;
        showOwnerNameErrorTip();
        owner->showRedCrossFlag = false;
    }
    if (!validateNumberOfCertification()) fail(5, textFieldDictionary[kCertificationTag]);
    return valid;
}

// Redraws the borders from this submit's failed rows alone, then lets each field refresh its own
// state.
void CreditCardView::markValidateFailViewsRedBorder() {
    firstTable->clearRedBorderRows();
    for (int row : firstTableValidateFailRows) firstTable->addShowBorderRow(row);
    firstTable->refreshBorders();
    for (const auto& [tag, field] : textFieldDictionary) field->setState();
}

// Editing ends before validation, so the field in use commits its text through didEndEditing
// first. On success the delegate takes over. Otherwise the form scrolls to the first failure and
// outlines the failed rows. The flag is cleared again afterwards.
void CreditCardView::submitBtnClicked() {
    isClickSubmitBtn = true;
    Context::current().addRecord("HJH");
    endCurrentEditing();
    if (validateInputContent()) {
        if (auto target = delegate.lock()) target->submitBtnClicked();
    } else {
        if (firstViewOfValidateFail) ViewHelper::scrollUIView(*firstViewOfValidateFail, *scrollView);
        markValidateFailViewsRedBorder();
    }
    isClickSubmitBtn = false;
}

// ---- choices ----

void CreditCardView::showInMask(std::shared_ptr<MaskView>& mask, const std::shared_ptr<kit::View>& content) {
    // The mask is created once per slot, around the content it is first given, and reused for
    // later shows.
    if (!mask) mask = MaskView::initWithContentView(content, 1, 0);
    mask->show();
}

// Only row 0 (bank) and row 3 (validity date) open choosers. Each chooser is created on first use.
// The date picker is reloaded from the same data source object when it is opened again.
void CreditCardView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    endCurrentEditing();
    table.deselectRow(path, false);
    auto data = dataSource.lock();
    if (!data) return;
    auto me = std::static_pointer_cast<RadioViewDelegate>(self());
    if (path.row == 0) {
        Context::current().addRecord("HJA");
        if (!bankRadioView) bankRadioView = RadioView::initWithDataSource(data->bankOfCardRadioViewDataSource(), me);
        showInMask(bankRadioViewMaskView, bankRadioView);
    } else if (path.row == 3) {
        Context::current().addRecord("HJE");
        if (!periodOfValidityView) {
            periodOfValidityViewDataSource = std::make_shared<CreditCardPeriodOfValidityDataSource>();
            periodOfValidityView = LeftRightPickerView::create<CreditCardPeriodOfValidityView>(
                std::static_pointer_cast<LeftRightPickerViewDelegate>(self()), periodOfValidityViewDataSource);
        } else {
            periodOfValidityView->reloadWithDataSource(periodOfValidityViewDataSource);
        }
        showInMask(periodOfValidityViewMaskView, periodOfValidityView);
    }
}

// Opens the certificate type chooser, created on first use and reused after that like the bank
// chooser.
void CreditCardView::cardTypeBtnClicked() {
    endCurrentEditing();
    auto data = dataSource.lock();
    if (!data) return;
    Context::current().addRecord("HJF");
    if (!typeOfCerRadioView)
        typeOfCerRadioView = RadioView::initWithDataSource(data->typeOfCertificationRadioViewDataSource(),
                                                           std::static_pointer_cast<RadioViewDelegate>(self()));
    showInMask(typeOfCerRadioViewMaskView, typeOfCerRadioView);
}

// Does nothing unless the choice changed. A new bank rebuilds row 0 with the bank's text and
// clears its border. A new certificate type only changes the label text. The number is checked
// against the new type's rule at submit.
void CreditCardView::RadioViewItemClicked(RadioView& radioView, unsigned, bool itemChanged) {
    if (!itemChanged) return;
    auto data = dataSource.lock();
    if (!data) return;
    if (&radioView == bankRadioView.get()) {
        auto bank = data->bankOfCardRadioViewDataSource()->checkedItemText();
        if (!bank) return;
        bankCell = getBankCellWithContentStr(bank);
        firstTableViewDataSource->replaceCellViewAtIndex(0, bankCell);
        firstTable->reloadData();
        firstTable->removeShowBorderRow(0);
        firstTable->refreshBorders();
    } else if (&radioView == typeOfCerRadioView.get()) {
        typeOfCerLabel->text = data->typeOfCertification();
        typeOfCerLabel->setNeedsDisplay();
    }
}

// A negative subIndex is ignored. The month is printed without zero padding, so month 5 shows as
// "5月". The year and month are stored as strings. setWithSubRow records the choice, taking the sub
// index first.
void CreditCardView::selectMainIndexSubIndex(int mainIndex, int subIndex) {
    auto data = dataSource.lock();
    if (subIndex < 0 || !data || !periodOfValidityViewDataSource) return;
    const int year = periodOfValidityViewDataSource->getyearByIndex(mainIndex);
    const int month = periodOfValidityViewDataSource->getMonthByMainIndex(mainIndex, subIndex);
    validDateCell = getValidDateWithContentStr(std::to_string(year) + "年" + std::to_string(month) + "月");
    firstTableViewDataSource->replaceCellViewAtIndex(3, validDateCell);
    firstTable->removeShowBorderRow(3);
    firstTable->reloadData();
    firstTable->refreshBorders();
    data->validYear = std::to_string(year);
    data->validMonth = std::to_string(month);
    periodOfValidityViewDataSource->setWithSubRow(subIndex, mainIndex);
}
