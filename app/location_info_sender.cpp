#include "app/location_info_sender.h"

#include <cstdio>

#include "context/auxiliary_func.h"
#include "context/kovra_map_init.h"
#include "kit/base/date_format.h"
#include "protocol/feedback_request.h"

std::shared_ptr<LocationInfoSender> LocationInfoSender::create() {
    std::shared_ptr<LocationInfoSender> sender(new LocationInfoSender());
    sender->locationInfoRequest_ = std::make_shared<FeedbackRequest>();
    LocationManager::addLocationUpdateAndFailObserver(sender);
    return sender;
}

LocationInfoSender::~LocationInfoSender() {
    LocationManager::removeLocationUpdateAndFailObserver(this);
    if (locationInfoRequest_) locationInfoRequest_->cancelRequest();
}

std::string LocationInfoSender::lipText(kit::Date now, MapPoint location, double horizontalAccuracy) {
    std::string time = kit::formatDate(now, "yyyy-MM-dd:HH:mm:ss");
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",%.6f,%.6f,%.1f", location.x, location.y,
                  horizontalAccuracy);
    return time + numbers;
}

void LocationInfoSender::handleLocationUpdateEvent(MapPoint location) {
    double distance = AuxiliaryFunc::getDistanceBetweenLonlat(
        kit::Point{prevCoordinate_.x, prevCoordinate_.y}, kit::Point{location.x, location.y});
    if (distance > kMinDistance && distance < kMaxDistance) {
        KovraMapInit* context = KovraMapInit::shared();
        double accuracy = context && context->locationManager()
                              ? context->locationManager()->horizontalAccuracy()
                              : 0;
        locationInfoRequest_->setLip(lipText(kit::Date::now(), location, accuracy));
        locationInfoRequest_->sendFeedbackRequest();
        ++reportsSent_;
    }
    prevCoordinate_ = location;
}

void LocationInfoSender::handleLocationFailEvent() { prevCoordinate_ = MapPoint{-1, -1}; }
