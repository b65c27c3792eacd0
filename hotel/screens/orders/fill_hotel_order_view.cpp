#include "hotel/screens/orders/fill_hotel_order_view.h"

#include <algorithm>

#include "context/auxiliary_func.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "hotel/screens/orders/order_skin.h"
#include "hotel/screens/hotel_phase_view.h"
#include "hotel/screens/orders/fill_hotel_order_view_data_source.h"
#include "kit/base/utf16.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/text.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/inputs/custom_search_bar.h"
#include "ui/inputs/text_field_tip.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/masks/mask_view.h"

namespace {

constexpr const char* kGuaranteeNoteText = "说明:因酒店房间紧张，需信用卡担保，以便保留房间";
constexpr const char* kGuestHint = "输入真实姓名,以便顺利入住酒店";

// Weighted length of a guest name: every character once, CJK ideographs twice.
unsigned guestNameWeight(const std::string& text) {
    return static_cast<unsigned>(kit::utf16Length(text)) + FillHotelOrderView::getChineseNumber(text);
}

}  // namespace

std::shared_ptr<FillHotelOrderView> FillHotelOrderView::self() {
    return std::static_pointer_cast<FillHotelOrderView>(shared_from_this());
}

std::shared_ptr<FillHotelOrderView> FillHotelOrderView::initWithDataSource(
    std::weak_ptr<FillHotelOrderViewDataSource> dataSource, std::weak_ptr<FillHotelOrderViewDelegate> delegate) {
    auto view = std::make_shared<FillHotelOrderView>();
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    view->build();
    return view;
}

FillHotelOrderView::~FillHotelOrderView() {
    if (cellTableView) cellTableView->setAllAddedLayerDelegateToNil();
}

unsigned FillHotelOrderView::getMaxLengthByTextFieldTag(int tag) { return tag == kPhoneTag ? 11 : 50; }

unsigned FillHotelOrderView::getChineseNumber(const std::string& text) {
    unsigned count = 0;
    for (size_t at = 0; at < text.size();) {
        const auto ch = kit::decodeUtf8(text, at);
        if (ch.bytes == 0) break;
        if (ch.codePoint >= 0x4E00 && ch.codePoint <= 0x9FFF) ++count;
        at += ch.bytes;
    }
    return count;
}

int FillHotelOrderView::rowOfTag(int tag) {
    auto data = dataSource.lock();
    const int rooms = data ? data->orderRoomCount() : 0;
    return (tag == kPhoneTag ? rooms : tag) + 2;
}

void FillHotelOrderView::build() {
    Context& context = Context::current();
    const float width = context.screenWidth();
    setFrame({0, 0, width, context.screenHeight() - 45});
    backgroundColor = kit::Color::clear();
    tableWidth = width - 2 * tableLeftRightGap;
    rightChevronImage = context.image("rightChevronImage");
    xuXianImage = context.image("xuXianImage");

    scrollView = std::make_shared<kit::ScrollView>(bounds());
    scrollView->delegate = std::static_pointer_cast<kit::TableViewDelegate>(self());
    scrollView->directionalLockEnabled = true;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setContentSize({width, frame().size.height + 1});
    addSubview(scrollView);

    const float topBottom = addTopInfoView();
    addFillInfoTableWithY(topBottom + kGap);
    const float tableBottom = ViewHelper::getBottomY(borderView->frame());
    addGuaranteeLabelWithY(tableBottom + kGap);
    addSubmmitBtnWithY(ViewHelper::getBottomY(guaranteeLabel->frame()) + kGap);
    refeshSubmitBtnAndGuaranteeLabel();

    // The steps sit on the bottom edge, above the page.
    phaseView = HotelPhaseView::initWithPhaseIndexBottomY(2, frame().size.height);
    addSubview(phaseView);
}

