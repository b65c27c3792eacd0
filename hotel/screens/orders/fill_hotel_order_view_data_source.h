// The values behind the hotel order form: what is booked, the room-count and hold-until choices,
// whether a guarantee is needed, and the typed guests and mobile number until the order is sent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FangXingTaoCan;
class HotelOrder;
class RadioViewDataSource;
class RadioViewDataSourceImp;
class ReservationTimeOption;

class FillHotelOrderViewDataSource {
public:
    virtual ~FillHotelOrderViewDataSource() = default;
    virtual std::string hotelName() = 0;
    virtual std::string roomType() = 0;
    // Bed type, breakfast, broadband, floor and area, each present one followed by two spaces.
    virtual std::string topViewThrdLineText() = 0;
    virtual std::string vendorName() = 0;
    virtual std::string bedType() = 0;
    virtual std::string includedBreakfast() = 0;
    virtual std::string broadbandWifi() = 0;
    virtual std::string floorText() = 0;
    virtual std::string roomArea() = 0;
    virtual std::string checkInDateText() = 0;
    virtual std::string checkOutDateText() = 0;
    virtual std::string stayDays() = 0;
    virtual std::string totalPrice() = 0;
    virtual std::string orderRoomCountAndPriceText() = 0;
    // The room count of the checked choice.
    virtual int orderRoomCount() = 0;
    virtual std::string reservationTime() = 0;
    virtual bool currentReservationTimeNeedGuarantee() = 0;
    virtual bool reservationCellCanBeClicked() = 0;
    virtual std::optional<std::string> firstGuestName() = 0;
    virtual void refreshReservationTimeRadioViewDataSource() = 0;
    virtual void refreshGuestNames() = 0;
    virtual std::shared_ptr<RadioViewDataSource> selectRoomNumberRadioViewDataSource() = 0;
    virtual std::shared_ptr<RadioViewDataSource> reservationTimeRadioViewDataSource() = 0;
    virtual std::vector<std::string>& guestNames() = 0;
    virtual void setGuestNames(std::vector<std::string> names) = 0;
    virtual const std::string& phoneNumber() = 0;
    virtual void setPhoneNumber(std::string phone) = 0;
    virtual const std::optional<std::string>& memberCardNumber() const = 0;
    virtual void setMemberCardNumber(std::optional<std::string> number) = 0;
};

class FillHotelOrderViewDataSourceImp : public FillHotelOrderViewDataSource {
public:
    static constexpr const char* kGuaranteeNote = "因酒店房间紧张，需信用卡担保，以便保留房间";

    explicit FillHotelOrderViewDataSourceImp(std::shared_ptr<HotelOrder> order);

    std::string hotelName() override;
    std::string roomType() override;
    std::string topViewThrdLineText() override;
    std::string vendorName() override;
    std::string bedType() override;
    std::string includedBreakfast() override;
    std::string broadbandWifi() override;
    std::string floorText() override;
    std::string roomArea() override;
    std::string checkInDateText() override;
    std::string checkOutDateText() override;
    std::string stayDays() override;
    std::string totalPrice() override { return "nil"; }
    std::string orderRoomCountAndPriceText() override;
    int orderRoomCount() override;
    std::string reservationTime() override;
    bool currentReservationTimeNeedGuarantee() override;
    bool reservationCellCanBeClicked() override;
    std::optional<std::string> firstGuestName() override;
    void refreshReservationTimeRadioViewDataSource() override;
    void refreshGuestNames() override;
    std::shared_ptr<RadioViewDataSource> selectRoomNumberRadioViewDataSource() override;
    std::shared_ptr<RadioViewDataSource> reservationTimeRadioViewDataSource() override;
    std::vector<std::string>& guestNames() override;
    void setGuestNames(std::vector<std::string> names) override { guestNames_ = std::move(names); }
    const std::string& phoneNumber() override;
    void setPhoneNumber(std::string phone) override { phoneNumber_ = std::move(phone); }
    const std::optional<std::string>& memberCardNumber() const override { return memberCardNumber_; }
    void setMemberCardNumber(std::optional<std::string> number) override { memberCardNumber_ = std::move(number); }

    // The chosen package, or null when the position lies outside the hotel's list.
    std::shared_ptr<FangXingTaoCan> getCurrFangXingTaoCan() const;
    // The room count of the first choice: the least orderable count, never below 1.
    int firstRoomCount() const;

    std::shared_ptr<HotelOrder> hotelOrder;

private:
    void createSelectRoomDataSourceIfNecessary();
    void createReservationTimeRadioViewDataSourceIfNecessary();
    const std::vector<std::shared_ptr<ReservationTimeOption>>* currentOptions();

    std::shared_ptr<RadioViewDataSourceImp> selectRoom_, reservationTime_;
    std::optional<std::vector<std::string>> guestNames_;
    std::optional<std::string> phoneNumber_;
    std::optional<std::string> memberCardNumber_;
};
