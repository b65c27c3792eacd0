// The hotel order form: what is booked, the input table (room count, hold-until time, one guest
// per room, mobile number), the guarantee note and the submit button over the booking steps. It
// checks the inputs, marks what is wrong and asks its delegate to submit only when all pass.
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

// Declares the hotel order form view, which is the delegate of its own table, of its text fields
// (as a tip delegate) and of its radio views, so row, scroll, field and radio events all reach
// this one object. It holds its data source and its delegate only through weak pointers, so it
// keeps neither alive. Every input is known by an integer tag, and several maps keyed by tag hold
// the fields and each guest's widgets. rowOfTag turns a tag into a table row, and the rows that
// fail their checks are kept as row numbers.
class CellTableView;
class CustomSearchBar;
class FillHotelOrderViewDataSource;
class MaskView;
class TableCellViewDataSource;
class TextField_Tip;
namespace kit {
class Button;
class Image;
class ImageView;
class Label;
class ScrollView;
class TableViewCell;
}  // namespace kit

// The form holds this only through a weak pointer, so the object that submits the order must
// outlive the form for the call to arrive.
class FillHotelOrderViewDelegate {
public:
    virtual ~FillHotelOrderViewDelegate() = default;
    virtual void submitOrderClicked() = 0;
};

class FillHotelOrderView : public kit::View,
                           public kit::TableViewDelegate,
                           public TextFieldTipDelegateProtocol,
                           public RadioViewDelegate {
public:
    // The mobile-number tag, kept apart from the guest tags so that rowOfTag and the length limit
    // can tell the mobile field from the guest fields.
    static constexpr int kPhoneTag = 100;
    static constexpr float kGap = 7;
    static constexpr float kEditRowHeight = 42;

    // Builds the view and hands it back as a shared_ptr. Both arguments are weak pointers, so the
    // caller must keep the data source and the delegate alive.
    static std::shared_ptr<FillHotelOrderView> initWithDataSource(std::weak_ptr<FillHotelOrderViewDataSource> dataSource,
                                                                  std::weak_ptr<FillHotelOrderViewDelegate> delegate);
    ~FillHotelOrderView() override;
    std::string className() const override { return "FillHotelOrderView"; }

    // The submit button: checks every input; all valid, the delegate submits.
    void submitOrderClicked();
    void fillCurrentEditingTextFieldsToDataSource();
    void currentEditingTextFieldEndEditing();
    bool validateInputContent();
    bool validatePhoneNumberWithValidateEmptyFlag(bool validateEmptyFlag);
    bool validateGuestNameByTag(int tag, bool validateEmptyFlag);
    // 100 -> 11 (UTF-8 bytes); any other tag -> 50 (a CJK character counts 2).
    static unsigned getMaxLengthByTextFieldTag(int tag);
    // Characters from U+4E00 to U+9FFF.
    static unsigned getChineseNumber(const std::string& text);
    // The row of a field's tag: guest i at i + 2, the mobile number below the last guest.
    int rowOfTag(int tag);

    // Field events (through the shared tip delegate, or straight from a guest's search bar).
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    void didBeginEditing(kit::TextField& field) override;
    void didEndEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    std::optional<bool> shouldChangeCharacters(kit::TextField& field, kit::Range range, const std::string& text) override;
    void searchBarTextDidChange(int tag);

    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void RadioViewItemClicked(RadioView& radioView, unsigned itemClicked, bool itemChanged) override;

    // These are weak pointers, so the view never extends the life of the data source or the
    // delegate.
    std::weak_ptr<FillHotelOrderViewDataSource> dataSource;
    std::weak_ptr<FillHotelOrderViewDelegate> delegate;
    float tableLeftRightGap = 8;
    float tableWidth = 0;
    std::shared_ptr<TableCellViewDataSource> tableViewDataSource;
    std::shared_ptr<TextFieldTipDelegateObject> tipDelegateObject;
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::View> phaseView;
    // The field that has focus at present. The methods that fill or end the current editing act on
    // this field.
    std::shared_ptr<kit::TextField> currEditingTextField;
    std::shared_ptr<RadioView> selectRoomNumberRadioView, reservationTimeRadio;
    std::shared_ptr<MaskView> selectRoomNumberRadioViewMaskView, reservationTimeRadioMaskView;
    std::shared_ptr<CellTableView> cellTableView;
    std::shared_ptr<kit::View> borderView;
    std::shared_ptr<kit::Button> submitBtn;
    std::shared_ptr<kit::Label> guaranteeLabel;
    // Text fields keyed by tag. The keys are the same integers that rowOfTag maps to table rows.
    std::map<int, std::shared_ptr<kit::TextField>> textFieldDictionary, nextTextFieldDictionary;
    std::shared_ptr<kit::TextField> lastAddedTextField;
    std::shared_ptr<kit::View> currShouldEditTextField;
    std::shared_ptr<kit::Image> rightChevronImage, xuXianImage;
    // Row numbers, not tags, of the inputs whose check failed. Tags must pass through rowOfTag
    // before they are stored here.
    std::vector<int> validateFailedRows;
    std::shared_ptr<kit::Label> errorTipLabel;
    // Holds -1 while no error tip is shown. Otherwise it holds the tag of the field that the tip
    // belongs to.
    int showingErrorTipTextFieldTag = -1;
    bool isSubmitValidate = false;
    // Per-guest widgets keyed by the same tag as that guest's field: the tip label, the search bar
    // and the text field.
    std::map<int, std::shared_ptr<kit::Label>> ruZhuRenTipLabelDic;
    std::map<int, std::shared_ptr<CustomSearchBar>> ruZhuRenSearchBarDic;
    std::map<int, std::shared_ptr<TextField_Tip>> ruZhuRenTextFieldDic;
    // Holds -1 while no field is being edited.
    int currEditTag = -1;

private:
    void build();
    float addTopInfoView();
    void addFillInfoTableWithY(float y);
    void addCellViewToTableDataSource();
    std::shared_ptr<kit::TableViewCell> getRoomNumberCellWithWidth(float width);
    std::shared_ptr<kit::TableViewCell> getReservationTimeCellWithWidth(float width);
    std::shared_ptr<kit::TableViewCell> getGuestNameCell(const std::string& name, int tag);
    std::shared_ptr<kit::View> getTitleAndEditCellWithTitle(const std::string& title, float width,
                                                            const std::string& text, int tag,
                                                            const std::string& placeholder, int keyboardType,
                                                            int returnType);
    void addGuaranteeLabelWithY(float y);
    void addSubmmitBtnWithY(float y);
    void setSubmitBtnTitle();
    void refeshSubmitBtnAndGuaranteeLabel();
    void refreshReservationTimeCell();
    void rebuildRowsForRoomCount();
    void showGuestNameErrorTip(int tag);
    void hideErrorTip();
    void markValidateFailViewsRedBorder();
    void hideRedBorderByTextFieldTag(int tag);
    void addShowBorderRow(int row);
    // The radio and mask pointers are passed by non-const reference, so this method can replace or
    // reset the member it is given and not just a copy.
    void showMask(std::shared_ptr<RadioView>& radio, std::shared_ptr<MaskView>& mask,
                  const std::shared_ptr<RadioViewDataSource>& list);
    void scrollIntoView(kit::View& view);
    // The tag is an out-parameter. It is written through the pointer when the field belongs to a
    // guest's search bar.
    bool isGuestBarField(const kit::TextField& field, int* tag) const;
    std::shared_ptr<FillHotelOrderView> self();
};