float FillHotelOrderView::addTopInfoView() {
    auto data = dataSource.lock();
    const float width = frame().size.width;
    auto box = std::make_shared<kit::View>(kit::Rect{0, 0, width, 0});
    box->backgroundColor = kit::Color::whiteColor();
    float y = 10;
    auto place = [&](const std::shared_ptr<kit::Label>& label, float x, float maxWidth) {
        kit::Size size = label->frame().size;
        label->setFrame({x, y, std::min(size.width, maxWidth), size.height});
        box->addSubview(label);
        return size.height;
    };
    y += place(OrderSkin::fittedLabel(data ? data->hotelName() : "", kit::Font::boldSystem(16), kit::Color::black()), 12, width - 12) + 6;
    y += place(OrderSkin::fittedLabel(data ? data->roomType() : "", kit::Font::system(13), kit::Color::black()), 12, width - 24) + 6;
    y += place(OrderSkin::fittedLabel(data ? data->topViewThrdLineText() : "", kit::Font::system(13), OrderSkin::content()), 12, width - 24) + 6;
    auto in = OrderSkin::fittedLabel(data ? data->checkInDateText() : "", kit::Font::system(13), OrderSkin::content());
    auto out = OrderSkin::fittedLabel(data ? data->checkOutDateText() : "", kit::Font::system(13), OrderSkin::content());
    auto stay = OrderSkin::fittedLabel(data ? data->stayDays() : "", kit::Font::system(13), OrderSkin::content());
    place(in, 12, width);
    place(out, ViewHelper::getRightX(in->frame()) + 13, width);
    const float lineHeight = place(stay, width - 12 - stay->frame().size.width, width);
    y += lineHeight + 6;
    auto vendor = OrderSkin::fittedLabel("", kit::Font::system(11), OrderSkin::vendorInfo());
    const std::string vendorName = data ? data->vendorName() : "";
    if (!vendorName.empty()) {
        vendor->text = Context::current().text("vendorInfoPrefix") + vendorName;
        vendor->sizeToFit();
    }
    y += place(vendor, 12, width - 24);
    box->setFrame({0, 0, width, y + 12});
    ViewHelper::addSawtoothHLineImageViewToBottom(*box);
    scrollView->addSubview(box);
    return y + 12;
}

void FillHotelOrderView::addFillInfoTableWithY(float y) {
    const kit::EdgeInsets insets = ViewGenerator::getCommonTableEdgeInsets();
    cellTableView = std::make_shared<CellTableView>(kit::Rect{tableLeftRightGap, y + insets.top, tableWidth, 100});
    ViewGenerator::setAttributesForTableView(*cellTableView, false);
    tableViewDataSource = std::make_shared<TableCellViewDataSource>();
    addCellViewToTableDataSource();
    cellTableView->dataSource = tableViewDataSource;
    cellTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self()));
    cellTableView->reloadData();
    cellTableView->sizeToFit();
    // Rows below the first height come into view only with a new layout.
    cellTableView->reloadData();
    borderView = ViewGenerator::getBorderViewForView(cellTableView, insets);
    borderView->userInteractionEnabled = true;
    scrollView->addSubview(borderView);
}

void FillHotelOrderView::addCellViewToTableDataSource() {
    auto data = dataSource.lock();
    if (!data) return;
    auto withLine = [&](const std::shared_ptr<kit::TableViewCell>& cell) {
        if (auto fit = std::dynamic_pointer_cast<FitSizeTableViewCell>(cell); fit && fit->addedContentView)
            ViewHelper::addXuXianImageViewToBottom(*fit->addedContentView, tableWidth);
        tableViewDataSource->addCellView(cell);
    };
    withLine(getRoomNumberCellWithWidth(tableWidth));
    withLine(getReservationTimeCellWithWidth(tableWidth));
    data->refreshGuestNames();
    const auto names = data->guestNames();
    for (int i = 0; i < data->orderRoomCount(); ++i)
        withLine(getGuestNameCell(static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : "", i));
    auto phone = getTitleAndEditCellWithTitle("手机号：", tableWidth, data->phoneNumber(), kPhoneTag, "用于订单确认",
                                              static_cast<int>(kit::KeyboardType::NumberPad),
                                              static_cast<int>(kit::ReturnKeyType::Done));
    auto cell = TableCellViewFactory::createCellViewWithContentView(phone);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    tableViewDataSource->addCellView(cell);
}

std::shared_ptr<kit::TableViewCell> FillHotelOrderView::getRoomNumberCellWithWidth(float width) {
    auto data = dataSource.lock();
    Text title("房间数", kit::Font::boldSystem(15), OrderSkin::title());
    Text accessory(data ? data->orderRoomCountAndPriceText() : "", kit::Font::system(13), OrderSkin::orange());
    return ViewHelper::getTitleCellViewTitleText(title, &accessory, rightChevronImage, width);
}

