/*
 * Tests DecodeCake, which reads a binary answer made of an item count followed by items. Each item
 * is reported through its own callback: a response code, region version lists with or without
 * sizes, or a byte stream that runs to the end of the data. Whole buffers go through
 * decodeCakeData. Pieces go through decodeCakeChunk and finishCakeChunks, and these must give the
 * same reports wherever the data is split. A Recorder builds the reader and keeps every report,
 * and the owner token it passes decides whether reports are delivered at all.
 */
#include <gtest/gtest.h>

#include "protocol/decode_cake.h"
#include "tests/support/cake_writer.h"

using testing_support::CakeRegionVersion;
using testing_support::CakeWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// Records every report of a reader it owns.
struct Recorder {
    // The reader is handed this token; resetting it stands for the owner going away.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<uint16_t> codes;
    std::vector<std::map<std::string, std::string>> versions;
    std::vector<DataRange> ranges;
    Bytes stream;  // the byte-stream bytes reported, joined
    // Declared after the fields its callbacks fill, so those exist when the reader is built; the
    // code callback is given here, the other two in the constructor.
    DecodeCake cake{owner, [this](uint16_t code) { codes.push_back(code); }};

    Recorder() {
        cake.setGetRegionVdAction([this](const auto& v) { versions.push_back(v); });
        cake.setByteStreamAction([this](std::span<const uint8_t> data, DataRange r) {
            ranges.push_back(r);
            // Only the reported range is copied out of the data, so the joined stream can be
            // compared with the payload directly.
            stream.insert(stream.end(), data.begin() + r.location,
                          data.begin() + r.location + r.length);
        });
    }
};

// Appends n stream bytes counting up from 0 after the given head, wrapping past 255.
Bytes withStream(Bytes head, size_t n) {
    for (size_t i = 0; i < n; ++i) head.push_back(static_cast<uint8_t>(i));
    return head;
}

}  // namespace

TEST(DecodeCake, WorkedVectors) {
    // Each case gives the bytes, the count decodeCakeData must return and the reports expected
    // from each callback; in every case the count equals the number of bytes given, even when
    // items are cut, skipped or missing.
    const struct {
        const char* name;
        Bytes bytes;
        size_t returned;
        std::vector<uint16_t> codes;
        std::vector<std::map<std::string, std::string>> versions;
        std::vector<DataRange> ranges;
    } cases[] = {
        {"response", {0x00, 0x01, 0x00, 0x15, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x02, 0x6F, 0x6B},
         12, {200}, {}, {}},
        {"whole country version",
         {0x00, 0x01, 0x00, 0x19, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFD, 0x01, 0x02, 0x01, 0x2C,
          0x04, 0x05},
         16, {}, {{{"-3", "1.2.300.4.5"}}}, {}},
        {"versions with sizes",
         {0x00, 0x01, 0x00, 0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01, 0x02,
          0x01, 0x2C, 0x04, 0x05, 0x00, 0x01, 0x90, 0x00},
         22, {}, {{{"7", "1.2.300.4.5&102400"}}}, {}},
        {"byte stream", withStream({0x00, 0x01, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00}, 100), 108,
         {}, {}, {{8, 100}}},
        {"other item skipped",
         {0x00, 0x02, 0x00, 0x63, 0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x00, 0x15, 0x00, 0x00, 0x01,
          0x94, 0x00, 0x00},
         17, {404}, {}, {}},
        {"empty", {}, 0, {}, {}, {}},
        {"count beyond items", {0x00, 0x05, 0x00, 0x15, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00}, 10,
         {200}, {}, {}},
        {"items after the stream find nothing",
         {0x00, 0x02, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0xC8},
         14, {}, {}, {{8, 6}}},
        {"stream head cut", {0x00, 0x01, 0x20, 0x01, 0x00, 0x00}, 6, {}, {}, {{6, 0}}},
        {"response code cut", {0x00, 0x01, 0x00, 0x15, 0x00, 0x00, 0x00}, 7, {}, {}, {}},
        {"cut version entry ends the item",
         {0x00, 0x01, 0x00, 0x19, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x01, 0x02, 0x00, 0x03,
          0x04, 0x05, 0x00, 0x04, 0x01},
         19, {}, {{{"3", "1.2.3.4.5"}}}, {}},
        {"skipped item longer than the buffer", {0x00, 0x01, 0x00, 0x63, 0x01, 0x00, 0xAA}, 7,
         {}, {}, {}},
    };
    // A fresh Recorder per case, so no reports carry over; the case name is printed with any
    // failed check.
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(r.cake.decodeCakeData(c.bytes), c.returned) << c.name;
        EXPECT_EQ(r.codes, c.codes) << c.name;
        EXPECT_EQ(r.versions, c.versions) << c.name;
        EXPECT_EQ(r.ranges, c.ranges) << c.name;
    }
}

