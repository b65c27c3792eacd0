// The order detail's view and its texts: hotel block, order block and the row of three actions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/screens/merchant_info_view.h"
#include "kit/ui/base/view.h"
#include "ui/buttons/buttons_view.h"

class HotelOrderLocal;
class RTLabel;

namespace kit {
class Button;
struct Font;
class ScrollView;
}  // namespace kit

class HotelOrderDetailDataSource : public MerchantInfoViewDataSource {
public:
    explicit HotelOrderDetailDataSource(std::shared_ptr<HotelOrderLocal> record);

    std::optional<std::string> getHotelOrderId() const;
    std::optional<std::string> getHotelOrderStatusStr() const;
    std::optional<std::string> getHotelOrderDate() const;
    std::optional<std::string> getPriceText() const;
    std::string getPayType() const { return "付款方式：前台自付"; }
    std::optional<std::string> getHotelOrderReservedDateStr() const;
    std::optional<std::string> getCheckInDate() const;
    std::optional<std::string> getCheckOutDate() const;
    std::optional<std::string> getRoomType() const;
    std::string getPeopleNamePrefix() const { return "入  住  人："; }
    std::optional<std::string> getPeopleName() const;

    std::optional<std::string> getHotelPoiId() const;
    int64_t getHotelOrderStatus() const;
    int64_t getHotelPoiStatus() const;
    int64_t getHotelPoiProperty() const;
    int64_t getHotelPoiRuzaRaduMode() const;
    int64_t getVendorId() const;
    double getLocationX() const;
    double getLocationY() const;
    std::optional<std::string> getHotelName() const;
    std::optional<std::string> getHotelAddress() const;
    // Open status (1 or 2), no reserved-until time or one still ahead, and not marked as
    // impossible to cancel.
    bool shouldShowCancelButton() const;
    std::vector<std::shared_ptr<ButtonProperty>> getButtonPropretyArray() const;

    // The hotel block.
    std::optional<std::string> shopName() const override { return getHotelName(); }
    std::optional<std::string> addressText() const override { return getHotelAddress(); }
    std::optional<std::string> telText() const override;
    int idx() const override { return 0; }
    std::optional<kit::Font> shopNameFont() const override;
    bool shopNameCanBeClicked() const override { return true; }

    std::shared_ptr<HotelOrderLocal> hotelOrderLocal;
    std::optional<std::string> checkInDateStr, checkOutDateStr, orderDateStr, orderReservedDateStr;
};

class HotelOrderDetailViewDelegate : public MerchantInfoViewDelegate {
public:
    virtual void cancelOrderButtonClicked() = 0;
    virtual void publishRuzaRaduButtonClicked() = 0;
    virtual void createNewOrderButtonClicked() = 0;
    virtual void deleteOrderButtonClicked() = 0;
};

class HotelOrderDetailView : public kit::View, public ButtonsViewDelegate {
public:
    static std::shared_ptr<HotelOrderDetailView> create(const kit::Rect& frame, bool hidePhaseView,
                                                        std::weak_ptr<HotelOrderDetailViewDelegate> delegate,
                                                        std::shared_ptr<HotelOrderDetailDataSource> dataSource);
    explicit HotelOrderDetailView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "HotelOrderDetailView"; }

    void scrollToTop();
    // The status line again; the cancel button goes when it no longer applies.
    void updateStatusInfo();
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void cancelOrderButtonClicked();

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<ButtonsView> buttonsView;
    std::shared_ptr<kit::View> phaseView;
    float yOff = 8;
    float detailInfoYoff = 0;
    std::shared_ptr<RTLabel> statusLabel;
    std::shared_ptr<kit::Button> cancelOrderButton;
    std::weak_ptr<HotelOrderDetailViewDelegate> delegate;
    std::shared_ptr<HotelOrderDetailDataSource> dataSource;

private:
    void build(bool hidePhaseView);
    std::shared_ptr<kit::View> buildOrderBlock(float width);
    void addPlainLine(kit::View& block, const std::optional<std::string>& text);
};
