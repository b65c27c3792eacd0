// The credit-card guarantee form: bank, card number, verification code, expiry, holder and
// identity document in one bordered table, the amount and cancellation notice, and the submit
// button. It filters typing, checks each field when it is left and the whole form on submit.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/screens/orders/radio_view.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "hotel/screens/hotel_pickers.h"
#include "ui/pickers/left_right_picker_view.h"

class CellTableView;
class CreditCardViewDataSourceImp;
class MaskView;
class TableCellViewDataSource;
class TextField_Tip;
namespace kit {
class Button;
class Label;
class ScrollView;
class TableViewCell;
}  // namespace kit

class CreditCardViewDelegate {
public:
    virtual ~CreditCardViewDelegate() = default;
    virtual void submitBtnClicked() = 0;
};

class CreditCardView : public kit::View,
                       public kit::TableViewDelegate,
                       public TextFieldTipDelegateProtocol,
                       public RadioViewDelegate,
                       public LeftRightPickerViewDelegate {
public:
    enum Tag { kCardNumberTag = 1, kVerificationTag = 2, kOwnerTag = 4, kCertificationTag = 5 };
    static constexpr float kFieldRowHeight = 52;

    static std::shared_ptr<CreditCardView> initWithDataSource(std::weak_ptr<CreditCardViewDataSourceImp> dataSource,
                                                              std::weak_ptr<CreditCardViewDelegate> delegate);
    ~CreditCardView() override;
    std::string className() const override { return "CreditCardView"; }

    void submitBtnClicked();
    void cardTypeBtnClicked();
    bool validateInputContent();
    void markValidateFailViewsRedBorder();
    bool validateCardNumber() const;
    bool validateVerificationNumber() const;
    bool validateCreditCardValidDate() const;
    bool validateNumberOfCertification() const;
    // ASCII letters and digits with single inner hyphens, 1 to 30 long.
    static bool validateCerNumberOfNonIdCard(const std::optional<std::string>& text);
    // 1, 2, 5 -> 30, 3, 30 (UTF-8 bytes); 4 -> 50 (a CJK character counts 2); others 0.
    static unsigned getMaxLengthByTextFieldTag(int tag);

    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range, const std::string& text) override;

    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void RadioViewItemClicked(RadioView& radioView, unsigned itemClicked, bool itemChanged) override;
    void selectMainIndexSubIndex(int mainIndex, int subIndex) override;

    std::weak_ptr<CreditCardViewDataSourceImp> dataSource;
    std::weak_ptr<CreditCardViewDelegate> delegate;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<CellTableView> firstTable;
    std::shared_ptr<kit::View> firstTableBorder;
    std::shared_ptr<TableCellViewDataSource> firstTableViewDataSource;
    std::shared_ptr<kit::TableViewCell> bankCell, validDateCell, ownerCell;
    std::map<int, std::shared_ptr<TextField_Tip>> textFieldDictionary, nextTextFieldDictionary;
    std::shared_ptr<TextField_Tip> lastAddedTextField, currEditingTextField;
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegateObject;
    std::shared_ptr<RadioView> bankRadioView, typeOfCerRadioView;
    std::shared_ptr<MaskView> bankRadioViewMaskView, typeOfCerRadioViewMaskView, periodOfValidityViewMaskView;
    std::shared_ptr<CreditCardPeriodOfValidityView> periodOfValidityView;
    std::shared_ptr<CreditCardPeriodOfValidityDataSource> periodOfValidityViewDataSource;
    std::shared_ptr<kit::Label> typeOfCerLabel;
    std::shared_ptr<kit::Button> submitButton;
    kit::Color placeHolderColor = kit::Color::rgb(0xB0B0B0);
    std::vector<int> firstTableValidateFailRows;
    std::shared_ptr<kit::View> firstViewOfValidateFail;
    std::shared_ptr<kit::Label> errorTipLabel;
    bool isClickSubmitBtn = false;

private:
    void build();
    void addFirstTableToScrollView();
    std::shared_ptr<kit::View> getNoticeViewWithWidth(float width, float y);
    void addSubmitBtnToScrollViewWithY(float y);
    std::shared_ptr<kit::TableViewCell> getBankCellWithContentStr(const std::optional<std::string>& bank);
    std::shared_ptr<kit::TableViewCell> getValidDateWithContentStr(const std::optional<std::string>& text);
    std::shared_ptr<kit::TableViewCell> choiceCell(const std::string& title, const std::optional<std::string>& value,
                                                   const std::string& placeholder);
    std::shared_ptr<kit::TableViewCell> getTitleAndEditCellWithTitle(const std::string& title, int tag,
                                                                     const std::optional<std::string>& text,
                                                                     const std::string& placeholder,
                                                                     kit::KeyboardType keyboard,
                                                                     kit::ReturnKeyType returnKey, float rightGap);
    std::shared_ptr<kit::TableViewCell> getCardTypeAndCardNumCell();
    std::shared_ptr<TextField_Tip> makeField(int tag, const kit::Rect& frame, const std::optional<std::string>& text,
                                             const std::string& placeholder, kit::KeyboardType keyboard,
                                             kit::ReturnKeyType returnKey);
    void showOwnerNameErrorTip();
    void hideRedBorderByTextFieldTag(int tag);
    void endCurrentEditing();
    void showInMask(std::shared_ptr<MaskView>& mask, const std::shared_ptr<kit::View>& content);
    std::shared_ptr<CreditCardView> self();
};
