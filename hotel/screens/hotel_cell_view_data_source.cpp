#include "hotel/screens/hotel_cell_view_data_source.h"

#include <cstdlib>

std::shared_ptr<HotelCellViewDataSource> HotelCellViewDataSource::initWithPoi(std::shared_ptr<Poi> poi, bool showStamp) {
    if (!poi || poi->name.empty()) return nullptr;
    return std::make_shared<HotelCellViewDataSource>(std::move(poi), showStamp);
}

HotelCellViewDataSource::HotelCellViewDataSource(std::shared_ptr<Poi> poi, bool showStamp)
    : PoiCellViewDataSource(std::move(poi), showStamp) {
    removeDynamicTag(kHotelTag);
    setShowLeftImage(true);
}

void HotelCellViewDataSource::addDynamicTag(int tag) {
    if (tag != kHotelTag) PoiCellViewDataSource::addDynamicTag(tag);
}

std::shared_ptr<kit::Image> HotelCellViewDataSource::image() const {
    const HotelPoi* h = hotel();
    if (!h || !h->listPicture) return nullptr;
    if (h->listPicture->image) return h->listPicture->image;
    return HotelListPicture::getImageWithUrl(h->listPicture->url());
}

HotelCellViewDataSource::Text HotelCellViewDataSource::imageUrl() const {
    const HotelPoi* h = hotel();
    return h && h->listPicture ? h->listPicture->url() : std::nullopt;
}

HotelCellViewDataSource::Text HotelCellViewDataSource::perCapita() const { return poi()->priceDesc; }

int HotelCellViewDataSource::canBeOrder() const {
    const HotelPoi* h = hotel();
    if (!h || !h->canBeOrder) return 0;
    return std::atoi(h->canBeOrder->c_str());
}