std::shared_ptr<kit::TableViewCell> FillHotelOrderView::getReservationTimeCellWithWidth(float width) {
    auto data = dataSource.lock();
    const bool canTap = data && data->reservationCellCanBeClicked();
    Text title("房间保留到", kit::Font::boldSystem(15), OrderSkin::title());
    Text accessory(data ? data->reservationTime() : "", kit::Font::system(13), OrderSkin::orange());
    auto cell = ViewHelper::getTitleCellViewTitleText(title, &accessory, canTap ? rightChevronImage : nullptr, width);
    if (!canTap) cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    return cell;
}

std::shared_ptr<kit::View> FillHotelOrderView::getTitleAndEditCellWithTitle(const std::string& title, float width,
                                                                             const std::string& text, int tag,
                                                                             const std::string& placeholder,
                                                                             int keyboardType, int returnType) {
    if (!tipDelegateObject)
        tipDelegateObject =
            std::make_shared<TextFieldTipDelegateObject>(std::static_pointer_cast<TextFieldTipDelegateProtocol>(self()));
    auto row = std::make_shared<kit::View>(kit::Rect{0, 0, width, kEditRowHeight});
    row->backgroundColor = kit::Color::whiteColor();
    auto field = TextField_Tip::create({10, 0, width - 10, kEditRowHeight});
    field->delegate = tipDelegateObject;
    field->showRedBorderFlag = false;
    field->setLeftGap(-3);
    field->clearButtonMode = kit::TextFieldViewMode::WhileEditing;
    field->keyboardType = static_cast<kit::KeyboardType>(keyboardType);
    field->returnKeyType = static_cast<kit::ReturnKeyType>(returnType);
    field->backgroundColor = kit::Color::whiteColor();
    field->font = kit::Font::system(14);
    field->contentVerticalAlignment = kit::ContentVerticalAlignment::Center;
    field->placeholder = placeholder;
    field->setText(text);
    field->tag = tag;
    auto label = OrderSkin::fittedLabel(title, kit::Font::boldSystem(15), OrderSkin::title());
    label->setFrame({0, 0, label->frame().size.width + 8, kEditRowHeight});
    field->setLeftView(label, kit::TextFieldViewMode::Always);
    if (title.empty()) {
        label->hidden = true;
        field->hidden = true;
        ruZhuRenTextFieldDic[tag] = field;
    }
    textFieldDictionary[tag] = field;
    if (lastAddedTextField) nextTextFieldDictionary[lastAddedTextField->tag] = field;
    lastAddedTextField = field;
    row->addSubview(field);
    return row;
}

std::shared_ptr<kit::TableViewCell> FillHotelOrderView::getGuestNameCell(const std::string& name, int tag) {
    auto row = getTitleAndEditCellWithTitle("", tableWidth, name, tag, "", static_cast<int>(kit::KeyboardType::Default),
                                            static_cast<int>(kit::ReturnKeyType::Next));
    auto title = OrderSkin::fittedLabel("入住人：", kit::Font::boldSystem(15), kit::Color::black());
    title->setFrame({9, 11, title->frame().size.width, title->frame().size.height});
    row->addSubview(title);
    const float x = ViewHelper::getRightX(title->frame()) - 10;
    auto bar = std::make_shared<CustomSearchBar>(
        kit::Rect{x, -1, tableWidth - title->frame().size.width + 8, kEditRowHeight}, 0);
    bar->layer.borderColor = kit::Color::whiteColor();
    bar->layer.borderWidth = 1;
    bar->backgroundColor = kit::Color::whiteColor();
    bar->tag = tag;
    if (const auto& field = bar->textFieldView()) {
        field->background = nullptr;
        field->setText(name);
        field->keyboardType = kit::KeyboardType::Default;
        field->returnKeyType = kit::ReturnKeyType::Next;
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(
            std::static_pointer_cast<TextFieldTipDelegateProtocol>(self()));
        std::weak_ptr<FillHotelOrderView> weak = self();
        field->addAction(kit::ControlEventEditingChanged, [weak, tag](kit::Control&) {
            if (auto form = weak.lock()) form->searchBarTextDidChange(tag);
        });
    }
    row->addSubview(bar);
    ruZhuRenSearchBarDic[tag] = bar;
    auto hint = OrderSkin::fittedLabel(kGuestHint, kit::Font::system(14), kit::Color::rgb(0xC8C8CB));
    hint->setFrame({x + 18, 11, hint->frame().size.width, hint->frame().size.height});
    hint->userInteractionEnabled = false;
    hint->hidden = !name.empty();
    row->addSubview(hint);
    ruZhuRenTipLabelDic[tag] = hint;
    auto cell = TableCellViewFactory::createCellViewWithContentView(row);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    return cell;
}

