#include "context/device_info.h"

DeviceInfo::DeviceInfo(const kit::DeviceIdentity& identity, const kit::DeviceProfile& profile,
                       const kit::Telephony* telephony)
    : device(identity), profile_(profile), telephony_(telephony) {
    pk = !device.model.empty() && !profile_.systemVersion.empty()
             ? device.model + profile_.systemVersion
             : "iphone";

    auto carrier = getCTCarrier();
    bool hasCodes = carrier && !carrier->mobileNetworkCode.empty();
    mnc = hasCodes ? carrier->mobileNetworkCode : "00";
    // A carrier with a network code but no country code still sends a country placeholder.
    mcc = hasCodes && !carrier->mobileCountryCode.empty() ? carrier->mobileCountryCode : "000";
    // Only a carrier that reports a network code without a country code lacks one of them.
    bool bothCodes = !hasCodes || !carrier->mobileCountryCode.empty();

    mac = getMacAddress();
    std::string d = bothCodes ? mcc + mnc + "1234567890" : "201010090000000";

    baseParaStr_ = "my=30.300056&mac=" + mac + "&d=" + d + "&pk=" + pk +
                   "&vs=5.52.20141211I&vd=2.00.20100124&m=wap&dv=0&mnc=" + mnc +
                   "&sc=8613800100500&si=5$5$5$5$5&e=" + mac + "&ec=UTF-8&mcc=" + mcc;
}

std::string DeviceInfo::getMacAddress() const {
    if (profile_.systemVersionNumber() >= 7) return device.vendorIdentifier;
    return kit::linkLayerAddress("en0");
}

std::optional<kit::Carrier> DeviceInfo::getCTCarrier() const {
    if (!telephony_) return std::nullopt;
    return telephony_->subscriberCarrier();
}
