#include "tests/support/answer_framing.h"

#include <zlib.h>

#include "protocol/body_compression.h"
#include "protocol/payload_cipher.h"

namespace testing_support {

std::vector<uint8_t> gzipCompress(std::span<const uint8_t> data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> frameAnswer(std::span<const uint8_t> plain, AnswerCompression compression) {
    std::vector<uint8_t> body =
        compression == AnswerCompression::gzip ? gzipCompress(plain) : zlibCompress(plain);
    payloadCipher(body.data(), body.size(), body.data());
    return body;
}

std::optional<std::vector<uint8_t>> unframeRequestBody(std::span<const uint8_t> body) {
    std::vector<uint8_t> plain(body.begin(), body.end());
    payloadCipher(plain.data(), plain.size(), plain.data());
    return zlibInflate(plain);
}

std::string bodyString(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> bodyBytes(const std::string& body) {
    return std::vector<uint8_t>(body.begin(), body.end());
}

}  // namespace testing_support
