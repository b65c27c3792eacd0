// The order list's cards: one card per stored order, newest first, or the empty-state view.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"

class HotelOrderListManager;
class HotelOrderLocal;

namespace kit {
class ScrollView;
}

// What one card shows of its record.
class SingleHotelOrderViewDataSource {
public:
    explicit SingleHotelOrderViewDataSource(std::shared_ptr<HotelOrderLocal> record);

    std::optional<std::string> getHotelName() const;
    std::optional<std::string> getHotelAddress() const;
    double getLocationX() const;
    double getLocationY() const;
    std::optional<std::string> getPriceText() const;
    std::string getPriceUnitText() const { return "元"; }
    std::optional<std::string> getRoomType() const;
    // "入住：%d月%d日" and "离店：%d月%d日"; nothing without the date.
    std::optional<std::string> getCheckInDate() const;
    std::optional<std::string> getCheckOutDate() const;
    // "共%d晚": whole days between the dates; nothing unless both exist.
    std::optional<std::string> getNumOfLiveText() const;
    int getVendorId() const;

    std::shared_ptr<HotelOrderLocal> hotelOrderLocal;
};

class SingleHotelOrderViewDelegate {
public:
    virtual ~SingleHotelOrderViewDelegate() = default;
    virtual void cellClickedWithTag(int tag) = 0;
    virtual void rightCornerButtonClickedWithTag(int tag) = 0;
};

// A card; its tag is its order's index in the store, its height follows its lines.
class SingleHotelOrderView : public kit::View {
public:
    static std::shared_ptr<SingleHotelOrderView> create(const kit::Rect& frame, int tag,
                                                        std::weak_ptr<SingleHotelOrderViewDelegate> delegate,
                                                        std::shared_ptr<SingleHotelOrderViewDataSource> dataSource);
    explicit SingleHotelOrderView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "SingleHotelOrderView"; }

    void cellClicked();
    void rightCornerButtonClicked();

    float yOff = 11;
    std::weak_ptr<SingleHotelOrderViewDelegate> delegate;
    std::shared_ptr<SingleHotelOrderViewDataSource> dataSource;

private:
    void build();
};

class HotelOrderListViewDataSource {
public:
    HotelOrderListViewDataSource();
    size_t getHotelOrderNumber() const;
    std::shared_ptr<SingleHotelOrderViewDataSource> getSingleHotelOrderViewDataSourceWithIndex(size_t index) const;

    std::shared_ptr<HotelOrderListManager> hotelOrderListManager;
};

class HotelOrderListViewDelegate {
public:
    virtual ~HotelOrderListViewDelegate() = default;
    virtual void cellClickedWithIndex(int index) = 0;
    virtual void rightCornerButtonClickedWithIndex(int index) = 0;
};

class HotelOrderListView : public kit::View, public SingleHotelOrderViewDelegate {
public:
    static constexpr float kCardStep = 124;
    static constexpr float kCardHeight = 92;

    HotelOrderListView(const kit::Rect& frame, std::weak_ptr<HotelOrderListViewDataSource> dataSource,
                       std::weak_ptr<HotelOrderListViewDelegate> delegate);
    std::string className() const override { return "HotelOrderListView"; }

    // A new scroll view with a card per order (or the empty-state view).
    void reloadSubView();
    void cellClickedWithTag(int tag) override;
    void rightCornerButtonClickedWithTag(int tag) override;

    std::shared_ptr<kit::ScrollView> bgScrollView;
    std::weak_ptr<HotelOrderListViewDataSource> dataSource;
    std::weak_ptr<HotelOrderListViewDelegate> delegate;
};
