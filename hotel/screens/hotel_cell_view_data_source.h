// The values of a hotel's row in the hotel list: the place row with the hotel picture, its price
// text and whether it can still be booked.
#pragma once

#include <memory>

#include "search/records/hotel_poi.h"
#include "search/records/poi_cell_view_data_source.h"

class HotelCellViewDataSource : public PoiCellViewDataSource {
public:
    static constexpr int kHotelTag = 65537;

    // Nothing for no place or one without a name.
    static std::shared_ptr<HotelCellViewDataSource> initWithPoi(std::shared_ptr<Poi> poi, bool showStamp);
    HotelCellViewDataSource(std::shared_ptr<Poi> poi, bool showStamp);

    // Every row of a hotel list is a hotel: its tag adds nothing.
    void addDynamicTag(int tag);
    // The picture's image, else the image its address gives; nothing without a list picture.
    std::shared_ptr<kit::Image> image() const override;
    Text imageUrl() const override;
    Text perCapita() const override;
    // The hotel's bookability figure; 0 when it has none.
    int canBeOrder() const override;

private:
    const HotelPoi* hotel() const { return dynamic_cast<const HotelPoi*>(poi().get()); }
};
