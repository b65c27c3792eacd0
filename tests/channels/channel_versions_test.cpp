// The channel data-version file and the channel overview request that reads and renews it.
#include <gtest/gtest.h>

#include <filesystem>

#include "channels/records/find_cdv.h"
#include "channels/requests/find_channel_request.h"
#include "kit/base/paths.h"
#include "kit/base/xml.h"
#include "tests/protocol/request_fixture.h"

namespace {

using namespace request_testing;
namespace fs = std::filesystem;

// The path the scripted server answers overview requests on; overview() scripts each answer there,
// and the tests read the parameters of the last request sent to it.
constexpr const char* kSearchPath = "/ruvarovir/local";

// Builds a whole data-version document whose root carries the version and takes the city elements
// as raw, unescaped markup; cdvFile("v1", "") gives an empty cdv root with version v1.
std::string cdvFile(const std::string& version, const std::string& cities) {
    return "<?xml version=\"1.0\"?><cdv version=\"" + version + "\">" + cities + "</cdv>";
}

XValue channel(int dty, int all, int near) {
    return XValue::map({{1, XValue::integer(dty)}, {2, XValue::integer(all)}, {3, XValue::integer(near)},
                        {4, XValue::map({{1, XValue::text("http://pic/" + std::to_string(dty))}})}});
}

// The answer's list goes under key 1 of this map, and the overview answer carries the map under
// key 2.
XValue channelList(std::vector<XValue> channels) {
    return XValue::map({{1, XValue::array(0x21, std::move(channels))}});
}

class ChannelVersionsTest : public RequestTest {
protected:
    // Read through the current context, so after makeContext it reflects the file as that context
    // loaded it.
    FindCdv& store() { return *context->findCdv(); }
    fs::path documents() const { return kit::Paths::documents(); }
    // The types in the result's order, so tests can check where each channel was placed.
    std::vector<int> types(const FindResult& result) {
        std::vector<int> out;
        for (const auto& entry : result.dataListArray) out.push_back(entry->dty);
        return out;
    }
    // Counting results before sending lets earlier results stay in the listener: it waits for
    // exactly one more and returns it cast to FindResult, or null if it is of another kind.
    std::shared_ptr<FindResult> overview(const XValue& answer) {
        server.script(kSearchPath, Answer::map(answer));
        auto request = std::make_shared<FindChannelRequest>(context->findCdv(), listener, [l = listener.get()](const auto& r) { l->finished(r); });
        request->c = 1;
        const size_t before = listener->results.size();
        request->sendNewRequest();
        EXPECT_TRUE(waitFor([&] { return listener->results.size() == before + 1; }));
        return std::dynamic_pointer_cast<FindResult>(listener->results.back());
    }
};

// The seed gives version "1", and a file written afterwards survives makeContext, so the seed is
// not copied over it. Cities are keyed by the text of seq_id. Sorting "14", "2", "13" as numbers
// gives 2, 13, 14, where text order would put 2 last.
TEST_F(ChannelVersionsTest, TheSeedIsCopiedOnceAndTypesAreKeptInOrder) {
    ASSERT_TRUE(fs::is_regular_file(documents() / "cdvInfo"));
    EXPECT_EQ(store().getCdvInfoVersion(), "1");
    kit::writeFileAtomically(kit::Paths::documents() / "cdvInfo",
                             std::string_view(cdvFile("v9", "<c seq_id='5'><t>14</t><t>2</t><t>13</t></c>"
                                                            "<c seq_id='5'><t>4</t></c><c seq_id='x'><t>2</t></c>")));
    makeContext(false);
    EXPECT_EQ(store().getCdvInfoVersion(), "v9");
    const auto& cities = store().cdvInfo()->cdvDic;
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities.at("5")->resultArray, (std::vector<std::string>{"4"})) << "a city listed twice keeps its last entry";
    EXPECT_EQ(cities.at("0")->resultArray, (std::vector<std::string>{"2"})) << "a city id that is no number is 0";
    Cdv sorted;
    sorted.resultArray = {"14", "2", "13"};
    sorted.sortResultArray();
    EXPECT_EQ(sorted.resultArray, (std::vector<std::string>{"2", "13", "14"}));
}

