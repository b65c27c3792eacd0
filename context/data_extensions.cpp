/*
 * Digests bytes with MD5 through OpenSSL's one-shot EVP_Digest and writes them as upper-case hex.
 * It also turns a byte range into Base64 and reads Base64 back. The decoder reads 6-bit values one
 * at a time, so it accepts text with padding or breaks anywhere in it.
 */
#include "context/data_extensions.h"

#include <openssl/evp.h>

#include <algorithm>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::vector<uint8_t> MD5(std::span<const uint8_t> bytes) {
    // The buffer starts at OpenSSL's largest digest size and is cut to the length written; a
    // failed digest leaves len at 0, so the result is empty.
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_md5(), nullptr) != 1) len = 0;
    out.resize(len);
    return out;
}

std::string MD5String(std::span<const uint8_t> bytes) {
    // Each byte gives two digits, high nibble first, e.g. 0x3A → "3A"; an empty digest gives "".
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : MD5(bytes)) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string MD5String(std::string_view text) {
    return MD5String(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> getBase64EncodeDataWithRange(std::span<const uint8_t> bytes, size_t location,
                                                  size_t length) {
    // A start at or past the end gives nothing; a length past the end is cut, so (bytes, 2, 100)
    // on 5 bytes encodes 3.
    if (location >= bytes.size()) return {};
    std::span<const uint8_t> in = bytes.subspan(location, std::min(length, bytes.size() - location));
    std::vector<uint8_t> out;
    // Four characters per 3-byte group rounded up: 5 bytes → 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    // One leftover byte gives two characters and "==", two give three and "=": "M" (0x4D) → v =
    // 0x4D0000 → indices 19 and 16 → "TQ==".
    if (size_t rest = in.size() - i) {
        uint32_t v = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::vector<uint8_t> getBase64DecodeData(std::span<const uint8_t> text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int count = 0;
    for (uint8_t c : text) {
        int v = base64Value(c);
        // '=' is outside the alphabet too, so padding is skipped here rather than ending the text.
        if (v < 0) continue;
        group = group << 6 | uint32_t(v);
        // Four 6-bit values make 24 bits, written as three bytes high first.
        if (++count == 4) {
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    // Two values hold 12 bits, whose top 8 are one byte; three hold 18 bits, giving two bytes from
    // shifts of 10 and 2 (the uint8_t cast drops the higher bits). A single leftover value gives
    // nothing.
    if (count == 2) {
        out.push_back(uint8_t(group >> 4));
    } else if (count == 3) {
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return out;
}