void FillHotelOrderView::addGuaranteeLabelWithY(float y) {
    guaranteeLabel = OrderSkin::fittedLabel(kGuaranteeNoteText, kit::Font::system(12), OrderSkin::content());
    guaranteeLabel->setFrame({11, y, guaranteeLabel->frame().size.width, guaranteeLabel->frame().size.height});
    scrollView->addSubview(guaranteeLabel);
}

void FillHotelOrderView::addSubmmitBtnWithY(float y) {
    Context& context = Context::current();
    submitBtn = kit::Button::create(kit::ButtonType::Custom, {6, y, context.screenWidth() - 12, 44});
    if (auto image = context.image("serviceDateOKImage")) submitBtn->setBackgroundImage(image->stretchable(10, 10));
    std::weak_ptr<FillHotelOrderView> weak = self();
    submitBtn->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto form = weak.lock()) form->submitOrderClicked();
    });
    scrollView->addSubview(submitBtn);
    setSubmitBtnTitle();
}

void FillHotelOrderView::setSubmitBtnTitle() {
    auto data = dataSource.lock();
    submitBtn->setTitle(data && data->currentReservationTimeNeedGuarantee() ? "使用信用卡担保" : "提交订单");
}

void FillHotelOrderView::refeshSubmitBtnAndGuaranteeLabel() {
    auto data = dataSource.lock();
    const bool need = data && data->currentReservationTimeNeedGuarantee();
    guaranteeLabel->hidden = !need;
    kit::Rect button = submitBtn->frame();
    button.origin.y = need ? ViewHelper::getBottomY(guaranteeLabel->frame()) + kGap : guaranteeLabel->frame().origin.y;
    submitBtn->setFrame(button);
    setSubmitBtnTitle();
    const float bottom = ViewHelper::getBottomY(button) + kGap;
    scrollView->setContentSize({scrollView->contentSize().width, std::max(bottom, frame().size.height + 1)});
}

void FillHotelOrderView::refreshReservationTimeCell() {
    auto cell = getReservationTimeCellWithWidth(tableWidth);
    if (auto fit = std::dynamic_pointer_cast<FitSizeTableViewCell>(cell); fit && fit->addedContentView)
        ViewHelper::addXuXianImageViewToBottom(*fit->addedContentView, tableWidth);
    tableViewDataSource->replaceCellViewAtIndex(1, cell);
    cellTableView->reloadData();
}

// ---- editing ----

bool FillHotelOrderView::isGuestBarField(const kit::TextField& field, int* tag) const {
    for (const auto& [key, bar] : ruZhuRenSearchBarDic) {
        if (bar->textFieldView().get() == &field) {
            if (tag) *tag = key;
            return true;
        }
    }
    return false;
}

void FillHotelOrderView::scrollIntoView(kit::View& view) { ViewHelper::scrollUIView(view, *scrollView); }

void FillHotelOrderView::fillCurrentEditingTextFieldsToDataSource() {
    auto data = dataSource.lock();
    if (!currEditingTextField || !data) return;
    const int tag = currEditingTextField->tag;
    if (tag == kPhoneTag) {
        data->setPhoneNumber(currEditingTextField->text());
        return;
    }
    if (tag < 0) return;
    auto& names = data->guestNames();
    if (names.size() <= static_cast<size_t>(tag)) names.resize(static_cast<size_t>(tag) + 1);
    names[static_cast<size_t>(tag)] = currEditingTextField->text();
}

void FillHotelOrderView::currentEditingTextFieldEndEditing() {
    if (auto it = ruZhuRenSearchBarDic.find(currEditTag); it != ruZhuRenSearchBarDic.end())
        if (const auto& field = it->second->textFieldView()) field->resignFirstResponder();
    if (auto tip = std::dynamic_pointer_cast<TextField_Tip>(currEditingTextField)) tip->endEditing(true);
    else if (currEditingTextField) currEditingTextField->resignFirstResponder();
    currEditingTextField.reset();
}

