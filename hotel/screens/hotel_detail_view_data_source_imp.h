// The model behind a hotel's detail view: the place answers of the common detail, the stay,
// the hotel picture, the introduction and facilities, and the package table's data.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hotel/screens/hotel_tao_can_table_view.h"
#include "kit/base/date.h"
#include "search/records/hotel_poi.h"
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"

namespace kit {
class Image;
}

// The hotel picture to show: its image, the cached image of its address, the loading picture
// while it waits or downloads (or when the hotel has no list picture), the failure picture
// after a failed download, or nothing. The two placeholders are read once and kept.
class HotelPictureUtil {
public:
    explicit HotelPictureUtil(std::shared_ptr<HotelPoi> hotel) : hotelPoi_(std::move(hotel)) {}
    // One util serves hotel after hotel (the map bubble).
    void setHotelPoi(std::shared_ptr<HotelPoi> hotel) { hotelPoi_ = std::move(hotel); }
    const std::shared_ptr<HotelPoi>& hotelPoi() const { return hotelPoi_; }
    // 1 without a list picture, else the list picture's state.
    int status() const;
    std::shared_ptr<kit::Image> getImage();

private:
    std::shared_ptr<HotelPoi> hotelPoi_;
    std::shared_ptr<kit::Image> loadingImage_, loadFailImage_;
};

class HotelDetailViewDataSourceImp : public PoiDetailBaseViewDataSourceImp {
public:
    HotelDetailViewDataSourceImp(std::shared_ptr<HotelPoi> hotel, kit::Date checkInDate, kit::Date checkOutDate);

    // A name, an address and a position inside China: enough to draw before the retrieve.
    static bool isViewInitDataEnoughByHotelPoi(const HotelPoi& hotel);

    std::shared_ptr<kit::Image> hotelPicture();
    int hotelPictureCount() const;
    // The long introduction in place of the place's summary.
    std::optional<std::string> hotelDescription() const;
    std::optional<std::string> fangJianSheShi() override;
    // Made once, over the hotel.
    const std::shared_ptr<HotelTaoCanTableDataSourceImp>& taoCanTableDataSource();
    // The empty package table shows its reload row while this is set.
    void setShowNetNotWell(bool notWell);

    std::shared_ptr<HotelPoi> hotelPoi;
    kit::Date checkInDate, checkOutDate;
    bool hotelPoiRequestSuccessed = false;

private:
    std::shared_ptr<HotelTaoCanTableDataSourceImp> taoCanTableDataSourceImp_;
    std::unique_ptr<HotelPictureUtil> pictureUtil_;
};
