// Test-only encoder of the download server's "cake" container.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct CakeRegionVersion {
    uint16_t regionId = 0;  // 0xFFFD for the whole country
    uint8_t v1 = 0, v2 = 0;
    uint16_t v3 = 0;
    uint8_t v4 = 0, v5 = 0;
    uint32_t size = 0;  // written only in the with-sizes item
};

class CakeWriter {
public:
    CakeWriter& response(uint16_t code, const std::string& text = "ok");
    CakeWriter& regionVersions(const std::vector<CakeRegionVersion>& versions);
    CakeWriter& regionVersionsWithSizes(const std::vector<CakeRegionVersion>& versions);
    // The stream's head; the stream bytes follow it to the end of the answer.
    CakeWriter& byteStream(std::span<const uint8_t> stream);
    // The same from pieces laid end to end, without gathering them first.
    CakeWriter& byteStreamOfPieces(const std::vector<std::span<const uint8_t>>& pieces);
    // An item of any other type: 2-byte length and the body.
    CakeWriter& item(uint16_t type, std::span<const uint8_t> body);

    // The item count (the number of items written, unless given) and the items.
    std::vector<uint8_t> bytes(std::optional<uint16_t> count = std::nullopt) const&;
    // The same, handing over the writer's buffer instead of copying it (large answers).
    std::vector<uint8_t> bytes(std::optional<uint16_t> count = std::nullopt) &&;

private:
    void put16(uint32_t v);
    void put32(uint32_t v);
    uint16_t items_ = 0;
    std::vector<uint8_t> body_ = {0, 0};  // the item count goes in the first two bytes
};

}  // namespace testing_support
