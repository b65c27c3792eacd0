#include "tests/support/cake_writer.h"

#include <algorithm>

namespace testing_support {

void CakeWriter::put16(uint32_t v) {
    body_.push_back(static_cast<uint8_t>(v >> 8));
    body_.push_back(static_cast<uint8_t>(v));
}

void CakeWriter::put32(uint32_t v) {
    put16(v >> 16);
    put16(v & 0xFFFF);
}

CakeWriter& CakeWriter::response(uint16_t code, const std::string& text) {
    ++items_;
    put16(21);
    put16(0);
    put16(code);
    put16(static_cast<uint32_t>(text.size()));
    body_.insert(body_.end(), text.begin(), text.end());
    return *this;
}

static void putVersion(std::vector<uint8_t>& out, const CakeRegionVersion& v) {
    out.insert(out.end(), {static_cast<uint8_t>(v.regionId >> 8), static_cast<uint8_t>(v.regionId),
                           v.v1, v.v2, static_cast<uint8_t>(v.v3 >> 8),
                           static_cast<uint8_t>(v.v3), v.v4, v.v5});
}

CakeWriter& CakeWriter::regionVersions(const std::vector<CakeRegionVersion>& versions) {
    ++items_;
    put16(25);
    put16(0);
    put16(static_cast<uint32_t>(versions.size()));
    for (const CakeRegionVersion& v : versions) putVersion(body_, v);
    return *this;
}

CakeWriter& CakeWriter::regionVersionsWithSizes(const std::vector<CakeRegionVersion>& versions) {
    ++items_;
    put16(40);
    put16(0);
    put16(static_cast<uint32_t>(versions.size()));
    put16(0);
    for (const CakeRegionVersion& v : versions) {
        putVersion(body_, v);
        put32(v.size);
    }
    return *this;
}

CakeWriter& CakeWriter::byteStream(std::span<const uint8_t> stream) {
    ++items_;
    put16(0x2001);
    put32(0);
    body_.insert(body_.end(), stream.begin(), stream.end());
    return *this;
}

CakeWriter& CakeWriter::byteStreamOfPieces(const std::vector<std::span<const uint8_t>>& pieces) {
    size_t total = 0;
    for (auto piece : pieces) total += piece.size();
    body_.reserve(body_.size() + 6 + total);
    byteStream(std::span<const uint8_t>());
    for (auto piece : pieces) body_.insert(body_.end(), piece.begin(), piece.end());
    return *this;
}

CakeWriter& CakeWriter::item(uint16_t type, std::span<const uint8_t> body) {
    ++items_;
    put16(type);
    put16(static_cast<uint32_t>(body.size()));
    body_.insert(body_.end(), body.begin(), body.end());
    return *this;
}

std::vector<uint8_t> CakeWriter::bytes(std::optional<uint16_t> count) const& {
    return CakeWriter(*this).bytes(count);
}

std::vector<uint8_t> CakeWriter::bytes(std::optional<uint16_t> count) && {
    const uint16_t n = count.value_or(items_);
    body_[0] = static_cast<uint8_t>(n >> 8);
    body_[1] = static_cast<uint8_t>(n);
    return std::move(body_);
}

}  // namespace testing_support