void FillHotelOrderView::didBeginEditing(kit::TextField& field) {
    Context& context = Context::current();
    int barTag = -1;
    if (isGuestBarField(field, &barTag)) {
        currEditTag = barTag;
        context.addRecord("HIE");
        hideRedBorderByTextFieldTag(barTag);
        currEditingTextField = ruZhuRenTextFieldDic[barTag];
        scrollIntoView(*ruZhuRenSearchBarDic[barTag]);
        return;
    }
    const int tag = field.tag;
    context.addRecord(tag == kPhoneTag ? "HIF" : "HIE");
    hideRedBorderByTextFieldTag(tag);
    currEditingTextField = std::dynamic_pointer_cast<kit::TextField>(field.shared_from_this());
    auto data = dataSource.lock();
    const bool lastGuest = data && tag == data->orderRoomCount() - 1;
    if (tag == kPhoneTag || lastGuest)
        scrollIntoView(*submitBtn);
    else
        scrollIntoView(field);
}

void FillHotelOrderView::didEndEditing(kit::TextField& field) {
    int barTag = -1;
    if (isGuestBarField(field, &barTag)) {
        // The hidden field holds the name and the data takes it. Its state shows only when the
        // editing is ended for the form (a scroll, a row tap, a submit), not on moving to
        // another guest.
        auto saved = currEditingTextField;
        currEditingTextField = ruZhuRenTextFieldDic[barTag];
        fillCurrentEditingTextFieldsToDataSource();
        currEditingTextField = saved;
        return;
    }
    auto saved = currEditingTextField;
    currEditingTextField = std::dynamic_pointer_cast<kit::TextField>(field.shared_from_this());
    fillCurrentEditingTextFieldsToDataSource();
    currEditingTextField = saved;
}

std::optional<bool> FillHotelOrderView::shouldReturn(kit::TextField& field) {
    int tag = field.tag;
    isGuestBarField(field, &tag);
    auto next = nextTextFieldDictionary.find(tag);
    if (next == nextTextFieldDictionary.end() || !next->second) {
        currentEditingTextFieldEndEditing();
        return true;
    }
    auto target = next->second;
    int targetTag = target->tag;
    if (auto bar = ruZhuRenSearchBarDic.find(targetTag); bar != ruZhuRenSearchBarDic.end() && target->hidden)
        bar->second->textFieldView()->becomeFirstResponder();
    else
        target->becomeFirstResponder();
    return true;
}

std::optional<bool> FillHotelOrderView::shouldChangeCharacters(kit::TextField& field, kit::Range range,
                                                              const std::string& text) {
    int barTag = -1;
    if (isGuestBarField(field, &barTag)) {
        // The bar cuts an overlong name after the change; a non-empty change hides the hint.
        if (!text.empty()) ruZhuRenTipLabelDic[barTag]->hidden = true;
        return true;
    }
    if (text.empty()) return true;
    if (field.tag == kPhoneTag && !AuxiliaryFunc::isNumberStr(text)) return false;
    // ASCII digits only: the number check above accepts digits of any script.
    if (field.tag == kPhoneTag && std::any_of(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; }))
        return false;
    return ViewHelper::textField(field, range, &text, getMaxLengthByTextFieldTag(field.tag), field.tag == kPhoneTag ? 1 : 0);
}

void FillHotelOrderView::searchBarTextDidChange(int tag) {
    auto bar = ruZhuRenSearchBarDic.find(tag);
    if (bar == ruZhuRenSearchBarDic.end()) return;
    const auto& field = bar->second->textFieldView();
    std::string text = field->text();
    bool cut = false;
    while (guestNameWeight(text) > getMaxLengthByTextFieldTag(tag)) {
        const kit::Range last = kit::characterBefore(text, kit::utf16Length(text));
        text = kit::utf16Prefix(text, last.location);
        cut = true;
    }
    if (cut) field->setText(text);
    ruZhuRenTipLabelDic[tag]->hidden = !text.empty();
    if (auto hidden = ruZhuRenTextFieldDic[tag]) hidden->setText(text);
}

void FillHotelOrderView::scrollViewDidScroll(kit::ScrollView& view) {
    if (&view == scrollView.get()) currentEditingTextFieldEndEditing();
}

