#include "hotel/requests/vendor_list.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "hotel/records/vendor.h"
#include "hotel/requests/vendor_request.h"

VendorList::VendorList() = default;
VendorList::~VendorList() = default;

void VendorList::sendNewRequest() {
    if (isLoading_) return;
    if (!vendorRequest_) {
        // The list is made through make_shared; the action runs only while it lives.
        auto self = weak_from_this().lock();
        if (!self) return;
        vendorRequest_ = std::make_shared<VendorRequest>(
            std::weak_ptr<void>(self), [weak = weak_from_this()](const std::shared_ptr<RequestResult>& result) {
                if (auto list = weak.lock()) list->setVendorDic(std::dynamic_pointer_cast<VendorResult>(result));
            });
    }
    isLoading_ = true;
    Context& context = Context::current();
    if (context.mapEngine()) vendorRequest_->setC(context.mapEngine()->getCityIdFromCityName(context.selectedCity()));
    vendorRequest_->sendNewRequest();
}

std::shared_ptr<Vendor> VendorList::getVendorWithKey(const std::optional<std::string>& key) {
    if (!key) return nullptr;
    if (auto found = vendorDic_.find(*key); found != vendorDic_.end()) return found->second;
    sendNewRequest();
    return nullptr;
}

void VendorList::setVendorDic(const std::shared_ptr<VendorResult>& result) {
    isLoading_ = false;
    if (!result) return;
    if (result->responseCode != 200) {
        // Only for what the code means to the session (300 and 301 end it); nothing is shown.
        AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
        return;
    }
    for (const auto& vendor : result->vendorArray)
        if (vendor) vendorDic_[std::to_string(vendor->vendorId)] = vendor;
}
