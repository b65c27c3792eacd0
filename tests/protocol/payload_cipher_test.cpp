#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "protocol/body_compression.h"
#include "protocol/encrypt_algorithm.h"
#include "protocol/payload_cipher.h"
#include "tests/support/answer_framing.h"

using Bytes = std::vector<uint8_t>;

namespace {

class PayloadCipherTest : public ::testing::Test {
protected:
    void TearDown() override { PayloadCipher::resetKeyTables(); }

    // Tables whose key is 0, 1, ..., 127, so a cipher over zeros shows the key positions.
    static void useCountingKey() {
        Bytes index(128), data(128);
        std::iota(index.begin(), index.end(), 0);
        std::iota(data.begin(), data.end(), 0);
        ASSERT_TRUE(PayloadCipher::setKeyTables(index, data));
    }
};

Bytes randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace

TEST_F(PayloadCipherTest, KeyPositionsRestartEveryCall) {
    useCountingKey();
    Bytes out(300);
    const Bytes zeros(300, 0);
    payloadCipher(zeros.data(), zeros.size(), out.data());
    const struct {
        size_t position;
        uint8_t keyByte;
    } cases[] = {{0, 0}, {1, 1}, {127, 127}, {128, 0}, {255, 127}, {256, 0}, {299, 43}};
    for (const auto& c : cases) EXPECT_EQ(out[c.position], c.keyByte) << c.position;

    // A separate call over the last 10 bytes of a 20-byte body starts again at key byte 0.
    Bytes tail(10);
    payloadCipher(zeros.data() + 10, 10, tail.data());
    EXPECT_EQ(tail, (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(PayloadCipherTest, KeyIsDataTableAddressedByIndexTable) {
    Bytes index(128), data{0x11, 0x22, 0x33};
    for (size_t k = 0; k < 128; ++k) index[k] = static_cast<uint8_t>(2 - k % 3);
    ASSERT_TRUE(PayloadCipher::setKeyTables(index, data));
    const auto key = PayloadCipher::buildKey();
    EXPECT_EQ(key[0], 0x33);
    EXPECT_EQ(key[1], 0x22);
    EXPECT_EQ(key[2], 0x11);
    EXPECT_EQ(key[127], 0x22);  // 127 % 3 == 1

    // Refused tables leave the current ones in place.
    EXPECT_FALSE(PayloadCipher::setKeyTables(Bytes(127), data));
    index[5] = 3;  // outside the data table
    EXPECT_FALSE(PayloadCipher::setKeyTables(index, data));
    EXPECT_EQ(PayloadCipher::buildKey(), key);
}

TEST_F(PayloadCipherTest, BuiltInTablesRoundTrip) {
    const auto defaultKey = PayloadCipher::buildKey();
    EXPECT_NE(std::count(defaultKey.begin(), defaultKey.end(), defaultKey[0]), 128);
    const Bytes plain = randomBytes(1000, 7);
    Bytes cipher(plain.size()), back(plain.size());
    payloadCipher(plain.data(), plain.size(), cipher.data());
    EXPECT_NE(cipher, plain);
    payloadCipher(cipher.data(), cipher.size(), back.data());
    EXPECT_EQ(back, plain);
    useCountingKey();
    PayloadCipher::resetKeyTables();
    EXPECT_EQ(PayloadCipher::buildKey(), defaultKey);
}

TEST(BodyCompression, ZlibAndGzipInflate) {
    const Bytes plain = randomBytes(5000, 3);
    const Bytes z = zlibCompress(plain);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z[0], 0x78);  // zlib header, 32 KB window
    EXPECT_EQ(zlibInflate(z), plain);
    const Bytes gz = testing_support::gzipCompress(plain);
    EXPECT_EQ(gz[0], 0x1F);
    EXPECT_EQ(zlibInflate(gz), plain);
    // Output many times the input grows the buffer until the stream ends.
    const Bytes zeros(3 << 20, 0);
    EXPECT_EQ(zlibInflate(zlibCompress(zeros)), zeros);
    EXPECT_EQ(zlibInflate(Bytes{}), Bytes{});
}

TEST(BodyCompression, DamagedStreamsGiveNothing) {
    const Bytes plain(20000, 'a');
    const Bytes z = zlibCompress(plain);
    Bytes badCheck = z;
    badCheck.back() ^= 1;  // Adler-32 trailer
    Bytes badData = z;
    badData[z.size() / 2] ^= 0xFF;
    const Bytes cases[] = {
        Bytes(z.begin(), z.end() - 1),          // trailer cut
        Bytes(z.begin(), z.begin() + z.size() / 2),  // stream cut
        Bytes(z.begin(), z.begin() + 1),        // header only
        badCheck,
        badData,
        Bytes{'h', 'e', 'l', 'l', 'o'},         // not compressed at all
    };
    for (const Bytes& c : cases) EXPECT_FALSE(zlibInflate(c)) << ::testing::PrintToString(c);
    // More output than allowed is refused; exactly the limit is fine.
    EXPECT_FALSE(zlibInflate(z, plain.size() - 1));
    EXPECT_EQ(zlibInflate(z, plain.size()), plain);
}

TEST(EncryptAlgorithm, AnswerPipeline) {
    const Bytes plain = randomBytes(3000, 11);
    for (auto compression : {testing_support::AnswerCompression::zlib,
                             testing_support::AnswerCompression::gzip}) {
        const Bytes body = testing_support::frameAnswer(plain, compression);
        EXPECT_EQ(EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(body), plain);
        EXPECT_FALSE(EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(
            std::span(body).first(body.size() - 3)));
    }
    EXPECT_FALSE(EncryptAlgorithm::decryptAlgorithmAndZlibDecompress(Bytes{}));
    EXPECT_FALSE(EncryptAlgorithm::decryptAlgorithm(Bytes{}));
    const Bytes once = *EncryptAlgorithm::decryptAlgorithm(plain);
    EXPECT_EQ(EncryptAlgorithm::decryptAlgorithm(once), plain);

    // The request side, as a server reads it.
    const Bytes request{'a', '=', '1', '&', 'b', '=', '2'};
    Bytes body = zlibCompress(request);
    payloadCipher(body.data(), body.size(), body.data());
    EXPECT_EQ(testing_support::unframeRequestBody(body), request);
}
