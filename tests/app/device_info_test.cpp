#include "context/device_info.h"

#include <gtest/gtest.h>

namespace {

const char* kVendor = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

kit::DeviceIdentity identity() {
    kit::DeviceIdentity d;
    d.model = "iPhone";
    d.vendorIdentifier = kVendor;
    return d;
}

kit::DeviceProfile profile(const std::string& version) {
    kit::DeviceProfile p;
    p.systemVersion = version;
    return p;
}

TEST(DeviceInfoTest, ParameterTextWithAndWithoutCarrier) {
    struct Case {
        std::optional<kit::Carrier> carrier;
        const char* d;
        const char* mnc;
        const char* mcc;
    } cases[] = {
        {std::nullopt, "000001234567890", "00", "000"},
        {kit::Carrier{"CMCC", "460", "01"}, "460011234567890", "01", "460"},
        {kit::Carrier{"odd", "", "07"}, "201010090000000", "07", "000"},
        {kit::Carrier{"no codes", "460", ""}, "000001234567890", "00", "000"},
    };
    for (const auto& c : cases) {
        kit::FixedTelephony telephony(c.carrier);
        DeviceInfo info(identity(), profile("8.1"), &telephony);
        std::string expected = std::string("my=30.300056&mac=") + kVendor + "&d=" + c.d +
                               "&pk=iPhone8.1&vs=5.52.20141211I&vd=2.00.20100124&m=wap&dv=0&mnc=" +
                               c.mnc + "&sc=8613800100500&si=5$5$5$5$5&e=" + kVendor +
                               "&ec=UTF-8&mcc=" + c.mcc;
        EXPECT_EQ(expected, info.baseParaStr()) << c.d;
    }
    DeviceInfo noTelephony(identity(), profile("8.1"), nullptr);
    EXPECT_NE(std::string::npos, noTelephony.baseParaStr().find("&d=000001234567890&"));
}

TEST(DeviceInfoTest, ModelAndIdentifierRules) {
    kit::DeviceIdentity unnamed = identity();
    unnamed.model.clear();
    EXPECT_EQ("iphone", DeviceInfo(unnamed, profile("8.1"), nullptr).pk);
    EXPECT_EQ("iphone", DeviceInfo(identity(), profile(""), nullptr).pk);

    // Before system 7 the identifier is the "en0" link-layer address, "" or 17 characters.
    DeviceInfo old(identity(), profile("6.1"), nullptr);
    EXPECT_TRUE(old.mac.empty() || old.mac.size() == 17) << old.mac;
    EXPECT_NE(kVendor, old.mac);
    EXPECT_EQ(kVendor, DeviceInfo(identity(), profile("7.0"), nullptr).getMacAddress());
}

}  // namespace