TEST(DecodeCake, WriterItemsRoundTrip) {
    const Bytes payload{9, 8, 7};
    // The writer lays the items out in this order, so one decode must report one code, two version
    // maps in order and the payload.
    const Bytes bytes =
        CakeWriter()
            .response(200)
            .item(77, Bytes{1, 2})
            .regionVersions({{0xFFFD, 1, 0, 2014, 3, 4}, {120, 2, 1, 5, 0, 9}})
            .regionVersionsWithSizes({{120, 2, 1, 5, 0, 9, 0xFFFFFFFF}})
            .byteStream(payload)
            .bytes();
    Recorder r;
    EXPECT_EQ(r.cake.decodeCakeData(bytes), bytes.size());
    EXPECT_EQ(r.codes, (std::vector<uint16_t>{200}));
    ASSERT_EQ(r.versions.size(), 2u);
    // Region 0xFFFD reads as the signed 16-bit value -3, and the five version parts are joined
    // with dots.
    EXPECT_EQ(r.versions[0], (std::map<std::string, std::string>{{"-3", "1.0.2014.3.4"},
                                                                   {"120", "2.1.5.0.9"}}));
    // The size is written as a signed 32-bit decimal.
    EXPECT_EQ(r.versions[1].at("120"), "2.1.5.0.9&-1");
    EXPECT_EQ(r.stream, payload);
}

TEST(DecodeCake, ChunksSplitAnywhereGiveTheSameReports) {
    Bytes stream(300);
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i * 7);
    const Bytes answer = CakeWriter()
                             .response(200, "fine")
                             .regionVersions({{5, 1, 2, 3, 4, 5}})
                             .byteStream(stream)
                             .bytes();
    // The head is every byte before the stream; cuts inside it are the ones that can split an
    // item.
    const size_t headLength = answer.size() - stream.size();
    // Every place of one cut, and every place of a second cut inside the head.
    for (size_t cut = 0; cut <= answer.size(); ++cut) {
        // Second cuts range only to one byte past the head, to keep the run short; with a 30-byte
        // head, cut 10 tries 10 to 31, while cut 200 tries only 200, leaving an empty middle
        // chunk.
        const size_t last = std::max(cut, std::min(answer.size(), headLength + 1));
        for (size_t second = cut; second <= last; ++second) {
            Recorder r;
            r.cake.decodeCakeChunk(std::span(answer).first(cut));
            r.cake.decodeCakeChunk(std::span(answer).subspan(cut, second - cut));
            r.cake.decodeCakeChunk(std::span(answer).subspan(second));
            r.cake.finishCakeChunks();
            ASSERT_EQ(r.codes, (std::vector<uint16_t>{200})) << cut << "/" << second;
            ASSERT_EQ(r.versions.size(), 1u) << cut << "/" << second;
            ASSERT_EQ(r.stream, stream) << cut << "/" << second;
        }
    }
    // One byte at a time.
    Recorder r;
    // Without finishCakeChunks, single-byte chunks still give the code and the whole stream.
    for (uint8_t b : answer) r.cake.decodeCakeChunk(std::span(&b, 1));
    EXPECT_EQ(r.codes, (std::vector<uint16_t>{200}));
    EXPECT_EQ(r.stream, stream);
}

TEST(DecodeCake, UnfinishedHeadIsReadWhenTheAnswerEnds) {
    // Two items counted, one sent: the response is reported only once the answer has ended.
    const Bytes answer = CakeWriter().response(404).bytes(2);
    Recorder r;
    r.cake.decodeCakeChunk(answer);
    EXPECT_TRUE(r.codes.empty());
    r.cake.finishCakeChunks();
    EXPECT_EQ(r.codes, (std::vector<uint16_t>{404}));
    // Without a byte stream, later bytes are not reported as one.
    r.cake.decodeCakeChunk(Bytes{1, 2, 3});
    EXPECT_TRUE(r.ranges.empty());
}

TEST(DecodeCake, NothingReachesAnOwnerThatIsGone) {
    Recorder r;
    // With the token reset before decoding, neither the code nor the stream comes through.
    r.owner.reset();
    r.cake.decodeCakeData(CakeWriter().response(200).byteStream(Bytes{1}).bytes());
    EXPECT_TRUE(r.codes.empty());
    EXPECT_TRUE(r.ranges.empty());
}

TEST(DecodeCake, HeadTricklingInIsBoundedAndCheap) {
    // A version list longer than any head we wait for, sent one byte at a time: the head is
    // read as it is once the limit is reached, with every complete entry.
    CakeWriter writer;
    // 40000 entries make the head longer than kMaxHeadBytes, as the assertion checks.
    std::vector<CakeRegionVersion> versions(40000);
    for (size_t i = 0; i < versions.size(); ++i) versions[i].regionId = static_cast<uint16_t>(i);
    const Bytes answer = writer.regionVersions(versions).bytes();
    ASSERT_GT(answer.size(), DecodeCake::kMaxHeadBytes);
    Recorder r;
    for (size_t i = 0; i < DecodeCake::kMaxHeadBytes; ++i) {
        r.cake.decodeCakeChunk(std::span(answer).subspan(i, 1));
    }
    ASSERT_EQ(r.versions.size(), 1u);
    // The expected count allows 8 bytes before the entries and 8 for each entry; a limit of 1,000
    // bytes would give 124 complete entries.
    EXPECT_EQ(r.versions[0].size(), (DecodeCake::kMaxHeadBytes - 8) / 8);
}