// ---- checks ----

bool FillHotelOrderView::validatePhoneNumberWithValidateEmptyFlag(bool) {
    auto data = dataSource.lock();
    if (!data) return false;
    const std::string& phone = data->phoneNumber();
    return phone.size() >= 11 && std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool FillHotelOrderView::validateGuestNameByTag(int tag, bool validateEmptyFlag) {
    auto it = ruZhuRenTextFieldDic.find(tag);
    if (it == ruZhuRenTextFieldDic.end()) return true;
    auto& field = *it->second;
    field.showRedCrossFlag = true;
    const std::string& name = field.text();
    if (validateEmptyFlag && name.empty()) return false;
    if (AuxiliaryFunc::validateHotelGuestName(name)) return true;
    if (!errorTipLabel || errorTipLabel->hidden) {
        showGuestNameErrorTip(tag);
        field.showRedCrossFlag = false;
    }
    return false;
}

void FillHotelOrderView::showGuestNameErrorTip(int tag) {
    auto bar = ruZhuRenSearchBarDic.find(tag);
    if (bar == ruZhuRenSearchBarDic.end()) return;
    if (!errorTipLabel) {
        errorTipLabel = ViewHelper::getRedTipLabelWithX(0, 0, Context::current().text("guestNameInvalidPrompt"));
        scrollView->addSubview(errorTipLabel);
    }
    const kit::Rect target = bar->second->convertRectTo(bar->second->bounds(), scrollView.get());
    const kit::Size size = errorTipLabel->frame().size;
    errorTipLabel->setFrame({ViewHelper::getRightX(target) - size.width, target.origin.y - size.height, size.width, size.height});
    errorTipLabel->hidden = false;
    scrollView->bringSubviewToFront(errorTipLabel.get());
    showingErrorTipTextFieldTag = tag;
}

void FillHotelOrderView::hideErrorTip() {
    if (errorTipLabel) errorTipLabel->hidden = true;
    showingErrorTipTextFieldTag = -1;
}

void FillHotelOrderView::addShowBorderRow(int row) {
    cellTableView->addShowBorderRow(row);
    cellTableView->refreshBorders();
}

std::optional<bool> FillHotelOrderView::textFieldTextIsValidate(kit::TextField& field) {
    const int tag = field.tag;
    if (!isSubmitValidate && field.text().empty()) return true;
    bool valid;
    if (tag == kPhoneTag) {
        valid = validatePhoneNumberWithValidateEmptyFlag(isSubmitValidate);
        if (!valid) addShowBorderRow(rowOfTag(tag));
    } else {
        valid = validateGuestNameByTag(tag, isSubmitValidate);
        if (!valid) addShowBorderRow(rowOfTag(tag));
    }
    // The red tip stands for the error of its own field.
    if (!valid && errorTipLabel && !errorTipLabel->hidden && showingErrorTipTextFieldTag == tag) return true;
    return valid;
}

void FillHotelOrderView::hideRedBorderByTextFieldTag(int tag) {
    if (tag != kPhoneTag && showingErrorTipTextFieldTag == tag) hideErrorTip();
    cellTableView->removeShowBorderRow(rowOfTag(tag));
    cellTableView->refreshBorders();
}

bool FillHotelOrderView::validateInputContent() {
    auto data = dataSource.lock();
    if (!data) return false;
    bool valid = true;
    currShouldEditTextField.reset();
    if (!validatePhoneNumberWithValidateEmptyFlag(true)) {
        valid = false;
        validateFailedRows.push_back(rowOfTag(kPhoneTag));
        currShouldEditTextField = textFieldDictionary[kPhoneTag];
    }
    // The name being edited takes the tip first when it fails.
    if (currEditTag >= 0 && currEditTag < data->orderRoomCount()) {
        auto field = ruZhuRenTextFieldDic.find(currEditTag);
        if (field != ruZhuRenTextFieldDic.end() && !field->second->text().empty())
            validateGuestNameByTag(currEditTag, true);
    }
    bool guestFailed = false;
    for (int i = 0; i < data->orderRoomCount(); ++i) {
        if (validateGuestNameByTag(i, true)) continue;
        valid = false;
        validateFailedRows.push_back(i + 2);
        if (!guestFailed) currShouldEditTextField = ruZhuRenSearchBarDic[i];
        guestFailed = true;
    }
    return valid;
}

void FillHotelOrderView::markValidateFailViewsRedBorder() {
    cellTableView->resetBorders();
    for (int row : validateFailedRows) cellTableView->addShowBorderRow(row);
    cellTableView->refreshBorders();
    for (const auto& [tag, field] : textFieldDictionary)
        if (auto tip = std::dynamic_pointer_cast<TextField_Tip>(field)) tip->setState();
}

void FillHotelOrderView::submitOrderClicked() {
    isSubmitValidate = true;
    hideErrorTip();
    currentEditingTextFieldEndEditing();
    validateFailedRows.clear();
    const bool valid = validateInputContent();
    currEditTag = -1;
    if (!valid) {
        markValidateFailViewsRedBorder();
        if (currShouldEditTextField) scrollIntoView(*currShouldEditTextField);
        isSubmitValidate = false;
        return;
    }
    isSubmitValidate = false;
    if (auto target = delegate.lock()) target->submitOrderClicked();
}

// ---- rows and choices ----

std::optional<float> FillHotelOrderView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return cellTableView ? cellTableView->heightOfCellAtIndexPath(path) : 0;
}

