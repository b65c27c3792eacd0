/*
 * Builds the identity strings a device reports: a random version 4 UUID in upper case, and a
 * network interface's hardware address read from the system, checked and normalised, or "" when it
 * does not pass.
 */
#include "kit/device/device_identity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

namespace kit {

std::string newVendorIdentifier() {
    std::random_device rd;
    unsigned char bytes[16];
    // Each of the 16 bytes takes the low eight bits of its own random_device draw.
    for (auto& b : bytes) b = static_cast<unsigned char>(rd() & 0xFF);
    bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4
    bytes[8] = (bytes[8] & 0x3F) | 0x80;  // RFC 4122 variant
    // 36 characters in the 8-4-4-4-12 layout, plus the terminating null.
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                  bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                  bytes[15]);
    return out;
}

std::string linkLayerAddress(const std::string& interfaceName) {
    // Letters, digits, '_' and '-' only, at most 15 of them, so no '/' or '.' can lead the path
    // below away from /sys/class/net.
    bool plain = !interfaceName.empty() && interfaceName.size() <= 15 &&
                 std::all_of(interfaceName.begin(), interfaceName.end(), [](unsigned char c) {
                     return std::isalnum(c) || c == '_' || c == '-';
                 });
    if (!plain) return "";
    std::ifstream in("/sys/class/net/" + interfaceName + "/address");
    char buf[64] = {};
    in.read(buf, sizeof buf - 1);
    // A missing or unreadable file reads nothing, so text stays empty and the length check below
    // returns "".
    std::string text(buf, static_cast<size_t>(in.gcount()));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    // Only the familiar six-byte form is passed on.
    if (text.size() != 17) return "";
    // Positions 2, 5, 8, 11 and 14 must be ':' and all others hex digits, which are upper-cased:
    // "aa:bb:cc:dd:ee:0f\n" becomes "AA:BB:CC:DD:EE:0F".
    for (size_t i = 0; i < text.size(); ++i) {
        bool ok = i % 3 == 2 ? text[i] == ':' : std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (!ok) return "";
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return text;
}

}  // namespace kit
