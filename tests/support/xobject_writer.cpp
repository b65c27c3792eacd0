/*
 * Encodes test values into a tagged binary format: each value is one kind byte and a body, where
 * integers are signed varints, text and bytes are a varint length and the bytes, reals are eight
 * bytes with the most significant first, arrays are a count, one shared element tag and untagged
 * bodies, and maps are a count then key byte and tagged value pairs. The factories fill only the
 * fields their kind uses. appendTagged and appendBody recurse through nested values, and encode
 * and encodeBody wrap them in new vectors.
 */
#include "tests/support/xobject_writer.h"

#include <bit>

namespace testing_support {

namespace {
// Tag 0 marks raw bytes and is never written; a default-made XValue has this tag.
constexpr uint8_t kRaw = 0;
}

std::vector<uint8_t> encodeVarint(int64_t value) {
    // Fewest 7-bit groups whose two's complement holds the value.
    int groups = 1;
    // Each group of n adds 7 bits, and the top bit of the first group is the sign. For 100 the
    // one-group range -64..63 fails and two groups (-8192..8191) fit, so the result is 0x80 0x64.
    // Ten groups hold any int64, so the loop stops there.
    while (groups < 10) {
        const int bits = 7 * groups - 1;
        const int64_t lo = -(int64_t{1} << bits), hi = (int64_t{1} << bits) - 1;
        if (value >= lo && value <= hi) break;
        ++groups;
    }
    std::vector<uint8_t> out;
    for (int i = groups - 1; i >= 0; --i) {
        // Groups are written most significant first, with the high bit set on all but the last;
        // the right shift of a negative value fills with sign bits, so -1 gives the single byte
        // 0x7F.
        const uint8_t group = static_cast<uint8_t>((value >> (7 * i)) & 0x7F);
        out.push_back(static_cast<uint8_t>(group | (i > 0 ? 0x80 : 0)));
    }
    return out;
}

XValue XValue::integer(int64_t value) {
    XValue v;
    v.tag_ = 0x10;
    v.integer_ = value;
    return v;
}

XValue XValue::text(std::string text) {
    XValue v;
    v.tag_ = 0x11;
    v.bytes_.assign(text.begin(), text.end());
    return v;
}

XValue XValue::bytes(std::vector<uint8_t> bytes) {
    XValue v;
    v.tag_ = 0x12;
    v.bytes_ = std::move(bytes);
    return v;
}

XValue XValue::real(double value) {
    XValue v;
    v.tag_ = 0x13;
    v.real_ = value;
    return v;
}

XValue XValue::array(uint8_t elementTag, std::vector<XValue> elements) {
    XValue v;
    v.tag_ = 0x20;
    v.elementTag_ = elementTag;
    v.elements_ = std::move(elements);
    return v;
}

XValue XValue::map(std::vector<std::pair<uint8_t, XValue>> pairs) {
    XValue v;
    v.tag_ = 0x21;
    // Keys and values go into parallel vectors; appendBody relies on keys_ having one entry per
    // element.
    for (auto& [key, value] : pairs) {
        v.keys_.push_back(key);
        v.elements_.push_back(std::move(value));
    }
    return v;
}

XValue XValue::raw(std::vector<uint8_t> bytes) {
    XValue v;
    v.tag_ = kRaw;
    v.bytes_ = std::move(bytes);
    return v;
}

void XValue::appendTagged(std::vector<uint8_t>& out) const {
    if (tag_ != kRaw) out.push_back(tag_);
    appendBody(out);
}

void XValue::appendBody(std::vector<uint8_t>& out) const {
    auto appendVarint = [&](int64_t n) {
        const std::vector<uint8_t> v = encodeVarint(n);
        out.insert(out.end(), v.begin(), v.end());
    };
    switch (tag_) {
        case 0x10: appendVarint(integer_); break;
        case 0x11:
        case 0x12:
            appendVarint(static_cast<int64_t>(bytes_.size()));
            out.insert(out.end(), bytes_.begin(), bytes_.end());
            break;
        case 0x13: {
            // The double's raw bit pattern, written most significant byte first.
            const uint64_t bits = std::bit_cast<uint64_t>(real_);
            for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
            break;
        }
        case 0x20:
            appendVarint(static_cast<int64_t>(elements_.size()));
            // An empty array writes only its count of 0, with no element tag.
            if (elements_.empty()) break;
            out.push_back(elementTag_);
            // Elements use appendBody, so their own tags are dropped and elementTag_ is trusted to
            // describe them all.
            for (const XValue& e : elements_) e.appendBody(out);
            break;
        case 0x21:
            appendVarint(static_cast<int64_t>(elements_.size()));
            for (size_t i = 0; i < elements_.size(); ++i) {
                out.push_back(keys_[i]);
                elements_[i].appendTagged(out);
            }
            break;
        // Raw values, and any tag not handled above, copy bytes_ with no length prefix.
        default: out.insert(out.end(), bytes_.begin(), bytes_.end());
    }
}

std::vector<uint8_t> XValue::encode() const {
    std::vector<uint8_t> out;
    appendTagged(out);
    return out;
}

std::vector<uint8_t> XValue::encodeBody() const {
    std::vector<uint8_t> out;
    appendBody(out);
    return out;
}

}  // namespace testing_support
