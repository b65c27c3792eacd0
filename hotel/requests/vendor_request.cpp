#include "hotel/requests/vendor_request.h"

#include "protocol/xobject.h"

void VendorResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        if (!pair.xObject || readResponseHead(pair, responseCode, responseDes) || pair.key != 2) continue;
        auto part = xobject_cast<Xmap>(pair.xObject);
        if (!part || !part->xkeyValuePairArray) continue;
        for (const auto& inner : *part->xkeyValuePairArray) {
            if (inner.key == 1) {
                if (auto count = xobject_cast<Xint>(inner.xObject)) vendorsNum = static_cast<int32_t>(count->value);
            } else if (inner.key == 2) {
                auto array = xobject_cast<Xarray>(inner.xObject);
                if (!array || !array->elementArray) continue;
                for (const auto& element : *array->elementArray) {
                    auto vendor = std::make_shared<Vendor>();
                    if (auto vendorMap = xobject_cast<Xmap>(element)) vendor->parseVendorWithXmap(*vendorMap);
                    vendorArray.push_back(std::move(vendor));
                }
            }
        }
    }
}

VendorRequest::VendorRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : PoiRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = kDataType;
    nf = std::string("01") + "02" + "03" + "04";
}

void VendorRequest::resetParaForNewRequest() {
    PoiRequest::resetParaForNewRequest();
    setResult(std::make_shared<VendorResult>());
}

void VendorRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto result = std::dynamic_pointer_cast<VendorResult>(this->result())) result->parseResultWithXmap(*map);
}
