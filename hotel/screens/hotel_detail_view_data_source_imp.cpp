/*
 * Supplies a hotel's detail view with the bottom picture, the picture count, the introduction and
 * room facilities, and a package-table data source built once over the same hotel record. The
 * picture goes through a HotelPictureUtil made on first use, which takes the image in memory
 * first, then the image cache, then a placeholder chosen by download state.
 */
#include "hotel/screens/hotel_detail_view_data_source_imp.h"

#include "context/context.h"
#include "engine/map_engine.h"
#include "protocol/images/img_cache.h"

int HotelPictureUtil::status() const {
    const auto& picture = hotelPoi_ ? hotelPoi_->listPicture : nullptr;
    // No hotel or no list picture reads as Waiting, so getImage falls back to the loading
    // placeholder.
    return picture ? picture->dataStatus() : Picture::Waiting;
}

std::shared_ptr<kit::Image> HotelPictureUtil::getImage() {
    Context& context = Context::current();
    const auto& picture = hotelPoi_ ? hotelPoi_->listPicture : nullptr;
    if (picture && picture->image) return picture->image;
    if (picture && picture->url())
        if (const auto& cache = context.imgCache())
            if (auto cached = cache->getImageWithName(picture->url())) return cached;
    // Only Failed, Waiting and Loading get a placeholder; any other state, such as Cached with no
    // image found, returns null.
    switch (status()) {
        case Picture::Failed:
            // Each placeholder is loaded from the context on first use and kept.
            if (!loadFailImage_) loadFailImage_ = context.image("hotelPicLoadFailImage");
            return loadFailImage_;
        case Picture::Waiting:
        case Picture::Loading:
            if (!loadingImage_) loadingImage_ = context.image("hotelPicLoadingImage");
            return loadingImage_;
        default: return nullptr;
    }
}

HotelDetailViewDataSourceImp::HotelDetailViewDataSourceImp(std::shared_ptr<HotelPoi> hotel, kit::Date in, kit::Date out)
    : PoiDetailBaseViewDataSourceImp(hotel), hotelPoi(std::move(hotel)), checkInDate(in), checkOutDate(out) {}

bool HotelDetailViewDataSourceImp::isViewInitDataEnoughByHotelPoi(const HotelPoi& hotel) {
    // A name and an address must both be present before the position test runs.
    if (hotel.name.empty() || !hotel.address) return false;
    return MapEngine::locationIsInChina(MapPoint{hotel.location.x, hotel.location.y});
}

std::shared_ptr<kit::Image> HotelDetailViewDataSourceImp::hotelPicture() {
    // The util is created on the first call and kept for later ones.
    if (!pictureUtil_) pictureUtil_ = std::make_unique<HotelPictureUtil>(hotelPoi);
    return pictureUtil_->getImage();
}

int HotelDetailViewDataSourceImp::hotelPictureCount() const {
    return hotelPoi ? static_cast<int>(hotelPoi->pictureArray.size()) : 0;
}

std::optional<std::string> HotelDetailViewDataSourceImp::hotelDescription() const {
    return hotelPoi ? hotelPoi->longIntroduce : std::nullopt;
}

std::optional<std::string> HotelDetailViewDataSourceImp::fangJianSheShi() {
    return hotelPoi ? hotelPoi->roomFacilities : std::nullopt;
}

const std::shared_ptr<HotelTaoCanTableDataSourceImp>& HotelDetailViewDataSourceImp::taoCanTableDataSource() {
    if (!taoCanTableDataSourceImp_) taoCanTableDataSourceImp_ = std::make_shared<HotelTaoCanTableDataSourceImp>(hotelPoi);
    return taoCanTableDataSourceImp_;
}

// Makes the package table's data source if needed, so the flag is kept even if set before the
// table is first asked for.
void HotelDetailViewDataSourceImp::setShowNetNotWell(bool notWell) { taoCanTableDataSource()->setNeedReload(notWell); }
