// Facts about the device the servers are told: model, vendor identifier, network interface address.
#pragma once

#include <string>

namespace kit {

// Screen size, scale, system version and idiom live in the application's DeviceProfile; these
// are the remaining facts, fixed for the life of the process.
struct DeviceIdentity {
    std::string model = "iPhone";
    std::string vendorIdentifier;  // 36 characters, upper-case hexadecimal with hyphens
    bool headingAvailable = true;
    bool cameraAvailable = false;
};

// A fresh random identifier in the vendor identifier's form (version 4 UUID, upper case).
std::string newVendorIdentifier();

// "AA:BB:CC:DD:EE:FF" of a network interface from the system, or "" when there is none (the
// name is checked, so it cannot reach outside the interface table).
std::string linkLayerAddress(const std::string& interfaceName);

}  // namespace kit
