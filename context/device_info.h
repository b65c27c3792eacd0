// What every request tells the servers about the device and the build, gathered once per process.
#pragma once

#include "kit/device/device_identity.h"
#include "kit/device/telephony.h"
#include "kit/ui/base/application.h"

#include <optional>
#include <string>

class DeviceInfo {
public:
    // The text is fixed at creation: a carrier change while running shows at the next start.
    // Without telephony (or without a SIM) the carrier codes are the placeholders "00"/"000".
    DeviceInfo(const kit::DeviceIdentity& device, const kit::DeviceProfile& profile,
               const kit::Telephony* telephony);

    // "my=…&mac=…&d=…&pk=…&vs=…&vd=…&m=…&dv=…&mnc=…&sc=…&si=…&e=…&ec=…&mcc=…", the start of every
    // request body.
    const std::string& baseParaStr() const { return baseParaStr_; }

    // System 7 and later: the vendor identifier; earlier: the link-layer address of "en0"
    // ("" when there is none).
    std::string getMacAddress() const;
    // The SIM's carrier, or nothing.
    std::optional<kit::Carrier> getCTCarrier() const;

    kit::DeviceIdentity device;
    std::string mac;
    std::string pk;
    std::string mnc;
    std::string mcc;

private:
    kit::DeviceProfile profile_;
    const kit::Telephony* telephony_;
    std::string baseParaStr_;
};
