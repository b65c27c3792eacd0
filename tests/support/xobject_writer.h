// Test-only encoder of the answer value format, so tests and loopback servers send real bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The shortest varint of the value.
std::vector<uint8_t> encodeVarint(int64_t value);

// A value to encode: XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}}).
class XValue {
public:
    static XValue integer(int64_t value);
    static XValue text(std::string text);
    static XValue bytes(std::vector<uint8_t> bytes);
    static XValue real(double value);
    // Elements are written as bodies of elementTag's kind (their own tags are not written).
    static XValue array(uint8_t elementTag, std::vector<XValue> elements);
    static XValue map(std::vector<std::pair<uint8_t, XValue>> pairs);
    // Bytes written as they are in place of a tagged value (damaged or unknown values).
    static XValue raw(std::vector<uint8_t> bytes);

    void appendTagged(std::vector<uint8_t>& out) const;
    void appendBody(std::vector<uint8_t>& out) const;
    std::vector<uint8_t> encode() const;  // tag and body
    std::vector<uint8_t> encodeBody() const;

private:
    uint8_t tag_ = 0;
    int64_t integer_ = 0;
    double real_ = 0;
    std::vector<uint8_t> bytes_;  // text, bytes or raw
    uint8_t elementTag_ = 0;
    std::vector<XValue> elements_;
    std::vector<uint8_t> keys_;  // map keys, one per element
};

}  // namespace testing_support