TEST_F(ChannelVersionsTest, BadFilesGiveNoVersionAndEmptyRepliesAreNotWritten) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each file fails in a different way: it is cut off after 40 characters, it declares an
    // entity, or it is padded with kXmlMaxBytes spaces so the whole exceeds the limit. None of
    // them yields a version.
    const Case cases[] = {
        {"truncated", cdvFile("v2", "<c seq_id='1'><t>2</t>").substr(0, 40)},
        {"entities", "<!DOCTYPE cdv [<!ENTITY v 'v3'>]><cdv version='&v;'/>"},
        {"huge", "<cdv version='v4'>" + std::string(kit::kXmlMaxBytes, ' ') + "</cdv>"},
    };
    for (const Case& c : cases) {
        kit::writeFileAtomically(documents() / "cdvInfo", std::string_view(c.bytes));
        makeContext(false);
        EXPECT_FALSE(store().getCdvInfoVersion()) << c.what;
    }
    // A file without a byte-order mark in UTF-8 reads; one the store wrote is UTF-16.
    kit::writeFileAtomically(documents() / "cdvInfo", std::string_view(cdvFile("版本", "")));
    makeContext(false);
    EXPECT_EQ(store().getCdvInfoVersion(), "版本");
    // Empty text and no text both return -1 and leave the stored file and its version as they
    // were.
    EXPECT_EQ(store().writeCdvInfoMetaStr(""), -1);
    EXPECT_EQ(store().writeCdvInfoMetaStr(std::nullopt), -1);
    EXPECT_EQ(store().getCdvInfoVersion(), "版本");
    EXPECT_EQ(store().writeCdvInfoMetaStr(cdvFile("新", "")), 0);
    auto bytes = kit::readFile(documents() / "cdvInfo");
    ASSERT_TRUE(bytes && bytes->size() > 2);
    // 0xFF is the first byte of the byte-order mark the store writes.
    EXPECT_EQ(bytes->at(0), 0xFF);
    EXPECT_EQ(store().getCdvInfoVersion(), "新");
}

// The file's city 1 lists types 2, 4, 13 and 14, and the answer gives only 13 and 4, in that
// order. spt joins the file's types with colons, and cdv sends the file's version. The result
// follows the file's order, with 2 and 14 filled in as count 0 and no picture.
TEST_F(ChannelVersionsTest, TheOverviewFillsLeftOutChannelsAndRenewsTheVersion) {
    kit::writeFileAtomically(documents() / "cdvInfo",
                             std::string_view(cdvFile("v1", "<c seq_id='1'><t>2</t><t>4</t><t>13</t><t>14</t></c>")));
    makeContext(false);
    auto result = overview(responseMap(200, {{2, channelList({channel(13, 5, 1), channel(4, 9, 2)})}}));
    ASSERT_TRUE(result);
    auto sent = server.received(kSearchPath).back();
    EXPECT_EQ(sent.parameter("dty"), "100");
    EXPECT_EQ(sent.parameter("s"), "1");
    EXPECT_EQ(sent.parameter("nf"), "04");
    EXPECT_EQ(sent.parameter("spt"), "2:4:13:14");
    EXPECT_EQ(sent.parameter("pic"), "04:400_400_[0000]");
    EXPECT_EQ(sent.parameter("cdv"), "v1");
    EXPECT_EQ(types(*result), (std::vector<int>{2, 4, 13, 14}));
    EXPECT_EQ(result->dataListArray[0]->numAllCity, 0);
    EXPECT_FALSE(result->dataListArray[0]->picInfo);
    EXPECT_EQ(result->dataListArray[1]->numAllCity, 9);
    EXPECT_EQ(result->dataListArray[1]->picInfo->url(), "http://pic/4");

    // Without key 2 nothing is filled in; a new file before the list fills from the new file.
    EXPECT_TRUE(overview(responseMap(200))->dataListArray.empty());
    // Key 3 comes before key 2, so the list is matched against the new file's types 2 and 22; the
    // entry without a type comes back as type 0 at the front.
    result = overview(XValue::map({{0, XValue::integer(200)},
                                   {3, XValue::text(cdvFile("v2", "<c seq_id='1'><t>2</t><t>22</t></c>"))},
                                   {2, channelList({channel(2, 1, 1), XValue::map({{9, XValue::text("no type")}})})}}));
    ASSERT_EQ(types(*result), (std::vector<int>{0, 2, 22}));
    EXPECT_EQ(result->dataListArray[0]->numAllCity, -1) << "what the answer does not say stays -1";
    EXPECT_EQ(result->dataListArray[2]->numAllCity, 0);
    // The document under key 3 was stored, so the next request sends its version v2.
    overview(responseMap(200));
    EXPECT_EQ(server.received(kSearchPath).back().parameter("cdv"), "v2");
}

TEST_F(ChannelVersionsTest, WithoutAnyFileTheOverviewSendsNoVersion) {
    context.reset();
    // Removing the documents and pointing resources at a missing folder leaves no file to load or
    // seed from.
    fs::remove_all(documents());
    kit::Paths::setResources(docs.path() / "no-resources");
    makeContext(false);
    EXPECT_FALSE(store().getCdvInfoVersion());
    auto result = overview(responseMap(200, {{2, channelList({channel(4, 1, 1)})}}));
    EXPECT_FALSE(server.received(kSearchPath).back().parameter("cdv"));
    EXPECT_EQ(types(*result), (std::vector<int>{4}));
    // indexOfDty compares the type as text and returns the first match, here 1, or -1 when nothing
    // matches.
    EXPECT_EQ(FindResult::indexOfDty(13, {"2", "13", "13"}), 1);
    EXPECT_EQ(FindResult::indexOfDty(5, {"2"}), -1);
}

}  // namespace