void FillHotelOrderView::showMask(std::shared_ptr<RadioView>& radio, std::shared_ptr<MaskView>& mask,
                                  const std::shared_ptr<RadioViewDataSource>& list) {
    if (!radio) {
        radio = RadioView::initWithDataSource(list, std::static_pointer_cast<RadioViewDelegate>(self()));
        mask = MaskView::initWithContentView(radio, 1, 0);
    }
    mask->show();
}

void FillHotelOrderView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    if (delegate.expired()) return;
    currentEditingTextFieldEndEditing();
    table.deselectRow(path, false);
    auto data = dataSource.lock();
    if (!data) return;
    if (path.row == 0) {
        Context::current().addRecord("HIA");
        showMask(selectRoomNumberRadioView, selectRoomNumberRadioViewMaskView, data->selectRoomNumberRadioViewDataSource());
    } else if (path.row == 1 && data->reservationCellCanBeClicked()) {
        Context::current().addRecord("HID");
        showMask(reservationTimeRadio, reservationTimeRadioMaskView, data->reservationTimeRadioViewDataSource());
    }
}

void FillHotelOrderView::rebuildRowsForRoomCount() {
    hideErrorTip();
    cellTableView->resetBorders();
    tableViewDataSource->removeAllCellView();
    textFieldDictionary.clear();
    nextTextFieldDictionary.clear();
    lastAddedTextField.reset();
    ruZhuRenTextFieldDic.clear();
    ruZhuRenSearchBarDic.clear();
    ruZhuRenTipLabelDic.clear();
    currEditTag = -1;
    const float oldHeight = cellTableView->frame().size.height;
    addCellViewToTableDataSource();
    cellTableView->reloadData();
    cellTableView->sizeToFit();
    // Rows below the first height come into view only with a new layout.
    cellTableView->reloadData();
    const float change = cellTableView->frame().size.height - oldHeight;
    kit::Rect border = borderView->frame();
    border.size.height += change;
    borderView->setFrame(border);
    for (const auto& view : {std::static_pointer_cast<kit::View>(submitBtn), std::static_pointer_cast<kit::View>(guaranteeLabel)}) {
        kit::Rect f = view->frame();
        f.origin.y += change;
        view->setFrame(f);
    }
    scrollView->setContentSize({scrollView->contentSize().width, scrollView->contentSize().height + change});
}

void FillHotelOrderView::RadioViewItemClicked(RadioView& radioView, unsigned, bool itemChanged) {
    if (!itemChanged) return;
    auto data = dataSource.lock();
    if (!data) return;
    if (&radioView == selectRoomNumberRadioView.get()) {
        rebuildRowsForRoomCount();
        data->refreshReservationTimeRadioViewDataSource();
        if (reservationTimeRadio) reservationTimeRadio->reloadData();
        refeshSubmitBtnAndGuaranteeLabel();
        refreshReservationTimeCell();
    } else if (&radioView == reservationTimeRadio.get()) {
        refreshReservationTimeCell();
        refeshSubmitBtnAndGuaranteeLabel();
    }
}
